// Fuzz target: an output document on arbitrary bytes. The first byte
// chooses the header kind the document is opened as; the rest is the file.
// A document that opens has its font table read and every page read and
// applied to its form (at most 64 pages).
//
// A damaged document may raise CAppException, the archive's exception or a
// file exception; anything else, a read out of bounds or an allocation the
// file asks for without having the bytes, is a fault.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/app_exception.h"
#include "engine/document/file/document_file.h"
#include "engine/model/core/temp_file_list.h"
#include "engine/model/files/model_classes.h"
#include "platform/archive/disk_file.h"
#include "platform/clock/clock.h"

namespace fv {
namespace {

struct Setup {
    Setup() {
        setenv("TZ", "JST-9", 1);
        platform::clock::set_now(platform::clock::DateTime{2025, 4, 5, 6, 7, 8});
        RegisterModelClasses();
        char pattern[] = "/tmp/document-fuzz-XXXXXX";
        if (mkdtemp(pattern) != nullptr) directory = pattern;
    }
    ~Setup() {
        std::error_code ignored;
        if (!directory.empty()) std::filesystem::remove_all(directory, ignored);
    }
    std::string directory;
};

void Run(const std::uint8_t* data, std::size_t size, const std::string& directory) {
    const std::string path = directory + "/input.cid";
    {
        platform::archive::DiskFile file(path, platform::archive::DiskFile::Mode::create);
        file.write(data + 1, size - 1);
    }
    CTempFileList temp_files(&directory);
    CDocumentFile document;
    document.SetTempFileList(&temp_files);
    document.SetWorkDirectory(directory);
    document.SetHeaderKind(data[0] % 2);
    try {
        if (document.Open(path) != 1) std::abort();
        document.ReadFontTable();
        const int pages = std::min(document.GetPageCount(), 64);
        for (int number = 1; number <= pages; ++number) {
            CDocumentPage page(&temp_files);
            document.ReadPage(page, number);
            page.ApplyValues();
        }
    } catch (const CAppException&) {
    } catch (const CArchiveException&) {
    } catch (const platform::archive::FileException&) {}
    document.Close();
}

}  // namespace
}  // namespace fv

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fv::Setup setup;
    if (size < 1 || setup.directory.empty()) return 0;
    fv::Run(data, size, setup.directory);
    return 0;
}

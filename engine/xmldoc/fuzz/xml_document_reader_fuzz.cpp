// Fuzz target: arbitrary bytes opened as a document whose reader knows XML
// interchange documents (plain or wrapped). A document that opens has its
// font table read and every page read and applied to its form (at most 64
// pages).
//
// A refused document raises CAppException (the read error, or the form
// URL error), the archive's exception or a file exception; anything else, a
// read or write out of bounds, unbounded allocation or an overflow, is a
// fault. URLs the input names go through a proxy on a closed loopback port,
// so no transfer leaves the machine; "file:" URLs read local files.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/app_exception.h"
#include "engine/document/file/document_file.h"
#include "engine/document/page/document_page.h"
#include "engine/model/core/temp_file_list.h"
#include "engine/model/files/model_classes.h"
#include "engine/xmldoc/xml_document_reader.h"
#include "platform/archive/disk_file.h"
#include "platform/clock/clock.h"
#include "platform/log/log.h"

namespace fv {
namespace {

struct Setup {
    Setup() {
        setenv("TZ", "JST-9", 1);
        setenv("ALL_PROXY", "http://127.0.0.1:9", 1);
        platform::clock::set_now(platform::clock::DateTime{2025, 4, 5, 6, 7, 8});
        RegisterModelClasses();
        char pattern[] = "/tmp/xml-document-fuzz-XXXXXX";
        if (mkdtemp(pattern) != nullptr) directory = pattern;
        // What the reader logs about refused documents stays out of the
        // fuzzer's output.
        if (!directory.empty()) platform::log::open(directory + "/log/xml.log", {64 * 1024, 1});
    }
    ~Setup() {
        std::error_code ignored;
        if (!directory.empty()) std::filesystem::remove_all(directory, ignored);
    }
    std::string directory;
};

void Run(const std::uint8_t* data, std::size_t size, const std::string& directory) {
    const std::string path = directory + "/input.xml";
    {
        platform::archive::DiskFile file(path, platform::archive::DiskFile::Mode::create);
        file.write(data, size);
    }
    CTempFileList temp_files(&directory);
    CDocumentFile document;
    document.SetTempFileList(&temp_files);
    document.SetWorkDirectory(directory);
    document.SetXmlReader(ReadInterchangeXml);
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
    if (setup.directory.empty()) return 0;
    fv::Run(data, size, setup.directory);
    return 0;
}

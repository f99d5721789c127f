// Fuzz target: the interchange form reader on arbitrary bytes. The first
// byte chooses the archive's buffer size and what reads the rest: a whole
// form stream, or an object list as output documents hold them. Whatever
// reads is written again and read back, and writing that must give the same
// bytes: a form read from a stream writes one stream.
//
// A damaged stream may raise CAppException or the archive's exception; a
// picture whose file or work file cannot be opened, the file exception.
// Anything else, or a second write that differs, is a fault.

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/app_exception.h"
#include "engine/model/core/temp_file_list.h"
#include "engine/model/files/model_classes.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_object.h"
#include "engine/model/interchange/interchange_stream.h"
#include "platform/archive/memory_file.h"
#include "platform/clock/clock.h"

namespace fv {
namespace {

using platform::archive::FileException;
using platform::archive::MemoryFile;
using Objects = std::vector<std::unique_ptr<FvObject>>;

// Times read and written must not depend on the machine's zone or clock.
struct Setup {
    Setup() {
        setenv("TZ", "JST-9", 1);
        tzset();
        platform::clock::set_now(platform::clock::DateTime{2025, 4, 5, 6, 7, 8});
        RegisterModelClasses();
        char pattern[] = "/tmp/interchange-fuzz-XXXXXX";
        if (mkdtemp(pattern) != nullptr) directory = pattern;
    }
    ~Setup() {
        std::error_code ignored;
        if (!directory.empty()) std::filesystem::remove_all(directory, ignored);
    }
    std::string directory;
};

template <class Write>
std::string Written(Write write) {
    MemoryFile file;
    CArchive ar(file, CArchive::Mode::store);
    CInterchangeStream stream;
    write(stream, ar);
    ar.close();
    return std::string(file.view());
}

// Reads `bytes` with `read`; a stream this engine wrote must read.
template <class Read>
void ReadWritten(const std::string& bytes, CTempFileList& files, Read read) {
    MemoryFile file(bytes);
    CArchive ar(file, CArchive::Mode::load);
    CInterchangeStream stream;
    stream.SetTempFileList(&files);
    read(stream, ar);
    if (ar.remaining() != 0) std::abort();
}

void CheckForm(FvFedObject& form, CTempFileList& files) {
    const std::string first = Written([&](CInterchangeStream& s, CArchive& ar) { s.WriteForm(ar, form); });
    FvFedObject again;
    ReadWritten(first, files, [&](CInterchangeStream& s, CArchive& ar) { s.ReadForm(ar, again); });
    const std::string second = Written([&](CInterchangeStream& s, CArchive& ar) { s.WriteForm(ar, again); });
    if (first != second) std::abort();
}

void CheckObjects(Objects& objects, CTempFileList& files) {
    const std::string first = Written([&](CInterchangeStream& s, CArchive& ar) { s.WriteObjectList(ar, objects); });
    Objects again;
    ReadWritten(first, files, [&](CInterchangeStream& s, CArchive& ar) { s.ReadObjectList(ar, again); });
    const std::string second = Written([&](CInterchangeStream& s, CArchive& ar) { s.WriteObjectList(ar, again); });
    if (first != second) std::abort();
}

void Run(const std::uint8_t* data, std::size_t size, CTempFileList& files) {
    MemoryFile file(std::vector<std::uint8_t>(data + 1, data + size));
    CArchive ar(file, CArchive::Mode::load, 16 + data[0] / 2 % 64);
    CInterchangeStream stream;
    stream.SetTempFileList(&files);
    FvFedObject form;
    Objects objects;
    try {
        if (data[0] % 2 == 0)
            stream.ReadForm(ar, form);
        else
            stream.ReadObjectList(ar, objects);
    } catch (const CAppException&) {
        return;
    } catch (const CArchiveException&) {
        return;
    } catch (const FileException&) {
        return;
    }
    try {
        if (data[0] % 2 == 0)
            CheckForm(form, files);
        else
            CheckObjects(objects, files);
    } catch (const FileException&) {
        // A picture to be embedded from a file the stream names, which is
        // not there.
    }
}

}  // namespace
}  // namespace fv

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fv::Setup setup;
    if (size == 0) return 0;
    fv::CTempFileList files(&setup.directory);
    fv::Run(data, size, files);
    files.DeleteAll();
    return 0;
}

// The embedded bytes of a picture: written into the record from the
// picture's work file (or its own file), read back into a new work file of
// the loading thread's temporary-file list.

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "engine/model/core/temp_file_list.h"
#include "engine/model/objects/fv_image.h"
#include "engine/model/serial/serialize_context.h"
#include "platform/archive/disk_file.h"

namespace fv {
namespace {

using platform::archive::DiskFile;
using platform::archive::FileException;

// Pictures move through a buffer of this size, so that a large picture
// never has to fit into memory whole.
constexpr std::size_t kEmbedBlockSize = 1000000;

[[noreturn]] void ThrowNoWorkFile(const std::string& file) {
    throw FileException(FileException::Cause::generic, 0, file, "no work file for an embedded picture");
}

}  // namespace

// The bytes come from the work file while it holds them. Otherwise they come
// from FileName, and are copied on the way into a new work file that later
// stores take them from: storing twice gives the same bytes twice, even when
// FileName has gone away in between.
void FvImage::StoreEmbeddedData(CArchive& ar) {
    const bool from_work_file = Embed != 0 && !EmbedFile.empty();
    const std::string& source = from_work_file ? EmbedFile : FileName;
    DiskFile in(source, DiskFile::Mode::read);
    const std::uint64_t length = in.length();
    if (length > std::numeric_limits<std::uint32_t>::max())
        throw FileException(FileException::Cause::generic, 0, source, "picture too large to embed");

    std::string copy_name;
    std::optional<DiskFile> copy;
    if (!from_work_file && TempFileList != nullptr && TempFileList->CreateTempFile(copy_name))
        copy.emplace(copy_name, DiskFile::Mode::create);

    ar.write_u32(static_cast<std::uint32_t>(length));
    std::vector<char> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(length, kEmbedBlockSize)));
    for (std::uint64_t done = 0; done < length;) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(length - done, kEmbedBlockSize));
        if (in.read(buffer.data(), want) != want)
            throw FileException(FileException::Cause::generic, 0, source, "picture file shorter than its length");
        ar.write_bytes(buffer.data(), want);
        if (copy) copy->write(buffer.data(), want);
        done += want;
    }
    DataSize = static_cast<std::uint32_t>(length);
    if (copy) {
        Embed = 1;
        EmbedFile = copy_name;
    }
}

// The stated size is checked against the rest of the stream before any work
// file is made, so a damaged record cannot make the reader copy past its end.
void FvImage::LoadEmbeddedData(CArchive& ar) {
    const std::uint32_t size = ar.read_u32();
    ar.ensure_available(size);
    CTempFileList* list = g_SerializeContext.TempFileList;
    std::string name;
    if (list == nullptr || !list->CreateTempFile(name)) ThrowNoWorkFile(FileName);

    DiskFile out(name, DiskFile::Mode::create);
    std::vector<char> buffer(std::min<std::size_t>(size, kEmbedBlockSize));
    for (std::uint32_t done = 0; done < size;) {
        const auto block = static_cast<std::size_t>(std::min<std::uint32_t>(size - done, kEmbedBlockSize));
        ar.read_bytes(buffer.data(), block);
        out.write(buffer.data(), block);
        done += static_cast<std::uint32_t>(block);
    }
    DataSize = size;
    EmbedFile = name;
}

}  // namespace fv

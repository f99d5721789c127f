/*
 * Moves whole files between disk and a CFileImage buffer, catching file errors (and, when reading,
 * a failed allocation) so that failure shows only as an empty image or an emptied path.
 */
#include "engine/document/buffers/file_image.h"

#include <limits>

#include "platform/archive/disk_file.h"
#include "platform/log/log.h"

namespace fv {

using platform::archive::DiskFile;
using platform::archive::FileException;

CFileImage::CFileImage(const std::string& path) {
    try {
        DiskFile file(path, DiskFile::Mode::read);
        const std::uint64_t length = file.length();
        // A file longer than INT32_MAX bytes is refused before anything is allocated.
        if (length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return;
        auto data = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(length));
        // A short read also leaves the image empty: length and buffer are stored only once the
        // whole file has arrived.
        if (file.read(data.get(), static_cast<std::size_t>(length)) != length) return;
        length_ = static_cast<std::uint32_t>(length);
        data_ = std::move(data);
    } catch (const FileException& e) {
        platform::log::write("document", "the file " + path + " cannot be read: " + e.what());
    } catch (const std::bad_alloc&) {
        platform::log::write("document", "no memory to hold the file " + path);
    }
}

void CFileImage::Free() {
    data_.reset();
    length_ = 0;
}

void WriteFileImage(std::string& path, const std::uint8_t* data, std::uint32_t length) {
    try {
        DiskFile file(path, DiskFile::Mode::create);
        if (length > 0) file.write(data, length);
    } catch (const FileException&) {
        path.clear();
    }
}

}  // namespace fv

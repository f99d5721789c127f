#include "platform/picture/picture_file.h"

#include <cstring>
#include <fstream>

#include "platform/picture/picture_error.h"

namespace platform::picture {

int PictureTypeOfBytes(const std::uint8_t* b, std::size_t size) {
    if (size <= 50) return kPictureUnknown;
    if (b[0] == 'B' && b[1] == 'M') return kPictureBmp;
    if ((b[0] == 0x49 && b[1] == 0x49) || (b[0] == 0x4D && b[1] == 0x4D)) return kPictureTiff;
    if (b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return kPictureJpeg;
    if (b[0] == 1 && b[1] == 0 && b[2] == 0 && b[3] == 0 && std::memcmp(b + 41, "EMF", 3) == 0) return kPictureEmf;
    if (b[0] == 1 && b[1] == 0) return kPictureWmf;
    if (b[0] == 0xD7 && b[1] == 0xCD && b[2] == 0xC6 && b[3] == 0x9A) return kPictureWmf;
    if (b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') return kPicturePng;
    return kPictureUnknown;
}

int GetImageFileType(const std::string& path) {
    if (path.empty()) return kPictureNoPath;
    std::ifstream in(path, std::ios::binary);
    if (!in) return kPictureUnknown;
    std::uint8_t head[51] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    return PictureTypeOfBytes(head, static_cast<std::size_t>(in.gcount()));
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw PictureError(PictureFailure::kOpen, "cannot open " + path);
    const std::streamoff size = in.tellg();
    if (size < 0) throw PictureError(PictureFailure::kRead, "cannot size " + path);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        throw PictureError(PictureFailure::kRead, "cannot read " + path);
    return bytes;
}

}  // namespace platform::picture

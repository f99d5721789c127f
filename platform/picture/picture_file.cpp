/*
 * Tells a picture file's type from at most its first 51 bytes and reads or measures files with C
 * stdio. ProbePictureFile and ReadWholeFile report failures by throwing PictureError (kOpen or
 * kRead), while GetImageFileType and OpenFileLength return codes instead.
 */
#include "platform/picture/picture_file.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

#include <sys/stat.h>

#include "platform/picture/picture_error.h"

namespace platform::picture {

int PictureTypeOfBytes(const std::uint8_t* b, std::size_t size) {
    // Requiring more than 50 bytes also keeps the reads of b[3] and b[41..43] in range.
    if (size <= 50) return kPictureUnknown;
    if (b[0] == 'B' && b[1] == 'M') return kPictureBmp;
    if ((b[0] == 0x49 && b[1] == 0x49) || (b[0] == 0x4D && b[1] == 0x4D)) return kPictureTiff;
    if (b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return kPictureJpeg;
    // This is tested before the bare 01 00 WMF test below, because an EMF's first record type 1
    // begins with the same two bytes.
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
    // gcount gives the bytes actually read, so a file of 50 bytes or fewer falls to unknown.
    return PictureTypeOfBytes(head, static_cast<std::size_t>(in.gcount()));
}

PictureProbe ProbePictureFile(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) throw PictureError(PictureFailure::kOpen, "cannot open " + path);
    std::uint8_t head[51] = {};
    const std::size_t got = std::fread(head, 1, sizeof head, file.get());
    // The head is read before seeking to the end, and the length comes from the end position.
    if (std::fseek(file.get(), 0, SEEK_END) != 0) throw PictureError(PictureFailure::kRead, "cannot size " + path);
    const long length = std::ftell(file.get());
    if (length < 0) throw PictureError(PictureFailure::kRead, "cannot size " + path);
    return {static_cast<std::uint64_t>(length), PictureTypeOfBytes(head, got)};
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) throw PictureError(PictureFailure::kOpen, "cannot open " + path);
    if (std::fseek(file.get(), 0, SEEK_END) != 0) throw PictureError(PictureFailure::kRead, "cannot size " + path);
    const long size = std::ftell(file.get());
    if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0)
        throw PictureError(PictureFailure::kRead, "cannot size " + path);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // An empty file yields an empty vector without calling fread.
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        throw PictureError(PictureFailure::kRead, "cannot read " + path);
    return bytes;
}

std::uint64_t OpenFileLength(std::FILE* file) {
    struct stat st {};
    // Any failure, or a negative size, gives 0.
    if (fstat(fileno(file), &st) != 0 || st.st_size < 0) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

}  // namespace platform::picture

#pragma once
// Picture files as the report engine meets them: the format told by the
// first bytes, the whole file read into memory, and the natural size.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform::picture {

// The picture file type codes forms and documents store.
enum PictureFileType : int {
    kPictureNoPath = -1,
    kPictureUnknown = 0,
    kPictureBmp = 2,
    kPictureTiff = 3,
    kPictureJpeg = 4,
    kPictureEmf = 5,
    kPictureWmf = 6,
    kPicturePng = 8,
};

// The type of a file's first bytes; files of 50 bytes or less are unknown.
int PictureTypeOfBytes(const std::uint8_t* bytes, std::size_t size);
// The type of a file: kPictureNoPath for an empty path, kPictureUnknown
// for a file that cannot be opened.
int GetImageFileType(const std::string& path);

// A file's length and type, from its first bytes; throws PictureError
// (kOpen) when it cannot be opened.
struct PictureProbe {
    std::uint64_t Length = 0;
    int Type = kPictureUnknown;
};
PictureProbe ProbePictureFile(const std::string& path);

// The length of an open file (0 when it cannot be told).
std::uint64_t OpenFileLength(std::FILE* file);

// The whole file; throws PictureError (kOpen, kRead).
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);

struct PictureSize {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool operator==(const PictureSize&) const = default;
};

}  // namespace platform::picture

#pragma once
// The type of a picture file, told by its first bytes; the value a picture
// object keeps in BitmapType.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fv {

enum ImageFileType : std::int32_t {
    kImageNoPath = -1,  // the path is empty
    kImageUnknown = 0,  // unknown content, 50 bytes or less, or unreadable
    kImageBmpCore = 1,  // handled like a BMP; never produced here
    kImageBmp = 2,
    kImageTiff = 3,
    kImageJpeg = 4,
    kImageEmf = 5,
    kImageWmf = 6,
    kImagePng = 8,
};

// The type of the file at `path` from its first 50 bytes.
std::int32_t GetImageFileType(const std::string& path);

// The type of a file from its leading bytes; `fileLength` is the whole
// file's length (or any value above 50 for a longer file).
std::int32_t ImageFileTypeOfBytes(const unsigned char* head, std::size_t headLength, std::uint64_t fileLength);

}  // namespace fv

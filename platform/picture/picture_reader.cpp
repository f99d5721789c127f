/*
 * Sends a picture to the reader of its PictureFileType, either as bytes or from a path.
 * ReadBitmapFile streams JPEG and PNG from an open FILE and reads other types whole.
 * ReadBitmapFileKeepingJpeg reads a JPEG whole only when its length is known and within
 * kMostOriginalBytes.
 */
#include "platform/picture/picture_reader.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/picture/bmp_reader.h"
#include "platform/picture/jpeg_reader.h"
#include "platform/picture/picture_error.h"
#include "platform/picture/png_reader.h"
#include "platform/picture/tiff_reader.h"

namespace platform::picture {

Dib ReadBitmap(std::span<const std::uint8_t> file, int type, PictureSize most, int direction) {
    switch (type) {
    case kPictureBmp: return ReadBmp(file, most, direction);
    case kPictureJpeg: return ReadJpeg(file, most, direction);
    case kPicturePng: return ReadPng(file, most, direction);
    case kPictureTiff: return ReadTiff(file, most, direction);
    default: throw PictureError(PictureFailure::kFormat, "not a bitmap");
    }
}

Dib ReadBitmapFile(const std::string& path, int type, PictureSize most, int direction) {
    // Any other type still reads the whole file, so a file that cannot be opened is reported as
    // kOpen before ReadBitmap refuses the type with kFormat.
    if (type != kPictureJpeg && type != kPicturePng) return ReadBitmap(ReadWholeFile(path), type, most, direction);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) throw PictureError(PictureFailure::kOpen, "cannot open " + path);
    // The unique_ptr closes the file whether the reader returns or throws.
    return type == kPictureJpeg ? ReadJpeg(file.get(), most, direction) : ReadPng(file.get(), most, direction);
}

Dib ReadBitmapFileKeepingJpeg(const std::string& path, int type, PictureSize most, int direction) {
    std::error_code error;
    // The error_code overload does not throw; a failure leads to the streamed read below.
    const std::uintmax_t length = std::filesystem::file_size(path, error);
    // For example, a 100 MiB JPEG is above the 64 MiB limit, so it is streamed and its original is
    // not kept.
    if (type != kPictureJpeg || error || length > kMostOriginalBytes)
        return ReadBitmapFile(path, type, most, direction);
    return ReadJpegKeepingOriginal(ReadWholeFile(path), most, direction);
}

PictureSize ReadBitmapSize(std::span<const std::uint8_t> file, int type) {
    switch (type) {
    case kPictureBmp: return ReadBmpSize(file);
    case kPictureJpeg: return ReadJpegSize(file);
    case kPicturePng: return ReadPngSize(file);
    case kPictureTiff: return ReadTiffSize(file);
    default: throw PictureError(PictureFailure::kFormat, "not a bitmap");
    }
}

}  // namespace platform::picture

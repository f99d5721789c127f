#include "platform/picture/picture_reader.h"

#include "platform/picture/bmp_reader.h"
#include "platform/picture/jpeg_reader.h"
#include "platform/picture/picture_error.h"
#include "platform/picture/png_reader.h"
#include "platform/picture/tiff_reader.h"

namespace platform::picture {

Dib ReadBitmap(std::span<const std::uint8_t> file, int type) {
    switch (type) {
    case kPictureBmp: return ReadBmp(file);
    case kPictureJpeg: return ReadJpeg(file);
    case kPicturePng: return ReadPng(file);
    case kPictureTiff: return ReadTiff(file);
    default: throw PictureError(PictureFailure::kFormat, "not a bitmap");
    }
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

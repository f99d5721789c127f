#pragma once
// JPEG files through libjpeg: colour and greyscale pictures, read whole.
// The library's errors jump back here and become PictureError(kFormat);
// nothing the file holds can end the process.

#include <cstdint>
#include <cstdio>
#include <span>

#include "platform/picture/dib.h"
#include "platform/picture/picture_file.h"

namespace platform::picture {

Dib ReadJpeg(std::span<const std::uint8_t> file);
// The same from an open file, read as the decoder goes.
Dib ReadJpeg(std::FILE* file);
// The size from the frame header alone.
PictureSize ReadJpegSize(std::span<const std::uint8_t> file);

}  // namespace platform::picture

#pragma once
// JPEG files through libjpeg: colour and greyscale pictures, decoded row
// after row and reduced to the drawn size as the rows come.
// The library's errors jump back here and become PictureError(kFormat);
// nothing the file holds can end the process.

#include <cstdint>
#include <cstdio>
#include <span>

#include "platform/picture/dib.h"
#include "platform/picture/picture_file.h"

namespace platform::picture {

// `most`: the size the picture is drawn at before turning (RowReducer);
// {} its own. `direction`: the turn the bitmap is made in (TurnDib).
Dib ReadJpeg(std::span<const std::uint8_t> file, PictureSize most = {}, int direction = 1);
// The same, keeping the file's own picture with the bitmap (Dib::Original)
// when every PDF reader shows it as the bitmap shows it and it is no larger
// than the bitmap's samples (jpeg_original.h).
Dib ReadJpegKeepingOriginal(std::span<const std::uint8_t> file, PictureSize most = {}, int direction = 1);
// The same from an open file, read as the decoder goes.
Dib ReadJpeg(std::FILE* file, PictureSize most = {}, int direction = 1);
// The size from the frame header alone.
PictureSize ReadJpegSize(std::span<const std::uint8_t> file);

}  // namespace platform::picture

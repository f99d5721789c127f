#pragma once
// PNG files through libpng. Every colour type comes out as 8-bit RGB:
// 16-bit samples stripped, palettes, low depths and transparency chunks
// expanded, grey widened. A file with a background chunk is composed
// against that colour by the library (which removes alpha); a file with a
// gamma chunk is corrected for a screen gamma of 2.2. Alpha still present
// after that (alpha and no background chunk) is dropped, not blended: the
// colour values are drawn as they are.

#include <cstdint>
#include <cstdio>
#include <span>

#include "platform/picture/dib.h"
#include "platform/picture/picture_file.h"

namespace platform::picture {

// `most`: the size the picture is drawn at before turning (RowReducer);
// {} its own. `direction`: the turn the bitmap is made in (TurnDib).
Dib ReadPng(std::span<const std::uint8_t> file, PictureSize most = {}, int direction = 1);
// The same from an open file, read as the decoder goes.
Dib ReadPng(std::FILE* file, PictureSize most = {}, int direction = 1);
PictureSize ReadPngSize(std::span<const std::uint8_t> file);

}  // namespace platform::picture

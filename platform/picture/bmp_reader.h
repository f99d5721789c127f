#pragma once
// Windows bitmap files (BMP): a file header, a core (12-byte) or info
// (40-byte and longer) header, a colour table and the rows. Depths 1, 4, 8,
// 16, 24 and 32 bits per pixel, uncompressed or with bit-field masks,
// bottom-up or top-down (negative height). Run-length compressed bitmaps
// are refused.
//
// Every header field, the colour table's size and the rows' extent are
// checked against the file before a pixel is read; a file that fails any
// check throws PictureError(kFormat) or, when it ends early, kRead.

#include <cstdint>
#include <span>

#include "platform/picture/dib.h"
#include "platform/picture/picture_file.h"

namespace platform::picture {

// `most`: the size the picture is drawn at (RowReducer); {} its own.
Dib ReadBmp(std::span<const std::uint8_t> file, PictureSize most = {});
// The size from the headers alone (checked as ReadBmp checks them).
PictureSize ReadBmpSize(std::span<const std::uint8_t> file);

}  // namespace platform::picture

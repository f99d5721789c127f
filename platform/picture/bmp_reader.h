#pragma once
// Windows bitmap files (BMP): a file header, a core (12-byte) or info
// (40-byte and longer) header, a colour table and the rows. Depths 1, 4, 8,
// 16, 24 and 32 bits per pixel, uncompressed or with bit-field masks,
// bottom-up or top-down (negative height); 8-bit and 4-bit bitmaps also
// run-length coded (bmp_run_length.h), bottom-up only. A run-length bitmap
// whose runs skip pixels uses alpha: the skipped ones are transparent.
//
// Every header field, the colour table's size and the rows' extent are
// checked against the file before a pixel is read; a file that fails any
// check throws PictureError(kFormat) or, when it ends early, kRead.

#include <cstdint>
#include <span>

#include "platform/picture/dib.h"
#include "platform/picture/picture_file.h"

namespace platform::picture {

// `most`: the size the picture is drawn at before turning (RowReducer);
// {} its own. `direction`: the turn the bitmap is made in (TurnDib).
Dib ReadBmp(std::span<const std::uint8_t> file, PictureSize most = {}, int direction = 1);
// The size from the headers alone (checked as ReadBmp checks them).
PictureSize ReadBmpSize(std::span<const std::uint8_t> file);

}  // namespace platform::picture

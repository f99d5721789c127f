#pragma once
// TIFF files through libtiff's RGBA conversion: any layout the library can
// turn into RGBA, read from memory, in the compressions tiff_compression.h
// names. Rows are decoded one after another and reduced to the drawn size
// as they come. The library's messages go nowhere; a file whose data fails
// its decoder (ends early, is corrupt) throws PictureError(kFormat), as does
// one it cannot read at all. As on the device the 32-bit pixels are drawn
// without their alpha.

#include <cstdint>
#include <span>

#include "platform/picture/dib.h"
#include "platform/picture/picture_file.h"

namespace platform::picture {

// `most`: the size the picture is drawn at before turning (RowReducer);
// {} its own. `direction`: the turn the bitmap is made in (TurnDib).
Dib ReadTiff(std::span<const std::uint8_t> file, PictureSize most = {}, int direction = 1);
// Tags 256 and 257; (0, 0) when either is missing or not positive.
PictureSize ReadTiffSize(std::span<const std::uint8_t> file);

}  // namespace platform::picture

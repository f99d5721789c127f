#pragma once
// TIFF files through libtiff's RGBA interface: any layout the library can
// turn into RGBA, read from memory. The library's warnings and errors are
// silent; a file it cannot read at all throws PictureError(kFormat). As on
// the device the 32-bit pixels are drawn without their alpha.

#include <cstdint>
#include <span>

#include "platform/picture/dib.h"
#include "platform/picture/picture_file.h"

namespace platform::picture {

Dib ReadTiff(std::span<const std::uint8_t> file);
// Tags 256 and 257; (0, 0) when either is missing or not positive.
PictureSize ReadTiffSize(std::span<const std::uint8_t> file);

}  // namespace platform::picture

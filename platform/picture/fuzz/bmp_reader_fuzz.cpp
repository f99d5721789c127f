// Any bytes as a BMP file, read as the renderer reads it for a box of a
// form (turned by a direction the input's length chooses): refused with
// PictureError or decoded, never read out of bounds, never more memory
// than the box shows (a run-length bitmap can claim 2^28 pixels in a few
// bytes).

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/picture/bmp_reader.h"
#include "platform/picture/picture_error.h"

namespace pp = platform::picture;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    try {
        // A box of 80 × 50 mm at 600 dpi.
        constexpr pp::PictureSize kBox{1890, 1181};
        const int direction = 1 + static_cast<int>(size % 4);
        const pp::Dib dib = pp::ReadBmp(file, kBox, direction);
        const bool across = direction == 2 || direction == 4;
        if (dib.Pixels.size() != static_cast<std::size_t>(dib.Width) * static_cast<std::size_t>(dib.Height) ||
            (across ? dib.Height : dib.Width) > kBox.Width || (across ? dib.Width : dib.Height) > kBox.Height)
            __builtin_trap();
    } catch (const pp::PictureError&) {}
    try {
        pp::ReadBmpSize(file);
    } catch (const pp::PictureError&) {}
    return 0;
}

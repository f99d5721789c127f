#pragma once
// Dib: a decoded picture, the device-independent bitmap every reader of
// this folder produces and the device-context layer stretches onto a
// surface. Pixels are 32-bit 0xAARRGGBB, rows top-down without padding,
// whatever depth and row order the file had; one form serves every
// direction a picture is turned by.
//
// Alpha is used only when `UsesAlpha` is set (a turned metafile whose
// background must show through); bitmaps are drawn opaque, as a copy of
// their bits onto the device.

#include <cstdint>
#include <vector>

namespace platform::picture {

struct Dib {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::vector<std::uint32_t> Pixels;  // Width × Height, top-down
    bool UsesAlpha = false;

    bool Empty() const { return Width <= 0 || Height <= 0; }
    std::uint32_t At(std::int32_t x, std::int32_t y) const {
        return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)];
    }
    // A bitmap of that size filled with one pixel value.
    static Dib Filled(std::int32_t width, std::int32_t height, std::uint32_t argb);
};

// The largest picture a reader accepts: 2^28 pixels (1 GiB decoded), far
// above any picture of a form, so that a hostile header cannot make a
// reader reserve more.
inline constexpr std::uint64_t kMaxDibPixels = std::uint64_t{1} << 28;

// A picture turned by a direction: 1 as it is, 2 a quarter turn clockwise,
// 3 a half turn, 4 a quarter turn counter-clockwise. Other values leave it
// as it is.
Dib TurnDib(const Dib& dib, int direction);

}  // namespace platform::picture

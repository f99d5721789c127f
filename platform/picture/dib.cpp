/*
 * Builds one-colour bitmaps and turned copies of bitmaps. Both functions turn a failed allocation
 * into PictureError(kRead) before any pixel is written. A turned copy keeps only the size, the
 * pixels and UsesAlpha.
 */
#include "platform/picture/dib.h"

#include <new>

#include "platform/picture/picture_error.h"

namespace platform::picture {

Dib Dib::Filled(std::int32_t width, std::int32_t height, std::uint32_t argb) {
    Dib dib;
    dib.Width = width;
    dib.Height = height;
    try {
        // The product is taken in size_t, so two sides that each fit in 32 bits cannot overflow
        // it.
        dib.Pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), argb);
    } catch (const std::bad_alloc&) {
        throw PictureError(PictureFailure::kRead, "not enough memory for the picture");
    }
    return dib;
}

Dib TurnDib(const Dib& dib, int direction) {
    if (direction < 2 || direction > 4 || dib.Empty()) return dib;
    const std::int32_t w = dib.Width, h = dib.Height;
    Dib out;
    out.UsesAlpha = dib.UsesAlpha;
    try {
        out.Pixels.resize(dib.Pixels.size());
    } catch (const std::bad_alloc&) {
        throw PictureError(PictureFailure::kRead, "not enough memory to turn the picture");
    }
    if (direction == 3) {
        out.Width = w;
        out.Height = h;
        // Reversing the top-down row-major array maps (x, y) to (w-1-x, h-1-y). In a 3 × 2 bitmap,
        // index 0 (0, 0) lands at index 5 (2, 1).
        for (std::size_t i = 0; i < dib.Pixels.size(); ++i) out.Pixels[dib.Pixels.size() - 1 - i] = dib.Pixels[i];
        return out;
    }
    out.Width = h;
    out.Height = w;
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            // Clockwise: source (x, y) lands in column h-1-y of row x;
            // counter-clockwise: column y of row w-1-x.
            const std::int32_t nx = direction == 2 ? h - 1 - y : y;
            const std::int32_t ny = direction == 2 ? x : w - 1 - x;
            // Rows of the output are h pixels wide, so h is the stride. With w=3 and h=2 turned
            // clockwise, source (0, 0) goes to nx=1, ny=0, which is index 1.
            out.Pixels[static_cast<std::size_t>(ny) * h + nx] = dib.At(x, y);
        }
    }
    return out;
}

}  // namespace platform::picture

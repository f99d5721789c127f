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
#include <memory>
#include <vector>

namespace platform::picture {

struct JpegOriginal;

struct Dib {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::vector<std::uint32_t> Pixels;  // Width × Height, top-down
    bool UsesAlpha = false;
    // The size the file declares: larger than Width × Height when a reader
    // reduced the picture to the size it is drawn at (0: not from a file).
    std::int32_t FileWidth = 0;
    std::int32_t FileHeight = 0;
    // The JPEG file the pixels were decoded from, when a document may hold
    // its own bytes in their place (jpeg_original.h), and the direction the
    // pixels are turned by from it; null for any other bitmap (a bitmap
    // turned again loses it).
    std::shared_ptr<const JpegOriginal> Original = nullptr;
    int OriginalTurn = 1;

    bool Empty() const { return Width <= 0 || Height <= 0; }
    std::uint32_t At(std::int32_t x, std::int32_t y) const {
        return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)];
    }
    // A bitmap of that size filled with one pixel value; throws PictureError
    // (kRead) when the memory for it cannot be had.
    static Dib Filled(std::int32_t width, std::int32_t height, std::uint32_t argb);
};

// The largest picture a reader accepts. A form's picture is drawn into a
// box on its sheet; the renderer draws on the printer's device context at
// 600 dpi (PrintJob::kDpi, the highest resolution it ever draws at) and the
// largest sheet of the paper table is the E size sheet, 34 × 44 inches, so
// no picture can show more than 20,400 × 26,400 device pixels. A side longer
// than 26,400 pixels is never needed. The area stays at 2^28 pixels (1 GiB
// decoded, about half that sheet): the most one picture may take of the
// program's memory, and already far beyond any picture of a shop's form.
// Larger headers are refused before a pixel is allocated.
inline constexpr std::uint64_t kLargestPaperSideInches = 44;
inline constexpr std::uint64_t kLargestPaperShortSideInches = 34;
inline constexpr std::uint64_t kHighestDrawingDpi = 600;
inline constexpr std::uint64_t kMaxDibSide = kLargestPaperSideInches * kHighestDrawingDpi;  // 26,400
inline constexpr std::uint64_t kMaxDibPixels = std::uint64_t{1} << 28;

// Whether a picture of that size may be decoded (both sides at least 1).
constexpr bool DibSizeAllowed(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= kMaxDibSide && height <= kMaxDibSide && width * height <= kMaxDibPixels;
}

// A picture turned by a direction: 1 as it is, 2 a quarter turn clockwise,
// 3 a half turn, 4 a quarter turn counter-clockwise. Other values leave it
// as it is.
Dib TurnDib(const Dib& dib, int direction);

}  // namespace platform::picture

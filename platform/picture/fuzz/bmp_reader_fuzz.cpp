// Any bytes as a BMP file: refused with PictureError or decoded, never
// read out of bounds.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/picture/bmp_reader.h"
#include "platform/picture/picture_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    try {
        const platform::picture::Dib dib = platform::picture::ReadBmp(file);
        platform::picture::TurnDib(dib, 2);
    } catch (const platform::picture::PictureError&) {}
    try {
        platform::picture::ReadBmpSize(file);
    } catch (const platform::picture::PictureError&) {}
    return 0;
}

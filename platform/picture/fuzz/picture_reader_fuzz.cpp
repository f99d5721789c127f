// Any bytes as a PNG, JPEG or TIFF file (the type told by the first bytes,
// as the renderer tells it, else by the input's first byte): refused with
// PictureError or decoded, never read out of bounds, never more memory
// than the size the reader allows.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/picture/dib.h"
#include "platform/picture/picture_error.h"
#include "platform/picture/picture_file.h"
#include "platform/picture/picture_reader.h"

namespace pp = platform::picture;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    int type = pp::PictureTypeOfBytes(data, size);
    if (type != pp::kPicturePng && type != pp::kPictureJpeg && type != pp::kPictureTiff) {
        // Short or unknown bytes still reach a reader, chosen by the first byte.
        constexpr int types[] = {pp::kPicturePng, pp::kPictureJpeg, pp::kPictureTiff};
        type = types[data[0] % 3];
    }
    const std::span<const std::uint8_t> file(data, size);
    try {
        const pp::Dib dib = pp::ReadBitmap(file, type);
        if (dib.Pixels.size() != static_cast<std::size_t>(dib.Width) * static_cast<std::size_t>(dib.Height))
            __builtin_trap();
        // A turn copies the picture: two of the largest the readers allow
        // (1 GB each) and the sanitizer's quarantine pass the fuzzer's
        // memory limit, so only pictures up to a quarter of it are turned.
        if (dib.Pixels.size() <= pp::kMaxDibPixels / 4) pp::TurnDib(dib, 2);
    } catch (const pp::PictureError&) {}
    try {
        pp::ReadBitmapSize(file, type);
    } catch (const pp::PictureError&) {}
    return 0;
}

// Any bytes as a PNG, JPEG or TIFF file (the type told by the first bytes,
// as the renderer tells it, else by the input's first byte), read as the
// renderer reads it for a box of a form, turned by a direction the input's
// length chooses: refused with PictureError or decoded, never read out of
// bounds, never more memory than the box shows (the run's memory limit
// catches a picture that takes its file's size).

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
        // A box of 80 × 50 mm at 600 dpi.
        constexpr pp::PictureSize kBox{1890, 1181};
        const int direction = 1 + static_cast<int>(size % 4);
        const pp::Dib dib = pp::ReadBitmap(file, type, kBox, direction);
        const bool across = direction == 2 || direction == 4;
        if (dib.Pixels.size() != static_cast<std::size_t>(dib.Width) * static_cast<std::size_t>(dib.Height) ||
            (across ? dib.Height : dib.Width) > kBox.Width || (across ? dib.Width : dib.Height) > kBox.Height)
            __builtin_trap();
    } catch (const pp::PictureError&) {}
    try {
        pp::ReadBitmapSize(file, type);
    } catch (const pp::PictureError&) {}
    return 0;
}

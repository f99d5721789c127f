#include "platform/picture/jpeg_reader.h"

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/picture/picture_error.h"

namespace platform::picture {
namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}
void SilentMessage(j_common_ptr) {}

// A decompressor over the file's bytes, destroyed with the object. The
// setjmp lives in the functions below, which touch no object with a
// destructor between it and the library calls.
struct Decompressor {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    Decompressor() {
        info.err = jpeg_std_error(&errors.base);
        errors.base.error_exit = ErrorExit;
        errors.base.output_message = SilentMessage;
    }
    ~Decompressor() { jpeg_destroy_decompress(&info); }
};

[[noreturn]] void Fail(const Decompressor& d) {
    throw PictureError(PictureFailure::kFormat, std::string("JPEG: ") + d.errors.message);
}

bool ReadHeaderOnly(Decompressor& d, std::span<const std::uint8_t> file) {
    if (setjmp(d.errors.jump) != 0) return false;
    jpeg_create_decompress(&d.info);
    jpeg_mem_src(&d.info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&d.info, TRUE);
    return true;
}

// `row` holds four samples per pixel of the picture's width, made before
// the jump point so that a jump leaves nothing behind.
bool Decode(Decompressor& d, Dib& dib, std::vector<JSAMPLE>& row) {
    if (setjmp(d.errors.jump) != 0) return false;
    // Greyscale stays one component and is widened below; every other
    // colour space comes as RGB from the library.
    if (d.info.jpeg_color_space != JCS_GRAYSCALE) d.info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d.info);
    const int components = d.info.output_components;
    if (components != 1 && components != 3) return false;
    if (d.info.output_width != d.info.image_width) return false;
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW rows[1] = {row.data()};
        const JDIMENSION y = d.info.output_scanline;
        jpeg_read_scanlines(&d.info, rows, 1);
        std::uint32_t* dst = dib.Pixels.data() + static_cast<std::size_t>(y) * dib.Width;
        for (JDIMENSION x = 0; x < d.info.output_width; ++x) {
            const JSAMPLE* p = row.data() + static_cast<std::size_t>(x) * components;
            const std::uint32_t r = p[0], g = components == 3 ? p[1] : p[0], b = components == 3 ? p[2] : p[0];
            dst[x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    }
    jpeg_finish_decompress(&d.info);
    // Corrupt or missing data is only a warning to the library, which
    // fills the rest with grey; a picture of the form is refused instead.
    if (d.errors.base.num_warnings > 0) {
        std::snprintf(d.errors.message, sizeof d.errors.message, "corrupt data");
        return false;
    }
    return true;
}

void CheckSize(std::uint64_t w, std::uint64_t h) {
    if (w == 0 || h == 0 || w * h > kMaxDibPixels)
        throw PictureError(PictureFailure::kFormat, "JPEG: picture size out of range");
}

}  // namespace

PictureSize ReadJpegSize(std::span<const std::uint8_t> file) {
    Decompressor d;
    if (!ReadHeaderOnly(d, file)) Fail(d);
    CheckSize(d.info.image_width, d.info.image_height);
    return {static_cast<std::int32_t>(d.info.image_width), static_cast<std::int32_t>(d.info.image_height)};
}

Dib ReadJpeg(std::span<const std::uint8_t> file) {
    Decompressor d;
    if (!ReadHeaderOnly(d, file)) Fail(d);
    CheckSize(d.info.image_width, d.info.image_height);
    Dib dib = Dib::Filled(static_cast<std::int32_t>(d.info.image_width), static_cast<std::int32_t>(d.info.image_height),
                          0xFF000000u);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(dib.Width) * 4);
    if (!Decode(d, dib, row)) {
        if (d.errors.message[0] == 0)
            std::snprintf(d.errors.message, sizeof d.errors.message, "unsupported components");
        Fail(d);
    }
    return dib;
}

}  // namespace platform::picture

#include "platform/picture/png_reader.h"

#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/picture/picture_error.h"

namespace platform::picture {
namespace {

constexpr double kScreenGamma = 2.2;

struct Source {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    std::string message;
};

void ReadData(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->bytes.size() - source->at) png_error(png, "file ends early");
    std::memcpy(out, source->bytes.data() + source->at, length);
    source->at += length;
}

void OnError(png_structp png, png_const_charp message) {
    auto* source = static_cast<Source*>(png_get_error_ptr(png));
    source->message = message;
    png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// The read and info structures of one file, destroyed with the object.
struct Reader {
    Source source;
    png_structp png = nullptr;
    png_infop info = nullptr;
    explicit Reader(std::span<const std::uint8_t> file) {
        source.bytes = file;
        if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0)
            throw PictureError(PictureFailure::kFormat, "PNG: no signature");
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, OnError, OnWarning);
        if (png != nullptr) info = png_create_info_struct(png);
        if (png == nullptr || info == nullptr) throw PictureError(PictureFailure::kRead, "Visual PNG: out of memory");
        png_set_read_fn(png, &source, ReadData);
    }
    ~Reader() { png_destroy_read_struct(&png, &info, nullptr); }
    [[noreturn]] void Fail() const { throw PictureError(PictureFailure::kFormat, "PNG: " + source.message); }
};

bool ReadInfo(Reader& r) {
    if (setjmp(png_jmpbuf(r.png)) != 0) return false;
    png_read_info(r.png, r.info);
    return true;
}

bool SetTransforms(Reader& r, int& channels) {
    if (setjmp(png_jmpbuf(r.png)) != 0) return false;
    png_structp png = r.png;
    png_infop info = r.info;
    const int colour = png_get_color_type(png, info);
    png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_color_16p background = nullptr;
    if (png_get_bKGD(png, info, &background)) png_set_background(png, background, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
    double gamma = 0;
    if (png_get_gAMA(png, info, &gamma)) png_set_gamma(png, kScreenGamma, gamma);
    png_read_update_info(png, info);
    channels = png_get_channels(png, info);
    return true;
}

bool ReadRows(Reader& r, std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(r.png)) != 0) return false;
    png_read_image(r.png, rows.data());
    png_read_end(r.png, nullptr);
    return true;
}

PictureSize CheckedSize(const Reader& r) {
    const std::uint64_t w = png_get_image_width(r.png, r.info), h = png_get_image_height(r.png, r.info);
    if (w == 0 || h == 0 || w * h > kMaxDibPixels)
        throw PictureError(PictureFailure::kFormat, "PNG: size out of range");
    return {static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)};
}

}  // namespace

PictureSize ReadPngSize(std::span<const std::uint8_t> file) {
    Reader r(file);
    if (!ReadInfo(r)) r.Fail();
    return CheckedSize(r);
}

Dib ReadPng(std::span<const std::uint8_t> file) {
    Reader r(file);
    if (!ReadInfo(r)) r.Fail();
    const PictureSize size = CheckedSize(r);
    int channels = 0;
    if (!SetTransforms(r, channels)) r.Fail();
    if (channels != 3 && channels != 4) throw PictureError(PictureFailure::kFormat, "PNG: unexpected channels");
    const std::size_t row_bytes = static_cast<std::size_t>(size.Width) * channels;
    std::vector<std::uint8_t> pixels(row_bytes * static_cast<std::size_t>(size.Height));
    std::vector<png_bytep> rows(static_cast<std::size_t>(size.Height));
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = pixels.data() + y * row_bytes;
    if (!ReadRows(r, rows)) r.Fail();

    Dib dib = Dib::Filled(size.Width, size.Height, 0xFF000000u);
    for (std::size_t i = 0; i < dib.Pixels.size(); ++i) {
        const std::uint8_t* p = pixels.data() + i * channels;
        dib.Pixels[i] = 0xFF000000u | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    }
    return dib;
}

}  // namespace platform::picture

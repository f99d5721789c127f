#include "platform/picture/png_reader.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/picture/picture_error.h"
#include "platform/picture/row_reducer.h"

namespace platform::picture {
namespace {

constexpr double kScreenGamma = 2.2;

// The file's bytes in memory, or an open file read as the library asks.
struct Source {
    std::span<const std::uint8_t> bytes;
    std::uint64_t length = 0;  // of the whole file
    std::size_t at = 0;
    std::FILE* file = nullptr;
    std::string message;
};

void ReadData(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (source->file != nullptr) {
        if (std::fread(out, 1, length, source->file) != length) png_error(png, "file ends early");
        return;
    }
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
        source.length = file.size();
        if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0)
            throw PictureError(PictureFailure::kFormat, "PNG: no signature");
        Create();
    }
    explicit Reader(std::FILE* file) {
        source.file = file;
        source.length = OpenFileLength(file);
        png_byte signature[8];
        if (std::fread(signature, 1, 8, file) != 8 || png_sig_cmp(signature, 0, 8) != 0)
            throw PictureError(PictureFailure::kFormat, "PNG: no signature");
        Create();
        png_set_sig_bytes(png, 8);
    }
    void Create() {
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
    // Blue, green, red and a fourth byte: the bitmap's own pixel layout.
    png_set_bgr(png);
    const bool alpha = png_get_valid(png, info, PNG_INFO_tRNS) != 0 || (colour & PNG_COLOR_MASK_ALPHA) != 0;
    if (!alpha || background != nullptr) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    channels = png_get_channels(png, info);
    return true;
}

// Row after row as the decoder gives them, into the reducer; an interlaced
// picture pass after pass, each pass's pixels put where they belong (so no
// row of the file is kept beyond the one in hand). `row` holds a whole row.
bool ReadRows(Reader& r, RowReducer& reducer, std::uint32_t* row) {
    if (setjmp(png_jmpbuf(r.png)) != 0) return false;
    const auto w = static_cast<std::uint32_t>(reducer.FileWidth());
    const std::uint32_t h = png_get_image_height(r.png, r.info);
    auto* bytes = reinterpret_cast<png_bytep>(row);
    if (png_get_interlace_type(r.png, r.info) == PNG_INTERLACE_NONE) {
        for (std::uint32_t y = 0; y < h; ++y) {
            png_read_row(r.png, bytes, nullptr);
            reducer.Put(static_cast<std::int32_t>(y), row);
        }
    } else {
        for (int pass = 0; pass < 7; ++pass) {
            if (PNG_PASS_COLS(w, pass) == 0) continue;
            for (std::uint32_t i = 0; i < PNG_PASS_ROWS(h, pass); ++i) {
                png_read_row(r.png, bytes, nullptr);
                const std::uint32_t y = PNG_PASS_START_ROW(pass) + (i << PNG_PASS_ROW_SHIFT(pass));
                reducer.PutEvery(static_cast<std::int32_t>(y), static_cast<std::int32_t>(PNG_PASS_START_COL(pass)),
                                 1 << PNG_PASS_COL_SHIFT(pass), row);
            }
        }
    }
    png_read_end(r.png, nullptr);
    return true;
}

PictureSize CheckedSize(const Reader& r) {
    const std::uint64_t w = png_get_image_width(r.png, r.info), h = png_get_image_height(r.png, r.info);
    if (!DibSizeAllowed(w, h)) throw PictureError(PictureFailure::kFormat, "PNG: size out of range");
    return {static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)};
}

// Deflate packs at most 1032 bytes into one, so a file shorter than its
// rows by more than that ends before its picture does, whatever its header
// claims: refused before the bitmap is allocated. (From an open file whose
// length cannot be told, the check is left to the decoder.)
constexpr std::uint64_t kMaxDeflateRatio = 1032;

void CheckLengthHoldsRows(const Reader& r) {
    if (r.source.length == 0) return;
    const std::uint64_t w = png_get_image_width(r.png, r.info), h = png_get_image_height(r.png, r.info);
    const std::uint64_t bits = std::uint64_t{png_get_bit_depth(r.png, r.info)} * png_get_channels(r.png, r.info);
    const std::uint64_t rows = h * (1 + (w * bits + 7) / 8);  // a filter byte and the samples of each row
    if (r.source.length * kMaxDeflateRatio < rows)
        throw PictureError(PictureFailure::kFormat, "PNG: file too short for its size");
}

Dib Decode(Reader& r, PictureSize most, int direction);

}  // namespace

PictureSize ReadPngSize(std::span<const std::uint8_t> file) {
    Reader r(file);
    if (!ReadInfo(r)) r.Fail();
    return CheckedSize(r);
}

Dib ReadPng(std::span<const std::uint8_t> file, PictureSize most, int direction) {
    Reader r(file);
    return Decode(r, most, direction);
}

Dib ReadPng(std::FILE* file, PictureSize most, int direction) {
    Reader r(file);
    return Decode(r, most, direction);
}

namespace {

Dib Decode(Reader& r, PictureSize most, int direction) {
    if (!ReadInfo(r)) r.Fail();
    const PictureSize size = CheckedSize(r);
    CheckLengthHoldsRows(r);  // before the transforms change the channels
    int channels = 0;
    if (!SetTransforms(r, channels)) r.Fail();
    if (channels != 4) throw PictureError(PictureFailure::kFormat, "PNG: unexpected channels");
    if (png_get_rowbytes(r.png, r.info) != static_cast<std::size_t>(size.Width) * 4)
        throw PictureError(PictureFailure::kFormat, "PNG: unexpected row size");
    RowReducer reducer(size.Width, size.Height, most, direction);
    std::vector<std::uint32_t> row(static_cast<std::size_t>(size.Width));
    if (!ReadRows(r, reducer, row.data())) r.Fail();
    Dib dib = reducer.Take();
    // Alpha that is still there is dropped, not blended.
    for (std::uint32_t& p : dib.Pixels) p |= 0xFF000000u;
    return dib;
}

}  // namespace

}  // namespace platform::picture

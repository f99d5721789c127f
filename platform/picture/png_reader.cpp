#include "platform/picture/png_reader.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "platform/picture/picture_error.h"
#include "platform/picture/png_colours.h"
#include "platform/picture/row_reducer.h"

namespace platform::picture {
namespace {

// The chunks whose contents change what is drawn. Every other ancillary
// chunk (texts, compressed or not, times, physical sizes, suggested
// palettes, unknown chunks) is passed over without being inflated or kept.
constexpr png_byte kChunksRead[] = {'b', 'K', 'G', 'D', 0,   'g', 'A', 'M', 'A', 0,   's', 'R', 'G',
                                    'B', 0,   'i', 'C', 'C', 'P', 0,   'c', 'H', 'R', 'M', 0};

// Deflate packs at most 1032 bytes into one, so a file shorter than its
// rows by more than that ends before its picture does, whatever its header
// claims: refused before the bitmap is allocated. (From an open file whose
// length cannot be told, the check is left to the decoder.)
constexpr std::uint64_t kMaxDeflateRatio = 1032;

// A file fed to libpng's progressive reader piece by piece: the header
// makes the bitmap, each row as stored (no transform) puts the pixels the
// bitmap keeps, converted one by one, and the reading stops at the last row
// the bitmap needs. Neither the rows past it nor what follows the image
// (compressed data beyond the picture, chunks after it) is decompressed.
struct PushReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::uint64_t length = 0;  // of the whole file; 0 when not known
    PictureSize most;
    int direction = 1;
    bool header_only = false;
    std::string message;  // why the file is refused
    PictureSize size;
    std::optional<PngColours> colours;
    std::optional<RowReducer> reducer;
    int last_pass = -1;  // the pass and row of the last row the bitmap needs
    std::uint32_t last_row = 0;
    bool done = false;

    explicit PushReader(std::uint64_t file_length) : length(file_length) {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, OnError, OnWarning);
        if (png != nullptr) info = png_create_info_struct(png);
        if (png == nullptr || info == nullptr) throw PictureError(PictureFailure::kRead, "Visual PNG: out of memory");
        png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
        png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, kChunksRead, 5);
        png_set_progressive_read_fn(png, this, OnInfo, OnRow, nullptr);
    }
    ~PushReader() { png_destroy_read_struct(&png, &info, nullptr); }
    PushReader(const PushReader&) = delete;
    PushReader& operator=(const PushReader&) = delete;

    [[noreturn]] void Fail() const { throw PictureError(PictureFailure::kFormat, "PNG: " + message); }

    static void OnError(png_structp png, png_const_charp text) {
        static_cast<PushReader*>(png_get_error_ptr(png))->message = text;
        png_longjmp(png, 1);
    }
    static void OnWarning(png_structp, png_const_charp) {}

    // Called inside the library: a refusal (its message set) jumps back out
    // of it, with no object of this frame left to destroy.
    static void OnInfo(png_structp png, png_infop) {
        auto* r = static_cast<PushReader*>(png_get_progressive_ptr(png));
        if (!r->Begin()) png_longjmp(png, 1);
        if (r->header_only) r->Stop();
        png_start_read_image(png);
    }
    static void OnRow(png_structp png, png_bytep row, png_uint_32 number, int pass) {
        static_cast<PushReader*>(png_get_progressive_ptr(png))->Row(row, number, pass);
    }

    bool Begin();
    void Row(const png_byte* row, std::uint32_t number, int pass);
    // No more data is fed once the reader has what it needs. (The library
    // inflates no more than one output buffer past the picture's data
    // within the piece in hand.)
    void Stop() { done = true; }
    void FindLastNeededRow();
};

bool PushReader::Begin() {
    const std::uint64_t w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (!DibSizeAllowed(w, h)) {
        message = "size out of range";
        return false;
    }
    size = {static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)};
    if (header_only) return true;
    const std::uint64_t bits = std::uint64_t{png_get_bit_depth(png, info)} * png_get_channels(png, info);
    const std::uint64_t rows = h * (1 + (w * bits + 7) / 8);  // a filter byte and the samples of each row
    if (length != 0 && length * kMaxDeflateRatio < rows) {
        message = "file too short for its size";
        return false;
    }
    try {
        colours.emplace(png, info);
        reducer.emplace(size.Width, size.Height, most, direction);
    } catch (const std::exception& e) {
        message = e.what();
        return false;
    }
    FindLastNeededRow();
    return true;
}

// The rows come pass after pass (an interlaced picture in Adam7's seven);
// the last one the bitmap needs is the last row of the last pass holding a
// row the reducer keeps.
void PushReader::FindLastNeededRow() {
    const auto w = static_cast<std::uint32_t>(size.Width), h = static_cast<std::uint32_t>(size.Height);
    if (png_get_interlace_type(png, info) == PNG_INTERLACE_NONE) {
        for (std::uint32_t y = h; y-- > 0;) {
            if (reducer->Wants(static_cast<std::int32_t>(y))) {
                last_pass = 0, last_row = y;
                return;
            }
        }
        return;
    }
    for (int pass = 6; pass >= 0; --pass) {
        if (PNG_PASS_COLS(w, pass) == 0) continue;
        for (std::uint32_t i = PNG_PASS_ROWS(h, pass); i-- > 0;) {
            const std::uint32_t y = PNG_PASS_START_ROW(pass) + (i << PNG_PASS_ROW_SHIFT(pass));
            if (reducer->Wants(static_cast<std::int32_t>(y))) {
                last_pass = pass, last_row = i;
                return;
            }
        }
    }
}

void PushReader::Row(const png_byte* row, std::uint32_t number, int pass) {
    if (done || row == nullptr) return;
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    const std::uint32_t y = interlaced ? PNG_PASS_START_ROW(pass) + (number << PNG_PASS_ROW_SHIFT(pass)) : number;
    const std::int32_t x0 = interlaced ? static_cast<std::int32_t>(PNG_PASS_START_COL(pass)) : 0;
    const std::int32_t step = interlaced ? 1 << PNG_PASS_COL_SHIFT(pass) : 1;
    const PngColours& c = *colours;
    reducer->PutEach(static_cast<std::int32_t>(y), x0, step,
                     [&](std::int32_t i) { return c.Pixel(row, static_cast<std::uint32_t>(i)); });
    if ((interlaced ? pass : 0) == last_pass && number == last_row) Stop();
}

// The pieces the file is handed to the library in.
constexpr std::size_t kPiece = 64 * 1024;

// Hands `size` bytes to the library; false when it refused the file.
bool Feed(PushReader& r, const std::uint8_t* bytes, std::size_t size) {
    if (setjmp(png_jmpbuf(r.png)) != 0) return false;
    png_process_data(r.png, r.info, const_cast<png_bytep>(bytes), size);
    return true;
}

void CheckSignature(const std::uint8_t* bytes, std::size_t size) {
    if (size < 8 || png_sig_cmp(bytes, 0, 8) != 0) throw PictureError(PictureFailure::kFormat, "PNG: no signature");
}

// The file in memory, a piece at a time until the reader has what it needs.
void FeedAll(PushReader& r, std::span<const std::uint8_t> file) {
    CheckSignature(file.data(), file.size());
    for (std::size_t at = 0; at < file.size() && !r.done; at += kPiece) {
        if (!Feed(r, file.data() + at, std::min(kPiece, file.size() - at))) r.Fail();
    }
}

// An open file, read a piece at a time until the reader has what it needs.
void FeedFile(PushReader& r, std::FILE* file) {
    std::vector<std::uint8_t> block(kPiece);
    std::size_t got = std::fread(block.data(), 1, block.size(), file);
    CheckSignature(block.data(), got);
    while (got > 0 && !r.done) {
        if (!Feed(r, block.data(), got)) r.Fail();
        got = r.done ? 0 : std::fread(block.data(), 1, block.size(), file);
    }
}

Dib Finish(PushReader& r) {
    if (!r.done) {
        if (r.message.empty()) r.message = "file ends early";
        r.Fail();
    }
    Dib dib = r.reducer->Take();
    // Alpha that is still there is dropped, not blended.
    for (std::uint32_t& p : dib.Pixels) p |= 0xFF000000u;
    return dib;
}

}  // namespace

PictureSize ReadPngSize(std::span<const std::uint8_t> file) {
    PushReader r(file.size());
    r.header_only = true;
    FeedAll(r, file);
    if (!r.done) {
        r.message = "file ends early";
        r.Fail();
    }
    return r.size;
}

Dib ReadPng(std::span<const std::uint8_t> file, PictureSize most, int direction) {
    PushReader r(file.size());
    r.most = most;
    r.direction = direction;
    FeedAll(r, file);
    return Finish(r);
}

Dib ReadPng(std::FILE* file, PictureSize most, int direction) {
    PushReader r(OpenFileLength(file));
    r.most = most;
    r.direction = direction;
    FeedFile(r, file);
    return Finish(r);
}

}  // namespace platform::picture

#include "platform/picture/tiff_reader.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/picture/picture_error.h"
#include "platform/picture/row_reducer.h"
#include "platform/picture/tiff_compression.h"

namespace platform::picture {
namespace {

struct Source {
    std::span<const std::uint8_t> bytes;
    toff_t at = 0;
};

tmsize_t Read(thandle_t h, void* out, tmsize_t size) {
    auto* s = static_cast<Source*>(h);
    if (size < 0 || s->at > s->bytes.size()) return 0;
    const tmsize_t n = std::min<tmsize_t>(size, static_cast<tmsize_t>(s->bytes.size() - s->at));
    std::memcpy(out, s->bytes.data() + s->at, static_cast<std::size_t>(n));
    s->at += static_cast<toff_t>(n);
    return n;
}
tmsize_t Write(thandle_t, void*, tmsize_t) { return 0; }
toff_t Seek(thandle_t h, toff_t offset, int whence) {
    auto* s = static_cast<Source*>(h);
    toff_t base = whence == SEEK_CUR ? s->at : whence == SEEK_END ? s->bytes.size() : 0;
    s->at = base + offset;
    return s->at;
}
int Close(thandle_t) { return 0; }
toff_t SizeOf(thandle_t h) { return static_cast<Source*>(h)->bytes.size(); }
// The file is in memory already: the library reads it there. (Read
// through the calls above instead, libtiff 4.5 refuses every tile of a
// tiled RGB picture for the size of its RGBA tile.)
int Map(thandle_t h, void** base, toff_t* size) {
    auto* s = static_cast<Source*>(h);
    *base = const_cast<std::uint8_t*>(s->bytes.data());
    *size = s->bytes.size();
    return 1;
}
void Unmap(thandle_t, void*, toff_t) {}

// What the library said while reading: its first error goes into the
// refusal, and a warning of the JPEG decoder (data corrupt or ended early,
// filled with grey by the library) refuses the picture, as a JPEG file's
// does. Other warnings (an unknown tag, a strip without its end code) are
// no fault of the picture.
struct Said {
    std::string error;
    bool jpeg_warned = false;
};

int OnError(TIFF*, void* user, const char* module, const char* format, va_list args) {
    auto* said = static_cast<Said*>(user);
    if (said->error.empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        said->error = std::string(module != nullptr ? module : "") + ": " + text;
    }
    return 1;
}
int OnWarning(TIFF*, void* user, const char* module, const char*, va_list) {
    if (module != nullptr && std::strcmp(module, "JPEGLib") == 0) static_cast<Said*>(user)->jpeg_warned = true;
    return 1;
}

// The most one allocation of the library may take beside the file itself:
// a strip's or tile's buffer of a sound picture is far smaller, and a
// header asking for more is refused by the library instead of served.
constexpr std::uint64_t kMostLibraryAllocation = std::uint64_t{64} << 20;
// The most a band of converted rows may take (tiled, separate-plane and
// subsampled pictures, converted a strip or a row of tiles at a time).
constexpr std::uint64_t kMostBandBytes = std::uint64_t{64} << 20;

struct TiffCloser {
    void operator()(TIFF* t) const { TIFFClose(t); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

TiffHandle Open(Source& source, Said& said) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, OnError, &said);
    TIFFOpenOptionsSetWarningHandlerExtR(options, OnWarning, &said);
    TIFFOpenOptionsSetMaxSingleMemAlloc(
        options, static_cast<tmsize_t>(kMostLibraryAllocation + static_cast<std::uint64_t>(source.bytes.size())));
    TIFF* tiff = TIFFClientOpenExt("picture", "r", &source, Read, Write, Seek, Close, SizeOf, Map, Unmap, options);
    TIFFOpenOptionsFree(options);
    if (tiff == nullptr) throw PictureError(PictureFailure::kFormat, "TIFF: cannot open");
    return TiffHandle(tiff);
}

PictureSize TagSize(TIFF* tiff) {
    std::uint32_t w = 0, h = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &h);
    if (w == 0 || h == 0 || w > INT32_MAX || h > INT32_MAX) return {};
    return {static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)};
}

[[noreturn]] void Refuse(const Said& said, const char* what) {
    throw PictureError(PictureFailure::kFormat,
                       std::string("TIFF: ") + what + (said.error.empty() ? "" : " (" + said.error + ")"));
}

void CheckCompression(TIFF* tiff, std::span<const std::uint8_t> file) {
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    if (!TiffCompressionRead(compression))
        throw PictureError(PictureFailure::kFormat, "TIFF: compression " + std::to_string(compression) + " not read");
    if (compression == COMPRESSION_JPEG && !TiffJpegSegmentsSingleScan(tiff, file))
        throw PictureError(PictureFailure::kFormat, "TIFF: JPEG strips that are not one sequential scan");
}

// The library's RGBA conversion of one picture, ended with the object.
struct Conversion {
    TIFFRGBAImage image{};
    bool begun = false;
    ~Conversion() {
        if (begun) TIFFRGBAImageEnd(&image);
    }
};

// How the file's rows and columns are flipped into an upright picture, as
// the library's conversion of a whole picture flips them.
struct Orientation {
    bool flip_rows = false;
    bool flip_columns = false;
};
Orientation OrientationOf(TIFF* tiff) {
    std::uint16_t o = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &o);
    return {
        o == ORIENTATION_BOTRIGHT || o == ORIENTATION_BOTLEFT || o == ORIENTATION_RIGHTBOT || o == ORIENTATION_LEFTBOT,
        o == ORIENTATION_TOPRIGHT || o == ORIENTATION_BOTRIGHT || o == ORIENTATION_RIGHTTOP ||
            o == ORIENTATION_RIGHTBOT};
}

// The library's pixels (A B G R from the top byte down) as the bitmap's.
void ToBitmapOrder(std::uint32_t* pixels, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t v = pixels[i];
        pixels[i] = 0xFF000000u | TIFFGetR(v) << 16 | TIFFGetG(v) << 8 | TIFFGetB(v);
    }
}

// The bitmap is taken once the first rows have decoded: a header whose
// data fails at once is refused without it.
class Rows {
public:
    Rows(PictureSize size, PictureSize most, int direction) : size_(size), most_(most), direction_(direction) {}
    RowReducer& Reducer() {
        if (!reducer_) reducer_.emplace(size_.Width, size_.Height, most_, direction_);
        return *reducer_;
    }
    Dib Take() { return Reducer().Take(); }

private:
    PictureSize size_, most_;
    int direction_;
    std::optional<RowReducer> reducer_;
};

// Strips of whole pixels: row after row through the decoder, each row
// converted only when it is shown. Memory: one row of the file and one of
// the picture.
void ReadByRows(TIFF* tiff, Conversion& c, const Said& said, Rows& rows, Orientation o) {
    const std::uint32_t w = c.image.width, h = c.image.height;
    // Extra samples may make one row of the file far longer than its pixels.
    const std::uint64_t line_size = TIFFScanlineSize64(tiff);
    if (line_size == 0 || line_size > kMostLibraryAllocation) Refuse(said, "rows too long to read");
    std::vector<std::uint8_t> line(static_cast<std::size_t>(line_size));
    std::vector<std::uint32_t> row(w);
    for (std::uint32_t y = 0; y < h; ++y) {
        if (TIFFReadScanline(tiff, line.data(), y, 0) < 0) Refuse(said, "data ends before its rows do");
        if (said.jpeg_warned) Refuse(said, "corrupt JPEG data");
        const auto at = static_cast<std::int32_t>(o.flip_rows ? h - 1 - y : y);
        RowReducer& reducer = rows.Reducer();
        if (!reducer.Wants(at)) continue;
        (*c.image.put.contig)(&c.image, row.data(), 0, 0, w, 1, 0, 0, line.data());
        if (o.flip_columns) std::reverse(row.begin(), row.end());
        ToBitmapOrder(row.data(), row.size());
        reducer.Put(at, row.data());
    }
}

// Tiles, separate planes and subsampled colour: a band of rows at a time
// (a strip, or a row of tiles), each converted whole by the library,
// flipped as the file's orientation asks.
void ReadByBands(TIFF* tiff, Conversion& c, const Said& said, Rows& rows) {
    const std::uint32_t w = c.image.width, h = c.image.height;
    std::uint32_t band = 0;
    if (TIFFIsTiled(tiff)) {
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &band);
    } else {
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &band);
    }
    band = std::clamp<std::uint32_t>(band, 1, h);
    if (std::uint64_t{w} * band * 4 > kMostBandBytes) Refuse(said, "strips or tiles too large to convert");
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * band);
    const bool flip_rows = OrientationOf(tiff).flip_rows;
    for (std::uint32_t top = 0; top < h; top += band) {
        const std::uint32_t n = std::min(band, h - top);
        c.image.row_offset = static_cast<int>(top);
        c.image.col_offset = 0;
        if (TIFFRGBAImageGet(&c.image, pixels.data(), w, n) == 0) Refuse(said, "data ends before its rows do");
        if (said.jpeg_warned) Refuse(said, "corrupt JPEG data");
        // The library lays a flipped band out bottom row first.
        const std::uint32_t first = flip_rows ? h - top - n : top;
        RowReducer& reducer = rows.Reducer();
        for (std::uint32_t i = 0; i < n; ++i) {
            const auto at = static_cast<std::int32_t>(first + i);
            if (!reducer.Wants(at)) continue;
            std::uint32_t* row = pixels.data() + static_cast<std::size_t>(i) * w;
            ToBitmapOrder(row, w);
            reducer.Put(at, row);
        }
    }
}

// Whether the library's conversion of one row stands alone: whole pixels
// of one plane in strips (subsampled colour is converted in blocks of rows).
bool ConvertsByRows(TIFF* tiff, const Conversion& c) {
    if (TIFFIsTiled(tiff) || c.image.isContig == 0) return false;
    if (c.image.photometric != PHOTOMETRIC_YCBCR) return true;
    std::uint16_t h_sub = 1, v_sub = 1;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_YCBCRSUBSAMPLING, &h_sub, &v_sub);
    return h_sub == 1 && v_sub == 1;
}

}  // namespace

PictureSize ReadTiffSize(std::span<const std::uint8_t> file) {
    Source source{file};
    Said said;
    auto tiff = Open(source, said);
    return TagSize(tiff.get());
}

Dib ReadTiff(std::span<const std::uint8_t> file, PictureSize most, int direction) {
    Source source{file};
    Said said;
    auto tiff = Open(source, said);
    const PictureSize size = TagSize(tiff.get());
    if (!DibSizeAllowed(static_cast<std::uint64_t>(size.Width), static_cast<std::uint64_t>(size.Height)))
        throw PictureError(PictureFailure::kFormat, "TIFF: size out of range");
    CheckCompression(tiff.get(), file);
    Conversion c;
    char why[1024] = {};
    if (TIFFRGBAImageOK(tiff.get(), why) == 0 || TIFFRGBAImageBegin(&c.image, tiff.get(), 1, why) == 0)
        throw PictureError(PictureFailure::kFormat, std::string("TIFF: ") + why);
    c.begun = true;
    c.image.req_orientation = ORIENTATION_TOPLEFT;
    Rows rows(size, most, direction);
    if (ConvertsByRows(tiff.get(), c)) {
        ReadByRows(tiff.get(), c, said, rows, OrientationOf(tiff.get()));
    } else {
        ReadByBands(tiff.get(), c, said, rows);
    }
    return rows.Take();
}

}  // namespace platform::picture

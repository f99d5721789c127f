#include "platform/picture/tiff_reader.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/picture/picture_error.h"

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

int Silent(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
    void operator()(TIFF* t) const { TIFFClose(t); }
};

std::unique_ptr<TIFF, TiffCloser> Open(Source& source) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, Silent, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Silent, nullptr);
    TIFF* tiff = TIFFClientOpenExt("picture", "r", &source, Read, Write, Seek, Close, SizeOf, Map, Unmap, options);
    TIFFOpenOptionsFree(options);
    if (tiff == nullptr) throw PictureError(PictureFailure::kFormat, "TIFF: cannot open");
    return std::unique_ptr<TIFF, TiffCloser>(tiff);
}

PictureSize TagSize(TIFF* tiff) {
    std::uint32_t w = 0, h = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &h);
    if (w == 0 || h == 0 || w > INT32_MAX || h > INT32_MAX) return {};
    return {static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)};
}

// The most bytes one byte of a codec's data can decode to; 0 for a codec
// with no bound worth checking (its data is left to the decoder).
std::uint64_t MostDecodedPerByte(std::uint16_t compression) {
    switch (compression) {
    case COMPRESSION_NONE: return 1;
    case COMPRESSION_PACKBITS: return 64;  // a run of 128 bytes in two
    case COMPRESSION_LZW: return 2731;     // less than 4,096 bytes from a 12-bit code
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return 1032;
    default: return 0;
    }
}

// A picture whose compression no decoder here knows would be read as a
// bitmap of its full size left black: refused before the bitmap is taken,
// as a file that cannot be shown.
void CheckDecodable(TIFF* tiff) {
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    if (TIFFIsCODECConfigured(compression) == 0)
        throw PictureError(PictureFailure::kFormat, "TIFF: no decoder for compression " + std::to_string(compression));
}

// The bytes the picture's rows decode from must lie in the file: strips
// (or tiles) that the file holds too little of to cover the declared rows
// end before the picture does, whatever the header claims. Refused before
// the bitmap is allocated, as a PNG or JPEG shorter than its size is. A
// codec whose output has no bound per byte (a fax page of white is a few
// bytes) still needs some of its data in the file.
void CheckStripsCoverRows(TIFF* tiff, std::uint64_t file_size) {
    std::uint16_t compression = COMPRESSION_NONE, planar = PLANARCONFIG_CONTIG, samples = 1;
    std::uint32_t rows = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &rows);
    const std::uint64_t ratio = MostDecodedPerByte(compression);
    const bool tiled = TIFFIsTiled(tiff) != 0;
    const std::uint32_t pieces = tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    std::uint64_t decoded = 0;
    const std::uint64_t each = tiled ? TIFFTileSize64(tiff) : TIFFVStripSize64(tiff, rows);
    const std::uint64_t times = tiled ? pieces : planar == PLANARCONFIG_SEPARATE ? samples : 1;
    if (__builtin_mul_overflow(each, times, &decoded)) decoded = UINT64_MAX;
    const std::uint64_t needed = ratio == 0 ? 1 : decoded / ratio + (decoded % ratio != 0);
    // Pieces may share their bytes; counting stops once enough is held.
    std::uint64_t held = 0;
    for (std::uint32_t i = 0; i < pieces && held < needed; ++i) {
        const std::uint64_t offset = TIFFGetStrileOffset(tiff, i), count = TIFFGetStrileByteCount(tiff, i);
        if (offset < file_size) held += std::min(count, file_size - offset);
    }
    if (held < needed) throw PictureError(PictureFailure::kFormat, "TIFF: file too short for its size");
}

}  // namespace

PictureSize ReadTiffSize(std::span<const std::uint8_t> file) {
    Source source{file};
    auto tiff = Open(source);
    return TagSize(tiff.get());
}

Dib ReadTiff(std::span<const std::uint8_t> file) {
    Source source{file};
    auto tiff = Open(source);
    const PictureSize size = TagSize(tiff.get());
    if (!DibSizeAllowed(static_cast<std::uint64_t>(size.Width), static_cast<std::uint64_t>(size.Height)))
        throw PictureError(PictureFailure::kFormat, "TIFF: size out of range");
    char why[1024] = {};
    if (TIFFRGBAImageOK(tiff.get(), why) == 0) throw PictureError(PictureFailure::kFormat, std::string("TIFF: ") + why);
    CheckDecodable(tiff.get());
    CheckStripsCoverRows(tiff.get(), file.size());
    // The library's raster is the bitmap itself, its pixels turned into
    // the bitmap's order in place: never two copies of the picture.
    Dib dib = Dib::Filled(size.Width, size.Height, 0);
    // Errors do not stop the read: what could be read is drawn, the rest
    // stays black.
    TIFFReadRGBAImageOriented(tiff.get(), static_cast<std::uint32_t>(size.Width),
                              static_cast<std::uint32_t>(size.Height), dib.Pixels.data(), ORIENTATION_TOPLEFT, 0);
    for (std::uint32_t& p : dib.Pixels) {
        const std::uint32_t v = p;  // A B G R from the top byte down
        p = 0xFF000000u | TIFFGetR(v) << 16 | TIFFGetG(v) << 8 | TIFFGetB(v);
    }
    return dib;
}

}  // namespace platform::picture

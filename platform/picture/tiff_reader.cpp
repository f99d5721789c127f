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
int Map(thandle_t, void**, toff_t*) { return 0; }
void Unmap(thandle_t, void*, toff_t) {}

int Silent(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
    void operator()(TIFF* t) const { TIFFClose(t); }
};

std::unique_ptr<TIFF, TiffCloser> Open(Source& source) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, Silent, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Silent, nullptr);
    TIFF* tiff = TIFFClientOpenExt("picture", "rm", &source, Read, Write, Seek, Close, SizeOf, Map, Unmap, options);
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

#include "engine/render/image_renderer.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "engine/base/app_exception.h"
#include "engine/base/engine_strings.h"
#include "engine/model/core/file_paths.h"
#include "engine/model/objects/fv_image.h"
#include "platform/gdi/metafile_player.h"
#include "platform/log/log.h"
#include "platform/picture/metafile.h"
#include "platform/picture/picture_error.h"
#include "platform/picture/picture_reader.h"
#include "platform/picture/row_reducer.h"

namespace fv {

namespace gdi = platform::gdi;
namespace pic = platform::picture;

namespace {

// Decoded JPEG, PNG and TIFF pictures are kept on the object as 32-bit
// pixels (format word 4), taken over from the decoder without a copy.
constexpr std::uint32_t kCachedArgb = 4;

void KeepDecoded(FvImage& picture, pic::Dib&& dib) {
    FvImage::DecodedPicture& cache = picture.Decoded;
    cache.PixelWidth = static_cast<std::uint32_t>(dib.Width);
    cache.PixelHeight = static_cast<std::uint32_t>(dib.Height);
    cache.FileWidth = static_cast<std::uint32_t>(dib.FileWidth);
    cache.FileHeight = static_cast<std::uint32_t>(dib.FileHeight);
    cache.Format = kCachedArgb;
    cache.Pixels = std::move(dib.Pixels);
}

// The kept pixels serve a drawing that needs no more of them than they
// hold; a larger box decodes the file again.
bool HasDecoded(const FvImage& picture, pic::PictureSize most) {
    const FvImage::DecodedPicture& cache = picture.Decoded;
    if (cache.Format != kCachedArgb || cache.Pixels.size() != std::size_t{cache.PixelWidth} * cache.PixelHeight ||
        cache.Pixels.empty())
        return false;
    const auto needed = [](std::uint32_t file, std::int32_t drawn) {
        return static_cast<std::uint32_t>(pic::ReducedSide(static_cast<std::int32_t>(file), drawn));
    };
    return cache.PixelWidth >= needed(cache.FileWidth, most.Width) &&
           cache.PixelHeight >= needed(cache.FileHeight, most.Height);
}

Rect Normalised(Rect r) {
    r.Normalize();
    return r;
}

}  // namespace

std::string CImageRenderer::PicturePath(const FvImage& picture) const {
    if (picture.Embed != 0 && !picture.EmbedFile.empty()) return picture.EmbedFile;
    if (picture.FileName.empty()) return {};
    std::string resolved;
    if (ResolveFilePath(resolved, directories_, picture.FileName, true) != kPathOk) return {};
    return resolved;
}

// The device pixels the box covers, no more than the page's, with the sides
// of a quarter-turned picture exchanged: the most of the picture that can
// show. An empty box still reads the picture (its size is recorded).
pic::PictureSize CImageRenderer::DrawnSize(const gdi::DeviceContext& dc, const Rect& box, int direction) {
    const gdi::Point a = dc.LPtoDP(gdi::Point{box.left, box.top});
    const gdi::Point b = dc.LPtoDP(gdi::Point{box.right, box.bottom});
    const auto side = [](std::int64_t length, int page) {
        std::int64_t most = std::min<std::int64_t>(std::max<std::int64_t>(length, 1), pic::kMaxDibSide);
        if (page > 0) most = std::min<std::int64_t>(most, page);
        return static_cast<std::int32_t>(most);
    };
    const std::int32_t w = side(std::llabs(std::int64_t{b.x} - a.x), dc.GetDeviceCaps(gdi::PHYSICALWIDTH));
    const std::int32_t h = side(std::llabs(std::int64_t{b.y} - a.y), dc.GetDeviceCaps(gdi::PHYSICALHEIGHT));
    if (direction == 2 || direction == 4) return {h, w};
    return {w, h};
}

void CImageRenderer::DrawBitmap(FvImage& picture, gdi::DeviceContext& dc, const Rect& dest, const std::string& path,
                                int type) {
    const Rect d = Normalised(dest);
    const pic::PictureSize most = DrawnSize(dc, d, picture.Direction);
    // A BMP is read on every drawing; the other formats are kept decoded at
    // the largest size they were drawn at.
    const bool cached = type != pic::kPictureBmp;
    pic::Dib read;
    if (!cached || !HasDecoded(picture, most)) read = pic::ReadBitmapFile(path, type, most);
    if (cached && !read.Pixels.empty()) KeepDecoded(picture, std::move(read));
    const std::uint32_t* pixels = cached ? picture.Decoded.Pixels.data() : read.Pixels.data();
    const std::int32_t width = cached ? static_cast<std::int32_t>(picture.Decoded.PixelWidth) : read.Width;
    const std::int32_t height = cached ? static_cast<std::int32_t>(picture.Decoded.PixelHeight) : read.Height;
    picture.BitmapWidth = cached ? picture.Decoded.FileWidth : static_cast<std::uint32_t>(read.FileWidth);
    picture.BitmapHeight = cached ? picture.Decoded.FileHeight : static_cast<std::uint32_t>(read.FileHeight);
    if (d.left == d.right || d.top == d.bottom) return;  // nothing to cover
    const gdi::Rect device{d.left, d.top, d.right, d.bottom};
    bool drawn;
    if (picture.Direction >= 2 && picture.Direction <= 4) {
        pic::Dib upright;
        upright.Width = width;
        upright.Height = height;
        upright.Pixels.assign(pixels, pixels + std::size_t(width) * std::size_t(height));
        drawn = dc.StretchDIBits(device, pic::TurnDib(upright, picture.Direction));
    } else {
        drawn = dc.StretchPixels(device, pixels, width, height, false);
    }
    if (!drawn) throw pic::PictureError(pic::PictureFailure::kFormat, "the bitmap could not be drawn");
}

void CImageRenderer::Render(FvImage& picture, gdi::DeviceContext& dc, const Rect& dest) {
    const std::string path = PicturePath(picture);
    const pic::PictureProbe probe = pic::ProbePictureFile(path);
    if (probe.Length == 0) return;
    const int type = probe.Type;
    picture.BitmapType = type;
    switch (type) {
    case pic::kPictureBmp:
    case pic::kPictureJpeg:
    case pic::kPicturePng:
    case pic::kPictureTiff: DrawBitmap(picture, dc, dest, path, type); return;
    case pic::kPictureEmf:
    case pic::kPictureWmf: {
        const std::vector<std::uint8_t> bytes = pic::ReadWholeFile(path);
        const pic::Metafile metafile = type == pic::kPictureEmf ? pic::ReadEmf(bytes) : pic::ReadWmf(bytes);
        const pic::PictureSize size = pic::MetafileSize(metafile);
        picture.BitmapWidth = static_cast<std::uint32_t>(std::max(0, size.Width));
        picture.BitmapHeight = static_cast<std::uint32_t>(std::max(0, size.Height));
        gdi::PlayMetafile(dc, metafile, gdi::Rect{dest.left, dest.top, dest.right, dest.bottom}, picture.Direction);
        return;
    }
    default: return;  // unknown: nothing, successfully
    }
}

void CImageRenderer::DrawImage(FvImage& picture, gdi::DeviceContext& dc, const Rect& dest) {
    try {
        Render(picture, dc, dest);
        return;
    } catch (const std::exception& e) {
        if (pass_errors_) ThrowAppException(kMsgDrawImageObject);
        platform::log::write("render", "picture \"" + picture.FileName + "\" not readable: " + e.what());
    }
    const Rect d = Normalised(dest);
    dc.StretchDIBits(gdi::Rect{d.left, d.top, d.right, d.bottom}, PlaceholderBitmap());
}

pic::PictureSize CImageRenderer::GetImageSize(const FvImage& picture) const {
    return GetImageSize(PicturePath(picture));
}

pic::PictureSize CImageRenderer::GetImageSize(const std::string& path) const {
    try {
        const std::vector<std::uint8_t> bytes = pic::ReadWholeFile(path);
        const int type = pic::PictureTypeOfBytes(bytes.data(), bytes.size());
        switch (type) {
        case pic::kPictureBmp:
        case pic::kPictureJpeg:
        case pic::kPicturePng:
        case pic::kPictureTiff: return pic::ReadBitmapSize(bytes, type);
        case pic::kPictureEmf: return pic::MetafileSize(pic::ReadEmf(bytes));
        case pic::kPictureWmf: return pic::MetafileSize(pic::ReadWmf(bytes));
        default: return {};
        }
    } catch (const std::exception&) {
        return {};
    }
}

// A grey tile with a dark frame and a red cross: unmistakably not the
// picture, readable at any size.
const pic::Dib& CImageRenderer::PlaceholderBitmap() {
    static const pic::Dib placeholder = [] {
        constexpr int n = 32;
        pic::Dib dib = pic::Dib::Filled(n, n, 0xFFD4D0C8u);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                std::uint32_t& p = dib.Pixels[static_cast<std::size_t>(y) * n + x];
                if (x == 0 || y == 0 || x == n - 1 || y == n - 1)
                    p = 0xFF404040u;
                else if (std::abs(x - y) <= 1 || std::abs(x + y - (n - 1)) <= 1)
                    p = 0xFFC00000u;
            }
        }
        return dib;
    }();
    return placeholder;
}

}  // namespace fv

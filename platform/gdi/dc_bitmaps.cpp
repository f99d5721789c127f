// Bitmaps on the device: a device-independent bitmap stretched over a
// rectangle with nearest-pixel sampling, as COLORONCOLOR stretching does.

#include <QImage>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/device_context.h"
#include "platform/gdi/paint_cost.h"

namespace platform::gdi {

namespace {

QImage ImageOver(const std::uint32_t* pixels, int width, int height, bool uses_alpha) {
    return QImage(reinterpret_cast<const uchar*>(pixels), width, height, static_cast<qsizetype>(width) * 4,
                  uses_alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

}  // namespace

bool DeviceContext::StretchPixels(const Rect& dest, const std::uint32_t* pixels, int width, int height,
                                  bool uses_alpha) {
    if (pixels == nullptr || width <= 0 || height <= 0) return false;
    return StretchImage(dest, ImageOver(pixels, width, height, uses_alpha));
}

bool DeviceContext::StretchDIBits(const Rect& dest, const std::shared_ptr<const picture::Dib>& dib) {
    if (dib == nullptr || dib->Empty()) return false;
    // The same image object (its cache key) for the same bitmap: a PDF
    // surface writes its pixels once and names them again.
    return StretchImage(dest, bitmap_images_.Of(dib));
}

bool DeviceContext::StretchImage(const Rect& dest, const QImage& image) {
    if (!Painting() || dest.left == dest.right || dest.top == dest.bottom) return false;
    const int width = image.width(), height = image.height();
    // Pixel edges lie on whole device coordinates: no raster bias here.
    const QPointF a = ToDevice(Point{dest.left, dest.top});
    const QPointF b = ToDevice(Point{dest.right, dest.bottom});
    const double dx = metrics_.physical_offset_x, dy = metrics_.physical_offset_y;
    const QRectF area = QRectF(QPointF(a.x() + dx, a.y() + dy), QPointF(b.x() + dx, b.y() + dy)).normalized();
    if (!Affords([&] { return ImageCost(area, PaintBounds()); }, area)) return false;
    ApplyClip();
    painter_.save();
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QRectF target = QRectF(QPointF(a.x() + dx, a.y() + dy), QPointF(b.x() + dx, b.y() + dy));
    if (target.width() > 0 && target.height() > 0) {
        // Qt's scaling blit.
        painter_.drawImage(target, image, QRectF(0, 0, width, height));
    } else {
        // Mirrored on an axis: the bitmap's unit square mapped onto the
        // corners as they are.
        QTransform t;
        t.translate(a.x() + dx, a.y() + dy);
        t.scale((b.x() - a.x()) / width, (b.y() - a.y()) / height);
        painter_.setWorldTransform(t, true);
        painter_.drawImage(QPointF(0, 0), image);
    }
    painter_.restore();
    MarkAllDirty();
    return true;
}

picture::PictureSize DeviceContext::DrawnBitmapSize(const Rect& dest, int direction) const {
    const Point a = LPtoDP(Point{dest.left, dest.top});
    const Point b = LPtoDP(Point{dest.right, dest.bottom});
    const auto side = [](std::int64_t length, int paper) {
        std::int64_t most = std::clamp<std::int64_t>(length, 1, picture::kMaxDibSide);
        if (paper > 0) most = std::min<std::int64_t>(most, paper);
        return static_cast<std::int32_t>(most);
    };
    std::int32_t w = side(std::llabs(std::int64_t{b.x} - a.x), GetDeviceCaps(PHYSICALWIDTH));
    std::int32_t h = side(std::llabs(std::int64_t{b.y} - a.y), GetDeviceCaps(PHYSICALHEIGHT));
    if (std::int64_t{w} * h > kMostDrawnPixels) {
        const double k = std::sqrt(static_cast<double>(kMostDrawnPixels) / (double(w) * double(h)));
        w = std::max<std::int32_t>(1, static_cast<std::int32_t>(w * k));
        h = std::max<std::int32_t>(1, static_cast<std::int32_t>(h * k));
    }
    if (direction == 2 || direction == 4) return {h, w};
    return {w, h};
}

}  // namespace platform::gdi

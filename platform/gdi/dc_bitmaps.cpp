// Bitmaps on the device: a device-independent bitmap stretched over a
// rectangle with nearest-pixel sampling, as COLORONCOLOR stretching does.

#include <QImage>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/device_context.h"
#include "platform/gdi/paint_cost.h"
#include "platform/gdi/picture_layer.h"
#include "platform/gdi/stretched_painting.h"

namespace platform::gdi {

namespace {

QImage ImageOver(const std::uint32_t* pixels, int width, int height, bool uses_alpha) {
    return QImage(reinterpret_cast<const uchar*>(pixels), width, height, static_cast<qsizetype>(width) * 4,
                  uses_alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

// The transform that takes an image of `width` × `height` pixels, turned
// by `turn` (as TurnDib turns a bitmap), onto the rectangle from corner a
// (where the turned image's top-left lands) to corner b. A pixel at (u, v)
// of the unit square lands at a + (b − a) × f(u, v), with f by turn:
// 1 (u, v); 2 (1 − v, u); 3 (1 − u, 1 − v); 4 (v, 1 − u).
QTransform ImagePlacement(QPointF a, QPointF b, int width, int height, int turn) {
    const double sx = b.x() - a.x(), sy = b.y() - a.y();
    const double w = width, h = height;
    switch (turn) {
    case 2: return QTransform(0, sy / w, -sx / h, 0, b.x(), a.y());
    case 3: return QTransform(-sx / w, 0, 0, -sy / h, b.x(), b.y());
    case 4: return QTransform(0, -sy / w, sx / h, 0, a.x(), b.y());
    default: return QTransform(sx / w, 0, 0, sy / h, a.x(), a.y());
    }
}

}  // namespace

bool DeviceContext::StretchPixels(const Rect& dest, const std::uint32_t* pixels, int width, int height,
                                  bool uses_alpha) {
    if (pixels == nullptr || width <= 0 || height <= 0) return false;
    return StretchImage(dest, ImageOver(pixels, width, height, uses_alpha));
}

bool DeviceContext::StretchDIBits(const Rect& dest, const std::shared_ptr<const picture::Dib>& dib) {
    if (dib == nullptr || dib->Empty()) return false;
    // The JPEG's picture is upright: the bitmap's turn is the placement's.
    if (const QImage* jpeg = surface_.ImageOfJpeg(dib->Original)) return StretchImage(dest, *jpeg, dib->OriginalTurn);
    // The same image object (its cache key) for the same bitmap: a PDF
    // surface writes its pixels once and names them again.
    return StretchImage(dest, bitmap_images_.Of(dib));
}

bool DeviceContext::StretchImage(const Rect& dest, const QImage& image, int turn) {
    if (dest.left == dest.right || dest.top == dest.bottom) return false;
    // Pixel edges lie on whole device coordinates: no raster bias here.
    return PaintImage(ToDevice(Point{dest.left, dest.top}), ToDevice(Point{dest.right, dest.bottom}), image, turn);
}

bool DeviceContext::PaintImage(QPointF a, QPointF b, const QImage& image, int turn) {
    if (!Painting()) return false;
    const int width = image.width(), height = image.height();
    const double dx = metrics_.physical_offset_x, dy = metrics_.physical_offset_y;
    const QRectF area = QRectF(QPointF(a.x() + dx, a.y() + dy), QPointF(b.x() + dx, b.y() + dy)).normalized();
    if (!Affords([&] { return PaintWork::Both(ImageCost(area, PaintBounds())); }, area)) {
        if (Rehearsed()) MarkAllDirty();
        return false;
    }
    ApplyClip();
    painter_.save();
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // A PDF holds the pixels as they are given: a JPEG's stand-in is found
    // again by them.
    painter_.setRenderHint(QPainter::LosslessImageRendering, true);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QRectF target = QRectF(QPointF(a.x() + dx, a.y() + dy), QPointF(b.x() + dx, b.y() + dy));
    if (turn == 1 && target.width() > 0 && target.height() > 0) {
        // Qt's scaling blit.
        painter_.drawImage(target, image, QRectF(0, 0, width, height));
    } else {
        // Mirrored on an axis or turned: the image's unit square mapped
        // onto the corners as they are.
        painter_.setWorldTransform(
            ImagePlacement(QPointF(a.x() + dx, a.y() + dy), QPointF(b.x() + dx, b.y() + dy), width, height, turn),
            true);
        painter_.drawImage(QPointF(0, 0), image);
    }
    painter_.restore();
    MarkAllDirty();
    return true;
}

// The painting's corner is the box's corner pixel, where the layer it was
// painted in began (picture_layer.h): an image's pixels land where the
// picture played in place would have painted them. A box of another size
// has the painting stretched over it: an image's pixels made its size
// (stretched_painting.h), a PDF page's page placed over it.
bool DeviceContext::DrawPainted(const Rect& dest, const std::shared_ptr<const PaintedPicture>& painted) {
    if (painted == nullptr || painted->width <= 0 || painted->height <= 0) return false;
    const Rect device = DeviceRectOf(dest);
    const std::int64_t width = std::int64_t{device.right} - device.left;
    const std::int64_t height = std::int64_t{device.bottom} - device.top;
    if (width <= 0 || height <= 0) return false;
    const QPointF a(device.left, device.top), b(device.right, device.bottom);
    if (painted->IsRaster()) {
        if (!surface_.IsRaster()) return false;
        if (width == painted->width && height == painted->height) return PaintImage(a, b, painted->pixels, 1);
        if (width * height > PictureLayer::kMostPixels) return false;
        return PaintImage(a, b, StretchedPainting(painted->pixels, int(width), int(height)), 1);
    }
    const QImage* stand_in = surface_.ImageOfPainted(painted);
    return stand_in != nullptr && PaintImage(a, b, *stand_in, 1);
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

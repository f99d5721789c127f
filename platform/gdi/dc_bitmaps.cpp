// Bitmaps on the device: a device-independent bitmap stretched over a
// rectangle with nearest-pixel sampling, as COLORONCOLOR stretching does.

#include <QImage>
#include <QTransform>

#include "platform/gdi/device_context.h"

namespace platform::gdi {

bool DeviceContext::StretchDIBits(const Rect& dest, const picture::Dib& dib) {
    if (!Painting() || dib.Empty() || dest.left == dest.right || dest.top == dest.bottom) return false;
    // Pixel edges lie on whole device coordinates: no raster bias here.
    const QPointF a = ToDevice(Point{dest.left, dest.top});
    const QPointF b = ToDevice(Point{dest.right, dest.bottom});
    const double dx = metrics_.physical_offset_x, dy = metrics_.physical_offset_y;
    const QImage image(reinterpret_cast<const uchar*>(dib.Pixels.data()), dib.Width, dib.Height,
                       static_cast<qsizetype>(dib.Width) * 4,
                       dib.UsesAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    ApplyClip();
    painter_.save();
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Map the bitmap's unit square onto the destination corners, mirrored
    // where they are reversed.
    QTransform t;
    t.translate(a.x() + dx, a.y() + dy);
    t.scale((b.x() - a.x()) / dib.Width, (b.y() - a.y()) / dib.Height);
    painter_.setWorldTransform(t, true);
    painter_.drawImage(QPointF(0, 0), image);
    painter_.restore();
    MarkAllDirty();
    return true;
}

}  // namespace platform::gdi

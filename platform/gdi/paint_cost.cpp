#include "platform/gdi/paint_cost.h"

#include <algorithm>
#include <cmath>

namespace platform::gdi {
namespace {

constexpr double kSolidPixel = 1, kPatternPixel = 16, kStrokePixel = 2, kImagePixel = 8;
constexpr double kEdgeRow = 200, kThinLinePixel = 64, kElement = 256;
constexpr double kCachedGlyphEm = 64, kOutlineGlyphEmPixel = 2048;

// The rows of the clipping from `top` to `bottom`.
double RowsWithin(double top, double bottom, const QRectF& clip) {
    return std::max(0.0, std::min(bottom, clip.bottom()) - std::max(top, clip.top()));
}

double AreaWithin(const QRectF& area, const QRectF& clip) {
    const QRectF inside = area.normalized().intersected(clip);
    return inside.isValid() ? inside.width() * inside.height() : 0.0;
}

// Calls `each(bounds, length)` for every line and curve of the path (a
// curve's bounds and length those of its control points), and with
// `closing` for the line that closes each figure of a fill.
template <class Each>
void ForEachSegment(const QPainterPath& path, bool closing, Each each) {
    QPointF at, start;
    const auto close = [&] {
        if (closing && at != start) each(QRectF(at, start).normalized(), std::hypot(start.x() - at.x(), start.y() - at.y()));
    };
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            close();
            at = start = QPointF(e);
            continue;
        }
        QRectF bounds = QRectF(at, QPointF(e)).normalized();
        double length = std::hypot(e.x - at.x(), e.y - at.y());
        QPointF end(e);
        if (e.isCurveTo() && i + 2 < count) {
            const QPointF c2(path.elementAt(i + 1)), c3(path.elementAt(i + 2));
            bounds = bounds.united(QRectF(at, c2).normalized()).united(QRectF(at, c3).normalized());
            length += std::hypot(c2.x() - e.x, c2.y() - e.y) + std::hypot(c3.x() - c2.x(), c3.y() - c2.y());
            end = c3;
            i += 2;
        }
        each(bounds, length);
        at = end;
    }
    close();
}

}  // namespace

double FillCost(const QPainterPath& path, bool patterned, const QRectF& clip) {
    double cost = AreaWithin(path.controlPointRect(), clip) * (patterned ? kPatternPixel : kSolidPixel);
    ForEachSegment(path, true, [&](const QRectF& bounds, double) {
        cost += kElement + kEdgeRow * RowsWithin(bounds.top(), bounds.bottom() + 1, clip);
    });
    return cost;
}

double StrokeCost(const QPainterPath& path, double width, const QRectF& clip) {
    double cost = 0;
    const bool thin = width <= 1;
    ForEachSegment(path, false, [&](const QRectF& bounds, double length) {
        cost += kElement;
        if (thin) {
            const QRectF inside = bounds.adjusted(-1, -1, 1, 1).intersected(clip);
            if (inside.isValid()) cost += kThinLinePixel * std::max(inside.width(), inside.height());
            return;
        }
        // Caps and joins reach a pen's width beyond the line's ends.
        const QRectF reach = bounds.adjusted(-width, -width, width, width);
        const double pixels = std::min((length + 2 * width) * width, AreaWithin(reach, clip));
        // Two sides, and the caps or joins at both ends.
        cost += kStrokePixel * pixels + 4 * kEdgeRow * RowsWithin(reach.top(), reach.bottom(), clip);
    });
    return cost;
}

double ImageCost(const QRectF& area, const QRectF& clip) { return kImagePixel * AreaWithin(area, clip); }

double GlyphsCost(double glyphs, double em, const QRectF& clip) {
    return em > kCachedGlyphEm ? glyphs * kOutlineGlyphEmPixel * std::min(em, std::max(0.0, clip.height())) : 0.0;
}

}  // namespace platform::gdi

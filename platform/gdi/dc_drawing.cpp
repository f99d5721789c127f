// The device context's lines, shapes and pixels. While a path is open they
// record figures into it instead of painting.

#include <QColor>
#include <QLineF>
#include <QPolygonF>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/paint_cost.h"
#include "platform/gdi/playing_start.h"

namespace platform::gdi {

// Builds a straight-edged path in painter coordinates, using the fill rule of the selected poly
// fill mode. Only a closed path marks the fill mode as used, because stroking an open path does
// not depend on it. A count of zero or less gives an empty path that still carries its fill rule.
QPainterPath DeviceContext::PainterPathOf(const Point* points, int count, bool close) const {
    QPainterPath path;
    path.setFillRule(state_.poly_fill_mode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    if (close) Uses(kStartPolyFillMode);
    if (count <= 0) return path;
    path.moveTo(ToPainter(points[0]));
    for (int i = 1; i < count; ++i) path.lineTo(ToPainter(points[i]));
    if (close) path.closeSubpath();
    return path;
}

// Returns the previous position. The dash phase is reset so that the pattern starts again at the
// new point. While a path is open, a new figure is also started at the device point.
Point DeviceContext::MoveTo(Point p) {
    const Point previous = state_.position;
    state_.position = p;
    state_.dash_phase = 0;
    Sets(kStartPosition);
    if (Recording()) {
        const QPointF d = ToDevice(p);
        state_.path.MoveTo(d.x(), d.y());
    }
    return previous;
}

// While a path is open, the line is only appended in device coordinates: nothing is painted and
// the dash phase stays where it was.
void DeviceContext::LineTo(Point p) {
    Uses(kStartPosition);
    const Point from = state_.position;
    state_.position = p;
    if (Recording()) {
        const QPointF d = ToDevice(p);
        state_.path.LineTo(d.x(), d.y());
        return;
    }
    const QPointF a = ToPainter(from), b = ToPainter(p);
    QPainterPath path(a);
    path.lineTo(b);
    Stroke(path, state_.dash_phase);
    // The dash pattern goes on where this line left it.
    state_.dash_phase += std::hypot(b.x() - a.x(), b.y() - a.y()) / PenWidthInPixels();
}

// Does not use or move the current position. With fewer than two points it does nothing.
void DeviceContext::Polyline(const Point* points, int count) {
    if (count < 2) return;
    if (Recording()) {
        const QPointF first = ToDevice(points[0]);
        state_.path.MoveTo(first.x(), first.y());
        for (int i = 1; i < count; ++i) {
            const QPointF d = ToDevice(points[i]);
            state_.path.LineTo(d.x(), d.y());
        }
        // The recorded path moves back to the current position, so that a later LineTo continues
        // from there rather than from the polyline's last point.
        const QPointF here = ToDevice(state_.position);
        state_.path.MoveTo(here.x(), here.y());
        return;
    }
    Stroke(PainterPathOf(points, count, false));
}

// Strokes from the current position through every point, then leaves the position on the last
// point. In an open path the figure already ends at the current position, so only the given points
// are appended.
void DeviceContext::PolylineTo(const Point* points, int count) {
    if (count < 1) return;
    Uses(kStartPosition);
    std::vector<Point> all;
    // One slot for the current position plus one for each point.
    all.reserve(count + 1);
    all.push_back(state_.position);
    all.insert(all.end(), points, points + count);
    state_.position = points[count - 1];
    if (Recording()) {
        for (int i = 0; i < count; ++i) {
            const QPointF d = ToDevice(points[i]);
            state_.path.LineTo(d.x(), d.y());
        }
        return;
    }
    Stroke(PainterPathOf(all.data(), static_cast<int>(all.size()), false));
}

// Closes the figure, then fills and strokes it. Two points are accepted, which gives a degenerate
// polygon. Like Polyline, it leaves the current position unchanged.
void DeviceContext::Polygon(const Point* points, int count) {
    if (count < 2) return;
    if (Recording()) {
        const QPointF first = ToDevice(points[0]);
        state_.path.MoveTo(first.x(), first.y());
        for (int i = 1; i < count; ++i) {
            const QPointF d = ToDevice(points[i]);
            state_.path.LineTo(d.x(), d.y());
        }
        state_.path.CloseFigure();
        const QPointF here = ToDevice(state_.position);
        state_.path.MoveTo(here.x(), here.y());
        return;
    }
    FillAndStroke(PainterPathOf(points, count, true));
}

// The count must be 1 + 3n with n of at least one. For example, 7 points make a start point and
// two curves, each made of two control points and an end; 6 points are rejected.
void DeviceContext::PolyBezier(const Point* points, int count) {
    if (count < 4 || (count - 1) % 3 != 0) return;
    if (Recording()) {
        const QPointF first = ToDevice(points[0]);
        state_.path.MoveTo(first.x(), first.y());
        for (int i = 1; i + 2 < count; i += 3) {
            const QPointF a = ToDevice(points[i]), b = ToDevice(points[i + 1]), c = ToDevice(points[i + 2]);
            state_.path.BezierTo(a.x(), a.y(), b.x(), b.y(), c.x(), c.y());
        }
        const QPointF here = ToDevice(state_.position);
        state_.path.MoveTo(here.x(), here.y());
        return;
    }
    QPainterPath path(ToPainter(points[0]));
    for (int i = 1; i + 2 < count; i += 3)
        path.cubicTo(ToPainter(points[i]), ToPainter(points[i + 1]), ToPainter(points[i + 2]));
    Stroke(path);
}

// The count must be a multiple of three, and the curves start at the current position. For
// example, 6 points make two curves ending at points[5], which becomes the new position.
void DeviceContext::PolyBezierTo(const Point* points, int count) {
    if (count < 3 || count % 3 != 0) return;
    Uses(kStartPosition);
    if (Recording()) {
        for (int i = 0; i + 2 < count; i += 3) {
            const QPointF a = ToDevice(points[i]), b = ToDevice(points[i + 1]), c = ToDevice(points[i + 2]);
            state_.path.BezierTo(a.x(), a.y(), b.x(), b.y(), c.x(), c.y());
        }
        state_.position = points[count - 1];
        return;
    }
    QPainterPath path(ToPainter(state_.position));
    for (int i = 0; i + 2 < count; i += 3)
        path.cubicTo(ToPainter(points[i]), ToPainter(points[i + 1]), ToPainter(points[i + 2]));
    state_.position = points[count - 1];
    Stroke(path);
}

// Swapped corners are put in order first. For example, (10, 10, 20, 20) is framed through (10,
// 10), (19, 10), (19, 19) and (10, 19). Going through Polygon means an open path records the
// rectangle as well.
void DeviceContext::Rectangle(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    // The frame runs through the last pixels inside the rectangle.
    const Point corners[] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
    Polygon(corners, 4);
}

// Reuses the already resolved brush when the given brush equals the selected one, and otherwise
// makes one from it. This always paints and never records into a path.
void DeviceContext::FillRect(const Rect& rect, const LogBrush& brush) {
    if (!Painting()) return;
    const QPointF a = ToPainter(Point{rect.left, rect.top});
    const QPointF b = ToPainter(Point{rect.right, rect.bottom});
    QPainterPath path;
    path.addRect(QRectF(a, b).normalized());
    Fill(path, brush == state_.brush ? ResolvedBrush() : MakeBrush(brush));
}

// Fills with the selected brush and no pen. NoBrush, an empty span or a device that is not
// painting leave the call with nothing done.
void DeviceContext::FillRects(std::span<const Rect> rects) {
    if (!Painting() || rects.empty()) return;
    const QBrush& brush = ResolvedBrush();
    if (brush.style() == Qt::NoBrush) return;
    // Built only under an allowance. Without one, Affords receives an empty path.
    QPainterPath charged;  // the rectangles as one path, when they are charged
    if (allowance_) {
        for (const Rect& r : rects)
            charged.addRect(QRectF(ToPainter(Point{r.left, r.top}), ToPainter(Point{r.right, r.bottom})));
    }
    if (!Affords([&] { return FillWork(charged, brush); }, charged.controlPointRect())) return;
    ApplyClip();
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(brush);
    // Tries the exact whole-pixel path first. Where it returns false, the floating-point areas
    // below are drawn instead.
    if (FillWholePixelRects(rects)) return;
    std::vector<QRectF> areas;
    areas.reserve(rects.size());
    for (const Rect& r : rects)
        areas.push_back(QRectF(ToPainter(Point{r.left, r.top}), ToPainter(Point{r.right, r.bottom})).normalized());
    painter_.drawRects(areas.data(), static_cast<int>(areas.size()));
}

// In text mode a logical unit is a device pixel: every rectangle moves by
// the same whole-pixel offset, computed once. On images the rectangles go
// to the painter as integer rectangles, which cover pixels [left, right) x
// [top, bottom) exactly as the biased areas do; on other devices as the
// same areas in floating point, so that their output does not change.
// False, painting nothing, where a rectangle would leave the painter's
// integer range.
bool DeviceContext::FillWholePixelRects(std::span<const Rect> rects) {
    // Only in MM_TEXT is a logical unit one pixel. In other map modes the caller falls back to the
    // floating-point areas.
    if (state_.map_mode != MM_TEXT) return false;
    constexpr std::int64_t kLimit = std::int64_t{1} << 30;
    // For example, a viewport origin of 0, a window origin of 100 and a physical offset of 30 give
    // dx = −70, so a rectangle whose left edge is at 100 lands at painter x 30.
    const std::int64_t dx = std::int64_t{state_.viewport_org.x} - state_.window_org.x + metrics_.physical_offset_x;
    const std::int64_t dy = std::int64_t{state_.viewport_org.y} - state_.window_org.y + metrics_.physical_offset_y;
    // A generic lambda: the element type of the vector follows the argument, either QRect or
    // QRectF. It returns false on the first out-of-range rectangle, before anything is drawn.
    auto fill = [&](auto area) {
        std::vector<decltype(area)> areas;
        areas.reserve(rects.size());
        for (const Rect& r : rects) {
            // Taking min and max puts swapped edges in order. The shifted values stay 64-bit until
            // the range check has passed.
            const std::int64_t left = std::min(r.left, r.right) + dx, right = std::max(r.left, r.right) + dx;
            const std::int64_t top = std::min(r.top, r.bottom) + dy, bottom = std::max(r.top, r.bottom) + dy;
            if (left < -kLimit || top < -kLimit || right > kLimit || bottom > kLimit) return false;
            areas.emplace_back(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                               static_cast<int>(bottom - top));
        }
        painter_.drawRects(areas.data(), static_cast<int>(areas.size()));
        return true;
    };
    return surface_.IsRaster() ? fill(QRect()) : fill(QRectF());
}

void DeviceContext::SetPixelV(Point p, ColorRef color) {
    if (!Painting() || rehearsing_) return;
    const QPointF d = ToDevice(p);
    const double x = std::floor(d.x() + 0.5) + metrics_.physical_offset_x;
    const double y = std::floor(d.y() + 0.5) + metrics_.physical_offset_y;
    ApplyClip();
    painter_.fillRect(QRectF(x, y, 1, 1), QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
}

// Filling with white in Difference mode turns each channel c into 255 − c inside the polygon. At
// least three points are needed. Save and restore keep the composition mode from reaching later
// drawing.
void DeviceContext::InvertPolygon(const Point* points, int count) {
    if (!Painting() || count < 3) return;
    const QPainterPath area = PainterPathOf(points, count, true);
    if (!Affords([&] { return FillWork(area, QBrush(Qt::white)); }, area.controlPointRect())) return;
    ApplyClip();
    painter_.save();
    painter_.setCompositionMode(QPainter::CompositionMode_Difference);
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(Qt::white);
    painter_.drawPath(area);
    painter_.restore();
}

}  // namespace platform::gdi

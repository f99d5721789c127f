/*
 * Point and area hit tests for drawn lines and ellipses. Segments are tested against a tolerance
 * band measured along one axis. Ellipse outlines are tested against a ring between two ellipses
 * whose axes differ by the pen width. Thin pens are widened to one millimetre first.
 */
#include "engine/model/core/outline_hit_test.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/model/core/coord_math.h"

namespace fv {
namespace {

bool Between(double v, double a, double b) { return std::min(a, b) <= v && v <= std::max(a, b); }

std::int64_t RingPenWidth(std::int32_t line_width) {
    return line_width < kOneMillimetre ? kMinimumPenWidth : line_width;
}

struct RingPosition {
    bool in_ring = false;
    double dx = 0;
    double dy = 0;
};

// Both ellipses share the centre. For example, width 200000 with a 56692 pen gives horizontal
// semi-axes of 71654 and 128346. A point is on the ring when it lies on or outside the inner
// ellipse and on or inside the outer one. Each semi-axis is at least 1, so there is no division by
// zero.
RingPosition LocateInRing(const Point& p, const Rect& e, std::int32_t line_width) {
    const std::int64_t pen = RingPenWidth(line_width);
    const std::int64_t w = std::int64_t{e.right} - e.left;
    const std::int64_t h = std::int64_t{e.bottom} - e.top;
    const std::int64_t cx = e.left + w / 2;
    const std::int64_t cy = e.top + h / 2;
    auto axis = [](std::int64_t twice) { return static_cast<double>(std::max<std::int64_t>(twice / 2, 1)); };
    const double a_in = axis(w - pen), b_in = axis(h - pen);
    const double a_out = axis(w + pen), b_out = axis(h + pen);

    RingPosition r;
    r.dx = static_cast<double>(p.x - cx);
    r.dy = static_cast<double>(p.y - cy);
    const double inner = r.dx * r.dx / (a_in * a_in) + r.dy * r.dy / (b_in * b_in);
    const double outer = r.dx * r.dx / (a_out * a_out) + r.dy * r.dy / (b_out * b_out);
    r.in_ring = inner >= 1.0 && outer <= 1.0;
    return r;
}

}  // namespace

std::int64_t SegmentTolerance(std::int32_t line_width) {
    return line_width >= kOneMillimetre ? line_width / 2 : kMinimumPenWidth;
}

bool SegmentHit(const Point& p, const Point& a, const Point& b, std::int32_t line_width) {
    const double t = static_cast<double>(SegmentTolerance(line_width));
    double x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const double px = p.x, py = p.y;
    // Horizontal and vertical segments use their bounding box grown by the tolerance.
    if (y1 == y2 || x1 == x2) {
        return std::min(x1, x2) - t <= px && px <= std::max(x1, x2) + t && std::min(y1, y2) - t <= py &&
               py <= std::max(y1, y2) + t;
    }
    auto near_end = [&](double x, double y) { return std::abs(px - x) <= t && std::abs(py - y) <= t; };
    if (near_end(x1, y1) || near_end(x2, y2)) return true;

    const double m = (y2 - y1) / (x2 - x1);
    const double k = y1 - m * x1;
    // Steep segments measure the horizontal distance to the line at the point's y, and shallow
    // ones the vertical distance at its x, rather than the perpendicular distance. The endpoints
    // were already checked against a square of the tolerance.
    if (std::abs(y2 - y1) / (x2 - x1) >= 1.0) return Between(py, y1, y2) && std::abs(px - (py - k) / m) <= t;
    return x1 <= px && px <= x2 && std::abs(py - (k + m * px)) <= t;
}

bool RingHit(const Point& p, const Rect& ellipse, std::int32_t line_width) {
    return LocateInRing(p, ellipse, line_width).in_ring;
}

bool RingQuadrantHit(const Point& p, const Rect& ellipse, std::int32_t line_width, double from, double to) {
    const RingPosition r = LocateInRing(p, ellipse, line_width);
    // Points on either centre line are refused before the angle is taken.
    if (!r.in_ring || r.dx == 0 || r.dy == 0) return false;
    double angle = std::atan2(r.dy, r.dx) * 180.0 / std::numbers::pi;
    if (angle < 0) angle += 360.0;
    if (to < from) to += 360.0;
    return from <= angle && angle <= to;
}

bool AreaHitsRect(const Rect& area, const Rect& object_rect) {
    Rect q = NormalizedRect(area);
    // A single point is grown to a 2 by 2 square, because the strict overlap test would miss a
    // zero-size area.
    if (IsSinglePoint(q)) q = InflatedRect(q, 1);
    return RectsIntersect(q, InflatedRect(NormalizedRect(object_rect), 1));
}

}  // namespace fv

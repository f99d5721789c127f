// The geometry of a line: its arrow heads and its pen-widened rectangle,
// which keeps the line's direction (a line drawn right to left has
// left > right, before and after widening).

#include <algorithm>
#include <cmath>

#include "engine/base/engine_math.h"
#include "engine/model/core/coord_math.h"
#include "engine/model/core/outline_hit_test.h"
#include "engine/model/objects/fv_line.h"

namespace fv {
namespace {

// How far along the line from the tip the head ends: at the base for an
// arrow, at the tip for an open arrow, at the notch for a stealth arrow,
// and at the far corner of a diamond or oval (twice its halved length).
double HeadEndDistance(std::int32_t type, double length) {
    switch (type) {
    case kArrowOpen: return 0.0;
    case kArrowStealth: return 0.7 * length;
    case kArrowDiamond:
    case kArrowOval: return 2.0 * length;
    default: return length;
    }
}

// Widens one axis of a rectangle by the span [low, high] without turning
// it over: an axis that runs backwards (first above second) grows backwards.
void WidenAxis(std::int32_t& first, std::int32_t& second, std::int32_t low, std::int32_t high) {
    if (first < second) {
        first = std::min(first, low);
        second = std::max(second, high);
    } else {
        first = std::max(first, high);
        second = std::min(second, low);
    }
}

// Moves both edges of an axis outwards by h in the axis's own direction.
void InflateAxis(std::int32_t& first, std::int32_t& second, bool forwards, std::int64_t h) {
    const std::int64_t step = forwards ? h : -h;
    first = AddCoord(first, -step);
    second = AddCoord(second, step);
}

}  // namespace

bool FvLine::CalcArrowHead(int which, ArrowHead& head) const {
    const bool at_start = which == 1;
    const std::int32_t type = at_start ? StartArrowType : EndArrowType;
    if (type == kArrowNone) return false;

    // A pen thinner than 1 mm draws the head of a 1 mm pen.
    const double pen = LineWidth < kOneMillimetre ? kMinimumPenWidth : LineWidth;
    double extent = pen * (at_start ? StartArrowExtent : EndArrowExtent);
    double length = pen * (at_start ? StartArrowLength : EndArrowLength);

    const double dx = static_cast<double>(EndX) - StartX;
    const double dy = static_cast<double>(EndY) - StartY;
    const double distance = dx == 0 ? std::abs(dy) : dy == 0 ? std::abs(dx) : std::hypot(dx, dy);
    if (distance <= 0) return false;

    if (type == kArrowDiamond) {
        length /= 2;
    } else if (type == kArrowOval) {
        length /= 2;
        extent /= 2;
    }
    head.size = {TruncateToLong(length), TruncateToLong(extent)};

    const Point tip = at_start ? Point{StartX, StartY} : Point{EndX, EndY};
    const double ux = (at_start ? dx : -dx) / distance;  // towards the other end
    const double uy = (at_start ? dy : -dy) / distance;
    auto along = [&](double k) { return Point{TruncateToLong(tip.x + ux * k), TruncateToLong(tip.y + uy * k)}; };
    head.base = along(length);

    // The wings lie on the perpendicular through the base, half the extent
    // to either side.
    const double half = extent / 2;
    const double bx = head.base.x, by = head.base.y;
    if (dy == 0) {
        head.wing1 = {head.base.x, TruncateToLong(by - half)};
        head.wing2 = {head.base.x, TruncateToLong(by + half)};
    } else if (dx == 0) {
        head.wing1 = {TruncateToLong(bx - half), head.base.y};
        head.wing2 = {TruncateToLong(bx + half), head.base.y};
    } else {
        const double vx = (tip.x - bx) / length;
        const double vy = (tip.y - by) / length;
        const double slope = -dx / dy;
        const double offset = by - slope * bx;
        const double w1x = bx - vy * half;
        const double w2y = by - vx * half;
        head.wing1 = {TruncateToLong(w1x), TruncateToLong(slope * w1x + offset)};
        head.wing2 = {TruncateToLong((w2y - offset) / slope), TruncateToLong(w2y)};
    }

    head.line_end = along(HeadEndDistance(type, length));
    if (type == kArrowOpen || type == kArrowStealth) head.base = head.line_end;
    return true;
}

Rect FvLine::GetRect(bool with_pen) const {
    Rect rect{StartX, StartY, EndX, EndY};
    if (!with_pen) return rect;

    Rect span = NormalizedRect(rect);
    bool has_head = false;
    for (int which : {1, 2}) {
        ArrowHead head;
        if (!CalcArrowHead(which, head)) continue;
        has_head = true;
        for (const Point& wing : {head.wing1, head.wing2}) {
            span.left = std::min(span.left, wing.x);
            span.right = std::max(span.right, wing.x);
            span.top = std::min(span.top, wing.y);
            span.bottom = std::max(span.bottom, wing.y);
        }
    }

    std::int64_t h = 0;
    if (has_head) {
        WidenAxis(rect.left, rect.right, span.left, span.right);
        WidenAxis(rect.top, rect.bottom, span.top, span.bottom);
        h = TruncateToLong(LineWidth * 0.65);
    } else {
        h = FrameInflation();
    }
    InflateAxis(rect.left, rect.right, StartX < EndX, h);
    InflateAxis(rect.top, rect.bottom, StartY < EndY, h);
    return rect;
}

}  // namespace fv

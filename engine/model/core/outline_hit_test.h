#pragma once
// Hit tests of drawn outlines, shared by the line-art classes: whether a
// point lies on a pen-wide segment or on a pen-wide elliptic ring, and
// whether a dragged area meets an object's rectangle. A pen thinner than
// 1 mm is treated as 1 mm wide, so thin lines stay easy to pick.

#include <cstdint>

#include "engine/base/geometry.h"

namespace fv {

// One millimetre in form units (1/1000 twip).
inline constexpr double kOneMillimetre = 56692.913385826774;
// The whole units of one millimetre that stand in for a thinner pen.
inline constexpr std::int32_t kMinimumPenWidth = 56692;

// How far from a segment a point may lie: half the pen width, or 1 mm for
// a pen thinner than 1 mm.
std::int64_t SegmentTolerance(std::int32_t line_width);

// The point lies within the tolerance of the segment a-b (either order).
bool SegmentHit(const Point& p, const Point& a, const Point& b, std::int32_t line_width);

// The point lies in the ring of the ellipse inscribed in `ellipse`
// (normalised), the ring being the pen width wide (not halved) around the
// outline.
bool RingHit(const Point& p, const Rect& ellipse, std::int32_t line_width);

// RingHit, and besides the point lies off the ellipse's centre lines and its
// angle around the centre (degrees, clockwise on the page from the positive
// x axis, 0 to below 360) lies in [from, to]; `to` counts 360 more when it
// is below `from`.
bool RingQuadrantHit(const Point& p, const Rect& ellipse, std::int32_t line_width, double from, double to);

// The area test of every drawing object: the normalised area meets the
// object's rectangle, normalised and inflated by 1; a single point is
// inflated by 1 itself first.
bool AreaHitsRect(const Rect& area, const Rect& object_rect);

}  // namespace fv

#pragma once
// The device geometry of the line-art objects, apart from any device
// context: ellipse curves, turned arrow heads, the point lists of arcs,
// rounded boxes and polygons. All points are device pixels.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/geometry.h"

namespace fv {

class CDeviceScale;
class FvPolygon;

// The 13 points of an ellipse's four Bézier curves in a rectangle.
std::array<Point, 13> EllipseBezierPoints(const Rect& rect);

// Turns points about a centre by `angle` radians, clockwise in the
// mathematical sense (counter-clockwise on the page), truncating each part.
void RotatePointsAround(double angle, const Point& centre, std::span<Point> points);

// An arc angle (1/100 degree) in radians, taken to (-π, π] once.
double ArcAngleRadians(std::int32_t angle);

// The points of an arc, chord or pie from the flattened outline of its
// ellipse (running clockwise from the left middle and closed there): the
// start point, the outline's points from the start angle back to the end
// angle (counter-clockwise on the page), the end point, and for a pie the
// centre.
std::vector<Point> ArcPoints(std::span<const Point> outline, const Point& start, const Point& end, double start_angle,
                             double end_angle, bool pie);

// A rounded box's outline: the four quarters of a flattened corner
// ellipse (centred on the origin, radii e and f) placed in the corners of
// the device rectangle.
std::vector<Point> RoundBoxOutline(std::span<const Point> corner_ellipse, const Rect& box, std::int32_t e,
                                   std::int32_t f);

// A polygon's points in device pixels: its vertices, or for a curve of
// more than two distinct vertices the spline sampled 20 times per vertex.
std::vector<Point> PolygonDevicePoints(const FvPolygon& polygon, const CDeviceScale& scale);

}  // namespace fv

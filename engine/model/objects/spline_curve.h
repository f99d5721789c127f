#pragma once
// CSplineCurve: a parametric natural cubic spline through a list of points,
// the smooth curve of curved polygons. The parameter of each point is its
// accumulated chord length divided by the total length, so it runs from 0
// at the first point to 1 at the last.
//
// Pure geometry: the polygon object of the model needs it for its bounds
// and hit tests, and the renderer (which builds on the model) draws curves
// with it, so it lives with the model.

#include <cstdint>
#include <vector>

#include "engine/base/geometry.h"

namespace fv {

class CSplineCurve {
public:
    // Keeps the points, dropping each that equals the one before it, and
    // solves the second derivatives of x(t) and y(t) when at least two
    // distinct points remain. A count of 0 or less keeps nothing.
    void Build(const Point* points, std::int32_t count);
    // The number of distinct points kept by Build.
    std::int32_t GetPointCount() const { return static_cast<std::int32_t>(t_.size()); }
    // The point of the curve at parameter t, each coordinate truncated
    // toward zero. A curve of one point answers that point, an empty one
    // (0, 0).
    Point PointAt(double t) const;
    // The 0-based segment whose parameter range holds t: binary search for
    // the first point whose parameter is not below t, then one segment back
    // unless it is the first (clamped to the last segment beyond t = 1).
    std::int32_t SegmentAt(double t) const;
    void Free();

private:
    std::vector<double> t_, x_, y_;
    std::vector<double> cx_, cy_;  // a sixth of the second derivatives at the points
};

}  // namespace fv

/*
 * Turns line-art shapes into device-pixel point lists: Bézier control points for an ellipse,
 * integer rotation about a centre, arc, chord and pie lists cut from a flattened ellipse outline,
 * rounded-box outlines from corner-ellipse quarters, and polygon or spline points put through a
 * device scale. The functions share no state. ArcPoints compares ArcAngleRadians' angles with
 * those AngleOf measures on the outline.
 */
#include "engine/render/line_art_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/engine_math.h"
#include "engine/base/units.h"
#include "engine/model/objects/fv_polygon.h"
#include "engine/model/objects/spline_curve.h"

namespace fv {
namespace {

// The Bézier handle of a quarter ellipse as a fraction of the whole width.
constexpr double kHandle = 0.2761423749154;

// Computed in double so the differences cannot overflow. With device y growing downward, the top
// middle lies near −π/2 and the bottom middle near π/2.
double AngleOf(const Point& p, const Point& centre) {
    return std::atan2(static_cast<double>(p.y) - centre.y, static_cast<double>(p.x) - centre.x);
}

}  // namespace

// The four segments share on-curve points: left middle, top middle, right middle, bottom middle,
// left middle again. Example: left 0 and right 100 give mx 50 and a 27, so the top handles sit at
// x 23 and 77.
std::array<Point, 13> EllipseBezierPoints(const Rect& r) {
    const std::int32_t mx = static_cast<std::int32_t>((std::int64_t{r.left} + r.right) / 2);
    const std::int32_t my = static_cast<std::int32_t>((std::int64_t{r.top} + r.bottom) / 2);
    const std::int32_t a = TruncateToLong((static_cast<double>(r.right) - r.left) * kHandle);
    const std::int32_t c = TruncateToLong((static_cast<double>(r.bottom) - r.top) * kHandle);
    return {{{r.left, my},
             {r.left, my - c},
             {mx - a, r.top},
             {mx, r.top},
             {mx + a, r.top},
             {r.right, my - c},
             {r.right, my},
             {r.right, my + c},
             {mx + a, r.bottom},
             {mx, r.bottom},
             {mx - a, r.bottom},
             {r.left, my + c},
             {r.left, my}}};
}

// Base terms depend only on centre and angle, and each point adds its own truncated term. Example:
// π/2 about (10,10) maps (20,10) to (10,0), which is above the centre.
void RotatePointsAround(double angle, const Point& centre, std::span<Point> points) {
    const double s = std::sin(angle), c = std::cos(angle);
    const double cx = centre.x, cy = centre.y;
    const std::int32_t base_x = TruncateToLong(cx - cx * c - cy * s);
    const std::int32_t base_y = TruncateToLong(cy + cx * s - cy * c);
    for (Point& p : points) {
        const double x = p.x, y = p.y;
        p = Point{base_x + TruncateToLong(y * s + x * c), base_y + TruncateToLong(y * c - x * s)};
    }
}

// Example: 27000 is 270°, returned as −π/2. 18000 stays π.
double ArcAngleRadians(std::int32_t angle) {
    const double radians = angle * 0.01 * std::numbers::pi / 180.0;
    return radians > std::numbers::pi ? radians - 2 * std::numbers::pi : radians;
}

// Indices walk downward and index 0 is never emitted. A start angle of 0 skips the lower half,
// whose angles are positive.
std::vector<Point> ArcPoints(std::span<const Point> outline, const Point& start, const Point& end, double start_angle,
                             double end_angle, bool pie) {
    std::vector<Point> list{start};
    const int g = static_cast<int>(outline.size());
    if (g >= 2) {
        const Point centre{outline[g / 4].x, outline[0].y};
        // Backwards from the last point (the left middle, angle π), that is
        // through falling angles; the first point repeats the last and is
        // never walked.
        int i = g - 1;
        while (i >= 1 && AngleOf(outline[i], centre) > start_angle) --i;
        // The arc crosses the ±π seam at the left middle.
        if (end_angle > start_angle) {
            // The arc passes the left middle: down to the second point,
            // then on from the last one.
            for (; i >= 1; --i) list.push_back(outline[i]);
            i = g - 1;
        }
        for (; i >= 1 && AngleOf(outline[i], centre) > end_angle; --i) list.push_back(outline[i]);
        list.push_back(end);
        if (pie) list.push_back(centre);
    } else {
        list.push_back(end);
        if (pie && g == 1) list.push_back(outline[0]);
    }
    return list;
}

// Quarter k is shifted by corner centre k, top-left first, and shared boundary points join corners
// with straight edges. Example: g = 8 gives bounds 0, 2, 4, 6, 7 and 11 points (g + 3).
std::vector<Point> RoundBoxOutline(std::span<const Point> corner_ellipse, const Rect& box, std::int32_t e,
                                   std::int32_t f) {
    const int g = static_cast<int>(corner_ellipse.size());
    // Quarter k runs from point k·g/4 to point (k+1)·g/4, the last one to the end.
    const int bounds[5] = {0, g / 4, g / 2, 3 * g / 4, g - 1};
    const Point centres[4] = {{box.left + e, box.top + f},
                              {box.right - e, box.top + f},
                              {box.right - e, box.bottom - f},
                              {box.left + e, box.bottom - f}};
    std::vector<Point> outline;
    outline.reserve(g + 4);
    for (int k = 0; k < 4 && g > 0; ++k) {
        for (int i = bounds[k]; i <= bounds[k + 1]; ++i) {
            outline.push_back(Point{corner_ellipse[i].x + centres[k].x, corner_ellipse[i].y + centres[k].y});
        }
    }
    return outline;
}

// Clamping keeps a PolyCount that is negative or too large inside the vertex list. A spline of n >
// 2 points gives kSamplesPerVertex·n + 1 samples, with both ends included.
std::vector<Point> PolygonDevicePoints(const FvPolygon& polygon, const CDeviceScale& scale) {
    const std::int32_t count =
        std::clamp<std::int32_t>(polygon.PolyCount, 0, static_cast<std::int32_t>(polygon.Vertices.size()));
    std::vector<Point> points;
    if (polygon.IsCurve()) {
        CSplineCurve curve;
        polygon.BuildCurve(curve);
        const std::int32_t n = curve.GetPointCount();
        if (n > 2) {
            const std::int32_t samples = FvPolygon::kSamplesPerVertex * n;
            points.reserve(samples + 1);
            for (std::int32_t i = 0; i <= samples; ++i) {
                points.push_back(scale.ToDevicePoint(curve.PointAt(static_cast<double>(i) / samples)));
            }
            return points;
        }
    }
    points.reserve(count);
    for (std::int32_t i = 0; i < count; ++i) points.push_back(scale.ToDevicePoint(polygon.Vertices[i]));
    return points;
}

}  // namespace fv

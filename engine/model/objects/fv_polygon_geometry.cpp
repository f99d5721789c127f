// The geometry of a polygon: its bounds, its stretching onto a rectangle,
// and which edge a point hits. Curves are measured on samples of their
// spline, 20 per distinct vertex.

#include <algorithm>

#include "engine/base/engine_math.h"
#include "engine/model/core/coord_math.h"
#include "engine/model/core/outline_hit_test.h"
#include "engine/model/objects/fv_polygon.h"

namespace fv {
namespace {

// Samples the parameter evenly over [0, 1). With 4 spline points that is 80 samples at 0, 1/80,
// and so on up to 79/80, so the parameter 1 itself is never taken. The count is computed in 64
// bits.
std::vector<Point> CurveSamples(const CSplineCurve& curve) {
    const std::int32_t n = curve.GetPointCount();
    const std::int64_t count = std::int64_t{FvPolygon::kSamplesPerVertex} * n;
    std::vector<Point> samples;
    samples.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i)
        samples.push_back(curve.PointAt(static_cast<double>(i) / static_cast<double>(count)));
    return samples;
}

void Widen(Rect& bounds, const Point& p) {
    bounds.left = std::min(bounds.left, p.x);
    bounds.top = std::min(bounds.top, p.y);
    bounds.right = std::max(bounds.right, p.x);
    bounds.bottom = std::max(bounds.bottom, p.y);
}

}  // namespace

// Only the PolyCount vertices in use go into the spline, never the spare capacity.
void FvPolygon::BuildCurve(CSplineCurve& curve) const {
    std::vector<Point> points(Vertices.begin(), Vertices.begin() + PolyCount);
    if (PolyType == kPolyClosedCurve && PolyCount > 0) points.push_back(Vertices[0]);
    curve.Build(points.data(), static_cast<std::int32_t>(points.size()));
}

std::vector<Point> FvPolygon::OutlinePoints(const CSplineCurve& curve) const {
    if (IsCurve()) return CurveSamples(curve);
    return {Vertices.begin(), Vertices.begin() + PolyCount};
}

Rect FvPolygon::GetRect(bool with_pen) const {
    if (PolyCount <= 0) return {};
    Rect bounds{Vertices[0].x, Vertices[0].y, Vertices[0].x, Vertices[0].y};
    for (std::int32_t i = 1; i < PolyCount; ++i) Widen(bounds, Vertices[i]);
    if (IsCurve()) {
        CSplineCurve curve;
        BuildCurve(curve);
        // The curve samples widen the bounds only when the spline has more than two points;
        // otherwise the vertex bounds stand.
        if (curve.GetPointCount() > 2)
            for (const Point& sample : CurveSamples(curve)) Widen(bounds, sample);
    }
    return with_pen && Frame != 0 ? InflatedRect(bounds, FrameInflation()) : bounds;
}

void FvPolygon::SetRect(const Rect& rect) {
    // The old bounds without the pen are mapped onto the normalised target. For example, with old
    // bounds from 0 to 100 and a target from 50 to 250, sx is 2, and a vertex at x 30 moves to 50
    // + 2 * 30 = 110.
    const Rect old = GetRect(false);
    const Rect r = NormalizedRect(rect);
    auto ratio = [](std::int64_t to, std::int64_t from) {
        // A zero old extent gives a ratio of 0 instead of a division by zero, which puts every
        // vertex on the target's left or top edge.
        return from == 0 ? 0.0 : static_cast<double>(to) / static_cast<double>(from);
    };
    const double sx = ratio(std::int64_t{r.right} - r.left, std::int64_t{old.right} - old.left);
    const double sy = ratio(std::int64_t{r.bottom} - r.top, std::int64_t{old.bottom} - old.top);
    for (std::int32_t i = 0; i < PolyCount; ++i) {
        Point& v = Vertices[i];
        v.x = TruncateToLong(r.left + sx * (static_cast<double>(v.x) - old.left));
        v.y = TruncateToLong(r.top + sy * (static_cast<double>(v.y) - old.top));
    }
}

int FvPolygon::HitTest(const Rect& area) const {
    // An area larger than a point answers 1 whenever it meets the bounds with the pen; only a
    // single point picks an edge.
    if (!IsSinglePoint(area)) return AreaHitsRect(area, GetRect(true)) ? 1 : 0;
    if (PolyCount <= 0) return 0;
    const Point p{area.left, area.top};

    CSplineCurve curve;
    if (IsCurve()) BuildCurve(curve);
    const std::vector<Point> points = OutlinePoints(curve);
    std::size_t edge = 0;
    // The first hit wins. Edge i joins points i-1 and i, so i is already the 1-based edge number.
    for (std::size_t i = 1; i < points.size() && edge == 0; ++i)
        if (SegmentHit(p, points[i - 1], points[i], LineWidth)) edge = i;
    // Only a polygon has a closing edge from the last point back to the first, numbered after all
    // the others.
    if (edge == 0 && PolyType == kPolyPolygon && SegmentHit(p, points.back(), points.front(), LineWidth))
        edge = points.size();
    if (edge == 0) return 0;
    if (!IsCurve()) return static_cast<int>(edge);

    // The span between two vertices that holds the sample edge.
    const double samples = static_cast<double>(kSamplesPerVertex) * curve.GetPointCount();
    return curve.SegmentAt(static_cast<double>(edge) / samples) + 1;
}

}  // namespace fv

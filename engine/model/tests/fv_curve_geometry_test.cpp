// Geometry of circles, arcs and polygons, and the spline of curved
// polygons (checked against an independent spline written in Python).

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/model/objects/fv_arc.h"
#include "engine/model/objects/fv_circle.h"
#include "engine/model/objects/fv_polygon.h"
#include "engine/model/objects/spline_curve.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

// A rectangle shrunk to one point, for hit tests at a single position.
Rect At(std::int32_t x, std::int32_t y) { return {x, y, x, y}; }

TEST(CircleGeometry, SetRectKeepsCornersAndHalvesToIntegers) {
    FvCircle circle;
    // Radii are half the width and height, truncated: (15-10)/2 = 2 and (31-20)/2 = 5. The centres
    // are 10+2 = 12 and 20+5 = 25. EndX keeps 15, so GetRect returns the given corners and not
    // centre plus radius (14).
    circle.SetRect({10, 20, 15, 31});
    EXPECT_EQ(circle.RadiusX, 2);
    EXPECT_EQ(circle.CenterX, 12);
    EXPECT_EQ(circle.RadiusY, 5);
    EXPECT_EQ(circle.CenterY, 25);
    EXPECT_EQ(circle.EndX, 15);
    EXPECT_EQ(circle.GetRect(false), (Rect{10, 20, 15, 31}));

    circle.SetRect({15, 31, 10, 20});  // turned over: corners as given, centre from the normalised one
    EXPECT_EQ(circle.StartX, 15);
    EXPECT_EQ(circle.CenterX, 12);

    // Offset moves corners and centre alike, so CenterY goes from 25 to 1025.
    circle.Offset({100, 1000});
    EXPECT_EQ(circle.GetRect(false), (Rect{115, 1031, 110, 1020}));
    EXPECT_EQ(circle.CenterY, 1025);
}

TEST(CircleGeometry, RingHitTest) {
    FvCircle circle;
    // Only a band around the ellipse outline hits: the point on the right edge does, the centre
    // does not. A rectangle inside the bounds hits.
    circle.SetRect({0, 0, 1000000, 500000});
    EXPECT_TRUE(circle.HitTest(At(1000000, 250000)));
    EXPECT_TRUE(circle.HitTest(At(500000, -28000)));  // half the 1 mm ring outside
    EXPECT_FALSE(circle.HitTest(At(500000, -29000)));
    EXPECT_FALSE(circle.HitTest(At(500000, 250000)));               // the centre
    EXPECT_TRUE(circle.HitTest({400000, 200000, 600000, 300000}));  // an area inside the bounds
    circle.Frame = 0;
    EXPECT_TRUE(circle.HitTest(At(0, 250000))) << "Frame takes no part in the ring";
}

// The ellipse fills the square from 0 to 1000000, centred at 500000 with radius 500000. Angles are
// in hundredths of a degree.
std::unique_ptr<FvArc> MakeArc(std::int32_t start, std::int32_t end, std::int32_t type) {
    auto arc = std::make_unique<FvArc>();
    arc->SetRect({0, 0, 1000000, 1000000});
    arc->StartAngle = start;
    arc->EndAngle = end;
    arc->ArcType = type;
    return arc;
}

TEST(ArcGeometry, AnglesAndPoints) {
    auto arc = MakeArc(0, 0, kArcArc);
    EXPECT_EQ(arc->GetPointAngle(500100, 500000), 0);
    EXPECT_EQ(arc->GetPointAngle(500000, 500100), 9000);  // y grows downwards: clockwise on the page
    EXPECT_EQ(arc->GetPointAngle(499900, 500000), 18000);
    EXPECT_EQ(arc->GetPointAngle(500000, 499900), 27000);
    EXPECT_EQ(arc->GetPointAngle(500000, 500000), 31500);  // the centre counts as (1, -1)

    EXPECT_EQ(arc->GetAnglePoint(0), (Point{1000000, 500000}));
    EXPECT_EQ(arc->GetAnglePoint(9000), (Point{500000, 1000000}));
    EXPECT_EQ(arc->GetAnglePoint(27000), (Point{500000, 0}));
    // At 45 degrees, 500000 + 500000·cos 45° = 853553.39, truncated to 853553 on both axes.
    EXPECT_EQ(arc->GetAnglePoint(4500), (Point{853553, 853553}));

    auto flat = MakeArc(0, 0, kArcArc);
    flat->StartX = 7;
    flat->StartY = 9;
    flat->RadiusX = flat->RadiusY = 0;
    // With zero radii every angle gives the anchor point (StartX, StartY).
    EXPECT_EQ(flat->GetAnglePoint(1234), (Point{7, 9}));
}

TEST(ArcGeometry, HitTestCoversEndAngleUpToStartAngle) {
    struct Case {
        std::int32_t start, end, type;
        Point p;
        bool hit;
    };
    const Point at45{853553, 853553}, at135{146447, 853553}, at315{853553, 146447};
    // The drawn part runs from EndAngle round to StartAngle, so 0..9000 covers 90 to 360 degrees
    // and misses 45 degrees. Chord and pie add their straight edges, which an arc lacks.
    const Case cases[] = {
        {0, 9000, kArcArc, at45, false},  // 9000 .. 36000: three quarters
        {0, 9000, kArcArc, at135, true},
        {0, 9000, kArcArc, at315, true},
        {4500, 4500, kArcArc, at45, true},  // equal angles: the full ellipse
        {4500, 4500, kArcArc, at135, true},
        {4500, 4500, kArcArc, {1000000, 500000}, false},  // on the centre's horizontal line
        {4500, 4500, kArcArc, {500000, 0}, false},        // on the vertical line
        {0, 9000, kArcArc, {750000, 750000}, false},      // inside: no chord for an arc
        {0, 9000, kArcChord, {750000, 750000}, true},     // on the chord from 0 to 90 degrees
        {0, 9000, kArcPie, {750000, 500000}, true},       // on the radius at 0 degrees
        {0, 9000, kArcPie, {500000, 750000}, true},       // on the radius at 90 degrees
        {0, 9000, kArcPie, {700000, 700000}, false},
    };
    // HitTest's result is taken as hit or miss only.
    for (const Case& c : cases)
        EXPECT_EQ(MakeArc(c.start, c.end, c.type)->HitTest(At(c.p.x, c.p.y)) != 0, c.hit)
            << c.start << ".." << c.end << " type " << c.type << " at " << c.p.x << "," << c.p.y;
}

// Points go through AddPoint, so a point equal to the last one is dropped.
std::unique_ptr<FvPolygon> MakePolygon(std::int32_t type, std::initializer_list<Point> points) {
    auto polygon = std::make_unique<FvPolygon>();
    polygon->PolyType = type;
    for (const Point& p : points) polygon->AddPoint(p);
    return polygon;
}

// The vertex store grows in steps of ten: ten points fit, and the eleventh raises the capacity to
// 20.
TEST(PolygonGeometry, AddPointDropsRepeatsAndGrowsByTen) {
    FvPolygon polygon;
    polygon.AddPoint({1, 1});
    polygon.AddPoint({1, 1});
    EXPECT_EQ(polygon.PolyCount, 1);
    EXPECT_EQ(polygon.GetCapacity(), 10);
    for (int i = 2; i <= 10; ++i) polygon.AddPoint({i, i});
    EXPECT_EQ(polygon.GetCapacity(), 10);
    polygon.AddPoint({11, 11});
    EXPECT_EQ(polygon.PolyCount, 11);
    EXPECT_EQ(polygon.GetCapacity(), 20);
    EXPECT_EQ(polygon.Vertices[10], (Point{11, 11}));
}

TEST(PolygonGeometry, EdgesOfPolylineAndPolygon) {
    const std::initializer_list<Point> corner = {{0, 0}, {1000000, 0}, {1000000, 1000000}};
    auto polyline = MakePolygon(kPolyLine, corner);
    auto polygon = MakePolygon(kPolyPolygon, corner);
    // HitTest returns the 1-based number of the edge hit. The closed polygon adds edge 3, from the
    // last vertex back to the first, and the diagonal point (500000, 500000) lies on it.
    EXPECT_EQ(polyline->HitTest(At(500000, 0)), 1);
    EXPECT_EQ(polyline->HitTest(At(1000000, 500000)), 2);
    EXPECT_EQ(polyline->HitTest(At(500000, 500000)), 0) << "a polyline of three vertices has two edges";
    EXPECT_EQ(polygon->HitTest(At(500000, 500000)), 3);
    EXPECT_EQ(polygon->HitTest(At(600000, 100000)), 0);

    FvPolygon empty;
    EXPECT_EQ(empty.GetRect(true), (Rect{}));
    EXPECT_EQ(empty.HitTest(At(0, 0)), 0);
}

TEST(PolygonGeometry, BoundsStretchAndOffset) {
    auto polygon = MakePolygon(kPolyPolygon, {{100, 0}, {0, 50}, {100, 50}});
    polygon->StartX = 3;
    polygon->StartY = 4;
    // The bounds span the vertices only; the anchor (3, 4) plays no part. With a frame they widen
    // by 7501 on each side: 0-7501 = -7501, 100+7501 = 7601 and 50+7501 = 7551. With Frame 0 they
    // do not widen.
    EXPECT_EQ(polygon->GetRect(false), (Rect{0, 0, 100, 50}));
    EXPECT_EQ(polygon->GetRect(true), (Rect{-7501, -7501, 7601, 7551}));
    polygon->Frame = 0;
    EXPECT_EQ(polygon->GetRect(true), (Rect{0, 0, 100, 50}));

    // Vertices are mapped from the old bounds {0,0,100,50} onto the normalised target
    // {200,300,400,400}: x' = 200 + 2x and y' = 300 + 2y. So (100,0) goes to (400,300) and (0,50)
    // goes to (200,400).
    polygon->SetRect({400, 400, 200, 300});
    EXPECT_EQ(polygon->Vertices[0], (Point{400, 300}));
    EXPECT_EQ(polygon->Vertices[1], (Point{200, 400}));
    EXPECT_EQ(polygon->Vertices[2], (Point{400, 400}));
    // Offset moves only the vertices, so (200,400) goes to (0,410).
    polygon->Offset({-200, 10});
    EXPECT_EQ(polygon->Vertices[1], (Point{0, 410}));
    EXPECT_EQ(polygon->StartX, 3);  // the anchor stays
    EXPECT_EQ(polygon->StartY, 4);

    auto flat = MakePolygon(kPolyLine, {{0, 10}, {100, 10}});
    // With a zero-height source every y maps to the target top. Meanwhile x scales from 0..100 to
    // 0..50.
    flat->SetRect({0, 0, 50, 50});  // no height to stretch: every y goes to the top
    EXPECT_EQ(flat->Vertices[1], (Point{50, 0}));
}

const std::initializer_list<Point> kSquare = {{0, 0}, {4000000, 0}, {4000000, 4000000}, {0, 4000000}};

TEST(PolygonGeometry, ClosedCurveBulgesAndNamesItsSpans) {
    // The closed curve runs through the square's corners but bulges out past them, so its bounds
    // exceed those of the plain polygon.
    auto curve = MakePolygon(kPolyClosedCurve, kSquare);
    auto square = MakePolygon(kPolyPolygon, kSquare);
    const Rect bounds = curve->GetRect(false);
    EXPECT_EQ(square->GetRect(false), (Rect{0, 0, 4000000, 4000000}));
    EXPECT_LT(bounds.left, 0);
    EXPECT_GT(bounds.bottom, 4000000);

    CSplineCurve spline;
    curve->BuildCurve(spline);
    // The built spline holds the four corners plus the first corner again, closing the curve. Span
    // k is parameter range (k-1)/4 to k/4, and its midpoint must hit edge k.
    ASSERT_EQ(spline.GetPointCount(), 5);
    for (int span = 1; span <= 4; ++span) {
        const Point on_curve = spline.PointAt((span - 0.5) / 4.0);
        EXPECT_EQ(curve->HitTest(At(on_curve.x, on_curve.y)), span);
    }
    EXPECT_EQ(curve->HitTest(At(2000000, 2000000)), 0);
}

TEST(PolygonGeometry, LegacyFormatTurnsCurvesIntoPolygons) {
    struct Case {
        std::int32_t type, mode, answer, after;
    };
    // In legacy mode (1) an open curve becomes a polyline and a closed curve becomes a polygon,
    // with answer 2 even when the type is already a polygon. Mode 0 changes nothing and answers 0.
    for (const Case& c : {Case{kPolyCurve, 1, 2, kPolyLine}, Case{kPolyClosedCurve, 1, 2, kPolyPolygon},
                          Case{kPolyPolygon, 1, 2, kPolyPolygon}, Case{kPolyCurve, 0, 0, kPolyCurve}}) {
        auto polygon = MakePolygon(c.type, kSquare);
        EXPECT_EQ(polygon->PrepareForLegacyFormat(c.mode), c.answer);
        EXPECT_EQ(polygon->PolyType, c.after);
    }
}

TEST(Spline, DistinctPointsAndSegments) {
    // Build drops consecutive repeated points, leaving three. The parameter follows chord length,
    // and the two equal chords put the middle point at 0.5.
    const Point points[] = {{0, 0}, {5, 5}, {5, 5}, {5, 5}, {10, 0}};
    CSplineCurve spline;
    spline.Build(points, 5);
    EXPECT_EQ(spline.GetPointCount(), 3);
    EXPECT_EQ(spline.SegmentAt(0.0), 0);
    // A parameter beyond 1 falls into the last segment.
    EXPECT_EQ(spline.SegmentAt(0.5), 0);  // exactly on the second point: the segment before it
    EXPECT_EQ(spline.SegmentAt(0.51), 1);
    EXPECT_EQ(spline.SegmentAt(2.0), 1);
    EXPECT_EQ(spline.PointAt(0.0), (Point{0, 0}));
    const Point middle = spline.PointAt(0.5);
    EXPECT_NEAR(middle.x, 5, 1);
    EXPECT_NEAR(middle.y, 5, 1);

    // After Free the spline is empty and every parameter gives the zero point. A single point
    // gives itself at any parameter.
    spline.Free();
    EXPECT_EQ(spline.GetPointCount(), 0);
    EXPECT_EQ(spline.PointAt(0.3), (Point{}));
    const Point one[] = {{7, 8}};
    spline.Build(one, 1);
    EXPECT_EQ(spline.PointAt(0.9), (Point{7, 8}));
}

TEST(Spline, CollinearPointsStayOnTheirLine) {
    // Points on the line x = y with uneven spacing: every sample must stay on that line, within 1,
    // and inside the ends' range.
    const Point points[] = {{0, 0}, {100000, 100000}, {300000, 300000}, {310000, 310000}};
    CSplineCurve spline;
    spline.Build(points, 4);
    for (int i = 0; i <= 50; ++i) {
        const Point p = spline.PointAt(i / 50.0);
        EXPECT_NEAR(p.x, p.y, 1) << i;
        EXPECT_GE(p.x, -1);
        EXPECT_LE(p.x, 310001);
    }
}

// A natural cubic spline in its textbook form (second derivatives M from
// the full tridiagonal system, evaluated by the cubic Hermite-like
// formula), written apart from the engine's.
constexpr const char* kOracle = R"(
import math, sys
pts = [tuple(map(int, p.split(','))) for p in sys.argv[1].split(';')]
ts = [float(t) for t in sys.argv[2].split(',')]
P = [pts[0]]
for p in pts[1:]:
    if p != P[-1]: P.append(p)
n = len(P)
t = [0.0]
for i in range(1, n):
    t.append(t[-1] + math.dist(P[i - 1], P[i]))
t = [x / t[-1] for x in t]
def solve(v):
    h = [t[i + 1] - t[i] for i in range(n - 1)]
    A = [[0.0] * n for _ in range(n)]
    r = [0.0] * n
    A[0][0] = A[n - 1][n - 1] = 1.0
    for i in range(1, n - 1):
        A[i][i - 1], A[i][i], A[i][i + 1] = h[i - 1], 2 * (h[i - 1] + h[i]), h[i]
        r[i] = 6 * ((v[i + 1] - v[i]) / h[i] - (v[i] - v[i - 1]) / h[i - 1])
    for c in range(n):
        p = max(range(c, n), key=lambda k: abs(A[k][c]))
        A[c], A[p], r[c], r[p] = A[p], A[c], r[p], r[c]
        for k in range(c + 1, n):
            f = A[k][c] / A[c][c]
            A[k] = [a - f * b for a, b in zip(A[k], A[c])]
            r[k] -= f * r[c]
    M = [0.0] * n
    for c in reversed(range(n)):
        M[c] = (r[c] - sum(A[c][k] * M[k] for k in range(c + 1, n))) / A[c][c]
    return M
def at(v, M, s):
    k = 0
    while k < n - 2 and s > t[k + 1]: k += 1
    h = t[k + 1] - t[k]
    a, b = t[k + 1] - s, s - t[k]
    return M[k] * a ** 3 / (6 * h) + M[k + 1] * b ** 3 / (6 * h) + (v[k] / h - M[k] * h / 6) * a + (v[k + 1] / h - M[k + 1] * h / 6) * b
xs, ys = [p[0] for p in P], [p[1] for p in P]
Mx, My = solve(xs), solve(ys)
print(' '.join('%d,%d' % (math.trunc(at(xs, Mx, s)), math.trunc(at(ys, My, s))) for s in ts))
)";

// The sets are a closed square, a set with a repeated point, and a two-point set. Each is sampled
// at 41 evenly spaced parameters and compared with the Python spline within 1 per coordinate.
TEST(Spline, AgreesWithATextbookNaturalSpline) {
    const std::vector<std::vector<Point>> sets = {
        {{0, 0}, {4000000, 0}, {4000000, 4000000}, {0, 4000000}, {0, 0}},
        {{100000, 900000}, {350000, 120000}, {350000, 120000}, {800000, 700000}, {1200000, -300000}, {1500000, 20000}},
        {{-5000, -5000}, {70000, 10}},
    };
    for (const auto& points : sets) {
        CSplineCurve spline;
        spline.Build(points.data(), static_cast<std::int32_t>(points.size()));
        std::ostringstream pts, ts, ours;
        for (std::size_t i = 0; i < points.size(); ++i) pts << (i ? ";" : "") << points[i].x << "," << points[i].y;
        for (int i = 0; i <= 40; ++i) {
            const double s = i / 40.0;
            ts << (i ? "," : "") << s;
            const Point p = spline.PointAt(s);
            ours << (i ? " " : "") << p.x << "," << p.y;
        }
        // The oracle prints one "x,y" pair per sample, separated by spaces, as the engine's
        // samples are written above.
        const std::string oracle = testsupport::run_python(kOracle, {pts.str(), ts.str()}).out;
        std::istringstream expected(oracle), actual(ours.str());
        std::string e, a;
        int count = 0;
        // The loop stops when either stream runs out, so the count check below catches a short or
        // failed oracle output.
        while (expected >> e && actual >> a) {
            int ex = 0, ey = 0, ax = 0, ay = 0;
            ASSERT_EQ(std::sscanf(e.c_str(), "%d,%d", &ex, &ey), 2);
            ASSERT_EQ(std::sscanf(a.c_str(), "%d,%d", &ax, &ay), 2);
            EXPECT_NEAR(ax, ex, 1) << pts.str() << " sample " << count;
            EXPECT_NEAR(ay, ey, 1) << pts.str() << " sample " << count;
            ++count;
        }
        EXPECT_EQ(count, 41) << oracle;
    }
}

}  // namespace
}  // namespace fv

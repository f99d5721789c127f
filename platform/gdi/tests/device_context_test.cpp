// The rules of the device context on an image: mapping, exclusive edges,
// pens, dashes, hatches, patterns, paths, clipping and saved states.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/gdi/tests/gdi_test_support.h"

namespace {

using namespace platform::gdi;
using gditest::Canvas;
using gditest::kBlack;
using gditest::kWhite;
using gditest::Rgb;

constexpr ColorRef kRed = RGB(255, 0, 0);
constexpr ColorRef kGreen = RGB(0, 160, 0);
constexpr ColorRef kBlue = RGB(0, 0, 255);

// Runs once before any test of the suite, so every Canvas below is made with the GUI application
// already in place.
class DeviceContextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { gditest::EnsureGuiApplication(); }
};

// A logical pen with a miter join; by default it is solid, flat-ended and black.
LogPen Pen(std::int32_t width, std::uint32_t style = PS_SOLID, std::uint32_t cap = PS_ENDCAP_FLAT, ColorRef color = 0) {
    return LogPen{style, width, color, cap, PS_JOIN_MITER};
}

// ---- Mapping

TEST_F(DeviceContextTest, TextModeAddsTheOriginsAndRoundTrips) {
    // In MM_TEXT a logical point maps to device as point − window origin + viewport origin: 20 −
    // 10 + 100 = 110 and 20 − 10 + 50 = 60.
    Canvas c;
    DeviceContext& dc = c.dc();
    dc.SetViewportOrg({100, 50});
    dc.SetWindowOrg({10, 10});
    EXPECT_EQ(dc.LPtoDP({20, 20}), (Point{110, 60}));
    EXPECT_EQ(dc.DPtoLP({110, 60}), (Point{20, 20}));
    // Extents mean nothing in MM_TEXT.
    EXPECT_TRUE(dc.SetViewportExt(5, 5));
    // SetViewportExt succeeds but changes nothing: the extents read back as 1 × 1.
    EXPECT_EQ(dc.GetViewportExt(), (Size{1, 1}));
    // OffsetViewportOrg answers the origin as it was before the move; the origin becomes (0, 0),
    // so 20 − 10 + 0 = 10.
    EXPECT_EQ(dc.OffsetViewportOrg(-100, -50), (Point{100, 50}));
    EXPECT_EQ(dc.LPtoDP({20, 20}), (Point{10, 10}));
}

TEST_F(DeviceContextTest, AnisotropicModeScalesEachAxisByItsExtents) {
    Canvas c;
    DeviceContext& dc = c.dc();
    EXPECT_EQ(dc.SetMapMode(MM_ANISOTROPIC), MM_TEXT);
    ASSERT_TRUE(dc.SetWindowExt(1000, 1000));
    ASSERT_TRUE(dc.SetViewportExt(300, -600));
    dc.SetViewportOrg({10, 700});
    // x: 500 × 300 / 1000 + 10 = 160. y: 500 × −600 / 1000 + 700 = 400. The negative extent turns
    // the y axis upwards.
    EXPECT_EQ(dc.LPtoDP({500, 500}), (Point{160, 400}));
    EXPECT_EQ(dc.DPtoLP({160, 400}), (Point{500, 500}));
    // A zero extent is refused and the previous extents are kept.
    EXPECT_FALSE(dc.SetWindowExt(0, 10));
    EXPECT_EQ(dc.GetWindowExt(), (Size{1000, 1000}));
    // Back to MM_TEXT: the extents are 1:1 again, the origins stay.
    EXPECT_EQ(dc.SetMapMode(MM_TEXT), MM_ANISOTROPIC);
    // The extents no longer scale, but the origins remain: 5 + 10 = 15 and 5 + 700 = 705.
    EXPECT_EQ(dc.LPtoDP({5, 5}), (Point{15, 705}));
    // A mode the context refuses answers 0, not the previous mode, and leaves the mode unchanged.
    EXPECT_EQ(dc.SetMapMode(3), 0);
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
}

// The window-to-viewport ratio of 100 to 10 scales by 0.1. A 5-unit pen would be half a device
// pixel wide, yet only device row 20 is inked, at exactly one pixel.
TEST_F(DeviceContextTest, AnisotropicPenKeepsOneDevicePixelAtLeast) {
    Canvas c;
    DeviceContext& dc = c.dc();
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(10, 10);
    dc.SelectPen(Pen(5));  // half a device pixel
    dc.MoveTo({0, 200});
    dc.LineTo({600, 200});  // device row 20, columns 0-59
    EXPECT_EQ(c.column(30, 17, 24), "...#...");
}

// ---- Exclusive right and bottom edges

TEST_F(DeviceContextTest, FilledAreasLeaveOutTheirRightAndBottomEdges) {
    // `covered` is an inclusive box: QRect(10, 10, 10, 10) spans pixels 10 to 19 each way.
    struct Case {
        const char* what;
        void (*draw)(DeviceContext&);
        QRect covered;  // inclusive pixel bounds
    };
    const Case cases[] = {
        {"FillRect",
         [](DeviceContext& dc) {
             dc.FillRect({10, 10, 20, 20}, LogBrush::Solid(0));
         },
         QRect(10, 10, 10, 10)},
        {"Rectangle with a one-pixel pen",
         [](DeviceContext& dc) {
             dc.SelectPen(Pen(1));
             dc.SelectBrush(LogBrush::Solid(0));
             dc.Rectangle(10, 10, 20, 20);
         },
         QRect(10, 10, 10, 10)},
        {"Rectangle with the null pen",
         [](DeviceContext& dc) {
             // With no pen to outline it, Rectangle's interior stops one pixel short of FillRect's
             // on the right and bottom: pixels 10 to 18, 9 × 9.
             dc.SelectPen(Pen(1, PS_NULL));
             dc.SelectBrush(LogBrush::Solid(0));
             dc.Rectangle(10, 10, 20, 20);
         },
         QRect(10, 10, 9, 9)},
        {"Polygon with the null pen",
         [](DeviceContext& dc) {
             dc.SelectPen(Pen(1, PS_NULL));
             dc.SelectBrush(LogBrush::Solid(0));
             const Point square[] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
             dc.Polygon(square, 4);
         },
         QRect(10, 10, 10, 10)},
        {"FillPath of a rectangle",
         [](DeviceContext& dc) {
             dc.SelectBrush(LogBrush::Solid(0));
             dc.BeginPath();
             const Point square[] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
             dc.Polygon(square, 4);
             dc.EndPath();
             dc.FillPath();
         },
         QRect(10, 10, 10, 10)},
    };
    // Each case draws on a fresh 40 × 40 canvas. The count check proves the ink box is filled
    // solidly, with no holes.
    for (const Case& k : cases) {
        Canvas c(40, 40);
        k.draw(c.dc());
        EXPECT_EQ(c.inkBounds(), k.covered) << k.what;
        EXPECT_EQ(c.count(kBlack), k.covered.width() * k.covered.height()) << k.what;
    }
}

TEST_F(DeviceContextTest, NeighbouringFillsNeitherOverlapNorLeaveAGap) {
    Canvas c(40, 20);
    DeviceContext& dc = c.dc();
    // The shared edge at 17 belongs only to the blue fill: red takes columns 5 to 16 (12 pixels)
    // and blue takes 17 to 29 (13 pixels).
    dc.FillRect({5, 5, 17, 15}, LogBrush::Solid(kRed));
    dc.FillRect({17, 5, 30, 15}, LogBrush::Solid(kBlue));
    EXPECT_EQ(c.row(10, 0, 40, Rgb(kRed)), std::string(5, '.') + std::string(12, '#') + std::string(23, '.'));
    EXPECT_EQ(c.row(10, 0, 40, Rgb(kBlue)), std::string(17, '.') + std::string(13, '#') + std::string(10, '.'));
}

TEST_F(DeviceContextTest, ABatchOfRectanglesCoversWhatEachFilledAloneCovers) {
    // Touching, reversed, empty and partly outside; then a batch too far
    // out for integer pixels.
    const std::vector<Rect> rects = {{2, 2, 9, 6},   {9, 2, 12, 6},    {20, 11, 14, 4},
                                     {3, 30, 3, 38}, {-5, 40, 10, 70}, {50, 50, 60, 80}};
    // Corners at the int32 limits, so any device arithmetic in int32 would overflow.
    const std::vector<Rect> far_out = {{INT32_MIN, 44, INT32_MAX, 47}, {INT32_MAX - 3, 50, INT32_MAX, 52}};
    struct Setup {
        const char* what;
        void (*apply)(DeviceContext&);
    };
    const Setup setups[] = {
        {"text mode", [](DeviceContext&) {}},
        {"moved origins",
         [](DeviceContext& dc) {
             dc.SetViewportOrg({7, -3});
             dc.SetWindowOrg({-2, 5});
         }},
        {"clipped", [](DeviceContext& dc) { dc.IntersectClipRect(5, 5, 30, 25); }},
        {"scaled by one and a half",
         [](DeviceContext& dc) {
             dc.SetMapMode(MM_ANISOTROPIC);
             dc.SetWindowExt(2, 2);
             dc.SetViewportExt(3, 3);
         }},
        {"hatched", [](DeviceContext& dc) { dc.SelectBrush(LogBrush::Hatch(HS_DIAGCROSS, kRed)); }},
    };
    // Each setup paints one canvas with FillRect per rectangle and the other with a single
    // FillRects call. The images must match, and the white left over proves the fills did not
    // cover everything.
    for (const Setup& setup : setups) {
        Canvas one_by_one, batch;
        for (Canvas* c : {&one_by_one, &batch}) {
            c->dc().SelectBrush(LogBrush::Solid(kBlue));
            setup.apply(c->dc());
        }
        // The brush the setup left selected.
        const LogBrush brush = one_by_one.dc().SelectBrush(LogBrush::Null());
        one_by_one.dc().SelectBrush(brush);
        for (const auto* list : {&rects, &far_out}) {
            for (const Rect& r : *list) one_by_one.dc().FillRect(r, brush);
            batch.dc().FillRects(*list);
        }
        EXPECT_EQ(batch.image(), one_by_one.image()) << setup.what;
        EXPECT_GT(batch.count(kWhite), 0) << setup.what;
    }
}

// ---- Pens

TEST_F(DeviceContextTest, PensAreAsWideAsTheirWidthAndNeverThinnerThanOnePixel) {
    const struct {
        std::int32_t width;
        const char* rows;  // rows 17-23 at column 30 for a line on row 20
    } cases[] = {{0, "...#..."}, {1, "...#..."}, {2, "..##..."}, {3, "..###.."}, {4, ".####.."}};
    for (const auto& k : cases) {
        Canvas c;
        c.dc().SelectPen(Pen(k.width));
        c.dc().MoveTo({10, 20});
        c.dc().LineTo({50, 20});
        EXPECT_EQ(c.column(30, 17, 24), k.rows) << "width " << k.width;
    }
}

TEST_F(DeviceContextTest, EndCapsDecideHowFarALineReachesBeyondItsEnds) {
    const struct {
        std::uint32_t cap;
        const char* row;  // columns 5-25 of a 3-pixel line from 10 to 20
    } cases[] = {
        {PS_ENDCAP_FLAT, ".....##########....."},
        {PS_ENDCAP_SQUARE, "....#############..."},
    };
    // The flat pen inks columns 10 to 19, ending at the endpoint. The square cap adds a column on
    // the left (9) and two on the right (20, 21).
    for (const auto& k : cases) {
        Canvas c;
        c.dc().SelectPen(Pen(3, PS_SOLID, k.cap));
        c.dc().MoveTo({10, 20});
        c.dc().LineTo({20, 20});
        EXPECT_EQ(c.row(20, 5, 25), k.row) << "cap " << k.cap;
    }
}

TEST_F(DeviceContextTest, DashedPensDrawThePatternInPenWidths) {
    const struct {
        std::uint32_t style;
        std::int32_t width;
        const char* period;  // one period of the pattern along the line
    } cases[] = {
        {PS_DASH, 1, "##.."},         {PS_DOT, 1, "#.."}, {PS_DASHDOT, 1, "##..#.."}, {PS_DASHDOTDOT, 1, "##..#..#.."},
        {PS_DASH, 3, "######......"},
    };
    for (const auto& k : cases) {
        Canvas c(200, 40);
        c.dc().SelectPen(Pen(k.width, k.style));
        c.dc().MoveTo({0, 20});
        c.dc().LineTo({200, 20});
        const std::string row = c.row(20, 0, 200);
        const std::string period = k.period;
        // The pattern repeats along the line from some phase.
        const std::size_t start = row.find(period + period);
        ASSERT_NE(start, std::string::npos) << row;
        for (std::size_t i = start; i + period.size() < 190; i += period.size()) {
            EXPECT_EQ(row.substr(i, period.size()), period) << "style " << k.style << " at " << i << ": " << row;
        }
    }
}

TEST_F(DeviceContextTest, DashesGoOnOverConsecutiveLinesAndStartAgainAfterAMove) {
    Canvas whole(100, 20), pieces(100, 20), moved(100, 20);
    for (Canvas* c : {&whole, &pieces, &moved}) c->dc().SelectPen(Pen(2, PS_DASH));
    whole.dc().MoveTo({0, 10});
    whole.dc().LineTo({90, 10});
    pieces.dc().MoveTo({0, 10});
    pieces.dc().LineTo({5, 10});
    pieces.dc().LineTo({90, 10});
    moved.dc().MoveTo({0, 10});
    moved.dc().LineTo({5, 10});
    moved.dc().MoveTo({5, 10});
    moved.dc().LineTo({90, 10});
    // A LineTo that continues from the last point carries the dash phase across; a MoveTo restarts
    // it at x = 5, which shifts every later dash.
    EXPECT_EQ(pieces.row(10, 0, 100), whole.row(10, 0, 100));
    EXPECT_NE(moved.row(10, 0, 100), whole.row(10, 0, 100));
}

// ---- Hatches and patterns

TEST_F(DeviceContextTest, HatchesRepeatEveryEightPixelsFromTheBrushOrigin) {
    // The loop runs through every hatch style, assuming their values are consecutive from
    // HS_HORIZONTAL to HS_DIAGCROSS.
    for (std::uint32_t hatch = HS_HORIZONTAL; hatch <= HS_DIAGCROSS; ++hatch) {
        Canvas c(48, 48);
        DeviceContext& dc = c.dc();
        dc.SetBrushOrg({3, 5});
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(kGreen);
        dc.FillRect({0, 0, 48, 48}, LogBrush::Hatch(hatch, kRed));
        const PatternBits bits = HatchBitsOf(hatch);
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 48; ++x) {
                // The hatch cell is offset by the brush origin (3, 5), and the double modulo keeps
                // negatives in range: x = 0 gives ((−3 % 8) + 8) % 8 = 5. Bit 0x80 is the cell's
                // left column.
                const int px = ((x - 3) % 8 + 8) % 8, py = ((y - 5) % 8 + 8) % 8;
                const bool ink = (bits[py] & (0x80 >> px)) != 0;
                ASSERT_EQ(c.at(x, y), ink ? Rgb(kRed) : Rgb(kGreen)) << "hatch " << hatch << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(DeviceContextTest, HatchGapsArePaintedOnlyWhenTheBackgroundIsOpaque) {
    for (int mode : {OPAQUE, TRANSPARENT}) {
        Canvas c(32, 32);
        DeviceContext& dc = c.dc();
        dc.FillRect({0, 0, 32, 32}, LogBrush::Solid(kBlue));
        dc.SetBkMode(mode);
        dc.SetBkColor(kGreen);
        dc.FillRect({0, 0, 32, 32}, LogBrush::Hatch(HS_HORIZONTAL, kRed));
        // HS_HORIZONTAL inks one row in every 8, so 4 of the 32 rows are red. The other 28 rows
        // get the background in OPAQUE mode and keep the blue beneath in TRANSPARENT mode.
        EXPECT_EQ(c.count(Rgb(kRed)), 4 * 32);
        EXPECT_EQ(c.count(Rgb(kGreen)), mode == OPAQUE ? 28 * 32 : 0);
        EXPECT_EQ(c.count(Rgb(kBlue)), mode == OPAQUE ? 0 : 28 * 32);
    }
}

TEST_F(DeviceContextTest, PatternsPaintTextColourForClearBitsAndBackgroundForSetBits) {
    for (int mode : {OPAQUE, TRANSPARENT}) {
        Canvas c(16, 16);
        DeviceContext& dc = c.dc();
        dc.SetBkMode(mode);
        dc.SetTextColor(kRed);
        dc.SetBkColor(kGreen);
        // Row 0 is 0xF0: its four set bits paint the background colour, and the clear bits paint
        // the text colour. Rows 1 to 7 are all clear, so they are all text colour. The
        // expectations are the same in both background modes.
        dc.FillRect({0, 0, 16, 16}, LogBrush::Pattern({0xF0, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(c.row(0, 0, 16, Rgb(kGreen)), "####....####....");
        EXPECT_EQ(c.row(0, 0, 16, Rgb(kRed)), "....####....####");
        EXPECT_EQ(c.row(1, 0, 16, Rgb(kRed)), std::string(16, '#'));
    }
}

// ---- Paths

// The 13 points of an ellipse in (l, t, r, b), four curves from the left
// middle over the top.
std::vector<Point> Ellipse(int l, int t, int r, int b) {
    // Control points sit a or k away from the middles, each truncated to an integer. The 13 points
    // make four curves that end back at (l, my).
    const int mx = (l + r) / 2, my = (t + b) / 2;
    const int a = static_cast<int>((r - l) * 0.2761423749154), k = static_cast<int>((b - t) * 0.2761423749154);
    return {{l, my},     {l, my - k}, {mx - a, t}, {mx, t},     {mx + a, t}, {r, my - k}, {r, my},
            {r, my + k}, {mx + a, b}, {mx, b},     {mx - a, b}, {l, my + k}, {l, my}};
}

TEST_F(DeviceContextTest, FlattenedEllipseReadsBackInFourEqualQuarters) {
    Canvas c;
    DeviceContext& dc = c.dc();
    // The viewport origin moves device coordinates only; GetPath still answers the logical points
    // it was given.
    dc.SetViewportOrg({17, 23});  // points come back in logical coordinates
    const std::vector<Point> ellipse = Ellipse(-300, -120, 300, 120);
    dc.BeginPath();
    // Before EndPath there is no path to read, and GetPath answers −1.
    EXPECT_EQ(dc.GetPath(nullptr, nullptr), -1);  // not ended yet
    dc.PolyBezier(ellipse.data(), 13);
    dc.EndPath();
    ASSERT_TRUE(dc.FlattenPath());
    std::vector<Point> points;
    std::vector<std::uint8_t> types;
    const int g = dc.GetPath(&points, &types);
    ASSERT_GT(g, 13);
    // Flattening splits the four equal curves into the same number of lines each. That gives 4m +
    // 1 points, with point m at the top, 2m at the right and 3m at the bottom.
    ASSERT_EQ(g % 4, 1);
    EXPECT_EQ(types[0], PT_MOVETO);
    for (int i = 1; i < g; ++i) EXPECT_EQ(types[i], PT_LINETO);
    EXPECT_EQ(points[0], (Point{-300, 0}));
    EXPECT_EQ(points[g / 4], (Point{0, -120}));
    EXPECT_EQ(points[g / 2], (Point{300, 0}));
    EXPECT_EQ(points[3 * g / 4], (Point{0, 120}));
    EXPECT_EQ(points[g - 1], (Point{-300, 0}));
    // Every point lies on the ellipse within a pixel and a half (the
    // curves themselves approximate it to a fraction of a pixel).
    for (const Point& p : points) {
        const double r = std::hypot(p.x / 300.0, p.y / 120.0);
        // A normalised radius tolerance of 1.5 / 120 is 1.5 pixels along the short, 120-unit axis.
        EXPECT_NEAR(r, 1.0, 1.5 / 120) << p.x << "," << p.y;
    }
}

TEST_F(DeviceContextTest, PathsAreUsedUpByFillStrokeAndClip) {
    Canvas c;
    DeviceContext& dc = c.dc();
    const Point tri[] = {{5, 5}, {30, 5}, {5, 30}};
    for (bool (DeviceContext::*use)() :
         {&DeviceContext::FillPath, &DeviceContext::StrokePath, &DeviceContext::StrokeAndFillPath}) {
        dc.BeginPath();
        dc.Polygon(tri, 3);
        dc.EndPath();
        // Each of the three path uses succeeds once and then empties the path, so GetPath answers
        // −1 and a second call fails.
        EXPECT_TRUE((dc.*use)());
        EXPECT_EQ(dc.GetPath(nullptr, nullptr), -1);
        EXPECT_FALSE((dc.*use)());
    }
    dc.BeginPath();
    dc.Polygon(tri, 3);
    dc.EndPath();
    // Selecting the path as a clip empties it as well.
    EXPECT_TRUE(dc.SelectClipPath(RGN_AND));
    EXPECT_EQ(dc.GetPath(nullptr, nullptr), -1);
}

TEST_F(DeviceContextTest, DrawingInsideAPathRecordsInsteadOfPainting) {
    Canvas c;
    DeviceContext& dc = c.dc();
    dc.SelectPen(Pen(3));
    dc.SelectBrush(LogBrush::Solid(0));
    dc.BeginPath();
    dc.MoveTo({10, 10});
    dc.LineTo({40, 10});
    dc.LineTo({40, 40});
    dc.CloseFigure();
    dc.Rectangle(2, 2, 6, 6);
    dc.EndPath();
    std::vector<Point> points;
    std::vector<std::uint8_t> types;
    // 3 points for the closed figure plus 4 for the rectangle make 7. The close flag rides on the
    // figure's last point (index 2), and the rectangle starts at index 3.
    ASSERT_EQ(dc.GetPath(&points, &types), 7);
    EXPECT_EQ(types[0], PT_MOVETO);
    EXPECT_EQ(types[2], PT_LINETO | PT_CLOSEFIGURE);
    EXPECT_EQ(points[3], (Point{2, 2}));
    // Inside a bracket everything is recorded; not one of the 64 × 64 pixels is painted.
    EXPECT_EQ(c.count(kWhite), 64 * 64);
}

// ---- Clipping and saved states

TEST_F(DeviceContextTest, ClipRectanglesAndPathsLimitPaintingAndComeBackWithRestore) {
    Canvas c;
    DeviceContext& dc = c.dc();
    Rect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    // With no clip set, the clip box is the whole 64 × 64 canvas.
    EXPECT_EQ(box, (Rect{0, 0, 64, 64}));

    const int level = dc.SaveDC();
    dc.SetViewportOrg({4, 4});
    // The clip is given and read back in logical units. With the origin at (4, 4) it covers device
    // x 10 to 19 and y 10 to 29, the 10 × 20 red pixels counted below.
    EXPECT_EQ(dc.IntersectClipRect(6, 6, 16, 26), SIMPLEREGION);
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, (Rect{6, 6, 16, 26}));
    dc.FillRect({-100, -100, 100, 100}, LogBrush::Solid(kRed));
    EXPECT_TRUE(dc.RestoreDC(level));
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, (Rect{0, 0, 64, 64}));
    EXPECT_EQ(dc.GetViewportOrg(), (Point{0, 0}));

    // A path clip: a triangle, intersected with what clips already.
    dc.SaveDC();
    const Point tri[] = {{30, 30}, {60, 30}, {30, 60}};
    dc.BeginPath();
    dc.Polygon(tri, 3);
    dc.EndPath();
    dc.SelectClipPath(RGN_AND);
    // A path clip is reported as a complex region, with the triangle's bounds as its box.
    EXPECT_EQ(dc.GetClipBox(&box), COMPLEXREGION);
    EXPECT_EQ(box, (Rect{30, 30, 60, 60}));
    dc.FillRect({0, 0, 64, 64}, LogBrush::Solid(kBlue));
    dc.RestoreDC(-1);
    // With the clip restored to the whole canvas, (0, 0) can be painted again.
    dc.SetPixelV({0, 0}, kGreen);

    EXPECT_EQ(c.count(Rgb(kRed)), 10 * 20);
    EXPECT_EQ(c.at(10, 10), Rgb(kRed));
    EXPECT_EQ(c.at(20, 10), kWhite);
    EXPECT_EQ(c.at(31, 31), Rgb(kBlue));
    // The hypotenuse runs from (60, 30) to (30, 60), along x + y = 90; (58, 58) lies beyond it.
    EXPECT_EQ(c.at(58, 58), kWhite);  // outside the triangle
    EXPECT_EQ(c.at(0, 0), Rgb(kGreen));
}

TEST_F(DeviceContextTest, SetPixelPaintsOnePixelInsideTheClipping) {
    Canvas c;
    DeviceContext& dc = c.dc();
    dc.SetViewportOrg({10, 10});
    // With the viewport origin at (10, 10), logical (5, 7) lands on device (15, 17).
    dc.SetPixelV({5, 7}, kRed);
    dc.IntersectClipRect(0, 0, 10, 10);
    dc.SetPixelV({12, 3}, kRed);  // clipped away
    EXPECT_EQ(c.count(Rgb(kRed)), 1);
    EXPECT_EQ(c.at(15, 17), Rgb(kRed));
}

TEST_F(DeviceContextTest, SaveAndRestoreKeepEveryPartOfTheState) {
    Canvas c;
    DeviceContext& dc = c.dc();
    const LogPen pen = Pen(7, PS_DASH, PS_ENDCAP_SQUARE, kRed);
    const LogBrush brush = LogBrush::Hatch(HS_CROSS, kBlue);
    dc.SelectPen(pen);
    dc.SelectBrush(brush);
    dc.SetBkMode(TRANSPARENT);
    dc.SetBkColor(kGreen);
    dc.SetTextColor(kBlue);
    dc.SetTextAlign(TA_BASELINE);
    dc.SetBrushOrg({3, 4});
    dc.SetViewportOrg({9, 9});
    dc.MoveTo({5, 6});
    // SaveDC answers the new depth: 1 here, then 2 and 3.
    EXPECT_EQ(dc.SaveDC(), 1);

    dc.SelectPen(Pen(1));
    dc.SelectBrush(LogBrush::Null());
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(0);
    dc.SetTextColor(0);
    dc.SetTextAlign(TA_TOP);
    dc.SetBrushOrg({0, 0});
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetViewportOrg({0, 0});
    dc.MoveTo({0, 0});
    EXPECT_EQ(dc.SaveDC(), 2);
    EXPECT_EQ(dc.SaveDC(), 3);

    // Restoring to a level deeper than 3, or 4 levels back from 3, fails and leaves the saves
    // alone.
    EXPECT_FALSE(dc.RestoreDC(4));
    EXPECT_FALSE(dc.RestoreDC(-4));
    // RestoreDC(1) brings back the state saved at level 1 and drops the saves above it, leaving
    // depth 0. The −1 after that fails because nothing is left to restore.
    EXPECT_TRUE(dc.RestoreDC(1));
    EXPECT_EQ(dc.GetSaveLevel(), 0);
    EXPECT_EQ(dc.GetPen(), pen);
    EXPECT_EQ(dc.GetBrush(), brush);
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
    EXPECT_EQ(dc.GetBkColor(), kGreen);
    EXPECT_EQ(dc.GetTextColor(), kBlue);
    EXPECT_EQ(dc.GetTextAlign(), TA_BASELINE);
    EXPECT_EQ(dc.GetBrushOrg(), (Point{3, 4}));
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc.GetViewportOrg(), (Point{9, 9}));
    EXPECT_EQ(dc.GetCurrentPosition(), (Point{5, 6}));
    EXPECT_FALSE(dc.RestoreDC(-1));
}

// ---- The state a new device context starts with

TEST_F(DeviceContextTest, ANewContextStartsWithTheStandardState) {
    Canvas c(40, 40);
    DeviceContext& dc = c.dc();
    EXPECT_EQ(dc.GetBrush(), LogBrush::Solid(RGB(255, 255, 255)));  // the white stock brush
    EXPECT_EQ(dc.GetPen(), (LogPen{PS_SOLID, 0, 0}));               // the black stock pen: one pixel at any scale
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetTextAlign(), TA_LEFT | TA_TOP);
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc.GetPolyFillMode(), ALTERNATE);

    // A rectangle drawn with nothing selected, over grey and scaled tenfold:
    // a one-pixel black frame around white.
    dc.FillRect(Rect{0, 0, 40, 40}, LogBrush::Solid(RGB(128, 128, 128)));
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(10, 10);
    dc.Rectangle(1, 1, 3, 3);
    EXPECT_EQ(c.row(15, 8, 18), "..#.......") << "the left frame, one pixel wide";
    EXPECT_EQ(c.at(15, 15), gditest::kWhite) << "the fill";
    EXPECT_EQ(c.at(5, 5), gditest::Rgb(RGB(128, 128, 128))) << "outside";
}

// ---- Device capabilities

TEST_F(DeviceContextTest, CapabilitiesComeFromTheAttributeSurface) {
    // A canvas 2480 pixels wide at 300 dpi: 2480 / 300 × 25.4 = 209.97 mm, which is answered as
    // HORZSIZE 210.
    Canvas c(2480, 100, 300);
    DeviceContext& dc = c.dc();
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 300);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 300);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 2480);
    EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 210);
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETX), 0);
    EXPECT_FALSE(dc.IsPrinting());

    DeviceMetrics printer;
    printer.logpixels_x = 600;
    printer.logpixels_y = 1200;
    printer.physical_offset_x = 150;
    printer.technology = DT_RASPRINTER;
    // Attribute metrics replace the canvas's own answers; std::nullopt below brings back the
    // surface's 300 dpi.
    dc.SetAttributeMetrics(printer);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 1200);
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETX), 150);
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    dc.SetAttributeMetrics(std::nullopt);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 300);
}

}  // namespace

// Line art drawn on an image, read back pixel by pixel: pens, dashes,
// arrow heads, boxes with square and round corners, arcs, chords, pies,
// polygons and curves.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/model/objects/fv_arc.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_circle.h"
#include "engine/model/objects/fv_line.h"
#include "engine/model/objects/fv_polygon.h"
#include "engine/render/form_renderer.h"
#include "engine/render/line_art_geometry.h"
#include "engine/render/tests/render_test_page.h"

namespace {

using namespace fv;
using rendertest::kWhite;
using rendertest::Page;
using rendertest::Rgb;

// Colours here are written as 0x00BBGGRR, so red sits in the low byte and blue in the high one, as
// in a fill colour of 0x00FF10 meaning red 16 and green 255.
constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kBlue = 0xFF0000;
constexpr std::uint32_t kBlack = 0x000000;

class LineArtTest : public ::testing::Test {
protected:
    // Called once for the whole suite, before any of its tests builds a Page.
    static void SetUpTestSuite() { rendertest::EnsureGuiApplication(); }
};

// Takes image pixels and turns each through page.px into model units, so the expected pixels in
// the tests can be written in the image's own coordinates; a width of 0 is passed on as it is.
std::unique_ptr<FvLine> Line(Page& page, int x0, int y0, int x1, int y1, double width_px) {
    auto line = std::make_unique<FvLine>();
    line->StartX = page.px(x0);
    line->StartY = page.px(y0);
    line->EndX = page.px(x1);
    line->EndY = page.px(y1);
    line->LineWidth = page.px(width_px);
    line->EndCap = 512;  // flat: the line ends where it ends
    return line;
}

// A frame one pixel wide, with its fill and line style left as the object's defaults unless a test
// sets them.
std::unique_ptr<FvBox> Box(Page& page, int x, int y, int w, int h) {
    auto box = std::make_unique<FvBox>();
    box->StartX = page.px(x);
    box->StartY = page.px(y);
    box->Width = page.px(w);
    box->Height = page.px(h);
    box->LineWidth = page.px(1);
    return box;
}

// Serves any object with SetRect and LineWidth, here FvArc, with the ellipse given by its bounding
// corners in pixels.
template <class T>
std::unique_ptr<T> Ellipse(Page& page, int x0, int y0, int x1, int y1) {
    auto e = std::make_unique<T>();
    e->SetRect(Rect{page.px(x0), page.px(y0), page.px(x1), page.px(y1)});
    e->LineWidth = page.px(1);
    return e;
}

// A renderer begun on the page, for drawing objects one by one.
struct Renderer {
    // Begins on the page's device context and zeroes the page origin, so a test can draw objects
    // one at a time through DrawObject and inspect the device context between them instead of
    // rendering the whole page.
    explicit Renderer(Page& page) : renderer(0, false, true) {
        renderer.Begin(page.dc(), kDisplayValues, &page.form(), 100, 0);
        renderer.SetPageOrigin(Point{});
    }
    CFormRenderer renderer;
};

// ---- Pens

TEST_F(LineArtTest, ThinLinesAreOnePixelWideAndWidthsTruncate) {
    // Expected rows of ink for a 0.1 mm line: at 600 dpi that is 0.1 / 25.4 × 600 ≈ 2.36 pixels,
    // truncated to 2; at 300 dpi 1.18 gives 1; at 200 dpi 0.79 still gives one row.
    const struct {
        int dpi;
        int rows;
    } cases[] = {{200, 1}, {300, 1}, {600, 2}};
    for (const auto& k : cases) {
        Page page(300, 100, k.dpi);
        auto line = Line(page, 10, 50, 250, 50, 0);
        line->LineWidth = 5669;  // 0.1 mm
        page.Add(std::move(line));
        page.Render();
        // The line runs from x = 10 to 250 with flat ends, hence 240 inked pixels per row.
        EXPECT_EQ(page.count(Rgb(kBlack)), 240 * k.rows) << k.dpi << " dpi";
    }
}

TEST_F(LineArtTest, PensAreMadeOnlyWhenTheirAttributesChange) {
    Page page;
    Renderer r(page);
    // a and b share every attribute; c differs from them only in its end cap.
    auto a = Line(page, 10, 10, 100, 10, 2), b = Line(page, 10, 20, 100, 20, 2), c = Line(page, 10, 30, 100, 30, 2);
    c->EndCap = 256;
    r.renderer.DrawObject(*a);
    const int first = r.renderer.GetPensMade();
    r.renderer.DrawObject(*b);
    // Drawing b with the same attributes as a must reuse the pen already made.
    EXPECT_EQ(r.renderer.GetPensMade(), first);
    r.renderer.DrawObject(*c);
    // The changed end cap alone costs exactly one more pen.
    EXPECT_EQ(r.renderer.GetPensMade(), first + 1);
}

TEST_F(LineArtTest, DashesAndDotsOfAOnePixelLine) {
    const struct {
        int style;
        const char* period;
    } cases[] = {{2, "##.."}, {3, "#.."}, {4, "##..#.."}, {5, "##..#..#.."}};
    for (const auto& k : cases) {
        Page page(220, 40);
        auto line = Line(page, 0, 20, 210, 20, 1);
        line->LineStyle = static_cast<std::int16_t>(k.style);
        page.Add(std::move(line));
        page.Render();
        // The row comes back as one mark per pixel in the same alphabet as the periods, '#' for
        // ink and '.' for anything else.
        const std::string row = page.row(20, 0, 220, Rgb(kBlack));
        const std::string period = k.period;
        // Searching for two periods in a row finds where the dash pattern is in phase, whatever
        // partial dash the line starts with.
        const std::size_t start = row.find(period + period);
        ASSERT_NE(start, std::string::npos) << row;
        // The check stops at pixel 200, short of the line's end at 210, where the last period may
        // be cut off.
        for (std::size_t i = start; i + period.size() <= 200; i += period.size()) {
            ASSERT_EQ(row.substr(i, period.size()), period) << "style " << k.style << ": " << row;
        }
    }
}

TEST_F(LineArtTest, TheDashGoesOnAroundTheCornersOfABox) {
    Page page;
    auto box = Box(page, 20, 20, 101, 61);
    box->LineStyle = 2;
    box->EndCap = 512;
    page.Add(std::move(box));
    page.Render();
    // The frame clockwise from the top-left corner, one pixel at a time.
    std::string frame;
    const QRgb ink = Rgb(kBlack);
    // The box of width 101 and height 61 at (20, 20) has its frame at x = 20 and 121 and y = 20
    // and 81; the four loops walk those sides in turn.
    for (int x = 20; x < 121; ++x) frame += page.at(x, 20) == ink ? '#' : '.';
    for (int y = 20; y < 81; ++y) frame += page.at(121, y) == ink ? '#' : '.';
    for (int x = 121; x > 20; --x) frame += page.at(x, 81) == ink ? '#' : '.';
    for (int y = 81; y > 20; --y) frame += page.at(20, y) == ink ? '#' : '.';
    // Runs of two inked and two blank pixels all the way, also over the
    // corners (each corner pixel is counted twice, on either side).
    int run = 0;
    std::vector<int> runs;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        ++run;
        // A run is closed when the next mark differs or the frame string ends.
        if (i + 1 == frame.size() || frame[i + 1] != frame[i]) runs.push_back(run), run = 0;
    }
    // More than a hundred runs rules out a frame that came out solid or blank.
    ASSERT_GT(runs.size(), 100u) << frame;
    int irregular = 0;
    // The first and last runs are skipped because the walk starts and ends mid-dash; a run of
    // three is let through where a corner pixel is read twice.
    for (std::size_t i = 1; i + 1 < runs.size(); ++i) irregular += runs[i] < 2 || runs[i] > 3;
    EXPECT_EQ(irregular, 0) << frame;
}

// ---- Fills

TEST_F(LineArtTest, DotPatternsPaintFillAndBackColours) {
    Page page;
    for (int code : {2, 7}) {
        auto box = Box(page, code == 2 ? 10 : 110, 10, 64, 64);
        box->FillPattern = static_cast<std::int16_t>(code);
        box->FillColor = kRed;
        box->BackColor = kBlue;
        box->Frame = 0;
        page.Add(std::move(box));
    }
    page.Render();
    // Pattern 7 is all back colour; pattern 2 an even checkerboard.
    EXPECT_EQ(page.countIn(QRect(110, 10, 64, 64), Rgb(kBlue)), 64 * 64);
    // Half of the 64 × 64 box, 2048 pixels, in each colour.
    EXPECT_EQ(page.countIn(QRect(10, 10, 64, 64), Rgb(kBlue)), 32 * 64);
    EXPECT_EQ(page.countIn(QRect(10, 10, 64, 64), Rgb(kRed)), 32 * 64);
    // Neighbouring pixels along row 40 and column 40 must always differ, which a checkerboard
    // gives and stripes would not.
    for (int x = 11; x < 73; ++x) EXPECT_NE(page.at(x, 40), page.at(x + 1, 40)) << x;
    for (int y = 11; y < 73; ++y) EXPECT_NE(page.at(40, y), page.at(40, y + 1)) << y;
}

TEST_F(LineArtTest, HatchGapsTakeTheBackColourOnlyWhenTheObjectIsOpaque) {
    for (bool transparent : {false, true}) {
        Page page;
        auto under = Box(page, 0, 0, 200, 200);
        under->FillPattern = 1;
        // A solid green box under everything, so a transparent hatch shows green, not white, in
        // its gaps.
        under->FillColor = 0x00A000;
        under->Frame = 0;
        page.Add(std::move(under));
        auto box = Box(page, 20, 20, 80, 80);
        box->FillPattern = 8;  // horizontal lines
        box->FillColor = kRed;
        box->BackColor = kBlue;
        box->SetTransparent(transparent);
        box->Frame = 0;
        page.Add(std::move(box));
        page.Render();
        // One-pixel lines every eight pixels give 10 red rows over the box's 80 rows, each 80
        // pixels wide.
        EXPECT_EQ(page.countIn(QRect(20, 20, 80, 80), Rgb(kRed)), 80 * 10);
        // Opaque, the other 70 rows take the back colour; transparent, they show the green beneath
        // and no blue at all.
        EXPECT_EQ(page.countIn(QRect(20, 20, 80, 80), Rgb(kBlue)), transparent ? 0 : 80 * 70);
        // The lines repeat every eight pixels.
        const std::string column = page.column(50, 20, 100, Rgb(kRed));
        // Each pixel of the column matches the one eight above it.
        for (int i = 8; i < 80; ++i) EXPECT_EQ(column[i], column[i - 8]) << column;
    }
}

// ---- Lines and arrow heads

TEST_F(LineArtTest, ALineWithoutStyleDrawsNotEvenItsArrowHeads) {
    Page page;
    auto line = Line(page, 20, 100, 180, 100, 2);
    line->LineStyle = 0;
    line->StartArrowType = kArrow;
    line->EndArrowType = kArrowOval;
    page.Add(std::move(line));
    page.Render();
    // Not one pixel inked: the missing line style suppresses the arrow heads too.
    EXPECT_EQ(page.count(kWhite), 200 * 200);
}

TEST_F(LineArtTest, ArrowHeadsAreFilledOrOpenByTheirKind) {
    for (std::int32_t type : {kArrow, kArrowOpen, kArrowDiamond, kArrowOval}) {
        Page page;
        auto line = Line(page, 20, 100, 180, 100, 2);
        line->EndArrowType = type;
        ArrowHead head;
        // The head is computed before the line is moved into the page, since `line` is empty after
        // the move.
        ASSERT_TRUE(line->CalcArrowHead(2, head));
        page.Add(std::move(line));
        page.Render();
        const int tip = 180;
        // The pixel a quarter of the head's length back from the tip and a
        // little off the line lies inside every filled head.
        const int back = tip - static_cast<int>(head.size.cx / page.px(1) / 2);
        const bool inside = page.at(back, 102) == Rgb(kBlack);
        EXPECT_EQ(inside, type != kArrowOpen) << "type " << type;
        if (type == kArrowOpen) {
            // The two strokes of the open head reach its wings.
            const int wx = head.wing1.x / page.px(1), wy = head.wing1.y / page.px(1);
            int inked = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) inked += page.at(wx + dx, wy + dy) == Rgb(kBlack);
            EXPECT_GT(inked, 0);
        }
    }
}

// ---- Boxes

TEST_F(LineArtTest, ASolidSquareBoxHasMitredCornersADashedOneTheObjectsCapAndJoin) {
    Page page;
    Renderer r(page);
    auto solid = Box(page, 20, 20, 60, 60);
    solid->LineWidth = page.px(5);
    solid->EndCap = 0;
    solid->Join = 0;
    r.renderer.DrawObject(*solid);
    // With cap and join left at 0, the solid box's pen gets 256 and 8192 instead.
    EXPECT_EQ(page.dc().GetPen().end_cap, 256u);
    EXPECT_EQ(page.dc().GetPen().join, 8192u);
    auto dashed = Box(page, 110, 20, 60, 60);
    dashed->LineWidth = page.px(5);
    dashed->LineStyle = 2;
    dashed->EndCap = 512;
    dashed->Join = 4096;
    r.renderer.DrawObject(*dashed);
    // The dashed box's pen keeps the cap and join the object itself set.
    EXPECT_EQ(page.dc().GetPen().end_cap, 512u);
    EXPECT_EQ(page.dc().GetPen().join, 4096u);
    // The mitred corner is square to its outermost pixel.
    EXPECT_EQ(page.at(18, 18), Rgb(kBlack));
    EXPECT_EQ(page.at(82, 82), Rgb(kBlack));
}

TEST_F(LineArtTest, RoundCornersFollowTheCornerSizeEvenBeyondHalfTheBox) {
    Page page;
    auto rounded = Box(page, 20, 20, 100, 60);
    rounded->RoundSize = page.px(15);
    page.Add(std::move(rounded));
    // The corner size is larger than half the height: the corners cross
    // and reach the box's own corners.
    auto crossing = Box(page, 20, 120, 100, 20);
    crossing->RoundSize = page.px(20);
    page.Add(std::move(crossing));
    page.Render();
    const QRgb ink = Rgb(kBlack);
    // The box's own corner pixel stays blank, cut off by the rounding, while the middles of its
    // sides are inked.
    EXPECT_EQ(page.at(20, 20), kWhite);
    EXPECT_EQ(page.at(20, 50), ink);
    EXPECT_EQ(page.at(70, 20), ink);
    EXPECT_EQ(page.at(120, 80), kWhite);
    // A quarter circle of radius 15 about (35, 35) passes (24.4, 24.4).
    int near_arc = 0;
    // Either neighbour within a pixel of (24, 24) counts, to allow for how the arc is rasterized.
    for (int d = -1; d <= 1; ++d) near_arc += page.at(24 + d, 24) == ink || page.at(24, 24 + d) == ink;
    EXPECT_GT(near_arc, 0);
    // With a corner size of 20 on a box 20 high, the corners reach (20, 120) and (120, 140).
    EXPECT_EQ(page.at(20, 120), ink);
    EXPECT_EQ(page.at(120, 140), ink);
}

TEST_F(LineArtTest, AFilledBoxCoversItsRectangleWithoutTheRightAndBottomEdges) {
    Page page;
    auto box = Box(page, 20, 30, 50, 40);
    box->FillPattern = 1;
    box->FillColor = kRed;
    box->Frame = 0;
    page.Add(std::move(box));
    page.Render();
    // 50 × 40 pixels: x from 20 to 69 and y from 30 to 69, with x = 70 and y = 70 left blank.
    EXPECT_EQ(page.count(Rgb(kRed)), 50 * 40);
    EXPECT_EQ(page.at(20, 30), Rgb(kRed));
    EXPECT_EQ(page.at(69, 69), Rgb(kRed));
    EXPECT_EQ(page.at(70, 69), kWhite);
    EXPECT_EQ(page.at(69, 70), kWhite);
}

// ---- Arcs, chords and pies: the ellipse in (20, 20, 180, 140)

struct ArcCase {
    const char* what;
    // Angles are in hundredths of a degree, 9000 being 90°.
    std::int32_t type, start, end;
    std::int16_t fill;
    std::vector<std::pair<QPoint, QRgb>> pixels;
};

TEST_F(LineArtTest, ArcsChordsAndPiesRunFromStartToEndCounterClockwise) {
    const QRgb ink = Rgb(kBlack), red = Rgb(kRed);
    const ArcCase cases[] = {
        {"arc 0 to 9000: three quarters over the top",
         kArcArc,
         0,
         9000,
         0,
         {{{100, 20}, ink}, {{20, 80}, ink}, {{180, 80}, ink}, {{157, 122}, kWhite}, {{100, 80}, kWhite}}},
        {"arc 9000 to 0: the quarter from the bottom to the right",
         kArcArc,
         9000,
         0,
         0,
         {{{100, 20}, kWhite}, {{20, 80}, kWhite}, {{100, 80}, kWhite}}},
        {"pie 0 to 9000: three quarters of the disc with both radii",
         kArcPie,
         0,
         9000,
         1,
         {{{140, 80}, ink}, {{100, 110}, ink}, {{60, 80}, red}, {{130, 110}, kWhite}, {{100, 40}, red}}},
        {"chord 9000 to 0: the bottom-right segment",
         kArcChord,
         9000,
         0,
         1,
         {{{140, 110}, ink}, {{155, 115}, red}, {{120, 100}, kWhite}, {{100, 20}, kWhite}}},
        {"equal angles: the whole ellipse",
         kArcPie,
         4500,
         4500,
         1,
         {{{130, 110}, red}, {{60, 80}, red}, {{100, 20}, ink}}},
    };
    // Each case gets a fresh page so no pixels carry over from the last.
    for (const ArcCase& k : cases) {
        Page page;
        auto arc = Ellipse<FvArc>(page, 20, 20, 180, 140);
        arc->ArcType = k.type;
        arc->StartAngle = k.start;
        arc->EndAngle = k.end;
        arc->FillPattern = k.fill;
        arc->FillColor = kRed;
        page.Add(std::move(arc));
        page.Render();
        for (const auto& [p, colour] : k.pixels) {
            EXPECT_EQ(page.at(p.x(), p.y()), colour) << k.what << " at " << p.x() << "," << p.y();
        }
    }
    // The quarter from the bottom to the right passes 45° below the right.
    Page page;
    auto arc = Ellipse<FvArc>(page, 20, 20, 180, 140);
    arc->StartAngle = 9000;
    arc->EndAngle = 0;
    page.Add(std::move(arc));
    page.Render();
    // The ellipse's centre is (100, 80) with radii 80 and 60, so 45° below the right lies at 100 +
    // 80 × 0.707 ≈ 156.6, 80 + 60 × 0.707 ≈ 122.4, inside the 4 × 4 window at (155, 120).
    EXPECT_GT(page.countIn(QRect(155, 120, 4, 4), ink), 0);
}

// ---- Polygons and curves

TEST_F(LineArtTest, CurvesAreSampledTwentyTimesPerDistinctVertex) {
    // At this scale 480000 model units map to 100 device pixels, as the two-point curve below
    // shows: 240000 gives 50.
    const CDeviceScale scale(300, 300, 100);
    FvPolygon closed;
    closed.PolyType = kPolyClosedCurve;
    for (Point p : {Point{0, 0}, Point{480000, 0}, Point{240000, 480000}}) closed.AddPoint(p);
    const std::vector<Point> loop = PolygonDevicePoints(closed, scale);
    ASSERT_EQ(loop.size(), 81u);
    // The loop closes: its last point repeats its first.
    EXPECT_EQ(loop.front(), loop.back());

    FvPolygon two;
    two.PolyType = kPolyCurve;
    two.AddPoint(Point{0, 0});
    two.AddPoint(Point{480000, 240000});
    // A curve of only two vertices comes back as its two points, with no samples between them.
    EXPECT_EQ(PolygonDevicePoints(two, scale), (std::vector<Point>{{0, 0}, {100, 50}}));

    // Type 255 and other types draw nothing.
    Page page;
    auto odd = std::make_unique<FvPolygon>();
    odd->PolyType = 255;
    odd->FillPattern = 1;
    // A filled triangle, so a polygon of type 255 would show if it drew anything at all.
    for (Point p : {Point{0, 0}, Point{page.px(100), 0}, Point{0, page.px(100)}}) odd->AddPoint(p);
    page.Add(std::move(odd));
    page.Render();
    EXPECT_EQ(page.count(kWhite), 200 * 200);
}

TEST_F(LineArtTest, APolygonWithoutFrameIsFilledWithoutOutline) {
    Page page;
    auto polygon = std::make_unique<FvPolygon>();
    polygon->PolyType = kPolyPolygon;
    polygon->Frame = 0;
    polygon->FillPattern = 1;
    polygon->FillColor = kRed;
    polygon->LineColor = kBlue;
    for (Point p :
         {Point{page.px(20), page.px(20)}, Point{page.px(120), page.px(20)}, Point{page.px(20), page.px(120)}})
        polygon->AddPoint(p);
    page.Add(std::move(polygon));
    page.Render();
    // The triangle's area is 100 × 100 / 2 = 5000 pixels; 4000 leaves room for its slanted edge.
    EXPECT_GT(page.count(Rgb(kRed)), 4000);
    EXPECT_EQ(page.count(Rgb(kBlue)), 0);
    EXPECT_EQ(page.at(20, 20), Rgb(kRed));
}

TEST_F(LineArtTest, ACurveRunsThroughItsVertices) {
    Page page;
    auto curve = std::make_unique<FvPolygon>();
    curve->PolyType = kPolyCurve;
    curve->LineWidth = page.px(1);
    const Point vertices[] = {{page.px(20), page.px(150)},
                              {page.px(70), page.px(40)},
                              {page.px(120), page.px(150)},
                              {page.px(170), page.px(40)}};
    for (Point p : vertices) curve->AddPoint(p);
    page.Add(std::move(curve));
    page.Render();
    for (Point v : vertices) {
        // Each vertex back in pixels; the 3 × 3 window around it allows a pixel of rounding either
        // way.
        const int x = v.x / page.px(1), y = v.y / page.px(1);
        EXPECT_GT(page.countIn(QRect(x - 1, y - 1, 3, 3), Rgb(kBlack)), 0) << x << "," << y;
    }
}

}  // namespace

namespace {

// Objects at the far ends of the coordinate range (a damaged or hostile
// form) are drawn as far as they reach the page, without harm.
TEST_F(LineArtTest, ObjectsAtTheEndsOfTheCoordinateRangeDrawWithoutHarm) {
    // 2400 dpi and, below, a scale of 1000 make model units few per pixel, so the far coordinates
    // stay huge on the device.
    Page page(100, 100, 2400);
    const std::int32_t far = 2147483647, near = -2147483647;
    auto line = std::make_unique<FvLine>();
    line->StartX = near, line->StartY = near, line->EndX = far, line->EndY = far;
    line->LineStyle = 2;
    line->EndArrowType = kArrowOval;
    page.Add(std::move(line));
    auto box = std::make_unique<FvBox>();
    // The box starts at near and is far wide, so its right edge works out at 0.
    box->StartX = near, box->StartY = 0, box->Width = far, box->Height = far;
    box->FillPattern = 100;
    box->RoundSize = far;
    page.Add(std::move(box));
    auto arc = std::make_unique<FvArc>();
    arc->SetRect(Rect{near, near, far, far});
    arc->ArcType = kArcPie;
    arc->StartAngle = 4500;
    // An end angle of 900000, that is 9000°, many turns past the start.
    arc->EndAngle = 900000;
    arc->FillPattern = 12;
    page.Add(std::move(arc));
    auto curve = std::make_unique<FvPolygon>();
    curve->PolyType = kPolyClosedCurve;
    for (Point p : {Point{near, near}, Point{far, 0}, Point{0, far}, Point{near, far}}) curve->AddPoint(p);
    curve->FillPattern = 1;
    page.Add(std::move(curve));
    fv::PageRenderOptions options;
    options.scale_percent = 1000;
    // Errors inside drawing are rethrown, so EXPECT_NO_THROW sees any that happen.
    options.rethrow_errors = true;
    EXPECT_NO_THROW(page.Render(options));
    EXPECT_LT(page.count(kWhite), 100 * 100);  // something reached the page
}

}  // namespace

namespace {

// A start angle just past 180° lies above the left middle: the walk past
// the start angle goes over the whole outline and must stop at its first
// point instead of reading before it.
TEST(ArcPoints, AStartJustPastTheLeftMiddleWalksTheOutlineOnceAround) {
    std::vector<Point> outline;
    for (int i = 0; i <= 64; ++i) {
        // 65 points from angle π once around back to π, so the first and last both sit at (-100,
        // 0).
        const double a = 3.141592653589793 + i * 2 * 3.141592653589793 / 64;  // clockwise from the left
        outline.push_back(Point{static_cast<std::int32_t>(std::lround(100 * std::cos(a))),
                                static_cast<std::int32_t>(std::lround(100 * std::sin(a)))});
    }
    // The start lies one unit above the left middle and the end at the bottom.
    const Point start{-100, -1}, end{0, 100};
    const std::vector<Point> arc = ArcPoints(outline, start, end, ArcAngleRadians(18010), ArcAngleRadians(9000), false);
    ASSERT_GE(arc.size(), 3u);
    EXPECT_EQ(arc.front(), start);
    EXPECT_EQ(arc.back(), end);
    // From the left middle down to the bottom: the lower-left quarter only.
    for (std::size_t i = 1; i + 1 < arc.size(); ++i) {
        EXPECT_LE(arc[i].x, 0) << i;
        EXPECT_GE(arc[i].y, 0) << i;
    }
    // Between the start and the end lie 16 outline points, one quarter of the 64 steps.
    EXPECT_EQ(arc.size(), 2u + 16u);
}

}  // namespace

// Geometry of the object base, lines and boxes: directed rectangles and
// anchors, arrow heads, pen rectangles that keep a line's direction, and
// the segment and outline hit tests.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/model/core/outline_hit_test.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_line.h"

namespace fv {
namespace {

// A rectangle of zero size at one point. HitTest treats it as a point, whereas an area of zero
// width but some height meets nothing.
Rect At(std::int32_t x, std::int32_t y) { return {x, y, x, y}; }

// With StartX 100, StartY 50, width 30 and height 10: direction 1 gives {X, Y, X+w, Y+h}; 2 gives
// {X−h, Y, X, Y+w}; 3 gives {X−w, Y−h, X, Y}; 4 gives {X, Y−w, X+h, Y}. Directions 0 and 9 fall
// back to the layout of 1. SetDirectedRect must recover the same start and extents from each.
TEST(DirectedRect, EachDirectionAndBack) {
    struct Case {
        int direction;
        Rect rect;
    };
    for (const Case& c : {Case{1, {100, 50, 130, 60}}, Case{2, {90, 50, 100, 80}}, Case{3, {70, 40, 100, 50}},
                          Case{4, {100, 20, 110, 50}}, Case{0, {100, 50, 130, 60}}, Case{9, {100, 50, 130, 60}}}) {
        FvBox box;
        box.StartX = 100;
        box.StartY = 50;
        EXPECT_EQ(box.GetDirectedRect(c.direction, 30, 10), c.rect) << c.direction;

        FvBox other;
        std::int32_t w = 0, h = 0;
        other.SetDirectedRect(w, h, c.direction, c.rect);
        EXPECT_EQ(other.StartX, 100) << c.direction;
        EXPECT_EQ(other.StartY, 50) << c.direction;
        EXPECT_EQ(w, 30) << c.direction;
        EXPECT_EQ(h, 10) << c.direction;
    }
}

// The first argument is a direction. The anchor is the start point from which a 30×10 box in that
// direction has its top-left at (100, 50). For direction 4, {X, Y−w, …} with Y − 30 = 50 gives
// (100, 80).
TEST(DirectedRect, AnchorPointAndSetSize) {
    FvBox box;
    box.SetRect({100, 50, 130, 60});
    EXPECT_EQ(box.GetAnchorPoint(1, 1, 30, 10), (Point{100, 50}));
    EXPECT_EQ(box.GetAnchorPoint(2, 1, 30, 10), (Point{110, 50}));
    EXPECT_EQ(box.GetAnchorPoint(3, 1, 30, 10), (Point{130, 60}));
    EXPECT_EQ(box.GetAnchorPoint(4, 1, 30, 10), (Point{100, 80}));
    EXPECT_EQ(box.GetAnchorPoint(1, 2, 30, 10), (Point{100, 50}));

    // A width of −30 at StartX 100 spans 70 to 100, so StartX moves to 70 and the width becomes
    // 30.
    std::int32_t w = -30, h = 10;
    box.SetSize(w, h, 1);  // a size that turns the rectangle over is normalised
    EXPECT_EQ(box.StartX, 70);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 10);
}

// An object that only has bounds: the base class's hit test.
class Bounded : public FvObject {
public:
    Rect GetRect(bool) const override { return {0, 0, 1000, 500}; }
};

// The bounds {0, 0, 1000, 500} are widened by one unit on each side. A point on the widened edge,
// such as x 1001 or y 501, hits, while an area's right and bottom edges are exclusive.
TEST(ObjectHitTest, PointOnTheEdgeOfThePenRectangleHits) {
    Bounded object;
    EXPECT_TRUE(object.HitTest(At(1000, 250)));
    EXPECT_TRUE(object.HitTest(At(1001, 501)));
    EXPECT_FALSE(object.HitTest(At(1002, 250)));
    EXPECT_TRUE(object.HitTest({900, -100, 2000, 0}));    // an area reaching into the inflated edge
    EXPECT_FALSE(object.HitTest({900, -100, 2000, -1}));  // right and bottom edges are exclusive
    EXPECT_FALSE(object.HitTest({10, 10, 10, 20}));       // an area without width meets nothing
}

// Only position and pen width are set; the tests set arrow types where they need them.
std::unique_ptr<FvLine> MakeLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                 std::int32_t width) {
    auto line = std::make_unique<FvLine>();
    line->StartX = x1, line->StartY = y1, line->EndX = x2, line->EndY = y2;
    line->LineWidth = width;
    return line;
}

// 28346 is below a 1 mm pen, yet the head is sized for 56692: length and width 3 × 56692 = 170076,
// wings ±85038 from the axis. The base is at 1000000 − 170076 = 829924, where the line now ends.
// Argument 1 asks for the start head, 2 for the end head.
TEST(ArrowHead, ThinPenDrawsTheHeadOfAOneMillimetrePen) {
    auto line = MakeLine(0, 0, 1000000, 0, 28346);
    line->EndArrowType = kArrow;
    ArrowHead head;
    ASSERT_TRUE(line->CalcArrowHead(2, head));
    EXPECT_EQ(head.size, (Size{170076, 170076}));
    EXPECT_EQ(head.base, (Point{829924, 0}));
    EXPECT_EQ(head.line_end, (Point{829924, 0}));
    EXPECT_EQ(head.wing1, (Point{829924, -85038}));
    EXPECT_EQ(head.wing2, (Point{829924, 85038}));
    EXPECT_FALSE(line->CalcArrowHead(1, head)) << "no head at the start";
}

// A plain arrow ends the line at its base, while an open arrow lets the line run to the tip. A
// stealth base sits at 119053, 0.7 of 170076. Diamond and oval put the base at half length, the
// line stopping at 170076, with narrower sizes. Wing2 mirrors wing1 across the line.
TEST(ArrowHead, KindsOfHeadAlongAHorizontalLine) {
    struct Case {
        std::int32_t type;
        Point base, wing1, line_end;
        Size size;
    };
    // Start arrows of a 1 mm pen (56692 units), default factors 3 and 3.
    const Case cases[] = {
        {kArrow, {170076, 0}, {170076, -85038}, {170076, 0}, {170076, 170076}},
        {kArrowOpen, {0, 0}, {170076, -85038}, {0, 0}, {170076, 170076}},
        {kArrowStealth, {119053, 0}, {170076, -85038}, {119053, 0}, {170076, 170076}},
        {kArrowDiamond, {85038, 0}, {85038, -85038}, {170076, 0}, {85038, 170076}},
        {kArrowOval, {85038, 0}, {85038, -42519}, {170076, 0}, {85038, 85038}},
    };
    for (const Case& c : cases) {
        auto line = MakeLine(0, 0, 1000000, 0, 56692);
        line->StartArrowType = c.type;
        ArrowHead head;
        ASSERT_TRUE(line->CalcArrowHead(1, head)) << c.type;
        EXPECT_EQ(head.base, c.base) << c.type;
        EXPECT_EQ(head.wing1, c.wing1) << c.type;
        EXPECT_EQ(head.wing2, (Point{c.wing1.x, -c.wing1.y})) << c.type;
        EXPECT_EQ(head.line_end, c.line_end) << c.type;
        EXPECT_EQ(head.size, c.size) << c.type;
    }
}

// A 100000 pen, above 1 mm, scales the head by the pen itself. The high length factor gives 5 ×
// 100000 = 500000 back from the tip at y −1000000, and the low extent factor 2 × 100000 = 200000
// across, wings at ±100000.
TEST(ArrowHead, FactorsAndVerticalLines) {
    auto line = MakeLine(0, 0, 0, -1000000, 100000);  // upwards, 100000 wide
    line->EndArrowType = kArrow;
    line->EndArrowExtent = kArrowFactorLow;
    line->EndArrowLength = kArrowFactorHigh;
    ArrowHead head;
    ASSERT_TRUE(line->CalcArrowHead(2, head));
    EXPECT_EQ(head.size, (Size{500000, 200000}));
    EXPECT_EQ(head.base, (Point{0, -500000}));
    EXPECT_EQ(head.wing1, (Point{-100000, -500000}));
    EXPECT_EQ(head.wing2, (Point{100000, -500000}));
}

// A 3-4-5 line has unit direction (0.6, 0.8). The base is the tip minus 170076 times that,
// (197954.4, 263939.2) rounded down, and the wings are checked within 2 units of rounding.
TEST(ArrowHead, DiagonalWingsLieOnThePerpendicularThroughTheBase) {
    auto line = MakeLine(0, 0, 300000, 400000, 56692);
    line->EndArrowType = kArrow;
    ArrowHead head;
    ASSERT_TRUE(line->CalcArrowHead(2, head));
    EXPECT_EQ(head.base, (Point{197954, 263939}));  // 170076 back from the tip along (-0.6, -0.8)
    for (const Point& wing : {head.wing1, head.wing2}) {
        const double dx = wing.x - head.base.x, dy = wing.y - head.base.y;
        EXPECT_NEAR(std::hypot(dx, dy), 85038, 2);
        EXPECT_NEAR((dx * 0.6 + dy * 0.8) / std::hypot(dx, dy), 0.0, 1e-4);  // perpendicular to the line
    }
    EXPECT_NEAR(head.wing1.x + head.wing2.x, 2 * head.base.x, 2);  // on either side
    EXPECT_NEAR(head.wing1.y + head.wing2.y, 2 * head.base.y, 2);
}

// A line of zero length has no direction, so neither head is computed.
TEST(ArrowHead, LineWithoutLengthHasNone) {
    auto line = MakeLine(5, 5, 5, 5, 15000);
    line->StartArrowType = line->EndArrowType = kArrow;
    ArrowHead head;
    EXPECT_FALSE(line->CalcArrowHead(1, head));
    EXPECT_FALSE(line->CalcArrowHead(2, head));
    // Its pen rectangle grows by (LineWidth + 3) / 2 in its own direction.
    EXPECT_EQ(line->GetRect(true), (Rect{5 + 7501, 5 + 7501, 5 - 7501, 5 - 7501}));
}

// The rectangle keeps start and end as given, so left can exceed right. Widening moves each side
// outward in the line's own direction by 7501: left 100 + 7501 = 7601, top 200 − 7501 = −7301,
// right 50 − 7501 = −7451, bottom 400 + 7501 = 7901.
TEST(LineRect, KeepsTheLinesDirection) {
    auto backwards = MakeLine(100, 200, 50, 400, 15000);
    EXPECT_EQ(backwards->GetRect(false), (Rect{100, 200, 50, 400}));
    EXPECT_EQ(backwards->GetRect(true), (Rect{7601, -7301, -7451, 7901}));

    // Equal x coordinates widen as if the line ran right to left, with left growing and right
    // shrinking, as for the zero-length line.
    auto vertical = MakeLine(1000, 0, 1000, 500, 15000);
    const Rect r = vertical->GetRect(true);
    EXPECT_EQ(r.left, 1000 + 7501);
    EXPECT_EQ(r.right, 1000 - 7501);
}

TEST(LineRect, ArrowHeadsWidenThePenRectangle) {
    auto line = MakeLine(0, 0, 1000000, 0, 28346);
    line->EndArrowType = kArrow;
    // The margin h replaces (width + 3) / 2 on every side, and the wings add ±85038 across. Top
    // and bottom come out reversed because the line is horizontal.
    const std::int32_t h = 18424;  // 0.65 of the pen
    EXPECT_EQ(line->GetRect(true), (Rect{-h, 85038 + h, 1000000 + h, -85038 - h}));
    // (900000, 90000) lies beyond the wing at 85038 but inside the margin h.
    EXPECT_TRUE(line->HitTest({900000, 90000, 910000, 100000})) << "the head's wing area";
}

// A pen up to 1 mm gets a tolerance of 56692, a wider pen half its width. A shallow line is
// measured vertically: at x 500000 the line is at y 250000, so y 306692 hits and 306693 misses.
// Steep lines are measured horizontally the same way. Ends get the tolerance on both axes, but a
// point on the extension far past an end misses.
TEST(SegmentHit, ToleranceAroundSegments) {
    struct Case {
        Point a, b, p;
        std::int32_t width;
        bool hit;
    };
    const Case cases[] = {
        // Vertical, drawn upwards: hit along the whole length, 1 mm around.
        {{0, 1000000}, {0, 0}, {0, 500000}, 15000, true},
        {{0, 1000000}, {0, 0}, {56692, 500000}, 15000, true},
        {{0, 1000000}, {0, 0}, {56693, 500000}, 15000, false},
        {{0, 1000000}, {0, 0}, {0, -56692}, 15000, true},
        {{0, 1000000}, {0, 0}, {0, -56693}, 15000, false},
        // A pen above 1 mm: half its width.
        {{0, 0}, {1000000, 0}, {500000, 100000}, 200000, true},
        {{0, 0}, {1000000, 0}, {500000, 100001}, 200000, false},
        // Shallow: measured vertically.
        {{1000000, 500000}, {0, 0}, {500000, 306692}, 15000, true},
        {{1000000, 500000}, {0, 0}, {500000, 306693}, 15000, false},
        {{0, 0}, {1000000, 500000}, {1100000, 550000}, 15000, false},
        // Steep: measured horizontally.
        {{0, 0}, {500000, 1000000}, {306692, 500000}, 15000, true},
        {{0, 0}, {500000, 1000000}, {306693, 500000}, 15000, false},
        // Near an end on both axes.
        {{0, 0}, {500000, 1000000}, {-56692, -56692}, 15000, true},
        {{0, 0}, {500000, 1000000}, {-56692, -56693}, 15000, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SegmentHit(c.p, c.a, c.b, c.width), c.hit) << c.p.x << "," << c.p.y;
        auto line = MakeLine(c.a.x, c.a.y, c.b.x, c.b.y, c.width);
        // The line's own HitTest on a point must agree with SegmentHit in every case.
        EXPECT_EQ(line->HitTest(At(c.p.x, c.p.y)) != 0, c.hit) << c.p.x << "," << c.p.y;
    }
}

// RoundSize is set after SetRect, which otherwise limits the radius.
std::unique_ptr<FvBox> MakeBox(std::int32_t round) {
    auto box = std::make_unique<FvBox>();
    box->SetRect({0, 0, 1000000, 500000});
    box->RoundSize = round;
    return box;
}

// Only the outline hits, so the inside misses. An edge hits within 56692 of the rectangle widened
// by one unit, so −56693 hits and −56694 misses. With radius 100000, the arc at 225 degrees lies
// about 100000 × (1 − 0.7071) ≈ 29289 from each side. The cut-off square corner and the point
// mirrored through the arc's centre miss.
TEST(BoxHitTest, EdgesAndRoundedCorners) {
    struct Case {
        std::int32_t round;
        Point p;
        bool hit;
    };
    const Case cases[] = {
        {0, {500000, -56693}, true},  // top edge (rectangle inflated by 1), 1 mm tolerance
        {0, {500000, -56694}, false},
        {0, {500000, 250000}, false},                       // inside
        {0, {-56693, -56693}, true},                        // square corner
        {0, {1000001, 250000}, true},                       // right edge
        {100000, {0, 0}, false},                            // the corner is cut by the rounding
        {100000, {29288, 29288}, true},                     // on the rounded corner at 225 degrees
        {100000, {170710, 170710}, false},                  // the same ellipse's inner quarter
        {100000, {1000000 - 29288, 500000 - 29288}, true},  // bottom-right corner
        {100000, {500000, 500001}, true},                   // bottom edge
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeBox(c.round)->HitTest(At(c.p.x, c.p.y)) != 0, c.hit) << c.round << " " << c.p.x << "," << c.p.y;
}

// Framed, the box widens by (15000 + 3) / 2 = 7501 on each side; with Frame 0 the pen adds
// nothing.
TEST(BoxRect, FrameAndPen) {
    auto box = MakeBox(0);
    EXPECT_EQ(box->GetRect(true), (Rect{-7501, -7501, 1007501, 507501}));
    box->Frame = 0;
    EXPECT_EQ(box->GetRect(true), (Rect{0, 0, 1000000, 500000}));
}

// SetRect caps RoundSize at half the shorter side: 400000 on 100 × 60 becomes 30, and 20 stays. A
// negative radius becomes 0, and a reversed rectangle leaves no room, giving 0.
TEST(BoxRect, SetRectLimitsTheCornerRadius) {
    struct Case {
        std::int32_t round;
        Rect rect;
        std::int32_t expected;
    };
    for (const Case& c : {Case{400000, {0, 0, 100, 60}, 30}, Case{20, {0, 0, 100, 60}, 20},
                          Case{-5, {0, 0, 100, 60}, 0}, Case{10, {100, 60, 0, 0}, 0}}) {
        FvBox box;
        box.RoundSize = c.round;
        box.SetRect(c.rect);
        EXPECT_EQ(box.RoundSize, c.expected) << c.round;
    }
}

// Scale(from, to) multiplies x by to.x / from.x and y by to.y / from.y, dropping fractions. For
// example, 15 × 3 / 2 = 22.5 gives 22, and 15 × 2 / 4 = 7.5 gives 7.
TEST(LineArtTransforms, OffsetAndScale) {
    auto line = MakeLine(10, 20, 30, 40, 15000);
    line->Offset({5, -5});
    EXPECT_EQ(line->GetRect(false), (Rect{15, 15, 35, 35}));
    line->Scale({2, 4}, {3, 2});
    EXPECT_EQ(line->GetRect(false), (Rect{22, 7, 52, 17}));

    // After Offset the box spans {1, 1, 1000001, 500001}. Halving x and doubling y gives {0, 2,
    // 500000, 1000002}.
    auto box = MakeBox(0);
    box->Offset({1, 1});
    box->Scale({10, 10}, {5, 20});
    EXPECT_EQ(box->GetRect(false), (Rect{0, 2, 500000, 1000002}));
    box->Scale({0, 1}, {1, 1});  // a zero scale saturates rather than dividing by zero
    EXPECT_EQ(box->Width, INT32_MAX);
}

// Objects made for immediate drawing take background, transparency, fill and pen from the
// template, but not its name or position. The line keeps its own SeqNo of 5.
TEST(ImmediateDrawing, TakesOnlyPenFillAndBackground) {
    FvBox source;
    source.Name = "Template";
    source.StartX = 99;
    source.SetTransparent(false);
    source.BackColor = 0x010203;
    source.FillPattern = 8;
    source.FillColor = 0x040506;
    source.LineStyle = 3;
    source.LineWidth = 777;
    source.LineColor = 0x070809;

    const Point points[2] = {{1, 2}, {3, 4}};
    FvLine line(points, source);
    EXPECT_EQ(line.Name, "");
    EXPECT_EQ(line.SeqNo, 5);
    EXPECT_FALSE(line.IsTransparent());
    EXPECT_EQ(line.BackColor, 0x010203u);
    EXPECT_EQ(line.FillPattern, 8);
    EXPECT_EQ(line.LineWidth, 777);
    EXPECT_EQ(line.GetRect(false), (Rect{1, 2, 3, 4}));

    // The box takes its extent, 100 × 50, from the rectangle and its radius 5 from the second
    // argument; Frame reads 0 here.
    FvBox box({10, 20, 110, 70}, 5, false, source);
    EXPECT_EQ(box.Width, 100);
    EXPECT_EQ(box.Height, 50);
    EXPECT_EQ(box.RoundSize, 5);
    EXPECT_EQ(box.Frame, 0);
    EXPECT_EQ(box.LineColor, 0x070809u);
    EXPECT_EQ(box.StartX, 10);
}

}  // namespace
}  // namespace fv

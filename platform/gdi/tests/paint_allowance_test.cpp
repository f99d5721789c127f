// The allowance of painting: every painting call is charged at least the
// pixels it paints before it paints them; a call beyond what is left paints
// nothing and spends the allowance; what the clipping hides costs nothing.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/tests/gdi_test_support.h"

namespace {

using namespace platform::gdi;

constexpr int kSide = 200;

struct Case {
    std::string what;
    std::function<void(DeviceContext&)> draw;
    double least_per_pixel;  // charged per pixel painted, at least
};

std::vector<Case> Cases() {
    const auto solid = [](DeviceContext& dc) { dc.SelectBrush(LogBrush::Solid(RGB(255, 0, 0))); };
    return {
        {"a filled rectangle",
         [=](DeviceContext& dc) {
             solid(dc);
             dc.Rectangle(10, 10, 190, 150);
         },
         1},
        {"a hatched rectangle",
         [](DeviceContext& dc) {
             dc.SelectBrush(LogBrush{BS_HATCHED, RGB(0, 0, 255), HS_DIAGCROSS, {}});
             dc.Rectangle(10, 10, 190, 150);
         },
         16},
        {"a line under a wide pen",
         [](DeviceContext& dc) {
             dc.SelectPen(LogPen{PS_SOLID, 40, RGB(0, 0, 255)});
             dc.MoveTo({0, 0});
             dc.LineTo({kSide, kSide});
         },
         2},
        {"a thin diagonal line",
         [](DeviceContext& dc) {
             dc.MoveTo({0, 5});
             dc.LineTo({kSide, kSide - 5});
         },
         64},
        {"a polyline of tall lines under a wide pen",
         [](DeviceContext& dc) {
             dc.SelectPen(LogPen{PS_SOLID, 5, RGB(0, 0, 255)});
             std::vector<Point> zigzag;
             for (int i = 0; i < 40; ++i) zigzag.push_back({5 * i, i % 2 == 0 ? 0 : kSide});
             dc.Polyline(zigzag.data(), static_cast<int>(zigzag.size()));
         },
         2},
        {"a path filled",
         [=](DeviceContext& dc) {
             solid(dc);
             dc.BeginPath();
             const Point p[] = {{10, 100}, {10, 10}, {190, 10}, {190, 100}, {190, 190}, {10, 190}, {10, 100}};
             dc.PolyBezier(p, 7);
             dc.EndPath();
             dc.FillPath();
         },
         1},
        {"a bitmap",
         [](DeviceContext& dc) {
             dc.StretchDIBits(Rect{20, 20, 180, 120}, platform::picture::Dib::Filled(4, 4, 0xFF00FF00u));
         },
         8},
        {"a text",
         [](DeviceContext& dc) {
             LogFont font;
             font.height = -60;
             font.face_name = "MS Gothic";
             dc.SelectFont(font);
             dc.TextOut(5, 5, "W\x82\xa0");
         },
         8},
    };
}

// Every call is charged at least what it paints, and paints nothing, spending
// the allowance, when that is one unit short of its charge.
TEST(PaintAllowance, EachCallIsChargedBeforeItPaintsAndRefusedBeyondWhatIsLeft) {
    gditest::EnsureGuiApplication();
    for (const Case& c : Cases()) {
        gditest::Canvas free(kSide, kSide);
        c.draw(free.dc());
        const int painted = kSide * kSide - free.count(gditest::kWhite);
        ASSERT_GT(painted, 100) << c.what;

        constexpr double kAmple = 1e12;
        gditest::Canvas counted(kSide, kSide);
        counted.dc().SetPaintAllowance(kAmple);
        c.draw(counted.dc());
        const double charged = kAmple - *counted.dc().GetPaintAllowance();
        EXPECT_FALSE(counted.dc().PaintAllowanceSpent()) << c.what;
        EXPECT_EQ(counted.image(), free.image()) << c.what;
        EXPECT_GE(charged, c.least_per_pixel * painted) << c.what;

        gditest::Canvas short_of_it(kSide, kSide);
        short_of_it.dc().SetPaintAllowance(charged - 1);
        c.draw(short_of_it.dc());
        EXPECT_TRUE(short_of_it.dc().PaintAllowanceSpent()) << c.what;
        short_of_it.dc().SelectBrush(LogBrush::Solid(0));
        short_of_it.dc().Rectangle(0, 0, 4, 4);  // spent: nothing more is painted
        EXPECT_EQ(short_of_it.count(gditest::kWhite), kSide * kSide) << c.what;
    }
}

// Work outside the clipping is not counted: a rectangle over the whole
// page clipped to a 10 × 10 box costs about the box; without a clipping,
// about the page.
TEST(PaintAllowance, OnlyWhatTheClippingLetsThroughCounts) {
    gditest::EnsureGuiApplication();
    gditest::Canvas canvas(kSide, kSide);
    DeviceContext& dc = canvas.dc();
    dc.SelectPen(LogPen{PS_NULL, 0, 0});
    const auto charge = [&] {
        dc.SetPaintAllowance(1e12);
        dc.Rectangle(-5000, -5000, 5000, 5000);
        return 1e12 - *dc.GetPaintAllowance();
    };
    const double page = charge();
    EXPECT_GE(page, kSide * kSide);
    dc.IntersectClipRect(50, 50, 60, 60);
    const double box = charge();
    EXPECT_GE(box, 100);
    EXPECT_LT(box * 20, page);
    EXPECT_EQ(dc.ClipBoxPixels(), 100);
}

}  // namespace

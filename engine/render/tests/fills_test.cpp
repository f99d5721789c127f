// Gradient fills: where each of the 22 puts its start and end colours,
// that they stay inside the object's outline, and what they leave of the
// device's clipping.

#include <gtest/gtest.h>

#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_circle.h"
#include "engine/render/fill_brush.h"
#include "engine/render/form_renderer.h"
#include "engine/render/tests/render_test_page.h"

namespace {

using namespace fv;
using rendertest::kWhite;
using rendertest::Page;
using rendertest::Rgb;

constexpr std::uint32_t kRed = 0x0000FF;   // the start (fill) colour
constexpr std::uint32_t kBlue = 0xFF0000;  // the end (back) colour

class FillsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { rendertest::EnsureGuiApplication(); }
};

std::unique_ptr<FvBox> GradientBox(Page& page, int code, int x, int y, int w, int h) {
    auto box = std::make_unique<FvBox>();
    box->StartX = page.px(x);
    box->StartY = page.px(y);
    box->Width = page.px(w);
    box->Height = page.px(h);
    box->FillPattern = static_cast<std::int16_t>(code);
    box->FillColor = kRed;
    box->BackColor = kBlue;
    box->Frame = 0;
    return box;
}

// How far a pixel is from the start colour towards the end colour: 0 at
// the start (pure red), 1 at the end (pure blue).
double Parameter(QRgb pixel) { return qBlue(pixel) / 255.0; }

struct GradientCase {
    int code;
    // Pixels of the 120 × 90 box at (40, 40) and the parameter each shows.
    std::vector<std::pair<QPoint, double>> samples;
};

TEST_F(FillsTest, EachGradientPutsItsColoursWhereItsNameSays) {
    // Box corners: top-left (40, 40), bottom-right (159, 129), centre (100, 85).
    const GradientCase cases[] = {
        {100, {{{100, 40}, 0.0}, {{100, 129}, 0.97}}},
        {101, {{{100, 40}, 1.0}, {{100, 129}, 0.03}}},
        {102, {{{100, 40}, 0.0}, {{100, 129}, 0.0}, {{100, 84}, 0.97}}},
        {103, {{{100, 40}, 1.0}, {{100, 129}, 1.0}, {{100, 84}, 0.03}}},
        {104, {{{40, 80}, 0.0}, {{159, 80}, 0.98}}},
        {105, {{{40, 80}, 1.0}, {{159, 80}, 0.02}}},
        {106, {{{40, 80}, 0.0}, {{159, 80}, 0.0}, {{99, 80}, 0.97}}},
        {107, {{{40, 80}, 1.0}, {{159, 80}, 1.0}, {{99, 80}, 0.03}}},
        {108, {{{41, 41}, 0.0}, {{158, 128}, 1.0}, {{100, 85}, 0.5}}},
        {109, {{{41, 41}, 1.0}, {{158, 128}, 0.0}, {{100, 85}, 0.5}}},
        {110, {{{41, 41}, 0.0}, {{158, 128}, 0.0}, {{100, 85}, 1.0}}},
        {111, {{{41, 41}, 1.0}, {{158, 128}, 1.0}, {{100, 85}, 0.0}}},
        {112, {{{158, 41}, 0.0}, {{41, 128}, 1.0}, {{100, 85}, 0.5}}},
        {113, {{{158, 41}, 1.0}, {{41, 128}, 0.0}, {{100, 85}, 0.5}}},
        {114, {{{158, 41}, 0.0}, {{41, 128}, 0.0}, {{100, 85}, 1.0}}},
        {115, {{{158, 41}, 1.0}, {{41, 128}, 1.0}, {{100, 85}, 0.0}}},
        {116, {{{40, 40}, 0.0}, {{159, 129}, 1.0}}},
        {117, {{{159, 40}, 0.0}, {{40, 129}, 1.0}}},
        {118, {{{40, 129}, 0.0}, {{159, 40}, 1.0}}},
        {119, {{{159, 129}, 0.0}, {{40, 40}, 1.0}}},
        {120, {{{100, 85}, 0.0}, {{40, 40}, 1.0}, {{159, 129}, 1.0}}},
        {121, {{{100, 85}, 1.0}, {{40, 40}, 0.0}, {{159, 129}, 0.0}}},
    };
    for (const GradientCase& k : cases) {
        Page page;
        page.Add(GradientBox(page, k.code, 40, 40, 120, 90));
        page.Render();
        for (const auto& [p, expected] : k.samples) {
            EXPECT_NEAR(Parameter(page.at(p.x(), p.y())), expected, 0.06)
                << "code " << k.code << " at " << p.x() << "," << p.y();
        }
        // Nothing outside the box, everything inside it painted.
        EXPECT_EQ(page.count(kWhite), 200 * 200 - 120 * 90) << "code " << k.code;
    }
}

TEST_F(FillsTest, ColoursBlendEachChannelAndTruncate) {
    Page page;
    auto box = GradientBox(page, 100, 0, 0, 100, 100);
    box->FillColor = 0x00FF10;  // red 16, green 255
    box->BackColor = 0x000000;
    page.Add(std::move(box));
    page.Render();
    // The band at 33 pixels: p = 33/100, each channel truncated.
    EXPECT_EQ(page.at(50, 34), qRgb(static_cast<int>(16 - 0.33 * 16), static_cast<int>(255 - 0.33 * 255), 0));
    EXPECT_EQ(page.at(50, 0), qRgb(16, 255, 0));
}

TEST_F(FillsTest, AGradientTooSmallForOneBandStillPaintsTheStartColour) {
    for (int code : {100, 104}) {
        Page page;
        page.Add(GradientBox(page, code, 20, 20, code == 100 ? 50 : 1, code == 100 ? 1 : 50));
        page.Render();
        EXPECT_EQ(page.count(Rgb(kRed)), 50) << code;
        EXPECT_EQ(page.count(kWhite), 200 * 200 - 50) << code;
    }
}

TEST_F(FillsTest, AGradientOnAnEllipseStaysInsideAndLeavesTheClippingAsItWas) {
    Page page;
    CFormRenderer renderer(0, false, true);
    renderer.Begin(page.dc(), kDisplayValues, &page.form(), 100, 0);
    renderer.SetPageOrigin(Point{});
    page.dc().IntersectClipRect(0, 0, 190, 190);
    platform::gdi::Rect before, after;
    page.dc().GetClipBox(&before);

    FvCircle circle;
    circle.SetRect(Rect{page.px(20), page.px(20), page.px(180), page.px(140)});
    circle.FillPattern = 120;
    circle.FillColor = kRed;
    circle.BackColor = kBlue;
    circle.Frame = 0;
    renderer.DrawObject(circle);
    page.dc().GetClipBox(&after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(page.dc().GetSaveLevel(), 0);

    // A box after it paints in the corner the ellipse left out.
    auto box = GradientBox(page, kFillCodeSolid, 0, 0, 25, 25);
    renderer.DrawObject(*box);
    EXPECT_NEAR(Parameter(page.at(100, 80)), 0.0, 0.05);  // the centre: start colour
    EXPECT_EQ(page.at(30, 30), kWhite);                   // inside the rectangle, outside the ellipse
    EXPECT_EQ(page.at(170, 130), kWhite);
    EXPECT_NEAR(Parameter(page.at(21, 80)), 1.0, 0.05);  // the rim: end colour
    EXPECT_EQ(page.at(10, 10), Rgb(kRed));               // the box drawn afterwards
}

TEST_F(FillsTest, PatternsLineUpWithTheViewportOrigin) {
    // Boxes on two layers, the second shifted by three pixels: a pattern
    // made for each starts at its layer's origin, so both show the same
    // dots relative to their box.
    Page page;
    page.AddLayer();
    page.layer(1).OffsetX = page.px(3);
    page.Add(GradientBox(page, 4, 20, 20, 64, 64), 0);  // 1/8 dots
    auto shifted = GradientBox(page, 4, 20, 100, 64, 64);
    shifted->FillColor = 0x00A000;
    page.Add(std::move(shifted), 1);
    page.Render();
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(page.at(20 + x, 20 + y) == Rgb(kRed), page.at(23 + x, 100 + y) == Rgb(0x00A000)) << x << "," << y;
        }
    }
}

}  // namespace

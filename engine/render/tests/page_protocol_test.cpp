// The page protocol and the renderer's frame: which layers and objects a
// page shows, origins on printers and shifted layers, the 2-D code state
// reset for every page, and what a failing object leaves behind.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/base/app_exception.h"
#include "engine/base/message_box.h"
#include "engine/model/form/fv_group.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/symbols/fv_macro_pdf.h"
#include "engine/model/symbols/fv_qr.h"
#include "engine/render/form_renderer.h"
#include "engine/render/page_protocol.h"
#include "engine/render/tests/render_test_page.h"
#include "platform/clock/clock.h"
#include "platform/gdi/pdf_surface.h"
#include "platform/log/log.h"
#include "testsupport/testsupport.h"

namespace {

using namespace fv;
using rendertest::kWhite;
using rendertest::Page;
using rendertest::Rgb;

// The colour values keep red in the low byte and blue in the high byte. Pixel checks therefore
// compare against Rgb(colour) rather than against the raw constant.
constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kBlue = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00A000;

class PageProtocolTest : public ::testing::Test {
protected:
    // Runs once before any test of the suite, so the GUI application exists before the first Page
    // or renderer is built.
    static void SetUpTestSuite() { rendertest::EnsureGuiApplication(); }
};

// A filled box without frame, in device pixels of the page.
std::unique_ptr<FvBox> SolidBox(Page& page, int x, int y, int w, int h, std::uint32_t color) {
    auto box = std::make_unique<FvBox>();
    box->StartX = page.px(x);
    box->StartY = page.px(y);
    box->Width = page.px(w);
    box->Height = page.px(h);
    box->FillPattern = 1;
    box->FillColor = color;
    box->Frame = 0;
    return box;
}

TEST_F(PageProtocolTest, ALayerShowsWhenVisibleAndNoLaterLayerIsOpaque) {
    // Each case sets layer 0's print visibility, and layer 1's print visibility and transparency.
    // It then states whether each layer should be drawn. For example, the third case leaves layer
    // 1 unprinted but opaque, so neither box appears and (20,20) stays white.
    const struct {
        const char* what;
        int visible0, visible1, transparent1;
        bool drawn0, drawn1;
    } cases[] = {
        {"both visible, the upper transparent", 1, 1, 1, true, true},
        {"the upper opaque hides the lower", 1, 1, 0, false, true},
        {"an opaque layer hides even when it is not printed", 1, 0, 0, false, false},
        {"a layer not printed", 0, 1, 1, false, true},
    };
    for (const auto& k : cases) {
        Page page;
        // After this call the page has layers 0 and 1, the later one lying on top.
        page.AddLayer();
        page.layer(0).VisibleAtPrint = k.visible0;
        page.layer(1).VisibleAtPrint = k.visible1;
        page.layer(1).TransparentAtPrint = k.transparent1;
        // Red covers pixels 10 to 60 and blue covers 40 to 90. So (20,20) is red only, (80,80) is
        // blue only, and (45,45) lies in both.
        page.Add(SolidBox(page, 10, 10, 50, 50, kRed), 0);
        page.Add(SolidBox(page, 40, 40, 50, 50, kBlue), 1);
        // The predicate is checked before rendering, and the pixels after, so the answer and the
        // drawing must agree.
        EXPECT_EQ(IsLayerDrawnAtPrint(page.form(), 0), k.drawn0) << k.what;
        EXPECT_EQ(IsLayerDrawnAtPrint(page.form(), 1), k.drawn1) << k.what;
        page.Render();
        EXPECT_EQ(page.at(20, 20) == Rgb(kRed), k.drawn0) << k.what;
        EXPECT_EQ(page.at(80, 80) == Rgb(kBlue), k.drawn1) << k.what;
        // The later layer lies over the earlier one.
        if (k.drawn1) {
            EXPECT_EQ(page.at(45, 45), Rgb(kBlue)) << k.what;
        }
    }
}

TEST_F(PageProtocolTest, HiddenObjectsGroupsAndPlainObjectsDrawNothing) {
    Page page;
    FvBox& hidden = page.Add(SolidBox(page, 10, 10, 50, 50, kRed));
    hidden.SetVisible(false);
    page.Add(std::make_unique<FvGroup>());
    page.Add(std::make_unique<FvGraphic>());
    page.Add(std::make_unique<FvObject>());
    fv::PageRenderOptions options;
    // With errors rethrown, any exception from these objects would escape Render. EXPECT_NO_THROW
    // then shows that none of them failed quietly.
    options.rethrow_errors = true;
    EXPECT_NO_THROW(page.Render(options));
    // The page is 200 × 200 pixels, so every pixel must still be white.
    EXPECT_EQ(page.count(kWhite), 200 * 200);
}

TEST_F(PageProtocolTest, LaterObjectsPaintOverEarlierOnes) {
    Page page;
    page.Add(SolidBox(page, 10, 10, 50, 50, kRed));
    page.Add(SolidBox(page, 30, 30, 50, 50, kGreen));
    page.Render();
    // (40,40) lies in both boxes (10 to 60 and 30 to 80) and shows the later green. (15,15) lies
    // only in the red one.
    EXPECT_EQ(page.at(40, 40), Rgb(kGreen));
    EXPECT_EQ(page.at(15, 15), Rgb(kRed));
}

TEST_F(PageProtocolTest, AShiftedLayerMovesOnlyItsOwnObjects) {
    Page page;
    page.AddLayer();
    // The red box at 10 to 30 is drawn 50 pixels right and 20 down, at 60 to 80 and 30 to 50. That
    // puts (65,35) inside it and leaves its old place white. The blue box on layer 1 stays where
    // it was.
    page.layer(0).OffsetX = page.px(50);
    page.layer(0).OffsetY = page.px(20);
    page.Add(SolidBox(page, 10, 10, 20, 20, kRed), 0);
    page.Add(SolidBox(page, 10, 100, 20, 20, kBlue), 1);
    page.Render();
    EXPECT_EQ(page.at(65, 35), Rgb(kRed));
    EXPECT_EQ(page.at(15, 15), kWhite);
    EXPECT_EQ(page.at(15, 105), Rgb(kBlue));
}

TEST_F(PageProtocolTest, OnAPrinterFormCoordinatesStartAtThePapersEdge) {
    testsupport::TempDir dir("render-printer");
    platform::gdi::PdfSurface printer((dir / "page.pdf").string(), 300, true);
    // Margins of 6.35 mm are a quarter inch, which is 75 pixels at 300 dpi. The device origin sits
    // at that printable corner.
    printer.SetPageLayout(platform::gdi::PageLayout{210, 297, 6.35, 6.35, 6.35, 6.35});
    platform::gdi::DeviceContext dc(printer);
    ASSERT_TRUE(dc.StartPage());
    FvFedObject form;
    CFormRenderer renderer(0, false, true);
    renderer.Begin(dc, kDisplayValues, &form, 100, 0);
    renderer.SetPrinterPageOrigin(Point{0, 0});
    // The paper's edge at form (0,0) therefore lies 75 pixels before the device origin, on both
    // axes.
    EXPECT_EQ(dc.LPtoDP({0, 0}), (platform::gdi::Point{-75, -75}));
    // A page offset of one inch at 50 %: 150 pixels from the edge.
    renderer.GetDeviceScale().SetScale(50);
    // Form units run 1440000 to the inch. At 50 % the 150 pixels from the edge, less the 75-pixel
    // margin, leave a viewport origin of 75.
    renderer.SetPrinterPageOrigin(Point{1440000, 1440000});
    EXPECT_EQ(dc.GetViewportOrg(), (platform::gdi::Point{75, 75}));
    dc.EndPage();
}

TEST_F(PageProtocolTest, EveryPageEncodesItsTwoDimensionalCodesAfresh) {
    // The clock is fixed, so the macro symbol's time stamp can be predicted exactly.
    platform::clock::set_now(platform::clock::DateTime{2025, 4, 1, 9, 30, 0});
    Page page;
    auto& macro = page.Add(std::make_unique<FvMacroPdf>());
    auto& qr = page.Add(std::make_unique<FvQR>());
    // These values stand for state left over from an earlier page. Render must clear the flags and
    // restamp the time.
    macro.Encoded = true;
    macro.TimeStampValue = 1;
    qr.DataDivided = true;
    page.Render();
    EXPECT_FALSE(macro.Encoded);
    EXPECT_EQ(macro.TimeStampValue, TimeFromSystemTime(nullptr));
    EXPECT_FALSE(qr.DataDivided);
    // One second later the next page has another stamp.
    platform::clock::set_now(platform::clock::DateTime{2025, 4, 1, 9, 30, 1});
    const std::int32_t first = macro.TimeStampValue;
    page.Render();
    // The fixed clock moved one second, and the stamp moved by one, so the stamp counts seconds.
    EXPECT_EQ(macro.TimeStampValue, first + 1);
    // The real clock is restored even when an expectation above failed, because EXPECT does not
    // leave the test.
    platform::clock::set_now(std::nullopt);
}

// A box whose rectangle cannot be had: its gradient fails half way, after
// the device's state was saved and clipped to the box.
class FailingBox : public FvBox {
public:
    Rect GetRect(bool with_pen) const override {
        // Only the request without the pen throws. Requests with the pen still get the box's own
        // rectangle.
        if (!with_pen) ThrowAppExceptionText("the box has no rectangle");
        return FvBox::GetRect(with_pen);
    }
};

std::unique_ptr<FailingBox> FailingGradientBox(Page& page) {
    auto box = std::make_unique<FailingBox>();
    box->StartX = box->StartY = page.px(10);
    box->Width = box->Height = page.px(30);
    box->FillPattern = 100;
    box->Frame = 0;
    return box;
}

TEST_F(PageProtocolTest, AFailingObjectLeavesNeitherClippingNorSavedStateBehind) {
    testsupport::TempDir dir("render-log");
    // The renderer's error report goes to this log. The log is closed before the file is read back
    // below.
    ASSERT_TRUE(platform::log::open(dir / "orvane.log"));
    Page page;
    page.Add(FailingGradientBox(page));
    page.Add(SolidBox(page, 100, 100, 50, 50, kGreen));
    page.Render();
    platform::log::close();
    // The next object is drawn whole, outside the failed one's clipping.
    EXPECT_EQ(page.at(120, 120), Rgb(kGreen));
    // A save level of 0 and a clip box of the whole 200 × 200 page show that the failing draw
    // restored all it had saved and clipped.
    EXPECT_EQ(page.dc().GetSaveLevel(), 0);
    platform::gdi::Rect clip;
    page.dc().GetClipBox(&clip);
    EXPECT_EQ(clip, (platform::gdi::Rect{0, 0, 200, 200}));
    const std::string log = testsupport::read_file(dir / "orvane.log");
    EXPECT_NE(log.find("the box has no rectangle"), std::string::npos) << log;
}

TEST_F(PageProtocolTest, FailuresAreReportedOrPassedOnAsTheFlagsSay) {
    std::vector<std::string> shown;
    // The handler records each message instead of showing it. It must be put back before `shown`
    // ends, because the lambda holds a reference to it.
    const MessageBoxHandler previous = SetMessageBoxHandler([&](const std::string& text, unsigned, unsigned) {
        shown.push_back(text);
        return kIdOk;
    });
    {
        Page page;
        auto& box = page.Add(FailingGradientBox(page));
        // With the second flag true, the failure is shown once and still thrown to the caller.
        CFormRenderer renderer(0, true, true);
        renderer.Begin(page.dc(), kDisplayValues, &page.form(), 100, 0);
        renderer.SetPageOrigin(Point{});
        EXPECT_THROW(renderer.DrawObject(box), CAppException);
        EXPECT_EQ(page.dc().GetSaveLevel(), 0);
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "the box has no rectangle");
    {
        Page page;
        auto& box = page.Add(FailingGradientBox(page));
        // With the second flag false, the same failure is thrown without a message, so `shown`
        // keeps its single entry.
        CFormRenderer renderer(0, false, true);
        renderer.Begin(page.dc(), kDisplayValues, &page.form(), 100, 0);
        EXPECT_THROW(renderer.DrawObject(box), CAppException);
    }
    EXPECT_EQ(shown.size(), 1u);
    SetMessageBoxHandler(previous);
}

TEST_F(PageProtocolTest, ARendererThatHasNotBegunDrawsNothing) {
    Page page;
    auto box = SolidBox(page, 10, 10, 50, 50, kRed);
    // Begin is never called on this renderer. Drawing and selecting must then do nothing and throw
    // nothing, and the page stays all white.
    CFormRenderer renderer(0, false, true);
    EXPECT_NO_THROW(renderer.DrawObject(*box));
    EXPECT_NO_THROW(renderer.DrawBox(*box));
    renderer.SetTextColor(kRed);
    renderer.SelectPen(1, 3, kRed, 0, 0);
    EXPECT_EQ(page.count(kWhite), 200 * 200);
}

TEST_F(PageProtocolTest, TheDeviceGetsItsPenAndBrushBackAfterThePage) {
    Page page;
    // A dotted pen and a cross hatch are chosen so that they cannot match anything the renderer
    // would select itself.
    const platform::gdi::LogPen pen{platform::gdi::PS_DOT, 3, 0x123456, 0, 0};
    const platform::gdi::LogBrush brush = platform::gdi::LogBrush::Hatch(platform::gdi::HS_CROSS, 0x654321);
    page.dc().SelectPen(pen);
    page.dc().SelectBrush(brush);
    auto& box = page.Add(SolidBox(page, 10, 10, 50, 50, kRed));
    // Turning the frame on makes drawing the box select a pen as well as a brush. The device must
    // get both of its own back after the page.
    box.Frame = 1;
    page.Render();
    EXPECT_EQ(page.dc().GetPen(), pen);
    EXPECT_EQ(page.dc().GetBrush(), brush);
}

}  // namespace

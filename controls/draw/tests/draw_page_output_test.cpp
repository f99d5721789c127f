// Pages drawn on a device context the host lends the control (SetOutputDC):
// the layers a printed page shows, its background and margins, pictures
// found or not when the form was opened, the objects drawn for one page
// only; and what PrintOut and OverlappedPrintOut answer for each output.
#include <QColor>
#include <cmath>
#include <memory>

#include "controls/draw/tests/draw_test_support.h"
#include "engine/automation/cx_layer.h"
#include "engine/automation/cx_layers.h"
#include "engine/model/objects/fv_box.h"
#include "platform/gdi/dc_handles.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/image_surface.h"

namespace fv::testing {
namespace {

namespace gdi = platform::gdi;

constexpr int kDpi = 50;

// An A4 page of the host's at 50 dpi, lent to the control by its handle.
struct HostPage {
    gdi::ImageSurface surface{static_cast<int>(210 * kDpi / 25.4), static_cast<int>(297 * kDpi / 25.4), kDpi, kDpi};
    gdi::DeviceContext dc{surface};
    gdi::ScopedDCHandle handle{dc};

    // The colour at a point of the paper, in millimetres; painting ends first.
    QColor At(double x_mm, double y_mm) {
        dc.EndDoc();
        return surface.Image().pixelColor(static_cast<int>(x_mm * kDpi / 25.4), static_cast<int>(y_mm * kDpi / 25.4));
    }
};

const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kGreen(0, 255, 0), kBlack(0, 0, 0), kPaleYellow(255, 255, 192);

using DrawPageOutputTest = SlipTest;

TEST_F(DrawPageOutputTest, LayersBackgroundMarginsAndPageOnlyObjectsOnAHostContext) {
    host_->put("FormPath", pa::Variant(DrawFormsDir()));
    const pa::Ref<CXForm> form = control_->OpenForm("Layers.FVF");
    // A black box on the front layer for this page only.
    CXLayer* front = form->FindLayerWrapper(2);
    ASSERT_NE(front, nullptr);
    auto extra = std::make_unique<FvBox>();
    extra->StartX = 160 * 56693;
    extra->StartY = 30 * 56693;
    extra->Width = extra->Height = 20 * 56693;
    extra->FillPattern = 1;
    extra->FillColor = 0;
    front->PageObjects().push_back(std::move(extra));

    auto page = std::make_unique<HostPage>();
    ASSERT_EQ(Result("SetOutputDC", {pa::Variant(page->handle.Handle())}), 0);
    EXPECT_EQ(host_->get("Output").to_i4(), folOutputDC);
    EXPECT_EQ(host_->get("hDC").to_i4(), page->handle.Handle());
    EXPECT_EQ(form->PrintOut(), 0);
    EXPECT_EQ(host_->get("Page").to_i4(), 0) << "a drawing on the host's context is no page";
    EXPECT_EQ(page->At(50, 50), kPaleYellow) << "the back layer is hidden by the opaque middle one";
    EXPECT_EQ(page->At(120, 50), kBlue);
    EXPECT_EQ(page->At(30, 120), kGreen);
    EXPECT_EQ(page->At(5, 120), kPaleYellow) << "clipped to the left margin";
    EXPECT_EQ(page->At(3, 3), kPaleYellow) << "the background covers the whole paper";
    EXPECT_EQ(page->At(170, 40), kBlack);
    EXPECT_TRUE(front->PageObjects().empty());

    // The next page no longer has the page-only box.
    page = std::make_unique<HostPage>();
    ASSERT_EQ(Result("SetOutputDC", {pa::Variant(page->handle.Handle())}), 0);
    EXPECT_EQ(form->PrintOut(), 0);
    EXPECT_EQ(page->At(170, 40), kPaleYellow);
}

TEST_F(DrawPageOutputTest, APictureNotFoundWhenTheFormOpenedIsLeftOut) {
    struct Case {
        bool picture_there;
        std::int32_t result;
        QColor logo;
    };
    for (const Case& c : {Case{true, folNoError, kRed}, Case{false, folErrObjectDraw, Qt::white}}) {
        SCOPED_TRACE(c.picture_there);
        if (!c.picture_there) std::filesystem::remove(dir_.path() / "logo.bmp");
        auto form = Call("OpenForm", {pa::Variant("Slip.FVF")}).to_dispatch();
        // The file found at opening is drawn even when the host changes the
        // picture folders afterwards.
        host_->put("ImagePath", pa::Variant("/nonexistent"));
        FillSlip(*form, 1);
        HostPage page;
        ASSERT_EQ(Result("SetOutputDC", {pa::Variant(page.handle.Handle())}), 0);
        EXPECT_EQ(form->call("PrintOut").to_i4(), c.result);
        EXPECT_EQ(page.At(165, 22), c.logo);
        EXPECT_EQ(page.At(100, 60), kBlack) << "the rest of the page is drawn: the dividing line";
        form->call("Close");
        host_->put("ImagePath", pa::Variant(dir_.path().string()));
    }
}

TEST_F(DrawPageOutputTest, AHostContextThatIsNotThereOrHasGone) {
    const RaisedError zero = ErrorOf([&] { Call("SetOutputDC", {pa::Variant(0)}); });
    EXPECT_EQ(zero.scode, 0x800A0005u);
    EXPECT_EQ(zero.message, 20005u);
    const RaisedError unknown = ErrorOf([&] { Call("SetOutputDC", {pa::Variant(0x7FFF0000)}); });
    EXPECT_EQ(unknown.message, 20005u);
    EXPECT_EQ(host_->get("Output").to_i4(), folOutputNone);

    auto form = Call("OpenForm", {pa::Variant("Slip.FVF")}).to_dispatch();
    auto page = std::make_unique<HostPage>();
    ASSERT_EQ(Result("SetOutputDC", {pa::Variant(page->handle.Handle())}), 0);
    page.reset();  // the host destroys its context
    EXPECT_EQ(host_->get("hDC").to_i4(), 0);
    EXPECT_EQ(form->call("PrintOut").to_i4(), folErrInvalidHdc);
    EXPECT_EQ(form->call("OverlappedPrintOut", {pa::Variant(true)}).to_i4(), folErrInvalidHdc);
}

TEST_F(DrawPageOutputTest, WhatEachOutputAnswers) {
    auto form = Call("OpenForm", {pa::Variant("Slip.FVF")}).to_dispatch();
    EXPECT_EQ(form->call("PrintOut").to_i4(), folErrOutputNone);
    EXPECT_EQ(form->call("OverlappedPrintOut", {pa::Variant(true)}).to_i4(), folErrOutputNone);
    ASSERT_EQ(Result("StartDocument", {pa::Variant("x.cid"), pa::Variant("x")}), 0);
    EXPECT_EQ(form->call("OverlappedPrintOut", {pa::Variant(false)}).to_i4(), folErrNotSupported);
    EXPECT_EQ(form->call("PrintOut").to_i4(), 0);
    EXPECT_EQ(Result("AbortDocument"), 0);
    // The output stays "document" with none open, and a stored document
    // opened for reading takes no page.
    EXPECT_EQ(form->call("PrintOut").to_i4(), folErrNotOpenDocument);
    ASSERT_EQ(Result("StartDocument", {pa::Variant("stored.cid"), pa::Variant("x")}), 0);
    ASSERT_EQ(Result("EndDocument"), 0);
    const auto size = std::filesystem::file_size(dir_.path() / "stored.cid");
    ASSERT_EQ(Result("StartDocument", {pa::Variant("y.cid"), pa::Variant("x")}), 0);
    ASSERT_EQ(Result("AbortDocument"), 0);
    ASSERT_EQ(Result("OpenDocumentNotDraw", {pa::Variant("stored.cid")}), 0);
    EXPECT_EQ(form->call("PrintOut").to_i4(), folErrNotOpenDocument);
    EXPECT_EQ(Result("CloseDocumentNotDraw"), 0);
    EXPECT_EQ(std::filesystem::file_size(dir_.path() / "stored.cid"), size);
    // An aborted printer job leaves the output "printer" without a job.
    ASSERT_EQ(Result("StartPrinter", {pa::Variant(""), pa::Variant("x")}), 0);
    ASSERT_EQ(Result("AbortPrinter"), 0);
    EXPECT_EQ(form->call("PrintOut").to_i4(), folErrStartPage);
}

}  // namespace
}  // namespace fv::testing

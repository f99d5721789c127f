// The drawing control and the viewer in one process, each with its own
// binding of the 2-D code encoders: the drawing control draws no QR or
// PDF417 symbol while their optional modules are absent, before a viewer
// was made and after it; the viewer draws both. A program of its own, so
// that the drawing control's first job really comes before any viewer.
// Pages drawn by the drawing control are read on an image of the test's;
// printed pages come back from the local CUPS PDF queue, rasterised by
// pdftoppm and read by zbarimg and ZXingReader.
#include <QImage>
#include <QRect>
#include <cstdlib>

#include "controls/draw/fv_draw_ctrl.h"
#include "controls/draw/tests/printed_pdf.h"
#include "controls/printers/fv_core_module.h"
#include "controls/view/fv_view_module.h"
#include "controls/view/tests/view_test_support.h"
#include "controls/view/view_frame.h"
#include "platform/gdi/dc_handles.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/image_surface.h"
#include "testsupport/cups/own_print_jobs.h"

namespace fv::testing {
namespace {

namespace gdi = platform::gdi;

const std::string kQRText = "https://orvane.example/order/0042";
const std::string kPdf417Text = "ORVANE PDF417 SLIP 0042";
constexpr int kDpi = 100;

int Px(double mm) { return static_cast<int>(mm * kDpi / 25.4); }

// The dark pixels of the form's black box, QR area and PDF417 area, in
// millimetres as the form places them.
struct DarkPixels {
    int box = 0, qr = 0, pdf417 = 0;
};

int DarkIn(const QImage& image, double x0, double y0, double x1, double y1) {
    int dark = 0;
    for (int y = Px(y0); y < Px(y1); ++y)
        for (int x = Px(x0); x < Px(x1); ++x) dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

// The form drawn by a drawing control of its own on an A4 image the test
// lends it.
DarkPixels DrawnByTheDrawingControl() {
    gdi::ImageSurface surface(Px(210), Px(297), kDpi, kDpi);
    gdi::DeviceContext dc(surface);
    gdi::ScopedDCHandle handle(dc);
    auto draw = pa::make_ref<CFvDrawCtrl>();
    draw->put("FormPath", pa::Variant(std::string(FVVIEW_FORMS_DIR)));
    EXPECT_EQ(draw->call("SetOutputDC", {pa::Variant(handle.Handle())}).to_i4(), 0);
    auto form = draw->call("OpenForm", {pa::Variant("ViewCodes.FVF")}).to_dispatch();
    EXPECT_EQ(form->call("PrintOut").to_i4(), 0);
    form->call("Close");
    dc.EndDoc();
    const QImage& image = surface.Image();
    return {DarkIn(image, 20, 20, 80, 50), DarkIn(image, 20, 80, 50, 110), DarkIn(image, 20, 140, 120, 170)};
}

// What zbarimg (QR only) and ZXingReader read on the first page of a
// printed PDF.
struct Read {
    std::string zbar, zxing;
};

Read ReadFirstPage(const std::filesystem::path& pdf, const std::filesystem::path& dir) {
    const std::string stem = (dir / "page").string();
    testsupport::run(
        {"pdftoppm", "-r", "300", "-gray", "-png", "-singlefile", "-f", "1", "-l", "1", pdf.string(), stem});
    const std::string png = stem + ".png";
    // VIEW_CODES_TEST_KEEP=1 keeps each page read for a look.
    if (std::getenv("VIEW_CODES_TEST_KEEP") != nullptr)
        std::filesystem::copy_file(png, "/tmp/view-codes-" + pdf.stem().string() + ".png",
                                   std::filesystem::copy_options::overwrite_existing);
    return {testsupport::run({"zbarimg", "-q", "--raw", "-Sdisable", "-Sqrcode.enable", png}).out,
            testsupport::run({"ZXingReader", "-1", png}).out};
}

// The viewer's registration without a viewer: the test makes one itself.
class ViewCodesTest : public ViewTest {
protected:
    void SetUp() override {
        App();
        ASSERT_EQ(fvcore::RegisterFvCore(), pa::S_OK);
        ASSERT_EQ(RegisterFvView(), pa::S_OK);
    }
    // What the queue printed for the one job made since `jobs`.
    std::optional<std::filesystem::path> Printed(const testsupport::OwnPrintJobs& jobs,
                                                 std::filesystem::file_time_type submitted) {
        const int job = jobs.only();
        if (job <= 0) return std::nullopt;
        return testsupport::take_printed_pdf(job, dir_.path(), submitted);
    }
};

TEST_F(ViewCodesTest, TheDrawingControlDrawsNoCodesWithoutItsModulesWhateverTheViewerDoes) {
    {
        SCOPED_TRACE("before any viewer");
        const DarkPixels before = DrawnByTheDrawingControl();
        EXPECT_GT(before.box, 0);
        EXPECT_EQ(before.qr, 0);
        EXPECT_EQ(before.pdf417, 0);
    }
    // A document of the form's page as it is, with its symbols' data.
    const std::string title = "FvView codes";
    const std::string document = (dir_ / "codes.cid").string();
    {
        auto draw = pa::make_ref<CFvDrawCtrl>();
        draw->put("FormPath", pa::Variant(std::string(FVVIEW_FORMS_DIR)));
        draw->put("DocumentPath", pa::Variant(dir_.path().string()));
        ASSERT_EQ(draw->call("StartDocument", {pa::Variant("codes.cid"), pa::Variant(title)}).to_i4(), 0);
        auto form = draw->call("OpenForm", {pa::Variant("ViewCodes.FVF")}).to_dispatch();
        ASSERT_EQ(form->call("PrintOut").to_i4(), 0);
        form->call("Close");
        ASSERT_EQ(draw->call("EndDocument").to_i4(), 0);
    }

    host_ = NewControl();
    control_ = static_cast<CFvViewCtrl*>(host_.get());
    host_->put("DocumentPath", pa::Variant(dir_.path().string()));
    ShowWindow();
    {
        SCOPED_TRACE("after a viewer was made");
        const DarkPixels after = DrawnByTheDrawingControl();
        EXPECT_GT(after.box, 0);
        EXPECT_EQ(after.qr, 0);
        EXPECT_EQ(after.pdf417, 0);
    }

    // The viewer prints the document with its codes.
    ASSERT_EQ(Result("OpenDocument", {pa::Variant(document)}), 0);
    Control().Frame()->OnFrameTimer();
    QApplication::processEvents();
    const std::string viewer_title = title + " viewer";
    auto submitted = std::filesystem::file_time_type::clock::now();
    auto jobs = testsupport::OwnPrintJobs();
    ASSERT_EQ(Result("PrintOut", {pa::Variant("Orvane_PDF"), pa::Variant(viewer_title), pa::Variant(0)}), 0);
    const auto by_viewer = Printed(jobs, submitted);
    ASSERT_TRUE(by_viewer);
    const Read viewer = ReadFirstPage(*by_viewer, dir_.path());
    EXPECT_EQ(viewer.zbar, kQRText + "\n");
    EXPECT_NE(viewer.zxing.find(kQRText), std::string::npos) << viewer.zxing;
    EXPECT_NE(viewer.zxing.find(kPdf417Text), std::string::npos) << viewer.zxing;

    // The drawing control prints the same document without them.
    auto draw = pa::make_ref<CFvDrawCtrl>();
    draw->put("DocumentPath", pa::Variant(dir_.path().string()));
    submitted = std::filesystem::file_time_type::clock::now();
    jobs = testsupport::OwnPrintJobs();
    ASSERT_EQ(draw->call("PrintDocument", {pa::Variant("codes.cid")}).to_i4(), 0);
    const auto by_draw = Printed(jobs, submitted);
    ASSERT_TRUE(by_draw);
    const PrintedPdf pdf = ReadPrintedPdf(*by_draw);
    ASSERT_EQ(pdf.sizes.size(), 1u);
    EXPECT_TRUE(PrintedPdf::Has(pdf.drawings[0], PtBox(20, 20, 80, 50), 2.5));
    const Read drawn = ReadFirstPage(*by_draw, dir_.path());
    EXPECT_EQ(drawn.zbar, "");
    EXPECT_EQ(drawn.zxing.find(kQRText), std::string::npos) << drawn.zxing;
    EXPECT_EQ(drawn.zxing.find(kPdf417Text), std::string::npos) << drawn.zxing;
}

}  // namespace
}  // namespace fv::testing

// The viewer on a real X display (run under Xvfb): pages of a fixture
// document at fit width, fit height, fit window and 150 %, read back from
// the X server as a screenshot, and probed where the form puts its boxes
// and texts. The pictures are written to $ORVANE_SCREENSHOT_DIR when set.
#include <QScreen>
#include <QScrollBar>
#include <QWindow>
#include <cmath>
#include <cstdlib>

#include "controls/printers/fv_core_module.h"
#include "controls/view/fol_view_enums.h"
#include "controls/view/tests/view_test_support.h"
#include "controls/view/view_frame.h"
#include "controls/view/view_view.h"
#include "platform/forms/simulate.h"

namespace fv::testing {
namespace {

namespace sim = platform::forms::simulate;

constexpr double kMmPerInch = 25.4;

struct Box {
    double left, top, width, height;  // millimetres on the page
    QRgb color;
};
// What the forms draw (tests/forms).
const Box kBlack{20, 20, 60, 30, qRgb(0, 0, 0)};
const Box kBlue{120, 200, 50, 40, qRgb(0, 0, 255)};
const Box kRed{150, 260, 50, 30, qRgb(255, 0, 0)};
const Box kGreen{150, 100, 50, 40, qRgb(0, 192, 0)};

bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 &&
           std::abs(qBlue(a) - qBlue(b)) < 40;
}
bool Dark(QRgb c) { return qGray(c) < 96; }

class ViewScreenTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under Xvfb";
        DocumentSpec spec;
        spec.pages = {PageSpec{.paper_size = 9, .orientation = 1, .number = "1"},
                      PageSpec{.form = "ViewWide.FVF", .paper_size = 11, .orientation = 2, .number = "2"}};
        document_ = WriteDocument(dir_.path(), "screen.cid", spec);
        host_window_ = std::make_unique<QWidget>();
        host_window_->setWindowTitle("FvView screenshots");
        host_window_->resize(1000, 760);
        QWidget* window = Control().create_window(*host_window_, "FvView1");
        window->resize(host_window_->size());
        host_window_->show();
        // No window manager on the display: shown is enough, active it is not.
        ASSERT_TRUE(sim::wait_until([&] { return host_window_->windowHandle()->isExposed(); }));
        ASSERT_EQ(Result("OpenDocument", {pa::Variant(document_)}), 0);
        Control().Frame()->OnFrameTimer();
    }
    CFvViewView& View() { return *Control().Frame()->View(); }

    // The view's client area as the X server shows it, once it shows what
    // the view paints.
    QImage Screenshot(const std::string& name) {
        QWidget* viewport = View().viewport();
        const QPoint at = viewport->mapTo(host_window_.get(), QPoint(0, 0));
        QImage shot;
        const bool painted = sim::wait_until([&] {
            const QImage painted_here = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
            shot = host_window_->screen()
                       ->grabWindow(host_window_->winId(), at.x(), at.y(), viewport->width(), viewport->height())
                       .toImage()
                       .convertToFormat(QImage::Format_RGB32);
            return !shot.isNull() && shot == painted_here;
        });
        EXPECT_TRUE(painted);
        const char* out = std::getenv("ORVANE_SCREENSHOT_DIR");
        const std::filesystem::path folder = out ? std::filesystem::path(out) : dir_.path();
        shot.save(QString::fromStdString((folder / (name + ".png")).string()));
        return shot;
    }
    // A point of the page (form units) in the viewport: the page's origin,
    // less the scroll, plus the point at the view's zoom (truncated as the
    // device scale truncates).
    QPoint ToScreen(double x_units, double y_units) const {
        auto& view = const_cast<ViewScreenTest*>(this)->View();
        const double scale = view.DeviceScale().Scale();
        const int x = static_cast<int>(x_units * view.ScreenDpiX() * scale / 1440000.0);
        const int y = static_cast<int>(y_units * view.ScreenDpiY() * scale / 1440000.0);
        return view.PageOrigin() - QPoint(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value()) +
               QPoint(x, y);
    }
    static double Units(double mm) { return mm * 1440000.0 / kMmPerInch; }
    QPoint MmToScreen(double x, double y) const { return ToScreen(Units(x), Units(y)); }

    // The box's colour at its centre, the page's white just outside its
    // left and top edges, and its left edge where a scan of the middle row
    // meets it (within a pixel of where the form puts it).
    void ExpectBox(const QImage& shot, const Box& box, const char* what) {
        SCOPED_TRACE(what);
        const QPoint centre = MmToScreen(box.left + box.width / 2, box.top + box.height / 2);
        if (!shot.rect().contains(centre)) return;  // scrolled out of the window
        EXPECT_TRUE(Near(shot.pixel(centre), box.color)) << std::hex << shot.pixel(centre);
        const QPoint left = MmToScreen(box.left, box.top + box.height / 2);
        const QPoint outside = left - QPoint(3, 0);
        if (shot.rect().contains(outside)) {
            EXPECT_TRUE(Near(shot.pixel(outside), qRgb(255, 255, 255)));
        }
        int edge = -1;
        for (int x = std::max(0, left.x() - 20); x <= left.x() + 20 && x < shot.width(); ++x) {
            if (!Near(shot.pixel(x, left.y()), qRgb(255, 255, 255))) {
                edge = x;
                break;
            }
        }
        EXPECT_NEAR(edge, left.x(), 1);
    }
    // Dark pixels of text inside a region of the page (millimetres).
    int DarkPixels(const QImage& shot, double left, double top, double right, double bottom) {
        const QRect r(MmToScreen(left, top), MmToScreen(right, bottom));
        int dark = 0;
        for (int y = std::max(0, r.top()); y < std::min(shot.height(), r.bottom()); ++y)
            for (int x = std::max(0, r.left()); x < std::min(shot.width(), r.right()); ++x)
                dark += Dark(shot.pixel(x, y));
        return dark;
    }

    std::string document_;
};

TEST_F(ViewScreenTest, PagesShowTheirBoxesAndTextsWhereTheFormPutsThemAtEveryZoom) {
    const struct {
        const char* name;
        std::int32_t mode;
        std::int32_t scale;
    } zooms[] = {{"fit-width", folViewScaleWidth, 0},
                 {"fit-height", folViewScaleHeight, 0},
                 {"fit-window", folViewScaleWindow, 0},
                 {"scale-150", folViewScaleValue, 150}};
    for (const auto& zoom : zooms) {
        SCOPED_TRACE(zoom.name);
        host_->put("Page", pa::Variant(std::int32_t{1}));
        host_->put("ViewScaleMode", pa::Variant(zoom.mode));
        if (zoom.scale) host_->put("ViewScale", pa::Variant(zoom.scale));
        const QImage a4 = Screenshot(std::string("a4-") + zoom.name);
        ExpectBox(a4, kBlack, "black box");
        ExpectBox(a4, kBlue, "blue box");
        ExpectBox(a4, kRed, "red box");
        // The title's characters lie in its box; the band below it is empty.
        EXPECT_GT(DarkPixels(a4, 20, 60, 170, 80), 50);
        EXPECT_EQ(DarkPixels(a4, 20, 85, 170, 110), 0);

        host_->put("Page", pa::Variant(std::int32_t{2}));
        const QImage a5 = Screenshot(std::string("a5-") + zoom.name);
        // The turned page is wider than high, and its green box (beyond an
        // upright A5's width) shows.
        EXPECT_GT(View().PageExtent().width(), View().PageExtent().height());
        ExpectBox(a5, kGreen, "green box");
        EXPECT_GT(DarkPixels(a5, 20, 20, 170, 40), 50);
    }
    // The whole window with its bars, for a person to look at.
    const char* out = std::getenv("ORVANE_SCREENSHOT_DIR");
    if (out)
        host_window_->screen()
            ->grabWindow(host_window_->winId())
            .save(QString::fromStdString((std::filesystem::path(out) / "window.png").string()));
}

TEST_F(ViewScreenTest, MarginsAndFrameShowInTheirColours) {
    host_->put("ViewScaleMode", pa::Variant(std::int32_t{folViewScaleWindow}));
    host_->put("ShowFormFrame", pa::Variant(true));
    host_->put("FormFrameColor", pa::Variant(std::int32_t{0x00FF00FF}));  // magenta
    const QImage shot = Screenshot("frame");
    const QPoint corner = MmToScreen(0, 0);
    const QPoint right_edge = ToScreen(View().PrintSetup().PaperWidth, Units(100)) - QPoint(1, 0);
    EXPECT_TRUE(Near(shot.pixel(corner), qRgb(255, 0, 255)));
    EXPECT_TRUE(Near(shot.pixel(right_edge), qRgb(255, 0, 255)));
    EXPECT_TRUE(Near(shot.pixel(corner + QPoint(3, 3)), qRgb(255, 255, 255)));
}

// A find hit is drawn inverted: the cells of "見本" in the title "ページ見本"
// turn dark, the characters before them stay as they were; a click in the
// page takes the highlight away.
TEST_F(ViewScreenTest, AFindHitIsDrawnInverted) {
    host_->put("ViewScaleMode", pa::Variant(std::int32_t{folViewScaleWindow}));
    // The title's characters are 24 points (8.47 mm) wide from 20 mm on.
    const double cell = 24 * kMmPerInch / 72;
    const auto hit_cells = [&](const QImage& shot) { return DarkPixels(shot, 20 + 3 * cell, 60, 20 + 5 * cell, 80); };
    const auto other_cells = [&](const QImage& shot) { return DarkPixels(shot, 20, 60, 20 + 3 * cell, 80); };
    const QImage before = Screenshot("find-before");

    Control().FindState().SearchText = "見本";
    ASSERT_EQ(Result("FindNext"), 0);
    ASSERT_EQ(Control().FindState().HitObjectName, "表題");
    const QImage hit = Screenshot("find-hit");
    const QPoint a = MmToScreen(20 + 3 * cell, 60), b = MmToScreen(20 + 5 * cell, 60 + cell);
    const int area = (b.x() - a.x()) * (b.y() - a.y());
    EXPECT_GT(hit_cells(hit), hit_cells(before) + area / 2);
    EXPECT_NEAR(other_cells(hit), other_cells(before), other_cells(before) / 10 + 5);

    sim::mouse_click(View().viewport(), Qt::LeftButton, MmToScreen(100, 150));
    EXPECT_EQ(Control().FindState().HitLength, 0);
    const QImage cleared = Screenshot("find-cleared");
    EXPECT_NEAR(hit_cells(cleared), hit_cells(before), hit_cells(before) / 10 + 5);
}

}  // namespace
}  // namespace fv::testing

// The viewer window in a real (offscreen) Qt window: bars and commands,
// the zoom box and the page box as a user types into them, the status bar,
// fit modes and centring, paging keys, the ready state, property pages and
// the About box.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <set>
#include <utility>
#include <vector>

#include "controls/printers/cx_printer.h"
#include "controls/printers/fv_core_module.h"
#include "controls/view/fol_view_enums.h"
#include "controls/view/page_tool_bar.h"
#include "controls/view/property_pages.h"
#include "controls/view/scale_tool_bar.h"
#include "controls/view/tests/view_test_support.h"
#include "controls/view/view_frame.h"
#include "controls/view/view_ids.h"
#include "controls/view/view_strings.h"
#include "controls/view/view_view.h"
#include "controls/view/x_document.h"
#include "engine/base/units.h"
#include "engine/docprint/document_printer.h"
#include "engine/render/tests/crafted_metafiles.h"
#include "platform/automation/dispatch_binding.h"
#include "platform/automation/property_bag.h"
#include "platform/forms/simulate.h"

namespace fv::testing {
namespace {

namespace sim = platform::forms::simulate;

constexpr int kPages = 5;
constexpr QRgb kPlaceholderGrey = qRgb(0xD4, 0xD0, 0xC8);

int CountOf(const QImage& image, const QRect& area, QRgb colour) {
    int n = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) n += image.pixel(x, y) == colour;
    return n;
}
testsupport::TempDir* documents = nullptr;
std::string five_pages, mixed_papers, with_placeholder, twenty_combs, refused_at_print, beyond_the_page, twenty_drawn,
    hatched;

// Takes the control's events: the ready states and download statuses it
// was told.
class EventSink : public pa::Dispatch {
public:
    std::vector<std::int32_t> ready_states;
    std::vector<std::int32_t> downloads;
    void ReadyStateChange(std::int32_t state) { ready_states.push_back(state); }
    void DownLoaded(std::int32_t status) { downloads.push_back(status); }
    const pa::DispatchTable& dispatch_table() const override {
        static const pa::DispatchTable table = pa::TableBuilder<EventSink>()
                                                   .method(-609, "ReadyStateChange", &EventSink::ReadyStateChange)
                                                   .method(2, "DownLoaded", &EventSink::DownLoaded)
                                                   .build();
        return table;
    }
};

class ViewWindowTest : public ViewTest {
protected:
    static void SetUpTestSuite() {
        App();
        testsupport::ScopedRegistry registry;
        ASSERT_EQ(fvcore::RegisterFvCore(), pa::S_OK);
        documents = new testsupport::TempDir("fvview-window");
        five_pages = WriteDocument(documents->path(), "five.cid", Pages(kPages));
        DocumentSpec mixed;
        mixed.pages = {PageSpec{.paper_size = 9, .orientation = 1, .number = "1"},
                       PageSpec{.form = "ViewWide.FVF", .paper_size = 11, .orientation = 2, .number = "2"}};
        mixed_papers = WriteDocument(documents->path(), "mixed.cid", mixed);
        with_placeholder = WritePlaceholderDocument(documents->path());
        // A comb refused in every box at every resolution; rectangles over
        // the picture drawn at the screen's 96 dpi and refused at the
        // print's 600; fewer of them, drawn in one box at 600 dpi, and as
        // twenty pictures of their own more than a page may pay for.
        const std::filesystem::path comb = documents->path() / "comb.emf",
                                    dear = documents->path() / "painted-over.emf",
                                    shared = documents->path() / "painted-a-little.emf";
        testsupport::write_file(comb, rendertest::Comb(5000));
        testsupport::write_file(dear, rendertest::PaintedOver(8000));
        testsupport::write_file(shared, rendertest::PaintedOver(2000));
        const auto pictures = [](const std::filesystem::path& file, std::vector<int> boxes) {
            DocumentSpec spec;
            for (std::size_t i = 0; i < boxes.size(); ++i)
                spec.pages.push_back(
                    PageSpec{.number = std::to_string(i + 1), .pictures = PictureBoxes(file.string(), boxes[i])});
            return spec;
        };
        twenty_combs = WriteDocument(documents->path(), "combs.cid", pictures(comb, {20}));
        refused_at_print = WriteDocument(documents->path(), "dear.cid", pictures(dear, {1}));
        DocumentSpec beyond;
        beyond.pages = {PageSpec{.number = "1", .pictures = PictureBoxes(shared.string(), 1)},
                        PageSpec{.number = "2", .pictures = PictureBoxesOfCopies(shared.string(), 20)}};
        beyond_the_page = WriteDocument(documents->path(), "shared.cid", beyond);
        twenty_drawn = WriteDocument(documents->path(), "twenty.cid", pictures(shared, {20}));
        // The picture of twenty_drawn with a hatch added, in twenty boxes
        // of one size at many places of the hatch's 8 pixels.
        const std::filesystem::path hatch = documents->path() / "hatched.emf";
        testsupport::write_file(hatch, rendertest::PaintedOver(2000, true));
        hatched = WriteDocument(documents->path(), "hatched.cid", pictures(hatch, {20}));
    }
    static void TearDownTestSuite() { delete documents; }

    void SetUp() override {
        ViewTest::SetUp();
        sink_ = pa::make_ref<EventSink>();
        Control().Advise(sink_);
        ShowWindow();
    }
    CFvViewFrame& Frame() { return *Control().Frame(); }
    CFvViewView& View() { return *Frame().View(); }
    CScaleComboBox& ZoomBox() { return *Frame().ScaleBar()->ZoomBox(); }
    CPageEdit& PageBox() { return *Frame().PageBar()->PageBox(); }
    void Open(const std::string& path) {
        ASSERT_EQ(Result("OpenDocument", {pa::Variant(path)}), 0);
        Frame().OnFrameTimer();
    }
    void ResizeHost(int width, int height) {
        host_window_->resize(width, height);
        Control().WindowWidget()->resize(width, height);
        QApplication::processEvents();
    }

    pa::Ref<EventSink> sink_;
};

// A picture shown as its placeholder (its file cut short here, or its
// painting too dear) is told in the status bar while its page shows.
TEST_F(ViewWindowTest, APictureShownAsThePlaceholderIsToldInTheStatusBar) {
    Open(with_placeholder);
    View().viewport()->repaint();
    EXPECT_EQ(Frame().PaneText(0), "ｲﾒｰｼﾞｵﾌﾞｼﾞｪｸﾄの描画ができません");
    Frame().Command(kCmdNextPage)->trigger();
    Frame().OnFrameTimer();
    View().viewport()->repaint();
    EXPECT_EQ(Frame().PaneText(0), "");
}

// The page's pictures are decided once, as the page prints: a picture
// refused in twenty boxes is played once for the whole page and never again
// however often the page is painted, each box shows the placeholder, and
// the status bar tells of it.
TEST_F(ViewWindowTest, ARefusedPictureIsPlayedOnceForItsPageWhateverItsBoxesAndRepaints) {
    host_->put("ViewScaleMode", pa::Variant(std::int32_t{folViewScaleWindow}));
    Open(twenty_combs);
    View().viewport()->repaint();
    const CDocumentPrinter& printer = *Control().Document().Printer();
    EXPECT_EQ(printer.GetMetafilesPlayed(), 1);
    EXPECT_EQ(Frame().PaneText(0), "ｲﾒｰｼﾞｵﾌﾞｼﾞｪｸﾄの描画ができません");
    for (int repaint = 0; repaint < 3; ++repaint) View().viewport()->repaint();
    EXPECT_EQ(printer.GetMetafilesPlayed(), 1) << "repaints play nothing";
    const QImage shown = View().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const double px = View().DeviceScale().ToDeviceX(100 * 56693) / 100.0;  // one millimetre
    for (int i = 0; i < 20; ++i) {
        const QRect top_of_box(View().PageOrigin().x() + static_cast<int>((11 + i % 2 * 100) * px),
                               View().PageOrigin().y() + static_cast<int>((11 + i / 2 * 26) * px),
                               static_cast<int>(78 * px), static_cast<int>(14 * px));
        EXPECT_GT(CountOf(shown, top_of_box, kPlaceholderGrey), 0) << "box " << i;
        EXPECT_EQ(CountOf(shown, top_of_box, qRgb(0, 0, 255)), 0) << "box " << i;
    }
}

// A picture the screen's few pixels could show but the print refuses at
// its resolution is shown as the placeholder it will print as, and told.
TEST_F(ViewWindowTest, APictureThePrintRefusesIsShownAsThePlaceholder) {
    Open(refused_at_print);
    View().viewport()->repaint();
    EXPECT_EQ(Frame().PaneText(0), "ｲﾒｰｼﾞｵﾌﾞｼﾞｪｸﾄの描画ができません");
    const QImage shown = View().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const double px = View().DeviceScale().ToDeviceX(100 * 56693) / 100.0;
    const QRect box(View().PageOrigin().x() + static_cast<int>(26 * px),
                    View().PageOrigin().y() + static_cast<int>(26 * px), static_cast<int>(78 * px),
                    static_cast<int>(48 * px));
    EXPECT_GT(CountOf(shown, box, kPlaceholderGrey), box.width() * box.height() / 2);
    EXPECT_EQ(CountOf(shown, box, qRgb(255, 0, 0)), 0);
    if (const char* out = std::getenv("ORVANE_SCREENSHOT_DIR"))
        shown.save(QString::fromStdString(std::string(out) + "/view-refused-at-print.png"));
}

// A picture drawn in one box, twenty times over as pictures of their own:
// as many are drawn as the page can pay for, the rest are the placeholder,
// told as a refused picture is.
TEST_F(ViewWindowTest, PicturesBeyondWhatAPageMayPayForAreToldAsRefused) {
    host_->put("ViewScaleMode", pa::Variant(std::int32_t{folViewScaleWindow}));
    Open(beyond_the_page);
    View().viewport()->repaint();
    EXPECT_EQ(Frame().PaneText(0), "") << "one box is drawn";
    Frame().Command(kCmdNextPage)->trigger();
    Frame().OnFrameTimer();
    View().viewport()->repaint();
    EXPECT_EQ(Frame().PaneText(0), "ｲﾒｰｼﾞｵﾌﾞｼﾞｪｸﾄの描画ができません");
    const QImage shown = View().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(CountOf(shown, shown.rect(), qRgb(255, 0, 0)), 0) << "the first boxes are drawn";
    EXPECT_GT(CountOf(shown, shown.rect(), kPlaceholderGrey), 0) << "the last are not";
    if (const char* out = std::getenv("ORVANE_SCREENSHOT_DIR"))
        shown.save(QString::fromStdString(std::string(out) + "/view-beyond-the-page.png"));
}

// A picture drawn in twenty boxes of one size is played once for the
// print's decision and once for the screen, and a repaint or a scroll plays
// nothing again: every box shows the painting. Another zoom paints it
// anew, once.
TEST_F(ViewWindowTest, ARepaintOrAScrollPlaysNoPictureAgain) {
    host_->put("ViewScaleMode", pa::Variant(std::int32_t{folViewScaleValue}));
    host_->put("ViewScale", pa::Variant(std::int32_t{100}));
    Open(twenty_drawn);
    View().viewport()->repaint();
    const CDocumentPrinter& printer = *Control().Document().Printer();
    EXPECT_EQ(printer.GetMetafilesPlayed(), 2) << "decided once, painted once";
    EXPECT_GT(printer.ScreenPaintings().Bytes(), 0u);
    QScrollBar& bar = *View().verticalScrollBar();
    ASSERT_GT(bar.maximum(), 200) << "the page is taller than the window";
    for (const int to : {0, 120, 240, bar.maximum()}) {
        bar.setValue(to);
        View().viewport()->repaint();
    }
    EXPECT_EQ(printer.GetMetafilesPlayed(), 2) << "scrolled and painted again without playing";
    // The last boxes, scrolled into view, show the picture's red.
    const QImage shown = View().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const double px = View().DeviceScale().ToDeviceX(100 * 56693) / 100.0;
    for (int i = 18; i < 20; ++i) {
        const QRect top_of_box(
            View().PageOrigin().x() + static_cast<int>((11 + i % 2 * 100) * px) - View().horizontalScrollBar()->value(),
            View().PageOrigin().y() + static_cast<int>((11 + i / 2 * 26) * px) - bar.value(), static_cast<int>(78 * px),
            static_cast<int>(14 * px));
        EXPECT_GT(CountOf(shown, top_of_box, qRgb(255, 0, 0)), top_of_box.width() * top_of_box.height() / 2)
            << "box " << i;
    }
    host_->put("ViewScale", pa::Variant(std::int32_t{150}));
    View().viewport()->repaint();
    View().viewport()->repaint();
    EXPECT_EQ(printer.GetMetafilesPlayed(), 3) << "painted once at the new zoom";
}

// A hatch does not make the preview play a picture again: twenty boxes at
// many places of the hatch's 8 pixels are decided once and painted once,
// as the print is, and every box shows the picture with its hatch, none
// the placeholder.
TEST_F(ViewWindowTest, AHatchedPictureInManyBoxesIsPaintedOnce) {
    host_->put("ViewScaleMode", pa::Variant(std::int32_t{folViewScaleValue}));
    host_->put("ViewScale", pa::Variant(std::int32_t{100}));
    Open(hatched);
    View().viewport()->repaint();
    const CDocumentPrinter& printer = *Control().Document().Printer();
    EXPECT_EQ(printer.GetMetafilesPlayed(), 2) << "decided once, painted once";
    EXPECT_EQ(Frame().PaneText(0), "") << "no placeholder";
    const QImage shown = View().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const double px = View().DeviceScale().ToDeviceX(100 * 56693) / 100.0;
    // The boxes in view: the hatch's black over their upper left corners,
    // the picture's red beside it.
    const QRect window = shown.rect();
    int seen = 0;
    for (int i = 0; i < 20; ++i) {
        const QPoint corner(View().PageOrigin().x() + static_cast<int>((10 + i % 2 * 100) * px),
                            View().PageOrigin().y() + static_cast<int>((10 + i / 2 * 26) * px));
        const QRect hatch(corner + QPoint(2, 2), QSize(static_cast<int>(26 * px), static_cast<int>(8 * px)));
        const QRect red(corner + QPoint(static_cast<int>(40 * px), static_cast<int>(4 * px)),
                        QSize(static_cast<int>(30 * px), static_cast<int>(6 * px)));
        if (!window.contains(hatch) || !window.contains(red)) continue;
        ++seen;
        EXPECT_GT(CountOf(shown, hatch, qRgb(0, 0, 0)), hatch.width() * hatch.height() / 8) << "box " << i;
        EXPECT_EQ(CountOf(shown, red, qRgb(255, 0, 0)), red.width() * red.height()) << "box " << i;
    }
    EXPECT_GE(seen, 4);
    if (const char* out = std::getenv("ORVANE_SCREENSHOT_DIR"))
        shown.save(QString::fromStdString(std::string(out) + "/view-hatched.png"));
}

// The print settings changed (the printer's own zoom doubles the box), the
// page's pictures are decided again: a picture the print drew and now
// refuses is shown as the placeholder, not as it was painted before.
TEST_F(ViewWindowTest, APictureIsDecidedAgainWhenThePrintSettingsChange) {
    Open(beyond_the_page);
    View().viewport()->repaint();
    const auto box = [&] {
        const double px =
            View().DeviceScale().ToDeviceX(100 * 56693) / 100.0 * Control().CurrentPrinter()->PrintScale() / 100;
        return QRect(View().PageOrigin().x() + static_cast<int>(26 * px),
                     View().PageOrigin().y() + static_cast<int>(26 * px), static_cast<int>(78 * px),
                     static_cast<int>(48 * px));
    };
    QImage shown = View().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_GT(CountOf(shown, box(), qRgb(255, 0, 0)), box().width() * box().height() / 2) << "drawn at 100 %";
    fvcore::CXPrinter& printer = *Control().CurrentPrinter();
    const short scale = printer.PrintScale();
    printer.SetPrintScale(200);
    View().viewport()->repaint();
    shown = View().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    printer.SetPrintScale(scale);
    EXPECT_EQ(CountOf(shown, box(), qRgb(255, 0, 0)), 0) << "refused at 200 %";
    EXPECT_GT(CountOf(shown, box(), kPlaceholderGrey), 0);
    EXPECT_EQ(Frame().PaneText(0), "ｲﾒｰｼﾞｵﾌﾞｼﾞｪｸﾄの描画ができません");
}

TEST_F(ViewWindowTest, TheFrameHasItsBarsAndAStatusThatFollowsTheDocument) {
    EXPECT_NE(Frame().findChild<QToolBar*>("150"), nullptr);
    EXPECT_NE(Frame().findChild<QToolBar*>("151"), nullptr);
    EXPECT_NE(Frame().findChild<QToolBar*>("152"), nullptr);
    EXPECT_EQ(Frame().PaneText(0), "オープンしていません");
    Frame().OnFrameTimer();
    for (int id : {kCmdFirstPage, kCmdNextPage, kCmdFitWidth, kCmdPrint, kCmdFind})
        EXPECT_FALSE(Frame().Command(id)->isEnabled()) << id;
    EXPECT_FALSE(PageBox().isEnabled());

    Open(mixed_papers);
    EXPECT_EQ(Frame().PaneText(0), "");
    EXPECT_EQ(Frame().PaneText(1), "A4：縦");
    EXPECT_EQ(Frame().PaneText(2), " 1/ 2ページ");
    EXPECT_EQ(PageBox().text(), "1/2");
    EXPECT_FALSE(Frame().Command(kCmdPreviousPage)->isEnabled());
    EXPECT_TRUE(Frame().Command(kCmdNextPage)->isEnabled());
    EXPECT_TRUE(Frame().Command(kCmdFitWidth)->isEnabled());
    EXPECT_TRUE(Frame().Command(kCmdFitHeight)->isEnabled());
    for (int id : {kCmdPrint, kCmdPrinterSetup, kCmdFind, kCmdFindNext, kCmdFindPrevious})
        EXPECT_TRUE(Frame().Command(id)->isEnabled()) << id;

    Frame().Command(kCmdNextPage)->trigger();
    Frame().OnFrameTimer();
    EXPECT_EQ(host_->get("Page").to_i4(), 2);
    EXPECT_EQ(Frame().PaneText(1), "A5：横");
    EXPECT_EQ(Frame().PaneText(2), " 2/ 2ページ");
    EXPECT_FALSE(Frame().Command(kCmdLastPage)->isEnabled());
    // The turned A5 page lies on its side: 210 mm wide, 148 mm high (as the
    // printer's paper list gives A5, within 1 %).
    EXPECT_NEAR(View().PrintSetup().PaperWidth, 11905512, 119055);
    EXPECT_NEAR(View().PrintSetup().PaperLength, 8390551, 83905);

    Result("CloseDocument");
    EXPECT_EQ(Frame().PaneText(0), "オープンしていません");
    EXPECT_EQ(Frame().PaneText(1), "");
}

TEST_F(ViewWindowTest, TheFirstUpdateTellsTheHostTheControlIsReady) {
    EXPECT_EQ(Control().ReadyState(), CFvViewCtrl::kReadyStateLoading);
    Frame().OnFrameTimer();
    EXPECT_EQ(sink_->ready_states, std::vector<std::int32_t>{CFvViewCtrl::kReadyStateComplete});
    Frame().OnFrameTimer();
    EXPECT_EQ(sink_->ready_states.size(), 1u);
}

// A download's end reaches the control through the frame's timer: the
// status by what the transfer and the opening answered.
TEST_F(ViewWindowTest, AFinishedDownloadIsReportedOnTheWindowsThread) {
    Frame().OnFrameTimer();
    const struct {
        int worker, open;
        std::int32_t status;
    } cases[] = {{0, 0, folDownLoadNoError},
                 {0, -3, folDownLoadInvalidFile},
                 {-1, 0, folDownLoadInvalidURL},
                 {-2, 0, folDownLoadInvalidURL},
                 {-5, 0, folDownLoadReadError}};
    for (const auto& c : cases) {
        Control().StoreDocumentFileName("earlier.cid");
        Frame().SetDownloadResult(c.worker, c.open);
        Frame().OnFrameTimer();
        EXPECT_EQ(sink_->downloads.back(), c.status);
        // Only a download that opened names its document (here none).
        EXPECT_EQ(host_->get("DocumentFileName").to_string(), "");
    }
    EXPECT_EQ(sink_->downloads.size(), std::size(cases));
    Frame().OnFrameTimer();
    EXPECT_EQ(sink_->downloads.size(), std::size(cases));
    EXPECT_EQ(sink_->ready_states, std::vector<std::int32_t>{CFvViewCtrl::kReadyStateComplete});
}

// A document name stored with the host's form opens when the window shows.
TEST_F(ViewWindowTest, AStoredDocumentNameOpensWithTheWindow) {
    pa::MemoryPropertyBag bag;
    bag.Write("DocumentPath", pa::Variant(documents->path().string()));
    bag.Write("DocumentFileName", pa::Variant("five.cid"));
    auto control = NewControl();
    control->control()->LoadPropertyBag(bag);
    EXPECT_EQ(control->get("Document").to_dispatch(), nullptr);
    QWidget host;
    control->create_window(host, "FvView1");
    ASSERT_NE(control->get("Document").to_dispatch(), nullptr);
    EXPECT_EQ(control->get("Document").to_dispatch()->get("AllPages").to_i4(), kPages);
    EXPECT_EQ(control->get("Page").to_i4(), 1);
    control.reset();  // the control takes its window down with it
}

TEST_F(ViewWindowTest, TheZoomBoxReadsWhatIsTypedAndHoldsItToItsRange) {
    Open(five_pages);
    const struct {
        const char* typed;
        std::int32_t scale;
        const char* shown;  // the box's text afterwards, also its first entry when not a fixed one
    } cases[] = {{"5", 10, "10%"},     {"900", 800, "800%"}, {"%", 10, "10%"},       {"abc", 10, "10%"},
                 {"150", 150, "150%"}, {"33", 33, "33%"},    {"12345", 123, "123%"}, {"800", 800, "800%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        host_->put("ViewScaleMode", pa::Variant(std::int32_t{folViewScaleWidth}));
        ZoomBox().setFocus();
        ZoomBox().lineEdit()->selectAll();
        sim::key_click(&ZoomBox(), Qt::Key_Delete);
        sim::type_text(&ZoomBox(), c.typed);
        // Only digits are typed, three at most.
        const QString digits = QString::fromUtf8(c.typed).remove(QRegularExpression("[^0-9]")).left(3);
        EXPECT_EQ(ZoomBox().lineEdit()->text(), digits);
        View().setFocus();  // leaving the box applies it
        QApplication::processEvents();
        EXPECT_EQ(host_->get("ViewScaleMode").to_i4(), folViewScaleValue);
        EXPECT_EQ(host_->get("ViewScale").to_i4(), c.scale);
        EXPECT_EQ(ZoomBox().currentText(), c.shown);
        // At most one value outside the fixed list, at the top.
        int extra = 0;
        for (int i = 0; i < ZoomBox().count(); ++i)
            if (!QStringList{"25%", "50%", "75%", "100%", "150%", "200%", "400%"}.contains(ZoomBox().itemText(i)))
                ++extra;
        EXPECT_LE(extra, 1);
        EXPECT_EQ(ZoomBox().count(), 7 + extra);
    }
}

TEST_F(ViewWindowTest, ChoosingAnEntryOfTheZoomListSetsTheScale) {
    Open(five_pages);
    host_->put("ViewScaleMode", pa::Variant(std::int32_t{folViewScaleWindow}));
    ZoomBox().showPopup();
    ZoomBox().setCurrentIndex(ZoomBox().findText("150%"));
    ZoomBox().hidePopup();
    QApplication::processEvents();
    EXPECT_EQ(host_->get("ViewScaleMode").to_i4(), folViewScaleValue);
    EXPECT_EQ(host_->get("ViewScale").to_i4(), 150);
}

// Picked in the open list itself, the entry is applied while the focus
// stays in the box: the list closes first and only then makes its entry
// the box's current one.
TEST_F(ViewWindowTest, AnEntryPickedInTheOpenListAppliesAtOnce) {
    Open(five_pages);
    for (const char* entry : {"150%", "25%", "400%"}) {
        SCOPED_TRACE(entry);
        host_->put("ViewScaleMode", pa::Variant(std::int32_t{folViewScaleWindow}));
        ZoomBox().setFocus();
        ZoomBox().showPopup();
        QAbstractItemView* list = ZoomBox().view();
        ASSERT_TRUE(list->isVisible());
        list->setCurrentIndex(ZoomBox().model()->index(ZoomBox().findText(entry), 0));
        sim::key_click(list, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(ZoomBox().currentText(), entry);
        EXPECT_EQ(host_->get("ViewScaleMode").to_i4(), folViewScaleValue);
        EXPECT_EQ(host_->get("ViewScale").to_i4(), QString(entry).chopped(1).toInt());
    }
}

TEST_F(ViewWindowTest, ThePageBoxGoesToThePageTypedWithinTheDocument) {
    Open(five_pages);
    host_->put("Page", pa::Variant(std::int32_t{3}));
    Frame().OnFrameTimer();
    EXPECT_EQ(PageBox().text(), "3/5");
    const struct {
        const char* typed;
        std::int32_t page;
    } cases[] = {{"abc", 3}, {"0", 1}, {"99", kPages}, {"2/5", 2}, {"4", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        PageBox().setFocus();
        PageBox().selectAll();
        sim::type_text(&PageBox(), c.typed);
        EXPECT_EQ(PageBox().text(), c.typed);  // letters do appear here
        sim::key_click(&PageBox(), Qt::Key_Return);
        EXPECT_EQ(host_->get("Page").to_i4(), c.page);
        EXPECT_EQ(PageBox().text(), QStringLiteral("%1/%2").arg(c.page).arg(kPages));
    }
    // Typed and left without Enter: taken back.
    sim::type_text(&PageBox(), "1");
    View().setFocus();
    QApplication::processEvents();
    EXPECT_EQ(PageBox().text(), "4/5");
    EXPECT_EQ(host_->get("Page").to_i4(), 4);
}

TEST_F(ViewWindowTest, ToolBarsFollowShowToolBarsAndTheStatusBarItsSwitch) {
    host_->put("ShowToolBars", pa::Variant(std::int32_t{5}));
    QApplication::processEvents();
    EXPECT_TRUE(Frame().MainBar()->isVisible());
    EXPECT_FALSE(Frame().PageBar()->isVisible());
    EXPECT_TRUE(Frame().ScaleBar()->isVisible());
    Frame().ApplyToolBarVisibility(true);
    QApplication::processEvents();
    // The scale bar docks right after the main bar.
    EXPECT_EQ(Frame().ScaleBar()->y(), Frame().MainBar()->y());
    EXPECT_GT(Frame().ScaleBar()->x(), Frame().MainBar()->x());
    EXPECT_LT(Frame().ScaleBar()->x(), Frame().MainBar()->x() + Frame().MainBar()->width() + 10);
    host_->put("ShowStatusBar", pa::Variant(false));
    QApplication::processEvents();
    EXPECT_FALSE(Frame().statusBar()->isVisible());
    host_->put("ShowToolBars", pa::Variant(std::int32_t{0}));
    QApplication::processEvents();
    EXPECT_FALSE(Frame().MainBar()->isVisible());
}

TEST_F(ViewWindowTest, FitModesFillTheWindowAndSmallPagesAreCentred) {
    Open(five_pages);
    const QSize client = View().viewport()->size();
    const double dpi = View().ScreenDpiX();
    const double page_width_px_at_100 = 210.0 / 25.4 * dpi;
    const double page_length_px_at_100 = 297.0 / 25.4 * View().ScreenDpiY();

    host_->put("ViewScaleMode", pa::Variant(std::int32_t{folViewScaleWindow}));
    const int window_fit = host_->get("ViewScale").to_i4();
    // The page fits both ways and no scroll bar is needed.
    EXPECT_NEAR(window_fit,
                std::min(client.width() / page_width_px_at_100, client.height() / page_length_px_at_100) * 100, 1);
    EXPECT_EQ(View().horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(View().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Centred: as much room left as right.
    const QSize extent = View().PageExtent();
    EXPECT_EQ(View().PageOrigin().x(), (View().viewport()->width() - extent.width()) / 2);
    EXPECT_EQ(View().PageOrigin().y(), (View().viewport()->height() - extent.height()) / 2);

    host_->put("ViewScaleMode", pa::Variant(std::int32_t{folViewScaleWidth}));
    // The page fills the width left beside the vertical scroll bar.
    EXPECT_EQ(View().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_NEAR(host_->get("ViewScale").to_i4(), View().viewport()->width() / page_width_px_at_100 * 100, 1);
    EXPECT_EQ(ZoomBox().currentText(), QStringLiteral("%1%").arg(host_->get("ViewScale").to_i4()));

    // A window too small for 10 %: the fit stops at 10 %.
    ResizeHost(120, 120);
    host_->put("ViewScaleMode", pa::Variant(std::int32_t{folViewScaleWindow}));
    EXPECT_EQ(host_->get("ViewScale").to_i4(), 10);

    // A page larger than the window starts at the top left, with bars.
    ResizeHost(900, 700);
    host_->put("ViewScaleMode", pa::Variant(std::int32_t{folViewScaleValue}));
    host_->put("ViewScale", pa::Variant(std::int32_t{400}));
    EXPECT_EQ(View().PageOrigin(), QPoint(1, 1));
    EXPECT_EQ(View().horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(View().verticalScrollBar()->maximum(), View().ScrollSize().height() - View().viewport()->height());
}

TEST_F(ViewWindowTest, PagingKeysMoveBetweenPagesAtTheEndsOfTheScroll) {
    Open(five_pages);
    host_->put("ViewScale", pa::Variant(std::int32_t{150}));  // taller than the window
    QScrollBar& bar = *View().verticalScrollBar();
    ASSERT_GT(bar.maximum(), 0);
    host_->put("Page", pa::Variant(std::int32_t{3}));
    bar.setValue(bar.maximum());
    sim::key_click(&View(), Qt::Key_PageDown);
    EXPECT_EQ(host_->get("Page").to_i4(), 4);
    EXPECT_EQ(bar.value(), 0);
    sim::key_click(&View(), Qt::Key_Down);
    EXPECT_EQ(bar.value(), 10);
    EXPECT_EQ(host_->get("Page").to_i4(), 4);
    // Up at the top of a page shows the previous page at its bottom.
    bar.setValue(0);
    sim::key_click(&View(), Qt::Key_Up);
    EXPECT_EQ(host_->get("Page").to_i4(), 3);
    EXPECT_EQ(bar.value(), bar.maximum());
    sim::key_click(&View(), Qt::Key_Right);
    EXPECT_EQ(host_->get("Page").to_i4(), 4);
    sim::key_click(&View(), Qt::Key_Left);
    EXPECT_EQ(host_->get("Page").to_i4(), 3);
    // Ctrl+Shift+Page Up: the first page, then up by a client height.
    sim::key_click(&View(), Qt::Key_PageUp, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(host_->get("Page").to_i4(), 1);
    // Page Up at the top of page 1 does nothing.
    bar.setValue(0);
    sim::key_click(&View(), Qt::Key_PageUp);
    EXPECT_EQ(host_->get("Page").to_i4(), 1);
    EXPECT_EQ(bar.value(), 0);
    sim::key_click(&View(), Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(host_->get("Page").to_i4(), kPages);
}

// Runs `user` on the modal dialog once it shows.
void WhenModal(std::function<void(QDialog&)> user) {
    QTimer::singleShot(10, [user] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return WhenModal(user);
        user(*dialog);
    });
}

TEST_F(ViewWindowTest, PropertyPagesShowAndWriteTheProperties) {
    host_->put("ShowToolBars", pa::Variant(std::int32_t{5}));
    host_->put("ViewScaleMode", pa::Variant(std::int32_t{folViewScaleWidth}));
    WhenModal([](QDialog& dialog) {
        auto* display = dialog.findChild<CFvViewDispPropPage*>("203");
        auto* control = dialog.findChild<CFvViewPropPage*>("200");
        ASSERT_TRUE(display && control);
        EXPECT_EQ(control->findChild<QComboBox*>("211")->currentIndex(), 1);  // folUnitMm100
        EXPECT_TRUE(display->findChild<QCheckBox*>("201")->isChecked());
        EXPECT_FALSE(display->findChild<QCheckBox*>("202")->isChecked());
        EXPECT_TRUE(display->findChild<QCheckBox*>("203")->isChecked());
        EXPECT_FALSE(display->ZoomBox()->isEnabled());
        display->findChild<QRadioButton*>("223")->click();
        EXPECT_TRUE(display->ZoomBox()->isEnabled());
        display->ZoomBox()->setEditText("900");
        control->findChild<QComboBox*>("211")->setCurrentIndex(0);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(ShowViewPropertyPages(*host_, nullptr), 1);
    EXPECT_EQ(host_->get("ShowToolBars").to_i4(), 5);
    EXPECT_EQ(host_->get("ViewScaleMode").to_i4(), folViewScaleValue);
    EXPECT_EQ(host_->get("ViewScale").to_i4(), 800);
    EXPECT_EQ(host_->get("Unit").to_i4(), 0);
}

TEST_F(ViewWindowTest, TheAboutBoxShowsBothModulesVersions) {
    QString viewer, core;
    WhenModal([&](QDialog& dialog) {
        viewer = dialog.findChild<QLabel*>("202")->text();
        core = dialog.findChild<QLabel*>("203")->text();
        dialog.accept();
    });
    host_->call("AboutBox");
    EXPECT_EQ(viewer, "(8.0.0.0)");
    EXPECT_EQ(core, "(8.0.0.0)");
}

}  // namespace
}  // namespace fv::testing

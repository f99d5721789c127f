// Printing through the viewer control onto the local CUPS queues of
// scripts/test-services ("Orvane_PDF", A4 by default, and "Orvane_A5",
// which has only A5, a Chou 3 envelope and small user sizes): every print
// mode with the page sizes pdfinfo reads from what the queue printed, the
// fit scale seen in where PyMuPDF finds the forms' boxes, the Printing
// event, cancelling, a PrintOut from inside a job, a reprint from page 3,
// the printer chosen in the printer set-up, and the paper each page is
// matched to on a printer.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "controls/draw/tests/printed_pdf.h"
#include "controls/printers/fv_core_module.h"
#include "controls/printers/printer_setup_dialog.h"
#include "controls/view/fol_view_enums.h"
#include "controls/view/printing_dialog.h"
#include "controls/view/tests/view_test_support.h"
#include "controls/view/view_frame.h"
#include "controls/view/view_ids.h"
#include "controls/view/view_view.h"
#include "controls/view/x_document.h"
#include "engine/docprint/document_printer.h"
#include "engine/document/file/document_file.h"
#include "engine/render/tests/crafted_metafiles.h"
#include "platform/automation/dispatch_binding.h"
#include "platform/forms/dialog_script.h"
#include "testsupport/cups/own_print_jobs.h"
#include "testsupport/process_namespace.h"

namespace fv::testing {
namespace {

constexpr int kMixedPages = 5;
testsupport::TempDir* documents = nullptr;
std::string mixed, papers, with_placeholder, refused_at_print, twenty_combs, beyond_the_page, labels_after_scans;

// PDF points of a page: width, height.
struct PageSize {
    double width, height;
};
constexpr PageSize kA4{595.3, 841.9}, kA4Turned{841.9, 595.3}, kA5{419.5, 595.3}, kA5Turned{595.3, 419.5},
    kB5{518, 727}, kUser{340.2, 510.2};

// The Printing events a job fired, and what a handler does with them.
class PrintingSink : public pa::Dispatch {
public:
    struct Event {
        std::int32_t status, page;
        bool operator==(const Event&) const = default;
    };
    std::vector<Event> events;
    // Answers Cancel for an event; none: never.
    std::function<bool(const Event&)> handler;

    bool Printing(bool, std::int32_t status, std::int32_t page) {
        events.push_back({status, page});
        return handler && handler(events.back());
    }
    const pa::DispatchTable& dispatch_table() const override {
        static const pa::DispatchTable table =
            pa::TableBuilder<PrintingSink>().method(1, "Printing", &PrintingSink::Printing).build();
        return table;
    }
};

// What the queue printed, as a reader sees it: a landscape page is a
// turned upright page in the PDF, so its size and its drawings are taken
// with the page's rotation applied (PyMuPDF), its text as pdftotext reads it.
PrintedPdf ReadTurnedPdf(const std::filesystem::path& file) {
    PrintedPdf pdf = ReadPrintedPdf(file);
    const char* script = R"(
import sys, fitz
for number, page in enumerate(fitz.open(sys.argv[1])):
    print("size", number, 0, 0, page.rect.width, page.rect.height)
    for d in page.get_drawings():
        r = d["rect"] * page.rotation_matrix
        print("draw", number, r.x0, r.y0, r.x1, r.y1)
)";
    std::istringstream shapes(testsupport::run_python(script, {file.string()}).out);
    pdf.drawings.assign(pdf.sizes.size(), {});
    std::string kind;
    std::size_t page = 0;
    PdfBox box;
    while (shapes >> kind >> page >> box.x0 >> box.y0 >> box.x1 >> box.y1) {
        if (page >= pdf.sizes.size()) continue;
        (kind == "size" ? pdf.sizes[page] : (pdf.drawings[page].emplace_back(), pdf.drawings[page].back())) = box;
    }
    return pdf;
}

std::vector<PrintingSink::Event> EveryPage(int pages) {
    std::vector<PrintingSink::Event> events;
    for (int page = 0; page <= pages; ++page) events.push_back({0, page});
    return events;
}

// Runs `action` on the modal dialog once it shows.
void WhenDialogShows(std::function<void(QDialog&)> action) {
    QTimer::singleShot(10, [action] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            action(*dialog);
        else
            WhenDialogShows(action);
    });
}

class ViewPrintTest : public ViewTest {
protected:
    static void SetUpTestSuite() {
        App();
        testsupport::ScopedRegistry registry;
        ASSERT_EQ(fvcore::RegisterFvCore(), pa::S_OK);
        documents = new testsupport::TempDir("fvview-print");
        DocumentSpec spec;
        spec.pages = {
            PageSpec{.paper_size = 9, .orientation = 1, .number = "1"},
            PageSpec{.form = "ViewWide.FVF", .paper_size = 11, .orientation = 2, .number = "2"},
            PageSpec{.paper_size = 13, .orientation = 1, .number = "3"},
            PageSpec{.paper_size = 256, .orientation = 1, .paper_width_mm = 120, .paper_length_mm = 180, .number = "4"},
            PageSpec{.paper_size = 9, .orientation = 1, .number = "5"}};
        mixed = WriteDocument(documents->path(), "mixed.cid", spec);
        DocumentSpec matching;
        matching.pages = {
            PageSpec{.paper_size = 9, .orientation = 1, .number = "1"},
            PageSpec{.paper_size = 9, .orientation = 1, .paper_width_mm = 214, .number = "2"},
            PageSpec{.paper_size = 256, .orientation = 1, .paper_width_mm = 120, .paper_length_mm = 235, .number = "3"},
            PageSpec{.form = "ViewWide.FVF", .paper_size = 11, .orientation = 2, .number = "4"}};
        papers = WriteDocument(documents->path(), "papers.cid", matching);
        with_placeholder = WritePlaceholderDocument(documents->path());
        // Drawn at a screen's 96 dpi, refused at the printer's 600; refused
        // in every box; drawn in a box, as twenty pictures of their own more
        // than a page may pay for.
        const std::filesystem::path dear = documents->path() / "painted-over.emf",
                                    comb = documents->path() / "comb.emf",
                                    shared = documents->path() / "painted-a-little.emf";
        testsupport::write_file(dear, rendertest::PaintedOver(8000));
        testsupport::write_file(comb, rendertest::Comb(5000));
        testsupport::write_file(shared, rendertest::PaintedOver(2000));
        const auto one_page = [](std::vector<PageSpec::Picture> pictures) {
            DocumentSpec spec;
            spec.pages = {PageSpec{.pictures = std::move(pictures)}};
            return spec;
        };
        beyond_the_page =
            WriteDocument(documents->path(), "shared.cid", one_page(PictureBoxesOfCopies(shared.string(), 20)));
        refused_at_print = WriteDocument(documents->path(), "dear.cid", one_page(PictureBoxes(dear.string(), 1)));
        twenty_combs = WriteDocument(documents->path(), "combs.cid", one_page(PictureBoxes(comb.string(), 20)));
        // Four pages of scanned sheets of their own, then a label sheet of
        // one picture that twenty plays would take more than the page may
        // pay for, and one of that picture with a hatch added, its boxes at
        // many places of the hatch's 8 pixels.
        const testsupport::ProcessResult scans =
            testsupport::run({"/usr/bin/python3", std::string(ORVANE_SOURCE_DIR) + "/platform/gdi/tests/make_scans.py",
                              documents->path().string(), "4", "emf", "709", "472"});
        ASSERT_EQ(scans.exit_code, 0) << scans.out;
        DocumentSpec labels;
        for (int n = 0; n < 4; ++n)
            labels.pages.push_back(PageSpec{
                .number = std::to_string(n + 1),
                .pictures = {{(documents->path() / ("scan-" + std::to_string(n) + ".emf")).string(), 20, 60, 30, 20}}});
        labels.pages.push_back(PageSpec{.number = "5", .pictures = PictureBoxes(shared.string(), 20)});
        const std::filesystem::path hatched = documents->path() / "painted-and-hatched.emf";
        testsupport::write_file(hatched, rendertest::PaintedOver(2000, true));
        labels.pages.push_back(PageSpec{.number = "6", .pictures = PictureBoxes(hatched.string(), 20)});
        labels_after_scans = WriteDocument(documents->path(), "labels.cid", labels);
    }
    static void TearDownTestSuite() { delete documents; }

    void SetUp() override {
        ViewTest::SetUp();
        sink_ = pa::make_ref<PrintingSink>();
        Control().Advise(sink_);
        ShowWindow();
    }

    void Open(const std::string& path) {
        ASSERT_EQ(Result("OpenDocument", {pa::Variant(path)}), 0);
        Control().Frame()->OnFrameTimer();
        // The first paint, which hands the page's settings to the printer.
        QApplication::processEvents();
    }
    pa::Ref<pa::Dispatch> Document() { return host_->get("Document").to_dispatch(); }
    void UsePrinter(const std::string& name) {
        host_->put("Printer", host_->get("FvPrinters").to_dispatch()->get("Item", {pa::Variant(name)}));
    }
    std::int32_t PrintOut(const std::string& printer, const std::string& what, std::int32_t flags = 0) {
        submitted_ = std::filesystem::file_time_type::clock::now();
        jobs_ = testsupport::OwnPrintJobs();
        return Result("PrintOut", {pa::Variant(printer), pa::Variant("FvView " + what), pa::Variant(flags)});
    }
    // What the queue printed for the job of the last PrintOut.
    std::optional<PrintedPdf> Printed() {
        const int job = jobs_.only();
        if (job <= 0) return std::nullopt;
        const auto file = testsupport::take_printed_pdf(job, dir_.path(), submitted_);
        if (!file) return std::nullopt;
        return ReadTurnedPdf(*file);
    }
    static void ExpectSizes(const PrintedPdf& pdf, const std::vector<PageSize>& sizes) {
        ASSERT_EQ(pdf.sizes.size(), sizes.size());
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            SCOPED_TRACE("page " + std::to_string(i + 1));
            EXPECT_NEAR(pdf.sizes[i].x1, sizes[i].width, 1.5);
            EXPECT_NEAR(pdf.sizes[i].y1, sizes[i].height, 1.5);
        }
    }
    // The form's black box (20, 20, 60 x 30 mm) drawn at `percent`.
    static PdfBox BlackBox(double percent) {
        const double s = percent / 100;
        return PtBox(20 * s, 20 * s, 80 * s, 50 * s);
    }

    pa::Ref<PrintingSink> sink_;
    std::filesystem::file_time_type submitted_;
    testsupport::OwnPrintJobs jobs_;
};

// Each mode on the A4 queue: the document's papers (0 and 4), the
// printer's paper and orientation (1 and 2, 2 fitted), the printer's
// paper in the document's orientation, fitted (3).
TEST_F(ViewPrintTest, EveryPrintModeGivesEachPageItsPaper) {
    Open(mixed);
    const struct {
        std::int32_t mode;
        std::vector<PageSize> sizes;
    } cases[] = {{folPrintDocumentSetting, {kA4, kA5Turned, kB5, kUser, kA4}},
                 {folPrintDriverSetting, {kA4, kA4, kA4, kA4, kA4}},
                 {folPrintFitToDriverSetting, {kA4, kA4, kA4, kA4, kA4}},
                 {folPrintJustFitToDriverSetting, {kA4, kA4Turned, kA4, kA4, kA4}},
                 {folPrintAllReflectSetting, {kA4, kA5Turned, kB5, kUser, kA4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("PrintMode " + std::to_string(c.mode));
        host_->put("PrintMode", pa::Variant(c.mode));
        sink_->events.clear();
        ASSERT_EQ(PrintOut("Orvane_PDF", "mode"), 0);
        EXPECT_EQ(sink_->events, EveryPage(kMixedPages));
        const auto pdf = Printed();
        ASSERT_TRUE(pdf);
        ExpectSizes(*pdf, c.sizes);
        EXPECT_NE(pdf->texts[0].find("ページ見本"), std::string::npos);
        if (c.mode == folPrintJustFitToDriverSetting) {
            // Fitted to A4 along each page's own orientation: B5 at 115 %,
            // 120 x 180 mm at 165 %, the turned A5 page's green box (150,
            // 100, 50 x 40 mm) at 141 %.
            EXPECT_TRUE(PrintedPdf::Has(pdf->drawings[0], BlackBox(100), 2.5));
            EXPECT_TRUE(PrintedPdf::Has(pdf->drawings[2], BlackBox(115), 2.5));
            EXPECT_TRUE(PrintedPdf::Has(pdf->drawings[3], BlackBox(165), 2.5));
            EXPECT_TRUE(PrintedPdf::Has(pdf->drawings[1], PtBox(211.5, 141, 282, 197.4), 2.5));
        }
        if (c.mode == folPrintDriverSetting) {
            EXPECT_TRUE(PrintedPdf::Has(pdf->drawings[3], BlackBox(100), 2.5));
        }
    }
}

// An A4 page on the A5 queue set to a paper of 148 x 210 mm: fitted (mode
// 3) it prints on that paper at 70 % (148 / 210 rounded); by the document
// (mode 0) the queue has neither the paper nor room for a form of its
// size, so it prints on its own size.
TEST_F(ViewPrintTest, AnA4PageOnAnA5PrinterIsFittedOrKeepsItsSize) {
    Open(mixed);
    UsePrinter("Orvane_A5");
    host_->put("Unit", pa::Variant(std::int32_t{0}));  // millimetres
    const auto printer = host_->get("Printer").to_dispatch();
    printer->put("PaperSize", pa::Variant(std::int32_t{256}));
    printer->put("PaperWidth", pa::Variant(std::int32_t{148}));
    printer->put("PaperLength", pa::Variant(std::int32_t{210}));
    Document()->put("PrintPage", {pa::Variant(std::int32_t{2})}, pa::Variant(false));
    Document()->put("PrintPage", {pa::Variant(std::int32_t{3})}, pa::Variant(false));
    Document()->put("PrintPage", {pa::Variant(std::int32_t{4})}, pa::Variant(false));
    Document()->put("PrintPage", {pa::Variant(std::int32_t{5})}, pa::Variant(false));
    host_->put("PrintMode", pa::Variant(std::int32_t{folPrintJustFitToDriverSetting}));
    ASSERT_EQ(PrintOut("Orvane_A5", "A5 fit"), 0);
    auto pdf = Printed();
    ASSERT_TRUE(pdf);
    ExpectSizes(*pdf, {kA5});
    EXPECT_TRUE(PrintedPdf::Has(pdf->drawings[0], BlackBox(70), 2.5));

    host_->put("PrintMode", pa::Variant(std::int32_t{folPrintDocumentSetting}));
    ASSERT_EQ(PrintOut("Orvane_A5", "A5 document"), 0);
    pdf = Printed();
    ASSERT_TRUE(pdf);
    ExpectSizes(*pdf, {kA4});
    EXPECT_TRUE(PrintedPdf::Has(pdf->drawings[0], BlackBox(100), 2.5));
}

// The invoice reprint: pages 1 and 2 unmarked, pages 3 to 5 printed; the
// marks stay as the host set them; Printing fires for every page.
TEST_F(ViewPrintTest, AReprintFromPageThreeKeepsTheHostsMarks) {
    Open(mixed);
    Document()->put("PrintPage", {pa::Variant(std::int32_t{1})}, pa::Variant(false));
    Document()->put("PrintPage", {pa::Variant(std::int32_t{2})}, pa::Variant(false));
    ASSERT_EQ(PrintOut("Orvane_PDF", "reprint"), 0);
    EXPECT_EQ(sink_->events, EveryPage(kMixedPages));
    const auto pdf = Printed();
    ASSERT_TRUE(pdf);
    ExpectSizes(*pdf, {kB5, kUser, kA4});
    EXPECT_NE(pdf->texts[0].find('3'), std::string::npos);
    EXPECT_FALSE(Document()->get("PrintPage", {pa::Variant(std::int32_t{1})}).to_bool());
    EXPECT_TRUE(Document()->get("PrintPage", {pa::Variant(std::int32_t{3})}).to_bool());

    // No page marked: nothing reaches the spooler.
    for (std::int32_t page = 3; page <= kMixedPages; ++page)
        Document()->put("PrintPage", {pa::Variant(page)}, pa::Variant(false));
    EXPECT_EQ(PrintOut("Orvane_PDF", "none"), folViewErrNoPrintPages);
    EXPECT_TRUE(jobs_.ids().empty());
}

// A handler that cancels before the first page leaves no printed job; a
// PrintOut from inside a job is refused while the job goes on; Cancel in
// the progress dialog stops the job at the next page.
TEST_F(ViewPrintTest, AJobCanBeCancelledAndIsNotEnteredTwice) {
    Open(mixed);
    sink_->handler = [](const PrintingSink::Event& e) { return e.page == 0; };
    EXPECT_EQ(PrintOut("Orvane_PDF", "cancelled"), folViewErrUserCancel);
    EXPECT_EQ(sink_->events, EveryPage(0));
    EXPECT_FALSE(Printed());

    std::int32_t inner = 0;
    sink_->events.clear();
    sink_->handler = [&](const PrintingSink::Event& e) {
        if (e.page == 2) inner = Result("PrintOut", {pa::Variant(""), pa::Variant("inner"), pa::Variant(0)});
        return false;
    };
    EXPECT_EQ(PrintOut("Orvane_PDF", "outer"), 0);
    EXPECT_EQ(inner, kViewBusy);
    EXPECT_EQ(sink_->events, EveryPage(kMixedPages));
    const auto pdf = Printed();
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->sizes.size(), static_cast<std::size_t>(kMixedPages));

    // With the progress dialog no Printing event fires.
    sink_->events.clear();
    sink_->handler = nullptr;
    QTimer::singleShot(0, [this] {
        auto* dialog = Control().Frame()->findChild<CPrintingDialog*>("PrintingDialog");
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->Line(CPrintingDialog::kPrinterLine), "Orvane_PDF");
        dialog->findChild<QPushButton*>("2")->click();
    });
    EXPECT_EQ(PrintOut("Orvane_PDF", "progress", 2), folViewErrUserCancel);
    EXPECT_TRUE(sink_->events.empty());
    EXPECT_FALSE(Printed());
    EXPECT_EQ(Control().Frame()->findChild<CPrintingDialog*>("PrintingDialog"), nullptr);
}

// The printer confirmed in the printer set-up takes over the next job,
// with its paper on every page; the job after it prints on the printer
// named again.
TEST_F(ViewPrintTest, ThePrinterChosenInTheSetupPrintsTheNextJob) {
    Open(mixed);
    WhenDialogShows([](QDialog& dialog) {
        auto* list = dialog.findChild<QComboBox*>(fvcore::CPrinterSetupDialog::kPrinterListSetup);
        const int a5 = list->findText("Orvane_A5");
        list->setCurrentIndex(a5);
        emit list->activated(a5);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_EQ(Result("ShowPrinterSetup", {pa::Variant("")}), folViewIdOk);
    EXPECT_EQ(host_->get("Printer").to_dispatch()->get("PrinterName").to_string(), "Orvane_A5");

    ASSERT_EQ(PrintOut("Orvane_PDF", "chosen"), 0);
    auto pdf = Printed();
    ASSERT_TRUE(pdf);
    ExpectSizes(*pdf, {kA5, kA5, kA5, kA5, kA5});

    ASSERT_EQ(PrintOut("Orvane_PDF", "named"), 0);
    pdf = Printed();
    ASSERT_TRUE(pdf);
    ExpectSizes(*pdf, {kA4, kA5Turned, kB5, kUser, kA4});
}

// An empty printer name prints on the current printer; the print dialog
// prints the pages chosen in it on the printer chosen in it, which stays
// the current printer, and leaves the host's marks as they were.
TEST_F(ViewPrintTest, ThePrintDialogChoosesThePrinterAndThePages) {
    Open(mixed);
    host_->put("PrintMode", pa::Variant(std::int32_t{folPrintDriverSetting}));
    UsePrinter("Orvane_A5");
    ASSERT_EQ(PrintOut("", "current"), 0);
    auto pdf = Printed();
    ASSERT_TRUE(pdf);
    ExpectSizes(*pdf, {kA5, kA5, kA5, kA5, kA5});

    WhenDialogShows([](QDialog& dialog) {
        auto* list = dialog.findChild<QComboBox*>(fvcore::CPrinterSetupDialog::kPrinterListPrint);
        const int a4 = list->findText("Orvane_PDF");
        list->setCurrentIndex(a4);
        emit list->activated(a4);
        dialog.findChild<QSpinBox*>(fvcore::CPrinterSetupDialog::kFromPage)->setValue(2);
        dialog.findChild<QSpinBox*>(fvcore::CPrinterSetupDialog::kToPage)->setValue(3);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    sink_->events.clear();
    ASSERT_EQ(PrintOut("", "dialog", 1), 0);
    EXPECT_EQ(sink_->events, EveryPage(kMixedPages));
    pdf = Printed();
    ASSERT_TRUE(pdf);
    ExpectSizes(*pdf, {kA4, kA4});
    EXPECT_NE(pdf->texts[0].find("横長の頁"), std::string::npos);
    EXPECT_NE(pdf->texts[1].find('3'), std::string::npos);
    EXPECT_EQ(host_->get("Printer").to_dispatch()->get("PrinterName").to_string(), "Orvane_PDF");
    for (std::int32_t page = 1; page <= kMixedPages; ++page)
        EXPECT_TRUE(Document()->get("PrintPage", {pa::Variant(page)}).to_bool()) << page;
}

// The first paint hands the page's paper to the current printer, the
// window's printer set-up that of the page shown; lengths go in the
// control's unit (hundredths of a millimetre, then millimetres).
TEST_F(ViewPrintTest, ThePagesPaperReachesThePrinterInTheControlsUnit) {
    Open(mixed);
    const auto printer = host_->get("Printer").to_dispatch();
    EXPECT_EQ(printer->get("PaperSize").to_i4(), 9);
    EXPECT_NEAR(printer->get("PaperWidth").to_i4(), 21000, 10);
    EXPECT_NEAR(printer->get("PaperLength").to_i4(), 29700, 10);

    host_->put("Page", pa::Variant(std::int32_t{2}));
    host_->put("Unit", pa::Variant(std::int32_t{0}));  // millimetres
    WhenDialogShows([](QDialog& dialog) { dialog.reject(); });
    Control().Frame()->Command(kCmdPrinterSetup)->trigger();
    EXPECT_EQ(printer->get("PaperSize").to_i4(), 11);
    EXPECT_EQ(printer->get("Orientation").to_i4(), 2);
    EXPECT_NEAR(printer->get("PaperWidth").to_i4(), 148, 1);
    EXPECT_NEAR(printer->get("PaperLength").to_i4(), 210, 1);
    EXPECT_FALSE(Control().PrinterChosen());
}

// The window's print command tells why nothing was printed.
TEST_F(ViewPrintTest, ThePrintCommandTellsWhyNothingPrinted) {
    Open(mixed);
    for (std::int32_t page = 1; page <= kMixedPages; ++page)
        Document()->put("PrintPage", {pa::Variant(page)}, pa::Variant(false));
    platform::forms::DialogScript script;
    script.answer(platform::forms::MsgResult::Ok);
    EXPECT_EQ(Control().GetDocumentTitle(), "mixed.cid");
    Control().Frame()->Command(kCmdPrint)->trigger();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, "印刷対象ページがありません。");
}

// What PrintOut answers before a job starts.
TEST_F(ViewPrintTest, PrintOutRefusesWhatItCannotPrint) {
    EXPECT_FALSE(Control().PrintPermitted());
    EXPECT_EQ(PrintOut("", "closed"), folViewErrNotOpenDocument);
    Open(mixed);
    EXPECT_EQ(PrintOut("No such printer", "unknown"), folViewErrPrinterNotExists);
    // The print dialog cancelled.
    WhenDialogShows([](QDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(PrintOut("", "dialog", 1), folViewIdCancel);
    // A document whose container forbids printing.
    Control().SetPrintPermitted(false);
    EXPECT_EQ(PrintOut("", "forbidden"), folViewErrPrintNotPermitted);
    EXPECT_TRUE(sink_->events.empty());
}

// Data of the document that cannot be read while the job runs ends the
// job with nothing printed, and the document stays open: a page whose place
// is lost (the job stops at it), and the font table the first drawing of a
// page reads (the job stops at page 1).
TEST_F(ViewPrintTest, DataThatCannotBeReadEndsTheJob) {
    const struct {
        const char* what;
        std::function<void(CDocumentFile&)> damage;
        int pages_done;
    } cases[] = {
        {"page 3",
         [](CDocumentFile& file) { file.PageIndex().Entries[2].Position = std::numeric_limits<std::int32_t>::max(); },
         2},
        {"font table",
         [](CDocumentFile& file) { file.Header().FontTablePosition = std::numeric_limits<std::uint32_t>::max(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened without a paint: nothing of the document drawn yet.
        Result("CloseDocument");
        ASSERT_EQ(Result("OpenDocument", {pa::Variant(mixed)}), 0);
        c.damage(Control().Document().Printer()->GetDocument());
        sink_->events.clear();
        EXPECT_EQ(PrintOut("Orvane_PDF", "unreadable"), folViewErrReadDocument);
        EXPECT_EQ(sink_->events, EveryPage(c.pages_done));
        EXPECT_FALSE(Printed());
        EXPECT_EQ(Control().Document().State(), CXDocument::kOpen);
        EXPECT_EQ(Document()->get("AllPages").to_i4(), kMixedPages);
    }
}

// A picture that cannot be drawn (a file cut short here; one whose
// painting would cost more than a picture may is drawn so too) prints as
// its placeholder with the rest of the page, and the print answers what
// the drawing control answers for an object it could not draw, so that the
// user is told.
TEST_F(ViewPrintTest, APictureDrawnAsThePlaceholderIsToldByThePrint) {
    Open(with_placeholder);
    EXPECT_EQ(PrintOut("Orvane_PDF", "placeholder"), folViewErrObjectDraw);
    EXPECT_EQ(sink_->events, EveryPage(2));
    const std::optional<PrintedPdf> pdf = Printed();
    ASSERT_TRUE(pdf) << "the pages are printed";
    EXPECT_EQ(pdf->sizes.size(), 2u);
    Result("CloseDocument");
    Open(papers);
    EXPECT_EQ(PrintOut("Orvane_PDF", "no placeholder"), folViewNoError);
    EXPECT_TRUE(Printed());
}

// What the preview shows as the placeholder prints as one, in every box
// (a picture refused at the printer's resolution, one refused in each of
// twenty boxes, and pictures beyond what their page may pay for), and the
// print answers as for any picture it could not draw.
TEST_F(ViewPrintTest, WhatThePreviewShowsAsThePlaceholderPrintsAsOne) {
    for (const auto& [document, boxes] : {std::pair{refused_at_print, 1}, std::pair{twenty_combs, 20}}) {
        Open(document);
        EXPECT_EQ(PrintOut("Orvane_PDF", "refused pictures"), folViewErrObjectDraw) << document;
        const std::optional<PrintedPdf> pdf = Printed();
        ASSERT_TRUE(pdf) << document;
        ASSERT_EQ(pdf->images.size(), 1u);
        for (const PageSpec::Picture& box : PictureBoxes("", boxes))
            EXPECT_TRUE(PrintedPdf::Has(pdf->images[0], PtBox(box.x, box.y, box.x + box.width, box.y + box.height)))
                << document << ": the placeholder at " << box.x << ", " << box.y;
        Result("CloseDocument");
    }
    // Boxes beyond what the page may pay for print as the placeholder, told
    // as a picture refused.
    Open(beyond_the_page);
    EXPECT_EQ(PrintOut("Orvane_PDF", "beyond the page"), folViewErrObjectDraw);
    const std::optional<PrintedPdf> pdf = Printed();
    ASSERT_TRUE(pdf);
    EXPECT_FALSE(pdf->images.at(0).empty()) << "placeholders";
    EXPECT_FALSE(pdf->drawings.at(0).empty()) << "the boxes drawn";
}

// A job prints each page as the preview shows it: after four pages of
// pictures painted once and placed in the PDF, a label sheet of twenty
// boxes of one picture is shown and printed in every box (no placeholder),
// and so is a sheet of it with a hatch added, whatever place of the
// hatch's 8 pixels each box lies at; the PDF handed to the queue holds one
// form for each picture however many boxes draw it, its text stays text
// through the queue, and PrintOut answers success. (That no amount of
// paintings on the pages before stops a page placing its own is the PDF
// surface's test: pages past 256 MB of paintings would make this job too
// large for a test.)
TEST_F(ViewPrintTest, ALabelSheetAfterPagesOfPicturesPrintsAsThePreviewShowsIt) {
    Open(labels_after_scans);
    for (const std::int32_t page : {5, 6}) {
        host_->put("Page", pa::Variant(page));
        Control().Frame()->View()->viewport()->repaint();
        EXPECT_EQ(Control().Frame()->PaneText(0), "") << "the preview shows every label of page " << page;
    }
    EXPECT_EQ(PrintOut("Orvane_PDF", "labels after scans"), folViewNoError);
    const int job = jobs_.only();
    const std::filesystem::path handed = dir_.path() / "handed.pdf";
    ASSERT_TRUE(SaveHandedPdf(job, handed));
    const testsupport::ProcessResult forms = testsupport::run_python(
        "import sys, fitz\n"
        "doc = fitz.open(sys.argv[1])\n"
        "print(sum(1 for x in range(1, doc.xref_length()) if doc.xref_get_key(x, 'Subtype')[1] == '/Form'))\n",
        {handed.string()});
    EXPECT_EQ(forms.out, "6\n");
    EXPECT_EQ(testsupport::run({"qpdf", "--check", handed.string()}).exit_code, 0);
    const std::optional<std::filesystem::path> printed = testsupport::take_printed_pdf(job, dir_.path(), submitted_);
    ASSERT_TRUE(printed);
    EXPECT_EQ(testsupport::run({"pdffonts", printed->string()}).out.find("Type 3"), std::string::npos);
    const PrintedPdf pdf = ReadTurnedPdf(*printed);
    ASSERT_EQ(pdf.images.size(), 6u);
    EXPECT_NE(pdf.texts[4].find('5'), std::string::npos) << "the page's number, as text";
    for (int page = 0; page < 4; ++page) EXPECT_FALSE(pdf.images[page].empty()) << "the scan of page " << page + 1;
    for (const int page : {4, 5}) {
        // A hatch's pattern is an image of 8 pixels; a placeholder one over its box.
        EXPECT_TRUE(std::none_of(pdf.images[page].begin(), pdf.images[page].end(),
                                 [](const PdfBox& image) { return image.x1 - image.x0 > 10; }))
            << "no placeholder among the labels of page " << page + 1;
        for (const PageSpec::Picture& box : PictureBoxes("", 20))
            EXPECT_TRUE(std::any_of(pdf.drawings[page].begin(), pdf.drawings[page].end(),
                                    [&](const PdfBox& d) {
                                        return d.x0 >= Pt(box.x) - 1 && d.x1 <= Pt(box.x + box.width) + 1 &&
                                               d.y0 >= Pt(box.y) - 1 && d.y1 <= Pt(box.y + box.height) + 1;
                                    }))
                << "a label of page " << page + 1 << " drawn at " << box.x << ", " << box.y;
    }
}

// A job whose work folder's disk fills up where its files cannot go on
// (the work folder is the temporary folder's disk), with room for nothing
// or for a part of the job: the print fails, leaves nothing behind, and
// tells the host why as the spooler tells it, a Printing event with status
// -4, whichever step the disk broke.
TEST_F(ViewPrintTest, AFullDiskIsToldToTheHostAsTheSpoolerTellsIt) {
    Open(labels_after_scans);
    const std::filesystem::path work = dir_.path() / "work";
    std::filesystem::create_directories(work);
    for (const std::size_t room : {std::size_t{4096}, std::size_t{256} << 10}) {
        SCOPED_TRACE(std::to_string(room) + " bytes of room");
        int status = 0;
        const std::optional<std::string> found = testsupport::forked_findings(
            dir_.path() / "found",
            [&]() -> std::string {
                if (!testsupport::see_small_disk(work, room)) ::_exit(testsupport::No_Namespace);
                ::setenv("TMPDIR", work.c_str(), 1);
                cupsSetServer(nullptr);  // the test process's connection is not this one's
                const std::int32_t result = PrintOut("Orvane_PDF", "full disk");
                const auto full = std::count_if(sink_->events.begin(), sink_->events.end(),
                                                [](const PrintingSink::Event& e) { return e.status == -4; });
                std::string found;
                if (result != folViewErrStartPage && result != folViewErrEndPage && result != folViewErrEndDoc)
                    found += "PrintOut answered " + std::to_string(result) + "; ";
                if (full != 1) found += std::to_string(full) + " events of a full disk; ";
                if (!testsupport::listing(work).empty())
                    found += "left " + ::testing::PrintToString(testsupport::listing(work));
                return found;
            },
            &status);
        if (status == testsupport::No_Namespace) GTEST_SKIP() << "no mount namespace here";
        EXPECT_EQ(found, "");
    }
}

// How each page's paper is matched to a printer's papers, as the page view
// lays the page out: by code within 1 %, else by size (a form registered
// for a size the printer lacks), else a user size with the registration
// error as the paper's name; by PrintMode the printer's paper and a fit.
TEST_F(ViewPrintTest, EachPageIsMatchedToAPaperOfThePrinter) {
    Open(papers);
    const struct {
        const char* printer;
        std::int32_t mode, page;
        std::string name;   // a part of it; empty: not checked
        std::int32_t code;  // -1: a form's code
        double scale;
    } cases[] = {
        {"Orvane_PDF", folPrintDocumentSetting, 1, "", 9, 100},
        // 214 mm wide is 2 % off A4: a form of its own size.
        {"Orvane_PDF", folPrintDocumentSetting, 2, "Folivra Form ", -1, 100},
        {"Orvane_A5", folPrintDocumentSetting, 1, "用紙情報登録エラー", 256, 100},
        // 120 x 235 mm lies within 1 % of the Chou 3 envelope.
        {"Orvane_A5", folPrintDocumentSetting, 3, "Chou #3", 73, 100},
        // The queue's A5 is 148.5 mm wide: 148.5 / 210 is 70.7 %.
        {"Orvane_A5", folPrintJustFitToDriverSetting, 1, "A5", 11, 71},
        // The printer's orientation (upright) and the document's scale.
        {"Orvane_A5", folPrintDriverSetting, 4, "A5", 11, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.printer) + " mode " + std::to_string(c.mode) + " page " + std::to_string(c.page));
        UsePrinter(c.printer);
        host_->put("PrintMode", pa::Variant(c.mode));
        host_->put("Page", pa::Variant(c.page));
        const CPagePrintSetup& setup = Control().Frame()->View()->PrintSetup();
        if (!c.name.empty()) {
            EXPECT_NE(setup.PaperNameText.find(c.name), std::string::npos) << setup.PaperNameText;
        }
        if (c.code == -1) {
            EXPECT_GE(setup.PaperCode, 512);
        } else if (c.code >= 0) {
            EXPECT_EQ(setup.PaperCode, c.code);
        }
        EXPECT_DOUBLE_EQ(setup.PrintScale, c.scale);
        if (c.mode == folPrintDriverSetting) {
            EXPECT_EQ(setup.Orientation, 1);
        }
    }
}

}  // namespace
}  // namespace fv::testing

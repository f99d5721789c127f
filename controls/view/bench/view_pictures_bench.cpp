// What the viewer pays for a dear metafile: a document of three pages, the
// file named on the command line in one box of 80 × 50 mm on the first,
// in twenty such boxes (two columns, each overlapping the next) on the
// second, and on the third in twenty boxes drawn one by one, each a tenth
// of a millimetre narrower than the one before, shown in a viewer
// control's window (offscreen) with the whole page in view. For each page:
// the processor seconds of its first paint and of each of three repaints
// after it, and whether the status bar told of a placeholder. Then the
// second page at 200 %: its first paint, and the seconds of scrolling it
// from top to bottom half a window at a time (the steps and the most one
// took). With `print`, the document is then printed to the local PDF
// queue of scripts/test-services at the printer's 600 dpi: the processor
// seconds of PrintOut and its result (-20 where a box printed the
// placeholder); the job is cancelled once it is handed over.
//
//   view_pictures_bench FILE.emf|FILE.wmf [print]

#include <cups/cups.h>

#include <QApplication>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "controls/printers/fv_core_module.h"
#include "controls/view/bench/viewer_window.h"
#include "controls/view/fol_view_enums.h"
#include "controls/view/fv_view_ctrl.h"
#include "controls/view/fv_view_module.h"
#include "controls/view/tests/fixture_documents.h"
#include "controls/view/view_frame.h"
#include "controls/view/view_view.h"
#include "platform/automation/class_factory.h"
#include "platform/forms/application.h"
#include "testsupport/cups/own_print_jobs.h"
#include "testsupport/testsupport.h"

namespace {

namespace pa = platform::automation;

// The page of one box, the page of twenty, as box_form.sh lays them, and
// the twenty each a tenth of a millimetre narrower than the last (lengths
// in hundredths of a millimetre).
fv::testing::DocumentSpec Boxes(const std::string& picture) {
    fv::testing::DocumentSpec spec;
    spec.unit = 1;
    std::vector<fv::testing::PageSpec::Picture> one = fv::testing::PictureBoxes(picture, 1),
                                                twenty = fv::testing::PictureBoxes(picture, 20);
    for (auto* boxes : {&one, &twenty})
        for (fv::testing::PageSpec::Picture& box : *boxes) {
            box.x *= 100;
            box.y *= 100;
            box.width *= 100;
            box.height *= 100;
        }
    std::vector<fv::testing::PageSpec::Picture> narrowing = twenty;
    for (std::size_t i = 0; i < narrowing.size(); ++i) narrowing[i].width -= static_cast<std::int32_t>(10 * i);
    spec.pages = {fv::testing::PageSpec{.number = "1", .pictures = one},
                  fv::testing::PageSpec{.number = "2", .pictures = twenty},
                  fv::testing::PageSpec{.number = "3", .pictures = narrowing}};
    return spec;
}

double PaintSeconds(fv::CFvViewView& view) {
    const double start = testsupport::process_seconds();
    view.viewport()->repaint();
    return testsupport::process_seconds() - start;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: view_pictures_bench FILE.emf|FILE.wmf [print]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::forms::ensure_application();
    testsupport::ScopedRegistry registry;
    testsupport::TempDir dir("fvview-pictures-bench");
    if (fvcore::RegisterFvCore() != pa::S_OK || fv::RegisterFvView() != pa::S_OK) return 1;
    const std::filesystem::path picture = dir.path() / std::filesystem::path(argv[1]).filename();
    std::filesystem::copy_file(argv[1], picture);
    const std::string document = fv::testing::WriteDocument(dir.path(), "pictures.cid", Boxes(picture.string()));

    fv::testing::ViewerWindow viewer(900, 1100);
    pa::Ref<pa::Dispatch>& host = viewer.host;
    fv::CFvViewCtrl& control = viewer.control;
    fv::CFvViewView& view = *control.Frame()->View();
    host->put("ViewScaleMode", pa::Variant(std::int32_t{fv::folViewScaleWindow}));
    if (host->call("OpenDocument", {pa::Variant(document)}).to_i4() != 0) return 1;
    control.Frame()->OnFrameTimer();

    std::printf("%s, %lld bytes, at %d %% (whole page in view), processor seconds\n", picture.filename().c_str(),
                static_cast<long long>(std::filesystem::file_size(picture)), control.GetViewScale());
    for (const char* page : {"1 box", "20 boxes", "20 narrowing"}) {
        if (page[0] == '2') host->call("NextPage");
        const double first = PaintSeconds(view);
        std::vector<double> again;
        for (int run = 0; run < 3; ++run) again.push_back(PaintSeconds(view));
        const bool told = !control.Frame()->PaneText(0).isEmpty();
        std::printf("%-12s: first paint %7.2f, repaints %7.2f %7.2f %7.2f, placeholder told: %s\n", page, first,
                    again[0], again[1], again[2], told ? "yes" : "no");
        if (const char* out = std::getenv("ORVANE_SCREENSHOT_DIR"))
            view.viewport()->grab().save(QString::fromStdString(std::string(out) + "/view-pictures-" +
                                                                std::to_string(control.GetPage()) + ".png"));
    }
    host->call("PreviousPage");
    host->put("ViewScaleMode", pa::Variant(std::int32_t{fv::folViewScaleValue}));
    host->put("ViewScale", pa::Variant(std::int32_t{200}));
    const double first = PaintSeconds(view);
    QScrollBar& bar = *view.verticalScrollBar();
    double scrolled = 0, most = 0;
    int steps = 0;
    for (int to = bar.singleStep(); to <= bar.maximum() + bar.pageStep() / 2; to += bar.pageStep() / 2, ++steps) {
        bar.setValue(std::min(to, bar.maximum()));
        const double step = PaintSeconds(view);
        scrolled += step;
        most = std::max(most, step);
    }
    std::printf("20 box(es) at 200 %%: first paint %7.2f, scrolled down in %d steps %7.2f (the most %.2f)\n", first,
                steps, scrolled, most);
    if (argc < 3 || std::string(argv[2]) != "print") return 0;

    const testsupport::OwnPrintJobs jobs;
    const double start = testsupport::process_seconds();
    const std::int32_t result =
        host->call("PrintOut", {pa::Variant(std::string("Orvane_PDF")), pa::Variant(std::string("view pictures")),
                                pa::Variant(std::int32_t{0})})
            .to_i4();
    const double seconds = testsupport::process_seconds() - start;
    const int job = jobs.only();
    if (job > 0) cupsCancelJob2(CUPS_HTTP_DEFAULT, "Orvane_PDF", job, 0);
    std::printf("printed, 3 pages: %7.2f s, PrintOut %d\n", seconds, result);
    return 0;
}

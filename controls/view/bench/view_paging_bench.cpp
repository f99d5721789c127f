// How fast the viewer shows a long document: a 500-page document opened in
// a viewer control's window (offscreen), the time until its first page is
// painted, then every page from the first to the last at fit window and at
// 150 % (the whole page in the window), each painted once; beside it the
// form renderer (orvane-render) drawing the same page to an image at the
// same size, as a separate program run.
//
//   view_paging_bench [pages]      (500 unless given)

#include <QApplication>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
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
#include "controls/view/x_document.h"
#include "engine/docprint/document_printer.h"
#include "engine/document/page/document_page.h"
#include "engine/render/page_protocol.h"
#include "platform/automation/class_factory.h"
#include "platform/forms/application.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/image_surface.h"
#include "testsupport/testsupport.h"

namespace {

namespace pa = platform::automation;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Figures {
    double mean = 0, median = 0, slowest = 0;
};

Figures Summarise(std::vector<double> ms) {
    Figures f;
    if (ms.empty()) return f;
    f.mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    f.median = ms[ms.size() / 2];
    f.slowest = ms.back();
    return f;
}

// Every page once: the move to it (layout included) and its paint.
std::vector<double> PageThrough(pa::Dispatch& host, fv::CFvViewView& view, int pages, std::vector<double>* moves) {
    std::vector<double> paints;
    host.call("FirstPage");
    for (int page = 1; page <= pages; ++page) {
        const auto move = Clock::now();
        if (page > 1) host.call("NextPage");
        if (moves) moves->push_back(MsSince(move));
        const auto paint = Clock::now();
        view.viewport()->repaint();
        paints.push_back(MsSince(paint));
    }
    return paints;
}

// One run of the form renderer on the page's form, in milliseconds.
double RenderOnce(const std::vector<std::string>& args) {
    const auto start = Clock::now();
    const testsupport::ProcessResult result = testsupport::run(args);
    if (result.exit_code != 0 && args.size() > 1) std::fprintf(stderr, "orvane-render failed\n");
    return MsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::forms::ensure_application();
    testsupport::ScopedRegistry registry;
    testsupport::TempDir dir("fvview-bench");
    if (fvcore::RegisterFvCore() != pa::S_OK || fv::RegisterFvView() != pa::S_OK) return 1;

    std::printf("writing %d pages ...\n", pages);
    const std::string document = fv::testing::WriteDocument(dir.path(), "bench.cid", fv::testing::Pages(pages));

    // Room for the whole page at 150 % (96 dpi: 1,190 × 1,684 pixels).
    fv::testing::ViewerWindow viewer(1300, 1850);
    pa::Ref<pa::Dispatch>& host = viewer.host;
    fv::CFvViewCtrl& control = viewer.control;
    fv::CFvViewView& view = *control.Frame()->View();
    host->put("ViewScaleMode", pa::Variant(std::int32_t{fv::folViewScaleWindow}));

    const auto open = Clock::now();
    if (host->call("OpenDocument", {pa::Variant(document)}).to_i4() != 0) return 1;
    const double opened = MsSince(open);
    view.viewport()->repaint();
    const double first_page = MsSince(open);

    std::vector<double> moves;
    const Figures fit = Summarise(PageThrough(*host, view, pages, &moves));
    const Figures move = Summarise(moves);
    host->put("ViewScaleMode", pa::Variant(std::int32_t{fv::folViewScaleValue}));
    host->put("ViewScale", pa::Variant(std::int32_t{150}));
    const bool whole_page = view.horizontalScrollBar()->maximum() == 0 && view.verticalScrollBar()->maximum() == 0;
    const Figures at150 = Summarise(PageThrough(*host, view, pages, nullptr));
    // What was painted last, to look at.
    if (const char* out = std::getenv("ORVANE_SCREENSHOT_DIR"))
        view.viewport()->grab().save(QString::fromStdString(std::string(out) + "/bench-last-page.png"));

    // The same page drawn by the engine into an image of the page's size,
    // as the form renderer does it, without a window.
    std::vector<double> engine_draws;
    {
        fv::CDocumentPage& page = control.Document().Printer()->GetPage(pages);
        const fv::CDeviceScale scale(96, 96, 150);
        for (int run = 0; run < 50; ++run) {
            const auto start = Clock::now();
            platform::gdi::ImageSurface surface(scale.ToDeviceX(11905512), scale.ToDeviceY(16837795), 96, 96);
            platform::gdi::DeviceContext dc(surface);
            fv::PageRenderOptions options;
            options.scale_percent = 150;
            fv::DrawFormPage(dc, *page.PageForm, options);
            dc.EndDoc();
            engine_draws.push_back(MsSince(start));
        }
    }
    const Figures engine = Summarise(engine_draws);

    const std::string render = std::string(ORVANE_BIN_DIR) + "/orvane-render";
    const std::string form = std::string(FVVIEW_FORMS_DIR) + "/ViewPage.FVF";
    const std::string png = (dir.path() / "page.png").string();
    std::vector<double> renders, starts;
    for (int run = 0; run < 20; ++run) {
        renders.push_back(RenderOnce({render, "--dpi", "96", "--scale", "150", "--png", png, form}));
        starts.push_back(RenderOnce({render}));  // the usage message: start-up alone
    }
    const Figures tool = Summarise(renders);
    const Figures startup = Summarise(starts);

    std::printf("pages: %d\n", pages);
    std::printf("open (every page read for its offsets): %.1f ms\n", opened);
    std::printf("time to first page (open + first paint at fit window): %.1f ms\n", first_page);
    std::printf("fit window, move to the next page (layout): mean %.2f ms, median %.2f ms\n", move.mean, move.median);
    std::printf("fit window, paint per page: mean %.2f ms, median %.2f ms, slowest %.2f ms\n", fit.mean, fit.median,
                fit.slowest);
    std::printf("150 %%, paint per page%s: mean %.2f ms, median %.2f ms, slowest %.2f ms\n",
                whole_page ? " (whole page)" : " (part of the page)", at150.mean, at150.median, at150.slowest);
    std::printf(
        "orvane-render, the page's form at 96 dpi 150 %% to PNG: median %.2f ms per run, of which start-up "
        "%.2f ms\n",
        tool.median, startup.median);
    std::printf("the page drawn in-process as orvane-render draws it (no start-up, no PNG): median %.2f ms\n",
                engine.median);
    std::printf(
        "ratio paint at 150 %% / orvane-render run: %.3f; / orvane-render less start-up: %.3f; "
        "/ in-process page drawing: %.2f\n",
        at150.median / tool.median, at150.median / std::max(0.01, tool.median - startup.median),
        at150.median / engine.median);
    return 0;
}

// Times the drawing control on a job of many slips (500 pages of 20 values
// unless a page count is given), driven as a host drives it, through the
// dispatch interface of a control made by its ProgID:
//
//   write     the host sequence into an output document
//   print     PrintDocument of that document to the PDF queue (until the
//             call returns; then until the queue has written the PDF)
//   job       the same pages printed straight in a printer job
//   render    the same pages drawn by the engine's page renderer onto one
//             PDF at the printer's resolution, as orvane-render draws a form
//             page: the baseline the printing is compared with
//
// Run with the local CUPS of scripts/test-services up:
//   build/bench/fvdraw_print_bench [pages]

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/draw/fv_draw_module.h"
#include "controls/draw/tests/test_bitmap.h"
#include "controls/printers/fv_core_module.h"
#include "engine/base/units.h"
#include "engine/document/file/document_file.h"
#include "engine/render/page_protocol.h"
#include "platform/automation/class_factory.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/pdf_surface.h"
#include "platform/printing/print_job.h"
#include "testsupport/cups/own_print_jobs.h"
#include "testsupport/testsupport.h"

namespace {

namespace pa = platform::automation;
using Clock = std::chrono::steady_clock;

double Seconds(const std::function<void()>& run) {
    const auto start = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string Value(int page, int field) {
    char text[32];
    std::snprintf(text, sizeof text, "V%02d-P%04d", field, page);
    return text;
}

// The host's objects of the slip form, looked up once as a host keeps them.
struct SlipFields {
    pa::Ref<pa::Dispatch> number;
    std::vector<pa::Ref<pa::Dispatch>> values;

    explicit SlipFields(pa::Dispatch& form) {
        auto objects = form.get("FvObjects").to_dispatch();
        number = objects->get("Item", {pa::Variant("伝票番号")}).to_dispatch();
        for (int field = 1; field <= 20; ++field) {
            char name[16];
            std::snprintf(name, sizeof name, "値%02d", field);
            values.push_back(objects->get("Item", {pa::Variant(name)}).to_dispatch());
        }
    }
    void Fill(pa::Dispatch& form, int page) {
        form.call("ClearAllFields");
        number->put("Text", pa::Variant(std::int32_t{100000 + page}));
        for (int field = 1; field <= 20; ++field)
            values[static_cast<std::size_t>(field - 1)]->put("Text", pa::Variant(Value(page, field)));
    }
};

int Check(std::int32_t result, const char* what) {
    if (result != 0) {
        std::fprintf(stderr, "%s failed: %d\n", what, result);
        std::exit(1);
    }
    return result;
}

// The document's pages, read and filled beforehand.
struct FilledPages {
    fv::CTempFileList temp_files;
    std::vector<std::unique_ptr<fv::CDocumentPage>> pages;

    explicit FilledPages(const std::string& document) {
        fv::CDocumentFile read;
        read.SetTempFileList(&temp_files);
        read.Open(document);
        for (int number = 1; number <= read.GetPageCount(); ++number) {
            pages.push_back(std::make_unique<fv::CDocumentPage>(&temp_files));
            read.ReadPage(*pages.back(), number);
            pages.back()->ApplyValues();
        }
    }
};

// Every page drawn as orvane-render draws a form page, into one PDF at the
// printer's resolution.
void RenderPages(FilledPages& filled, const std::string& pdf) {
    platform::gdi::PdfSurface surface(pdf, platform::printing::PrintJob::kDpi);
    platform::gdi::DeviceContext dc(surface);
    for (const auto& page : filled.pages) {
        dc.StartPage();
        fv::DrawFormPage(dc, *page->PageForm);
        dc.EndPage();
    }
    dc.EndDoc();
}

}  // namespace

int main(int argc, char** argv) {
    const int pages = argc > 1 ? std::atoi(argv[1]) : 500;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    testsupport::ScopedRegistry registry;
    testsupport::TempDir dir("fvdraw-bench");
    fvcore::RegisterFvCore();
    fv::RegisterFvDraw();
    pa::Ref<pa::Dispatch> control = pa::create_object(fv::kFvDrawProgId);
    control->put("DocumentPath", pa::Variant(dir.path().string()));
    control->put("FormPath", pa::Variant(DRAW_FORMS_DIR));
    control->put("ImagePath", pa::Variant(dir.path().string()));
    fv::testing::WriteBmp(dir.path() / "logo.bmp", 8, 4, 0x000000FF);
    const std::string title = "FvDraw bench";

    const double write = Seconds([&] {
        control->call("Initialize");
        Check(control->call("StartDocument", {pa::Variant("bench.cid"), pa::Variant(title)}).to_i4(), "StartDocument");
        auto form = control->call("OpenForm", {pa::Variant("Slip.FVF")}).to_dispatch();
        SlipFields fields(*form);
        for (int page = 1; page <= pages; ++page) {
            fields.Fill(*form, page);
            Check(form->call("PrintOut").to_i4(), "PrintOut");
        }
        form->call("Close");
        Check(control->call("EndDocument").to_i4(), "EndDocument");
    });

    const auto submitted = std::filesystem::file_time_type::clock::now();
    const testsupport::OwnPrintJobs jobs;
    const double print =
        Seconds([&] { Check(control->call("PrintDocument", {pa::Variant("bench.cid")}).to_i4(), "PrintDocument"); });
    const int printed_job = jobs.only();
    double spooled = 0;
    if (printed_job > 0) {
        spooled = Seconds([&] { testsupport::take_printed_pdf(printed_job, dir.path(), submitted); });
    }

    const double job = Seconds([&] {
        Check(control->call("StartPrinter", {pa::Variant(""), pa::Variant("納品書")}).to_i4(), "StartPrinter");
        auto form = control->call("OpenForm", {pa::Variant("Slip.FVF")}).to_dispatch();
        SlipFields fields(*form);
        for (int page = 1; page <= pages; ++page) {
            fields.Fill(*form, page);
            Check(form->call("PrintOut").to_i4(), "PrintOut");
        }
        form->call("Close");
        Check(control->call("EndPrinter").to_i4(), "EndPrinter");
    });
    const int job_id = control->get("JobID").to_i4();
    const double job_spooled = Seconds([&] { testsupport::take_printed_pdf(job_id, dir.path(), submitted); });

    std::unique_ptr<FilledPages> filled;
    const double read = Seconds([&] { filled = std::make_unique<FilledPages>((dir.path() / "bench.cid").string()); });
    const double render = Seconds([&] { RenderPages(*filled, (dir.path() / "render.pdf").string()); });

    std::printf("%d pages, 20 values a page\n", pages);
    std::printf("write document (host sequence)   %8.2f s  %6.2f ms/page\n", write, 1000 * write / pages);
    std::printf("PrintDocument to the PDF queue   %8.2f s  %6.2f ms/page  (ratio to render %.2f)\n", print,
                1000 * print / pages, print / render);
    std::printf("  then until the queue's PDF      %8.2f s\n", spooled);
    std::printf("printer job, same pages          %8.2f s  %6.2f ms/page  (ratio to render %.2f)\n", job,
                1000 * job / pages, job / render);
    std::printf("  then until the queue's PDF      %8.2f s\n", job_spooled);
    std::printf("page renderer to one PDF         %8.2f s  %6.2f ms/page  (pages read before: %.2f s)\n", render,
                1000 * render / pages, read);
    return 0;
}

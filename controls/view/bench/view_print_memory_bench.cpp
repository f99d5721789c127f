// What a print job takes: a document of COUNT pages, each showing a
// different heavy picture (a scanned sheet of make_scans.py, as an EMF or
// as a BMP of the same pixels) in one box of 100 × 60 mm, printed by a
// viewer control to the local PDF queue at the printer's 600 dpi. One
// line: the pictures, the peak resident memory of the print (VmHWM, taken
// again from where the process stood when PrintOut was called), the
// processor seconds of PrintOut, the size of the PDF handed to the queue
// and PrintOut's result. The job is cancelled once it is handed over: the
// queue's own rendering is not the program's.
//
// Run with the local CUPS of scripts/test-services up:
//   view_print_memory_bench COUNT [emf|bmp]

#include <cups/cups.h>

#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "controls/printers/fv_core_module.h"
#include "controls/view/bench/viewer_window.h"
#include "controls/view/fv_view_ctrl.h"
#include "controls/view/fv_view_module.h"
#include "controls/view/tests/fixture_documents.h"
#include "controls/view/view_frame.h"
#include "platform/automation/class_factory.h"
#include "platform/forms/application.h"
#include "testsupport/cups/own_print_jobs.h"
#include "testsupport/testsupport.h"

namespace {

namespace pa = platform::automation;

// A field of /proc/self/status in MB.
double StatusMegabytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
    return 0;
}

// The peak resident memory starts again from what the process holds now.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The size CUPS took for the job, in MB.
double JobMegabytes(int job_id) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 1, CUPS_WHICHJOBS_ALL);
    double size = 0;
    for (int i = 0; i < count; ++i)
        if (jobs[i].id == job_id) size = jobs[i].size / 1024.0;
    cupsFreeJobs(count, jobs);
    return size;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: view_print_memory_bench COUNT [emf|bmp]\n");
        return 2;
    }
    const int count = std::atoi(argv[1]);
    const std::string kind = argc > 2 ? argv[2] : "emf";
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::forms::ensure_application();
    testsupport::ScopedRegistry registry;
    testsupport::TempDir dir("fvview-print-memory-bench");
    if (fvcore::RegisterFvCore() != pa::S_OK || fv::RegisterFvView() != pa::S_OK) return 1;
    const testsupport::ProcessResult made =
        testsupport::run({"/usr/bin/python3", std::string(ORVANE_SOURCE_DIR) + "/platform/gdi/tests/make_scans.py",
                          dir.path().string(), std::to_string(count), kind});
    if (made.exit_code != 0) {
        std::fprintf(stderr, "%s", made.out.c_str());
        return 1;
    }
    fv::testing::DocumentSpec spec;
    for (int n = 0; n < count; ++n) {
        const std::string picture = (dir.path() / ("scan-" + std::to_string(n) + "." + kind)).string();
        spec.pages.push_back(
            fv::testing::PageSpec{.number = std::to_string(n + 1), .pictures = {{picture, 20, 60, 100, 60}}});
    }
    const std::string document = fv::testing::WriteDocument(dir.path(), "scans.cid", spec);

    fv::testing::ViewerWindow viewer(900, 1100);
    pa::Ref<pa::Dispatch>& host = viewer.host;
    fv::CFvViewCtrl& control = viewer.control;
    if (host->call("OpenDocument", {pa::Variant(document)}).to_i4() != 0) return 1;
    control.Frame()->OnFrameTimer();
    QApplication::processEvents();

    const std::string title = "print memory";
    const double held = StatusMegabytes("VmRSS");
    ResetPeak();
    const testsupport::OwnPrintJobs jobs;
    const double start = testsupport::process_seconds();
    const std::int32_t result =
        host->call("PrintOut", {pa::Variant(std::string("Orvane_PDF")), pa::Variant(title), pa::Variant(0)}).to_i4();
    const double seconds = testsupport::process_seconds() - start;
    const double peak = StatusMegabytes("VmHWM");
    const int job = jobs.only();
    const double pdf = job > 0 ? JobMegabytes(job) : 0;
    if (job > 0) cupsCancelJob2(CUPS_HTTP_DEFAULT, "Orvane_PDF", job, 0);
    std::printf("%2d %s pictures: peak %7.0f MB (%4.0f MB held before), print %6.2f s, PDF %6.1f MB, result %d\n",
                count, kind.c_str(), peak, held, seconds, pdf, result);
    return result == 0 ? 0 : 1;
}

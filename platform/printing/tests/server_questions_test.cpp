// How often a print asks the CUPS server about its queues. Each question is
// a round trip to the server (several for the capabilities), so a print that
// asks once per step is several times slower than its drawing. The test
// program counts every question on its way to the real libcups (the calls of
// the destinations API and the IPP requests libcups makes for them).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/printing/print_job.h"
#include "platform/printing/print_request.h"
#include "platform/printing/printers.h"
#include "testsupport/cups/cups_questions.h"
#include "testsupport/testsupport.h"

namespace platform::printing {
namespace {

using testsupport::cups_questions;
using testsupport::reset_cups_questions;

DevMode A4() {
    DevMode dm;
    dm.fields = DM_ORIENTATION | DM_PAPERSIZE;
    dm.paper_size = 9;
    dm.orientation = kOrientPortrait;
    return dm;
}

// Prints one page on the job, as far as the server accepting it.
int Print(PrintJob& job, const PrinterInfo& printer) {
    const int id = job.Start(printer, "orvane one question", A4());
    if (id <= 0 || !job.DC().StartPage()) return 0;
    job.DC().Rectangle(100, 100, 1000, 1000);
    return job.DC().EndPage() && job.End() ? id : 0;
}

TEST(ServerQuestions, APrintOnLoadedSettingsAsksForTheQueueOnce) {
    testsupport::TempDir dir;
    reset_cups_questions();
    const auto printer = GetPrinterInfo("Orvane_PDF");
    ASSERT_TRUE(printer);
    const int asked = cups_questions().ipp_requests;
    PrintJob job;
    const auto submitted = std::filesystem::file_time_type::clock::now();
    const int id = Print(job, *printer);
    ASSERT_GT(id, 0);
    const auto q = cups_questions();
    EXPECT_EQ(q.named_dest, 1);
    EXPECT_EQ(q.dest_info, 1);
    EXPECT_EQ(q.dest_list + q.default_name, 0);
    EXPECT_EQ(q.ipp_requests, asked) << "the job asked about its queue again";
    // And the job still reached the queue whole.
    EXPECT_TRUE(testsupport::take_printed_pdf(id, dir.path(), submitted));
}

// The steps of a slip print, each asking as the engine's objects ask: the
// drawing control and the viewer each bind a printer collection (the default
// queue, every queue, the default again) and load the default printer's
// settings, the document measures the page, the preview finds the printer.
void SlipPrintSteps() {
    for (int control = 0; control < 2; ++control) {
        const std::string name = DefaultPrinterName();
        ASSERT_TRUE(EnumeratePrinters());
        ASSERT_EQ(DefaultPrinterName(), name);
        ASSERT_TRUE(GetPrinterInfo(name));
    }
    InfoContext context;
    ASSERT_TRUE(context.Open(DefaultPrinterName(), A4()));
    ASSERT_TRUE(FindPrinter("orvane_pdf"));
}

TEST(ServerQuestions, APrintRequestAsksEachQuestionOnce) {
    // What each question costs once: the default queue, the list, and the
    // default queue's destination with its capabilities.
    reset_cups_questions();
    ASSERT_TRUE(GetPrinterInfo(DefaultPrinterName()));
    ASSERT_TRUE(EnumeratePrinters());
    const auto once = cups_questions();

    reset_cups_questions();
    {
        const PrintRequest request;
        SlipPrintSteps();
        const PrintRequest nested;  // a step that opens a request of its own shares the answers
        SlipPrintSteps();
    }
    const auto q = cups_questions();
    EXPECT_EQ(q.named_dest, once.named_dest);
    EXPECT_EQ(q.dest_list, once.dest_list);
    EXPECT_EQ(q.dest_info, once.dest_info);
    EXPECT_EQ(q.default_name, once.default_name);
    EXPECT_EQ(q.ipp_requests, once.ipp_requests);

    // After the request every question goes to the server again.
    reset_cups_questions();
    EXPECT_FALSE(DefaultPrinterName().empty());
    EXPECT_GT(cups_questions().ipp_requests, 0);
}

TEST(ServerQuestions, AQueueNamedInAnotherCaseIsStillFound) {
    reset_cups_questions();
    const auto printer = GetPrinterInfo("orvane_pdf");
    ASSERT_TRUE(printer);
    EXPECT_EQ(printer->name, "Orvane_PDF");
    EXPECT_FALSE(GetPrinterInfo("No Such Printer"));
}

}  // namespace
}  // namespace platform::printing

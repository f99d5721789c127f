// How often a print asks the CUPS server about its queue. Each question is a
// round trip to the server (several for the capabilities), so a print that
// asks once per step is several times slower than its drawing. The test
// program counts the calls on their way to the real libcups.
#include <cups/cups.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/printing/print_job.h"
#include "platform/printing/printers.h"
#include "testsupport/testsupport.h"

namespace {

int named_dest_calls = 0, dest_info_calls = 0, dest_list_calls = 0;

template <typename F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {
cups_dest_t* cupsGetNamedDest(http_t* http, const char* name, const char* instance) {
    ++named_dest_calls;
    static auto next = real<cups_dest_t* (*)(http_t*, const char*, const char*)>("cupsGetNamedDest");
    return next(http, name, instance);
}
cups_dinfo_t* cupsCopyDestInfo(http_t* http, cups_dest_t* dest) {
    ++dest_info_calls;
    static auto next = real<cups_dinfo_t* (*)(http_t*, cups_dest_t*)>("cupsCopyDestInfo");
    return next(http, dest);
}
int cupsGetDests2(http_t* http, cups_dest_t** dests) {
    ++dest_list_calls;
    static auto next = real<int (*)(http_t*, cups_dest_t**)>("cupsGetDests2");
    return next(http, dests);
}
}

namespace platform::printing {
namespace {

void reset_counts() { named_dest_calls = dest_info_calls = dest_list_calls = 0; }

DevMode A4() {
    DevMode dm;
    dm.fields = DM_ORIENTATION | DM_PAPERSIZE;
    dm.paper_size = 9;
    dm.orientation = kOrientPortrait;
    return dm;
}

TEST(ServerQuestions, APrintOnLoadedSettingsAsksForTheQueueOnce) {
    testsupport::TempDir dir;
    reset_counts();
    const auto printer = GetPrinterInfo("Orvane_PDF");
    ASSERT_TRUE(printer);
    PrintJob job;
    const auto submitted = std::filesystem::file_time_type::clock::now();
    const int id = job.Start(*printer, "orvane one question", A4());
    ASSERT_GT(id, 0);
    ASSERT_TRUE(job.DC().StartPage());
    job.DC().Rectangle(100, 100, 1000, 1000);
    ASSERT_TRUE(job.DC().EndPage());
    ASSERT_TRUE(job.End());
    EXPECT_EQ(named_dest_calls, 1);
    EXPECT_EQ(dest_info_calls, 1);
    EXPECT_EQ(dest_list_calls, 0);
    // And the job still reached the queue whole.
    EXPECT_TRUE(testsupport::take_printed_pdf(id, dir.path(), submitted));
}

TEST(ServerQuestions, AQueueNamedInAnotherCaseIsStillFound) {
    reset_counts();
    const auto printer = GetPrinterInfo("orvane_pdf");
    ASSERT_TRUE(printer);
    EXPECT_EQ(printer->name, "Orvane_PDF");
    EXPECT_FALSE(GetPrinterInfo("No Such Printer"));
}

}  // namespace
}  // namespace platform::printing

// The jobs a test takes as its own: those this process made, told apart
// from another process's job of the same title sent meanwhile, as another
// test, or another run of the tests on this computer, prints the same
// document ("納品書").
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/printing/print_job.h"
#include "testsupport/cups/own_print_jobs.h"
#include "testsupport/testsupport.h"

namespace platform::printing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kQueue = "Orvane_PDF";
constexpr const char* kTitle = "納品書";

// The id lp gives its job ("request id is Orvane_PDF-123 (1 file(s))");
// 0 when it printed nothing.
int PrintedByAnotherProcess(const fs::path& pdf) {
    const auto r = testsupport::run({"lp", "-d", kQueue, "-t", kTitle, pdf.string()});
    const auto at = r.out.find(std::string(kQueue) + "-");
    return r.exit_code == 0 && at != std::string::npos ? std::stoi(r.out.substr(at + std::string(kQueue).size() + 1))
                                                       : 0;
}

TEST(OwnPrintJobs, AreTheJobsThisProcessMadeWhateverElsePrintsUnderTheirTitle) {
    testsupport::TempDir dir;
    const auto submitted = fs::file_time_type::clock::now();
    const testsupport::OwnPrintJobs jobs;

    PrintJob job;
    DevMode a4;
    a4.fields = DM_PAPERSIZE;
    a4.paper_size = 9;
    const int ours = job.Start(kQueue, kTitle, a4);
    ASSERT_GT(ours, 0);
    ASSERT_TRUE(job.DC().StartPage());
    job.DC().Rectangle(100, 100, 1000, 1000);
    ASSERT_TRUE(job.DC().EndPage());
    ASSERT_TRUE(job.End());
    const auto pdf = testsupport::take_printed_pdf(ours, dir.path(), submitted);
    ASSERT_TRUE(pdf) << "job " << ours << " printed nothing";

    // The same title from another process, the latest job of that title.
    const int others = PrintedByAnotherProcess(*pdf);
    ASSERT_GT(others, ours);
    EXPECT_EQ(jobs.ids(), std::vector<int>{ours});
    EXPECT_EQ(jobs.only(), ours);

    // A file printed as a grid prints it, noted once.
    const int file = cupsPrintFile(kQueue, pdf->c_str(), kTitle, 0, nullptr);
    ASSERT_GT(file, others);
    EXPECT_EQ(jobs.ids(), (std::vector<int>{ours, file}));
    EXPECT_EQ(jobs.only(), 0) << "two jobs";
    EXPECT_EQ(jobs.last(), file);
    EXPECT_EQ(testsupport::OwnPrintJobs().ids(), std::vector<int>{}) << "none made since";

    // The queue's files of the other two, out of its folder.
    EXPECT_TRUE(testsupport::take_printed_pdf(others, dir.path(), submitted));
    EXPECT_TRUE(testsupport::take_printed_pdf(file, dir.path(), submitted));
}

}  // namespace
}  // namespace platform::printing

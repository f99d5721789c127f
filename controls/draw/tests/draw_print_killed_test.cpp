// A drawing control's printer job killed with SIGKILL at a cover of the
// steps that change its work folder (the control's WorkPath), while two
// other programs print into the same folder, one of them on another
// computer sharing it: whatever the step, the next print takes away the
// job's folder the killed one left there and nothing the others hold; the
// control's own work files it left go at the next control's first.
#include <QImage>
#include <random>

#include "controls/draw/tests/draw_test_support.h"
#include "engine/model/core/temp_file_list.h"
#include "platform/printing/tests/printing_elsewhere.h"

namespace fv::testing {
namespace {

namespace fs = std::filesystem;
constexpr const char* kQueue = "Orvane_PDF";

class DrawPrintKilled : public SlipTest {
protected:
    void SetUp() override {
        SlipTest::SetUp();
        fs::create_directories(work_);
        fs::create_directories(notes_);
        // A photograph of grain, whose bytes the job keeps in a work file.
        QImage image(600, 400, QImage::Format_RGB32);
        std::mt19937 grain(3);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, 0xFF000000u | (grain() & 0xFFFFFFu));
        ASSERT_TRUE(image.save(QString::fromStdString(photo_.string()), "JPG", 90));
        host_->put("WorkPath", pa::Variant(work_.string()));
    }

    // Two slips with the photograph in a printer job.
    std::int32_t PrintSlips(const std::string& title) {
        if (const std::int32_t started = Result("StartPrinter", {pa::Variant(std::string(kQueue)), pa::Variant(title)}))
            return started;
        auto form = Call("OpenForm", {pa::Variant("Slip.FVF")}).to_dispatch();
        for (int page = 1; page <= 2; ++page) {
            FillSlip(*form, page);
            form->call("DrawFvImage", {pa::Variant(1000), pa::Variant(2000), pa::Variant(6000), pa::Variant(4000),
                                       pa::Variant(photo_.string())});
            if (const std::int32_t printed = form->call("PrintOut").to_i4()) return printed;
        }
        form->call("Close");
        return Result("EndPrinter");
    }

    // The control's work files in the work folder whose list's mark nobody
    // holds.
    std::vector<std::string> UnheldWorkFiles() const {
        std::vector<std::string> unheld;
        for (const std::string& name : testsupport::listing(work_))
            if (name.starts_with("~FE") && name.ends_with(".TMP") &&
                !testsupport::flock_held(work_ / (name.substr(0, name.find('-')) + ".held")))
                unheld.push_back(name);
        return unheld;
    }

    fs::path work_ = dir_.path() / "work", notes_ = dir_.path() / "notes", photo_ = dir_.path() / "photo.jpg";
};

TEST_F(DrawPrintKilled, TheNextPrintTakesWhatAKilledPrintLeftAndNothingOfRunningOnes) {
    const printing_test::PrintingNow printing(work_, notes_, kQueue);
    const std::vector<std::string> running = printing.Folders();
    const auto print = [&](const std::string& title) {
        cupsSetServer(nullptr);  // the test process's connection is not this one's
        if (const std::int32_t result = PrintSlips(title))
            throw std::runtime_error("the printer job answered " + std::to_string(result));
    };
    // After each run the next print starts, and a control starts (its
    // first work file in the folder): no work file of the killed run is left.
    const auto next = [&] {
        printing_test::NextPrintStarted(work_, kQueue, running);
        RemoveEndedTempFiles(work_);
        EXPECT_EQ(UnheldWorkFiles(), std::vector<std::string>{});
    };
    ASSERT_NO_FATAL_FAILURE(printing_test::KillAtACoverOfItsWorkFolder(work_, kQueue, print, running, next));

    // The control's own next print, after a job killed while it wrote its
    // pages.
    const pid_t killed = ::fork();
    if (killed == 0) {
        cupsSetServer(nullptr);
        if (Result("StartPrinter", {pa::Variant(std::string(kQueue)), pa::Variant("orvane-killed-draw-next")}) == 0)
            ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    ASSERT_EQ(testsupport::exit_code_of(killed), -1);
    printing_test::ClearJobsTitled(kQueue, "orvane-killed-draw-next");
    EXPECT_EQ(printing_test::WorkFoldersIn(work_).size(), running.size() + 1);
    EXPECT_EQ(PrintSlips("orvane-draw-next"), 0);
    printing_test::ClearJobsTitled(kQueue, "orvane-draw-next");
    EXPECT_EQ(printing_test::WorkFoldersIn(work_), running);
    // The control's own work files (copies of the form and the photograph)
    // stay while it lives, under its mark.
    EXPECT_EQ(UnheldWorkFiles(), std::vector<std::string>{});
    if (!printing.AnotherComputer()) GTEST_SKIP() << "no process namespace here: another computer not played";
}

}  // namespace
}  // namespace fv::testing

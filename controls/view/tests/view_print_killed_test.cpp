// A viewer control's print killed with SIGKILL at a cover of the steps that
// change its work folder (the control's WorkPath), while two other
// programs print into the same folder, one of them on another computer
// sharing it: whatever the step, the next print takes away what the killed
// one left there and nothing the others hold.
#include <QImage>
#include <QPainter>
#include <random>

#include "controls/view/tests/view_test_support.h"
#include "controls/view/view_frame.h"
#include "platform/printing/tests/printing_elsewhere.h"

namespace fv::testing {
namespace {

namespace fs = std::filesystem;
constexpr const char* kQueue = "Orvane_PDF";

// A photograph: a JPEG of grain, so that the job keeps its bytes in a work
// file of its own.
std::string WriteJpeg(const fs::path& file, unsigned seed) {
    QImage image(600, 400, QImage::Format_RGB32);
    std::mt19937 grain(seed);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, 0xFF000000u | (grain() & 0xFFFFFFu));
    EXPECT_TRUE(image.save(QString::fromStdString(file.string()), "JPG", 90));
    return file.string();
}

class ViewPrintKilled : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        fs::create_directories(work_);
        fs::create_directories(notes_);
        DocumentSpec spec;
        for (unsigned page = 1; page <= 2; ++page)
            spec.pages.push_back(PageSpec{
                .number = std::to_string(page),
                .pictures = {{WriteJpeg(dir_ / ("photo" + std::to_string(page) + ".jpg"), page), 20, 60, 90, 60}}});
        const std::string document = WriteDocument(dir_.path(), "photos.cid", spec);
        ShowWindow();
        ASSERT_EQ(Result("OpenDocument", {pa::Variant(document)}), 0);
        Control().Frame()->OnFrameTimer();
        QApplication::processEvents();
        host_->put("WorkPath", pa::Variant(work_.string()));
    }

    std::int32_t PrintOut(const std::string& title) {
        return Result("PrintOut", {pa::Variant(std::string(kQueue)), pa::Variant(title), pa::Variant(0)});
    }

    fs::path work_ = dir_ / "work", notes_ = dir_ / "notes";
};

TEST_F(ViewPrintKilled, TheNextPrintTakesWhatAKilledPrintLeftAndNothingOfRunningOnes) {
    const printing_test::PrintingNow printing(work_, notes_, kQueue);
    const std::vector<std::string> running = printing.Folders();
    const auto print = [&](const std::string& title) {
        cupsSetServer(nullptr);  // the test process's connection is not this one's
        if (const std::int32_t result = PrintOut(title))
            throw std::runtime_error("PrintOut answered " + std::to_string(result));
    };
    ASSERT_NO_FATAL_FAILURE(printing_test::KillAtACoverOfItsWorkFolder(work_, kQueue, print, running));

    // The viewer's own next print, after a job killed while it wrote its
    // pages: it ends whole.
    ASSERT_TRUE(printing_test::PrintKilledOnItsFirstPage(work_, kQueue, "orvane-killed-viewer-next"));
    EXPECT_EQ(printing_test::WorkFoldersIn(work_).size(), running.size() + 1);
    EXPECT_EQ(PrintOut("orvane-viewer-next"), 0);
    printing_test::ClearJobsTitled(kQueue, "orvane-viewer-next");
    EXPECT_EQ(printing_test::WorkFoldersIn(work_), running);
    if (!printing.AnotherComputer()) GTEST_SKIP() << "no process namespace here: another computer not played";
}

}  // namespace
}  // namespace fv::testing

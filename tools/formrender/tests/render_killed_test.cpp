// orvane-render drawing a form of photographs to a PDF, killed with SIGKILL
// at a cover of the steps that change its work folder (the system's
// temporary folder it is given), while two programs print into the same
// folder, one of them on another computer sharing it: whatever the step,
// the next render takes away what the killed one left there and nothing
// the others hold.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <random>

#include "platform/printing/tests/printing_elsewhere.h"
#include "tools/formrender/tests/capped_render.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kQueue = "Orvane_PDF";

TEST(FormRenderKilled, TheNextRenderTakesWhatAKilledRenderLeftAndNothingOfRunningPrints) {
    testsupport::TempDir dir("formrender-killed");
    const fs::path work = dir.path() / "work", notes = dir.path() / "notes";
    fs::create_directories(work);
    fs::create_directories(notes);
    formrender_test::LoadPng({});  // the application the photographs are made with
    for (unsigned n = 1; n <= 2; ++n) {
        QImage photo(600, 400, QImage::Format_RGB32);
        std::mt19937 grain(n);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, 0xFF000000u | (grain() & 0xFFFFFFu));
        ASSERT_TRUE(photo.save(QString::fromStdString((dir / ("photo" + std::to_string(n) + ".jpg")).string()), "JPG"));
    }
    const std::string form = (dir / "Photos.FVF").string(), pdf = (dir / "photos.pdf").string();
    fs::copy_file(std::string(BUILT_FORMS_DIR) + "/Photos.FVF", form);

    const printing_test::PrintingNow printing(work, notes, kQueue);
    const std::vector<std::string> running = printing.Folders();
    const auto render = [&](const std::string&) {
        ::setenv("TMPDIR", work.c_str(), 1);
        ::execl(RENDER_PROGRAM, RENDER_PROGRAM, "--dpi", "300", "--pdf", pdf.c_str(), form.c_str(), nullptr);
        ::_exit(127);
    };
    const auto next_render = [&] {
        const testsupport::ProcessResult r = testsupport::run(
            {"/usr/bin/env", "TMPDIR=" + work.string(), RENDER_PROGRAM, "--dpi", "300", "--pdf", pdf, form});
        EXPECT_EQ(r.exit_code, 0) << r.out;
    };
    ASSERT_NO_FATAL_FAILURE(printing_test::KillAtACoverOfItsWorkFolder(work, kQueue, render, running, next_render));

    // A render killed once it has put a photograph in its work folder: the
    // next render takes away what it left.
    const auto holds_a_photograph = [&] {
        for (const std::string& folder : printing_test::WorkFoldersIn(work))
            if (fs::exists(work / folder / "1")) return true;
        return false;
    };
    ASSERT_EQ(testsupport::run_traced([&] { render({}); },
                                      [&](int) {
                                          return holds_a_photograph() ? testsupport::AtStop::Kill
                                                                      : testsupport::AtStop::Go_On;
                                      }),
              testsupport::StepOutcome::Killed);
    EXPECT_EQ(printing_test::WorkFoldersIn(work).size(), running.size() + 1);
    next_render();
    EXPECT_EQ(printing_test::WorkFoldersIn(work), running);
    if (!printing.AnotherComputer()) GTEST_SKIP() << "no process namespace here: another computer not played";
}

}  // namespace

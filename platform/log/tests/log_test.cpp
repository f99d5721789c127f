/*
 * Tests the log with the program clock pinned by SetUp, so every stamp is known text. The tests
 * cover one-line formatting, bounded rotation, two processes appending at once with no lost lines,
 * and the fallback to standard error when a file is refused. TearDown closes the log and unpins
 * the clock so neither leaks into later tests.
 */
#include "platform/log/log.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/clock/clock.h"
#include "testsupport/testsupport.h"

namespace {
namespace fs = std::filesystem;
using platform::clock::DateTime;

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { platform::clock::set_now(DateTime{2026, 12, 12, 9, 30, 5}); }
    void TearDown() override {
        platform::log::close();
        platform::clock::set_now(std::nullopt);
    }
    testsupport::TempDir dir_;
};

TEST_F(LogTest, LinesCarryTheProgramsTimeAndAreaAndStayOneLine) {
    // The "sub" folder does not exist yet, so open must create it.
    const fs::path file = dir_.path() / "sub" / "Orvane.log";
    ASSERT_TRUE(platform::log::open(file));
    // The embedded line break must come out as a space inside the one line.
    platform::log::write("slip_entry", "Todoke_Fill (In_TDCD): no such table\nsecond line");
    platform::log::write("core", "backup skipped");
    EXPECT_EQ(testsupport::read_file(file),
              "2026-12-12 09:30:05 [slip_entry] Todoke_Fill (In_TDCD): no such table second line\n"
              "2026-12-12 09:30:05 [core] backup skipped\n");
}

TEST_F(LogTest, TheFileIsRotatedAndTheTotalStaysBounded) {
    const fs::path file = dir_.path() / "Orvane.log";
    // Three files of at most 200 bytes each bound the total at 600.
    ASSERT_TRUE(platform::log::open(file, {.max_bytes = 200, .kept_files = 3}));
    for (int i = 0; i < 100; ++i) platform::log::write("t", "line " + std::to_string(i));
    std::uintmax_t total = 0;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
        // The ".lock" side file made by append is not part of the log's size.
        if (entry.path().extension() == ".lock") continue;
        EXPECT_LE(entry.file_size(), 200u) << entry.path();
        total += entry.file_size();
    }
    EXPECT_LE(total, 600u);
    // With three kept files only ".1" and ".2" may exist beside the current one.
    EXPECT_FALSE(fs::exists(dir_.path() / "Orvane.log.3"));
    // The newest line is in the current file, the one before it in ".1" or here.
    EXPECT_NE(testsupport::read_file(file).find("line 99\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir_.path() / "Orvane.log.2"));
}

TEST_F(LogTest, TwoProcessesWritingAtOnceLoseNoLine) {
    const fs::path file = dir_.path() / "Orvane.log";
    // The limit is far above what 1000 short lines need, so no rotation happens and every line
    // stays in one file.
    ASSERT_TRUE(platform::log::open(file, {.max_bytes = 1 << 20, .kept_files = 2}));
    const pid_t child = ::fork();
    if (child == 0) {
        for (int i = 0; i < 500; ++i) platform::log::write("child", "c" + std::to_string(i));
        ::_exit(0);
    }
    for (int i = 0; i < 500; ++i) platform::log::write("parent", "p" + std::to_string(i));
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string text = testsupport::read_file(file);
    for (int i = 0; i < 500; ++i) {
        // The leading "] " and trailing newline keep "c7" from matching inside "c70".
        EXPECT_NE(text.find("] c" + std::to_string(i) + "\n"), std::string::npos) << i;
        EXPECT_NE(text.find("] p" + std::to_string(i) + "\n"), std::string::npos) << i;
    }
}

TEST_F(LogTest, AFileThatCannotBeOpenedIsRefusedAndLinesStillGoSomewhere) {
    // Opening a folder fails, so no file is recorded.
    EXPECT_FALSE(platform::log::open(dir_.path()));  // a folder, not a file
    EXPECT_TRUE(platform::log::file().empty());
    // With no file set, write must fall back to standard error.
    testing::internal::CaptureStderr();
    platform::log::write("core", "nowhere else to go");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("[core] nowhere else to go"), std::string::npos);
}

}  // namespace

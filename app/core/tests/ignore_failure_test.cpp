/*
 * Checks that Ignore_Failure catches an exception thrown by one step, writes it to the log and
 * lets the code after it run. The fixture fixes the clock at a known time and opens the log in a
 * temporary folder, so each test can search the log for exact text. When the step runs inside a
 * Guarded handler, the line also names the field's object name in parentheses, and Guarded logs an
 * exception that escapes the handler itself in the same form. TearDown closes the log and removes
 * the fixed time.
 */
#include "app/core/messages/ignore_failure.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/clock/clock.h"
#include "platform/log/log.h"
#include "testsupport/testsupport.h"

namespace orvane {
namespace {

class IgnoreFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::clock::set_now(platform::clock::DateTime{2026, 12, 12, 10, 0, 0});
        ASSERT_TRUE(platform::log::open(dir_ / "Orvane.log"));
    }
    void TearDown() override {
        platform::log::close();
        platform::clock::set_now(std::nullopt);
    }
    std::string log() const { return testsupport::read_file(dir_ / "Orvane.log"); }
    testsupport::TempDir dir_;
};

void lookup_step() { throw std::runtime_error("no such table: M_TODOKE"); }

TEST_F(IgnoreFailureTest, ASkippedStepOfAnEventGoesOnAndIsLoggedWithRoutineFieldAndError) {
    QObject field;
    field.setObjectName("In_TDCD");
    int steps_after = 0;
    // The throw at the end of the lambda is caught by Guarded, since handler() returns normally.
    // It is logged as a second line with the same field name.
    auto handler = Guarded(&field, [&] {
        Ignore_Failure([] { lookup_step(); });
        ++steps_after;
        throw std::runtime_error("control missing");
    });
    handler();
    EXPECT_EQ(steps_after, 1);
    const std::string text = log();
    EXPECT_NE(text.find("2026-12-12 10:00:00 [ignore_failure_test] skipped "), std::string::npos) << text;
    EXPECT_NE(text.find("(In_TDCD): no such table: M_TODOKE\n"), std::string::npos) << text;
    EXPECT_NE(text.find("(In_TDCD): control missing\n"), std::string::npos) << text;
    EXPECT_NE(text.find("IgnoreFailureTest_ASkippedStep"), std::string::npos) << text;
}

// With no Guarded handler around the call, there is no field to name. The message follows the
// colon directly, and no parenthesis appears anywhere in the log.
TEST_F(IgnoreFailureTest, OutsideAnEventTheLineNamesNoField) {
    Ignore_Failure([] { lookup_step(); });
    const std::string text = log();
    EXPECT_NE(text.find(": no such table: M_TODOKE\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("("), std::string::npos) << text;
}

}  // namespace
}  // namespace orvane

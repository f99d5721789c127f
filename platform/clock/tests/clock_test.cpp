/*
 * Checks the order in which now() picks its source, that the system clock is used when nothing is
 * set, and which texts parse() accepts.
 */
#include "platform/clock/clock.h"

#include <gtest/gtest.h>

#include "testsupport/testsupport.h"

namespace ck = platform::clock;

TEST(Clock, SetTimeWinsOverEnvironmentWhichWinsOverSystem) {
    testsupport::ScopedEnv env("ORVANE_NOW", "2019-04-30 23:59:59");
    EXPECT_EQ(ck::format(ck::now()), "2019-04-30 23:59:59");
    ck::set_now(ck::DateTime{2024, 2, 29, 8, 0, 0});
    // 2024-02-29 is a leap day, and today() is derived from the fixed time rather than the
    // environment.
    EXPECT_EQ(ck::today(), std::chrono::year{2024} / 2 / 29);
    ck::set_now(std::nullopt);
    // Clearing the fixed time lets the environment value apply again, and leaves no fixed time
    // behind for later tests.
    EXPECT_EQ(ck::now().year, 2019);
}

TEST(Clock, SystemClockWhenNothingIsSet) {
    testsupport::ScopedEnv env("ORVANE_NOW", std::nullopt);
    ck::DateTime t = ck::now();
    EXPECT_TRUE(t.date().ok());
    // Only a plausibility bound on the system clock.
    EXPECT_GE(t.year, 2024);
}

TEST(Clock, ParseAcceptsOnlyRealTimes) {
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"2024-02-29 00:00:00", true},
        {"2023-02-29 00:00:00", false},
        {"2024-13-01 00:00:00", false},
        {"2024-01-01 24:00:00", false},
        {"2024-01-01", true},
        {"2024-01-01 10:00:00x", false},
        {"", false},
        {"yesterday", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ck::parse(c.text).has_value(), c.ok) << c.text;
    // A date alone parses with its time at midnight.
    EXPECT_EQ(ck::parse("2024-01-01")->hour, 0);
}

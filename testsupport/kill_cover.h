#pragma once
// A kill test's runs over a cover of its work's steps (killed_at_step.h):
// the work killed at each point in turn, what each run left checked, and
// every kind of step among the points required to have met a kill. Header
// only: the tests that use it link GoogleTest already.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "testsupport/killed_at_step.h"

namespace testsupport {

// Runs `work` (after `prepare`, as cover_steps ran it) killed at each of
// `points` of `cover`, `before_each` first when given, and hands `check`
// each run's outcome; a run that fails, or a fatal failure of `check`,
// ends it. The cover's figures become the test's properties. Call it
// within ASSERT_NO_FATAL_FAILURE.
inline void kill_at_each(const StepCover& cover, const std::vector<KillPoint>& points,
                         const std::function<void()>& work, const std::function<void()>& prepare,
                         const std::function<void(StepOutcome)>& check, const std::function<void()>& before_each = {}) {
    std::set<std::string> kinds, killed;
    for (const KillPoint& at : points) {
        SCOPED_TRACE("killed at " + at.name());
        kinds.insert(at.kind);
        if (before_each) before_each();
        const StepOutcome run = run_killed_at(at, work, prepare);
        ASSERT_NE(run, StepOutcome::Failed);
        if (run == StepOutcome::Killed) killed.insert(at.kind);
        check(run);
        if (::testing::Test::HasFatalFailure()) return;
    }
    ::testing::Test::RecordProperty("stops", cover.stops);
    ::testing::Test::RecordProperty("kinds", cover.kinds);
    ::testing::Test::RecordProperty("kills", static_cast<int>(points.size()));
    EXPECT_EQ(killed, kinds) << "every kind of step met a kill";
}

}  // namespace testsupport

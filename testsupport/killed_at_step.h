#pragma once
// Kills a piece of work at every step it takes, or stops it there while
// something else happens. The work runs in a forked child under ptrace,
// which stops it at each entry to and exit from a system call: the only
// moments at which it can change a file or meet another process. A test
// runs the work again and again, killing (or pausing) the n-th run at its
// n-th stop, until a run reaches its end; whatever the work promises across
// a crash, or against another process, must hold at every one of those
// stops. No run is timed.

#include <functional>
#include <string>
#include <vector>

#include "testsupport/step_kind.h"

namespace testsupport {

enum class StepOutcome {
    Killed,       // killed at the stop asked for
    Ended,        // the work ended (successfully)
    Failed,       // the work raised an exception or the child ended otherwise
    Unavailable,  // the system does not allow tracing the child
};

// What the tracer does after a stop.
enum class AtStop {
    Go_On,    // on to the next stop
    Kill,     // SIGKILL
    Let_Run,  // no more stops: the child runs on to its end untraced
};

// Runs `work` in a traced child and calls `at_stop(n)` in the caller at its
// n-th system-call stop (0: the first), the child standing still meanwhile.
// `prepare` runs in the child before the tracing starts (steps that need no
// stop, such as opening a file). The work may end in exec: the program
// is then traced.
StepOutcome run_traced(const std::function<void()>& work, const std::function<AtStop(int)>& at_stop,
                       const std::function<void()>& prepare = {});

// Runs `work` in a child and kills it with SIGKILL at its `stop`-th
// system-call stop (0: the first).
StepOutcome run_killed_at_step(int stop, const std::function<void()>& work, const std::function<void()>& prepare = {});

// Killing at every step costs a run for each of thousands of steps, most of
// them reads, stats and locks that leave nothing a kill could show, or the
// same write again. A cover kills at every kind of step that changes
// something (step_kind.h: the change about to be made and the one before
// it), at a few stops of each kind, chosen without chance: its first, its
// last and some evenly between. For another process's turn while the work
// stands still, the steps at which the work looks count too.

// A stop to kill at (or stand still at): the `occurrence`-th (0: the first)
// stop of its kind, which was the `stop`-th stop of the run that went to
// its end; the steps told apart as the cover told them.
struct KillPoint {
    std::string kind;
    int occurrence = 0;
    int stop = 0;
    StepSort sort = StepSort::Changes;
    std::string within;
    std::string name() const;  // for a test's trace
};

struct StepCover {
    StepOutcome outcome = StepOutcome::Failed;  // of the run that went to its end
    int stops = 0;                              // the stops it made
    int changes = 0;                            // the stops before a change among them
    int kinds = 0;                              // the kinds of those
    std::vector<KillPoint> points;              // in the order the run met them

    // The `i`-th of `n` runs of consecutive points (0: the first), for a
    // test split in `n`.
    std::vector<KillPoint> part(int i, int n) const;
};

// Runs `work` traced to its end, and gives the points that cover its steps
// (of `sort`, on files `within` a folder when one is given): up to
// `per_kind` stops of each kind, its first and its last among them, the
// others spaced evenly between. The test then runs `work` killed (or
// stopped) at each, and may check that every kind met one.
StepCover cover_steps(const std::function<void()>& work, const std::function<void()>& prepare = {}, int per_kind = 3,
                      StepSort sort = StepSort::Changes, const std::string& within = {});

// Runs `work` killed at `point`. A run that goes another way and does not
// meet that kind so often runs to its end (Ended).
StepOutcome run_killed_at(const KillPoint& point, const std::function<void()>& work,
                          const std::function<void()>& prepare = {});

// Runs `work` standing still at `point` while `meanwhile` runs in the
// caller, then on to its end untraced; a run that does not meet the point
// runs to its end without it.
StepOutcome run_stopped_at(const KillPoint& point, const std::function<void()>& work,
                           const std::function<void()>& meanwhile, const std::function<void()>& prepare = {});

}  // namespace testsupport

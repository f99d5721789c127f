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

}  // namespace testsupport

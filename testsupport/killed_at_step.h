#pragma once
// Kills a piece of work at every step it takes. The work runs in a forked
// child under ptrace, which stops it at each entry to and exit from a
// system call: the only moments at which it can change a file. A test runs
// the work again and again, killing the n-th run at its n-th stop, until a
// run reaches its end; whatever the work promises across a crash must hold
// after every one of those kills. No run is timed.

#include <functional>

namespace testsupport {

enum class StepOutcome {
    Killed,       // killed at the stop asked for
    Ended,        // the work ended (successfully) before that stop
    Failed,       // the work raised an exception or the child ended otherwise
    Unavailable,  // the system does not allow tracing the child
};

// Runs `work` in a child and kills it with SIGKILL at its `stop`-th
// system-call stop (0: the first). `prepare` runs in the child before the
// tracing starts (steps that need no kill, such as opening a file).
StepOutcome run_killed_at_step(int stop, const std::function<void()>& work, const std::function<void()>& prepare = {});

}  // namespace testsupport

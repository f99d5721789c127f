#include "testsupport/killed_at_step.h"

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace testsupport {

namespace {

constexpr int Cannot_Trace = 77;
constexpr int Work_Failed = 78;

int wait_for_child(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return 0;
    return status;
}

StepOutcome ended(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? StepOutcome::Ended : StepOutcome::Failed;
}

// Signals other than the traced stops are passed on.
long signal_to_pass(int status) {
    return WIFSTOPPED(status) && WSTOPSIG(status) != SIGTRAP && WSTOPSIG(status) != SIGSTOP ? WSTOPSIG(status) : 0;
}

}  // namespace

StepOutcome run_traced(const std::function<void()>& work, const std::function<AtStop(int)>& at_stop,
                       const std::function<void()>& prepare) {
    const pid_t child = ::fork();
    if (child < 0) return StepOutcome::Failed;
    if (child == 0) {
        try {
            if (prepare) prepare();
            if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(Cannot_Trace);
            ::raise(SIGSTOP);
            work();
        } catch (...) {
            ::_exit(Work_Failed);
        }
        ::_exit(0);
    }
    int status = wait_for_child(child);
    if (WIFEXITED(status)) return WEXITSTATUS(status) == Cannot_Trace ? StepOutcome::Unavailable : StepOutcome::Failed;
    // An exec stops the child at an event of its own instead of raising
    // SIGTRAP, which a child let run on would still have pending.
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXEC));
    for (int n = 0;; ++n) {
        if (::ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(signal_to_pass(status))) != 0) break;
        status = wait_for_child(child);
        if (WIFEXITED(status) || WIFSIGNALED(status)) return ended(status);
        const AtStop next = at_stop(n);
        if (next == AtStop::Kill) break;
        if (next == AtStop::Let_Run) {
            if (::ptrace(PTRACE_DETACH, child, nullptr, reinterpret_cast<void*>(signal_to_pass(status))) != 0) break;
            return ended(wait_for_child(child));
        }
    }
    ::kill(child, SIGKILL);
    status = wait_for_child(child);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? StepOutcome::Killed : StepOutcome::Failed;
}

StepOutcome run_killed_at_step(int stop, const std::function<void()>& work, const std::function<void()>& prepare) {
    return run_traced(
        work, [stop](int n) { return n == stop ? AtStop::Kill : AtStop::Go_On; }, prepare);
}

}  // namespace testsupport

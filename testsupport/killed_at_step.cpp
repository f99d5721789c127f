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

}  // namespace

StepOutcome run_killed_at_step(int stop, const std::function<void()>& work, const std::function<void()>& prepare) {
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
    for (int n = 0; n <= stop; ++n) {
        // Signals other than the traced stops are passed on.
        const int pass =
            WIFSTOPPED(status) && WSTOPSIG(status) != SIGTRAP && WSTOPSIG(status) != SIGSTOP ? WSTOPSIG(status) : 0;
        if (::ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(static_cast<long>(pass))) != 0) break;
        status = wait_for_child(child);
        if (WIFEXITED(status)) return WEXITSTATUS(status) == 0 ? StepOutcome::Ended : StepOutcome::Failed;
        if (WIFSIGNALED(status)) return StepOutcome::Failed;
    }
    ::kill(child, SIGKILL);
    status = wait_for_child(child);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? StepOutcome::Killed : StepOutcome::Failed;
}

}  // namespace testsupport

/*
 * Runs work in a forked child that stops itself under ptrace, then moves it from one system-call
 * stop to the next, asking a callback at each stop whether to go on, kill it or let it run
 * untraced. Every public runner wraps the one private trace loop with its own callback.
 * cover_steps makes one full run, sorts its stops into kinds and picks a few of each as
 * KillPoints. Later runs find a point again by counting stops of its kind through PointWatch, not
 * by stop number.
 */
#include "testsupport/killed_at_step.h"

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>

namespace testsupport {

namespace {

// Only Cannot_Trace is read back, as Unavailable; Work_Failed, like any other nonzero exit, comes
// out Failed.
constexpr int Cannot_Trace = 77;
constexpr int Work_Failed = 78;

int wait_for_child(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return 0;
    return status;
}

// Ended only for exit code 0; a nonzero exit or death by a signal is Failed.
StepOutcome ended(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? StepOutcome::Ended : StepOutcome::Failed;
}

// Signals other than the traced stops are passed on.
long signal_to_pass(int status) {
    if (!WIFSTOPPED(status)) return 0;
    const int sig = WSTOPSIG(status);
    // SIGTRAP|0x80 marks a system-call stop under PTRACE_O_TRACESYSGOOD, plain SIGTRAP the exec
    // event, SIGSTOP the child's own stop; handing these back would deliver signals the work never
    // got.
    return sig != SIGTRAP && sig != (SIGTRAP | 0x80) && sig != SIGSTOP ? sig : 0;
}

// At the n-th stop: the child, which stands still, and WSTOPSIG of the stop.
using Tracer = std::function<AtStop(int n, pid_t child, int stop_signal)>;

StepOutcome trace(const std::function<void()>& work, const Tracer& at_stop, const std::function<void()>& prepare) {
    const pid_t child = ::fork();
    if (child < 0) return StepOutcome::Failed;
    // prepare runs before PTRACE_TRACEME, so its system calls make no stops; the SIGSTOP holds the
    // child until the parent has set its options.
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
    // The first wait should see that SIGSTOP; an exit here means tracing was refused or prepare
    // threw.
    int status = wait_for_child(child);
    if (WIFEXITED(status)) return WEXITSTATUS(status) == Cannot_Trace ? StepOutcome::Unavailable : StepOutcome::Failed;
    // An exec stops the child at an event of its own instead of raising
    // SIGTRAP, which a child let run on would still have pending.
    // System-call stops are told from signals (and can be read) by a mark
    // of their own.
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXEC | PTRACE_O_TRACESYSGOOD));
    // n counts every stop after the SIGSTOP, exec and signal stops as well as system-call entries
    // and exits.
    for (int n = 0;; ++n) {
        if (::ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(signal_to_pass(status))) != 0) break;
        status = wait_for_child(child);
        if (WIFEXITED(status) || WIFSIGNALED(status)) return ended(status);
        const AtStop next = at_stop(n, child, WSTOPSIG(status));
        if (next == AtStop::Kill) break;
        if (next == AtStop::Let_Run) {
            if (::ptrace(PTRACE_DETACH, child, nullptr, reinterpret_cast<void*>(signal_to_pass(status))) != 0) break;
            return ended(wait_for_child(child));
        }
    }
    ::kill(child, SIGKILL);
    status = wait_for_child(child);
    // Killed only when SIGKILL is what ended the child.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? StepOutcome::Killed : StepOutcome::Failed;
}

}  // namespace

StepOutcome run_traced(const std::function<void()>& work, const std::function<AtStop(int)>& at_stop,
                       const std::function<void()>& prepare) {
    return trace(work, [&](int n, pid_t, int) { return at_stop(n); }, prepare);
}

StepOutcome run_killed_at_step(int stop, const std::function<void()>& work, const std::function<void()>& prepare) {
    return run_traced(
        work, [stop](int n) { return n == stop ? AtStop::Kill : AtStop::Go_On; }, prepare);
}

// E.g. kind "k", occurrence 0, stop 12 gives "stop 12 (k, #1)".
std::string KillPoint::name() const {
    return "stop " + std::to_string(stop) + " (" + kind + ", #" + std::to_string(occurrence + 1) + ")";
}

// 10 points in 3 parts give [0,3), [3,6), [6,10): consecutive, each point in one part.
std::vector<KillPoint> StepCover::part(int i, int n) const {
    const std::size_t count = points.size();
    return {points.begin() + static_cast<std::ptrdiff_t>(count * i / n),
            points.begin() + static_cast<std::ptrdiff_t>(count * (i + 1) / n)};
}

StepCover cover_steps(const std::function<void()>& work, const std::function<void()>& prepare, int per_kind,
                      StepSort sort, const std::string& within) {
    StepKinds kinds(sort, within);
    std::map<std::string, std::vector<int>> stops_of;  // each kind's stops
    std::vector<std::string> kind_at;                  // each stop's kind
    StepCover cover;
    cover.outcome = trace(
        work,
        [&](int n, pid_t child, int stop_signal) {
            kind_at.push_back(kinds.kind_of(child, stop_signal));
            // An uncounted stop still fills kind_at, so its indices stay stop numbers.
            if (!kind_at.back().empty()) stops_of[kind_at.back()].push_back(n);
            return AtStop::Go_On;
        },
        prepare);
    cover.stops = static_cast<int>(kind_at.size());
    cover.kinds = static_cast<int>(stops_of.size());
    for (const auto& [kind, stops] : stops_of) cover.changes += static_cast<int>(stops.size());

    std::set<int> chosen;
    for (const auto& [kind, stops] : stops_of) {
        const int count = static_cast<int>(stops.size());
        const int picks = std::min(count, std::max(per_kind, 2));  // the first and the last at least
        // 10 stops with 3 picks take indices 0, 4 and 9; a lone stop takes index 0.
        for (int i = 0; i < picks; ++i) chosen.insert(stops[picks == 1 ? 0 : i * (count - 1) / (picks - 1)]);
    }
    std::map<std::string, int> met;
    for (int n = 0; n < cover.stops; ++n) {
        if (kind_at[n].empty()) continue;
        // Counting each kind's stops in run order gives every chosen point its occurrence.
        const int occurrence = met[kind_at[n]]++;
        if (chosen.count(n)) cover.points.push_back({kind_at[n], occurrence, n, sort, within});
    }
    return cover;
}

namespace {

// Whether the child stands at `point`, at each stop in turn.
class PointWatch {
public:
    explicit PointWatch(const KillPoint& point) : point_(point), kinds_(point.sort, point.within) {}
    bool at_point(pid_t child, int stop_signal) {
        // The && skips the increment on other kinds, so met_ counts only this kind's stops.
        return kinds_.kind_of(child, stop_signal) == point_.kind && met_++ == point_.occurrence;
    }

private:
    const KillPoint& point_;
    StepKinds kinds_;
    int met_ = 0;
};

}  // namespace

StepOutcome run_killed_at(const KillPoint& point, const std::function<void()>& work,
                          const std::function<void()>& prepare) {
    PointWatch watch(point);
    return trace(
        work,
        [&](int, pid_t child, int stop_signal) {
            return watch.at_point(child, stop_signal) ? AtStop::Kill : AtStop::Go_On;
        },
        prepare);
}

StepOutcome run_stopped_at(const KillPoint& point, const std::function<void()>& work,
                           const std::function<void()>& meanwhile, const std::function<void()>& prepare) {
    PointWatch watch(point);
    return trace(
        work,
        [&](int, pid_t child, int stop_signal) {
            if (!watch.at_point(child, stop_signal)) return AtStop::Go_On;
            // meanwhile runs in the caller while the child stands still; then the child is
            // detached to run to its end.
            meanwhile();
            return AtStop::Let_Run;
        },
        prepare);
}

}  // namespace testsupport

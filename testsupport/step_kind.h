#pragma once
// The steps of a traced child that a kill can tell apart, by kind. What
// outlives a killed program is what it changed: the files it wrote, made,
// renamed or removed, what it sent a peer, the processes it started. A kill
// anywhere between two such changes leaves the same as a kill just before
// the second; so the steps worth a kill are the entries to the calls that
// change something, and a step's kind is that call and the change before
// it, each with what it works on (a file by its folder and name, a socket,
// a pipe) and every word in them that holds a digit written as '#', so that
// process ids, dates, counters and random names do not make two runs' steps
// differ: "after pwrite64 DataBase/DATA.mdb-journal, before pwrite64
// DataBase/DATA.mdb". Two runs of the same work that go the same way take
// the same kinds in the same order (but for a random name without a digit,
// which these tests' work does not make). (A file written through a shared
// mapping changes between calls; the programs these tests kill write none.)
//
// Another process that runs to its end while the work stands still meets
// the work where the work looks too: its turn before a read, a stat, a lock
// is another than before the next change. Those steps count as well then
// (StepSort::Meetings), kinds named the same way.

#include <sys/types.h>

#include <string>

namespace testsupport {

// The steps told apart.
enum class StepSort {
    Changes,   // for a kill: the calls that change what outlives the program
    Meetings,  // for another process's turn while the work stands still: also
               // the calls that look at a file (open, stat, read, list), lock
               // or close it, or read from a peer, in which what the other
               // did shows
};

class StepKinds {
public:
    // `within`: when not empty, only the calls on files under that folder
    // (an absolute path) count.
    explicit StepKinds(StepSort sort = StepSort::Changes, std::string within = {});

    // The kind of the stop at which `child` stands (traced with
    // PTRACE_O_TRACESYSGOOD; `stop_signal` is WSTOPSIG of the stop), or ""
    // when it is not the entry to a call that counts. Called at every stop
    // in turn.
    std::string kind_of(pid_t child, int stop_signal);

private:
    StepSort sort_;
    std::string within_;
    std::string before_;  // the call that counted before this one
    pid_t child_ = 0;     // the child, and its folder in /proc
    std::string proc_;
};

}  // namespace testsupport

#pragma once
// Waiting for another program's lock on a database file.
//
// A statement that meets the lock waits up to Database::busy_timeout_ms for
// it to go, then fails as busy. One action of the user (a click, a key: one
// handler call) may read a file many times; once a read in it has been
// given up and the clerk told, reading again while the same lock stays only
// keeps the clerk as long again before the same message. So a read's wait
// belongs to the action: within a OneBusyWait scope, a file whose read was
// given up fails a read at once while the lock that kept it out has not
// been let go since (the kernel watches it, see lock_holder.h); once it
// has, a later lock is waited for in full. A write (a statement that
// changes a file, a BEGIN that takes the write lock, a commit) always waits
// its full time: one refused at once is a save lost that a wait might have
// stored. The next action waits in full again, and outside any scope every
// statement waits its full time.

#include <cstdint>

namespace platform::db {

// The scope of one user action on this thread. The forms runtime opens one
// for every event it delivers, at the depth of event loops it delivers it
// from: scopes of the same depth (a handler that sets off another, an event
// sent from inside a handler) are one action; an event loop run inside an
// action (a modal screen's) delivers actions of their own, and the action
// it interrupted goes on with what it had given up on when the loop ends.
class OneBusyWait {
public:
    // Joins the action running on this thread, or starts one outside any
    // event loop (depth 0).
    OneBusyWait();
    // An action delivered from `loop_depth` nested event loops.
    explicit OneBusyWait(int loop_depth);
    ~OneBusyWait();
    OneBusyWait(const OneBusyWait&) = delete;
    OneBusyWait& operator=(const OneBusyWait&) = delete;
};

// How many waits for a lock have ended with the lock still there, in this
// process: what tests count instead of timing the waits.
std::uint64_t busy_waits_given_up();

namespace detail {
// SQLite's busy handler of every connection, given its Database. A lock on a
// file attached to the connection counts as one on the connection's own.
int busy_handler(void* database, int attempts) noexcept;
// The handler of a connection that waits eagerly: a read that must get in
// between the commits of a writer that never pauses. Such a writer holds
// the file through nearly all of each commit (its syncs included) and lets
// go only for the moment between one save and the next; SQLite's pacing,
// up to 100 ms between tries, meets that moment too seldom to get in within
// the time. This one tries every millisecond, for as long in all.
int eager_busy_handler(void* database, int attempts) noexcept;
}  // namespace detail

}  // namespace platform::db

#pragma once
// Waiting for another program's lock on a database file.
//
// A statement that meets the lock waits up to Database::busy_timeout_ms for
// it to go, then fails as busy. One action of the user (a click, a key) may
// read and write a file several times; once the lock has outlasted a whole
// wait, waiting again within the same action only keeps the user as long
// again before the same message. Inside a OneBusyWait scope, a file whose
// lock was waited for in vain is not waited for again: while that lock is
// still there its statements fail at once, as busy; once it has gone they
// run as ever, and another connection's lock after it, however soon, is
// waited for in full. (The lock is watched from a thread of its own until it
// goes or the scope ends.) Outside any scope every statement waits its full
// time.

#include <cstdint>
#include <filesystem>

namespace platform::db {

// The scope of one user action on this thread. Scopes nest; the outermost
// one starts with no file waited for and forgets them when it ends.
class OneBusyWait {
public:
    OneBusyWait();
    ~OneBusyWait();
    OneBusyWait(const OneBusyWait&) = delete;
    OneBusyWait& operator=(const OneBusyWait&) = delete;
};

// How many waits for a lock have ended with the lock still there, in this
// process: what tests count instead of timing the waits.
std::uint64_t busy_waits_given_up();

// Whether, in the current scope on this thread, `file`'s statements fail at
// once because the lock waited for in vain is still there: what tests wait
// on before they lock the file anew.
bool lock_waited_for_in_vain(const std::filesystem::path& file);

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

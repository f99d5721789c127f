#pragma once
// A waiting write's turn between another program's transactions.
//
// SQLite keeps no queue of those waiting for a file's lock: a waiting
// connection sleeps between its tries (up to 100 ms, busy_wait.h) and gets
// the lock only when it tries in a moment nobody holds it. A program that
// holds a file through a long run of transactions, one right after the
// other (the invoice commit, a batch at a time), leaves only an instant
// between them, which a sleeping writer all but never meets: it waits for
// the whole run, or gives up when the run is longer than its wait.
//
// So a write that waits marks every file of its connection as waited for,
// from its first try that met the lock until the statement has run (the
// lock had, or the wait given up); and such a run, between two of its
// transactions, lets the marked writers in first: it waits until no other
// program's write is marked on its files (the writer holding the lock by
// then, the run's next transaction waits for it in turn). The mark is a
// read lock on a byte of the database file that SQLite never locks (past
// its own lock bytes), taken through the process's own description of the
// file (lock_holder.h), so that taking and letting it go leave SQLite's
// locks alone; the kernel lets it go when the process ends.

namespace platform::db {

class Database;

// Between two transactions of `database` (none of its own open): waits
// while another program's write waits for a file of it, until each has
// had its turn, at most Database::busy_timeout_ms. Whether one was
// waiting.
bool let_waiting_writers_in(const Database& database);

namespace detail {
// The busy handler of a write that meets another's lock: its files marked,
// once for the statement.
void writer_waits(const Database& database) noexcept;
// After a statement of `database` has run: the mark of its write, if any,
// goes.
void writer_done(const Database& database) noexcept;
}  // namespace detail

}  // namespace platform::db

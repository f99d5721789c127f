#pragma once
// Work that must wait until this thread holds no transaction open.
//
// A transaction keeps its database file locked for every other program until
// it ends; a message box opened inside one would keep it locked for as long as
// the user takes to answer, and every other station would wait. Such work is
// handed to run_after_transactions() instead: it runs at once when no
// transaction of this thread is open, and otherwise right after the last open
// one has ended (committed or rolled back), in the order it was handed over.

#include <functional>

namespace platform::db {

// Runs `work` now, or queues it until no Transaction of this thread is open.
// Work handed over while queued work is running (a dialog lets events
// through) runs after it, not inside it. Work that throws is written to the
// program's log; the rest of the queue still runs.
void run_after_transactions(std::function<void()> work);

// Whether some Transaction of this thread (on any Database) is open.
bool transaction_open_in_thread();

namespace detail {
// Kept by Transaction: one more open transaction, and one fewer (which runs
// the queue when it was the last).
void transaction_began() noexcept;
void transaction_ended() noexcept;
}  // namespace detail

}  // namespace platform::db

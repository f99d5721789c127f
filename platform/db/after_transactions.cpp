#include "platform/db/after_transactions.h"

#include <deque>
#include <exception>
#include <string>
#include <utility>

#include "platform/log/log.h"

namespace platform::db {

namespace {

// Per thread, as a Database and its transactions belong to one thread.
thread_local int open_transactions = 0;
thread_local std::deque<std::function<void()>> waiting;
thread_local bool draining = false;

void run_logged(const std::function<void()>& work) noexcept {
    try {
        work();
    } catch (const std::exception& e) {
        platform::log::write("db", std::string("a step held back until a transaction ended failed: ") + e.what());
    } catch (...) {
        platform::log::write("db", "a step held back until a transaction ended failed");
    }
}

// One piece of work at a time, in order: work queued while another runs (a
// dialog that lets events through) waits for it instead of running inside it.
void run_waiting() noexcept {
    if (draining) return;
    draining = true;
    while (open_transactions == 0 && !waiting.empty()) {
        std::function<void()> work = std::move(waiting.front());
        waiting.pop_front();
        run_logged(work);
    }
    draining = false;
}

}  // namespace

void run_after_transactions(std::function<void()> work) {
    if (!work) return;
    waiting.push_back(std::move(work));
    run_waiting();
}

bool transaction_open_in_thread() { return open_transactions > 0; }

namespace detail {

void transaction_began() noexcept { ++open_transactions; }

void transaction_ended() noexcept {
    if (open_transactions > 0) --open_transactions;
    run_waiting();
}

}  // namespace detail

}  // namespace platform::db

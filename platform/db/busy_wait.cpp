#include "platform/db/busy_wait.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/busy_file.h"
#include "platform/db/database.h"
#include "platform/db/lock_holder.h"
#include "platform/log/log.h"

namespace platform::db {

namespace fs = std::filesystem;

namespace {

// SQLite's own pacing of the retries: short sleeps first, then 100 ms.
constexpr int kDelays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
constexpr int kPacedAttempts = static_cast<int>(std::size(kDelays));

// Milliseconds between the tries of an eager wait.
constexpr int kEagerDelay = 1;

int delay_of(int attempt) { return attempt < kPacedAttempts ? kDelays[attempt] : kDelays[kPacedAttempts - 1]; }

// Milliseconds slept by the attempts before this one.
int waited_before(int attempts) {
    int total = 0;
    for (int a = 0; a < attempts && total < Database::busy_timeout_ms; ++a) total += delay_of(a);
    return total;
}

// The files of a connection, each in one spelling.
using detail::files_of;
using detail::key_of;

// A lock as a statement met it: the holder of each of the connection's
// files that another program held. Empty when none could be named (a
// holder this machine cannot see): such locks all look alike.
using LockSeen = std::vector<std::pair<std::string, LockHolder>>;

LockSeen lock_seen(const Database& database) {
    LockSeen seen;
    for (std::string& file : files_of(database))
        if (const std::optional<LockHolder> holder = lock_holder(file)) seen.emplace_back(std::move(file), *holder);
    return seen;
}

// One user action: the depth of event loops it was delivered from, the
// scopes that share it, and the files whose wait it gave up, by key, with
// the lock each wait was given up on.
struct Action {
    int loop_depth = 0;
    int scopes = 0;
    std::map<std::string, LockSeen> given_up;
};

// The running action last; below it those its event loops interrupted.
thread_local std::vector<Action> actions;
std::atomic<std::uint64_t> given_up_count{0};

void enter(int loop_depth) {
    if (actions.empty() || actions.back().loop_depth != loop_depth) actions.push_back(Action{loop_depth, 0, {}});
    ++actions.back().scopes;
}

}  // namespace

OneBusyWait::OneBusyWait() { enter(actions.empty() ? 0 : actions.back().loop_depth); }

OneBusyWait::OneBusyWait(int loop_depth) { enter(loop_depth); }

OneBusyWait::~OneBusyWait() {
    if (--actions.back().scopes == 0) actions.pop_back();
}

std::uint64_t busy_waits_given_up() { return given_up_count.load(); }

namespace detail {

int busy_handler(void* database, int attempts) noexcept {
    try {
        const Database& db = *static_cast<const Database*>(database);
        Action* action = actions.empty() ? nullptr : &actions.back();
        const std::string key = action ? key_of(db.file()) : std::string();
        if (action && attempts == 0) {
            if (const auto it = action->given_up.find(key); it != action->given_up.end()) {
                // The clerk was told of this lock in this action already.
                if (it->second == lock_seen(db)) return 0;
                action->given_up.erase(it);  // another lock, waited for as any
            }
        }
        const int waited = waited_before(attempts);
        if (waited >= Database::busy_timeout_ms) {
            ++given_up_count;
            if (action) action->given_up[key] = lock_seen(db);
            return 0;
        }
        sqlite3_sleep(std::min(delay_of(attempts), Database::busy_timeout_ms - waited));
        return 1;
    } catch (const std::exception& e) {
        // Out of memory for a path: give up this wait rather than throw
        // through SQLite.
        platform::log::write("db", std::string("waiting for a lock: ") + e.what());
        return 0;
    }
}

int eager_busy_handler(void*, int attempts) noexcept {
    if (attempts * kEagerDelay >= Database::busy_timeout_ms) {
        ++given_up_count;
        return 0;
    }
    sqlite3_sleep(kEagerDelay);
    return 1;
}

}  // namespace detail

}  // namespace platform::db

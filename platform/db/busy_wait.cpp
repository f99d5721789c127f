#include "platform/db/busy_wait.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <set>
#include <string>

#include "platform/db/database.h"
#include "platform/log/log.h"

namespace platform::db {

namespace fs = std::filesystem;

namespace {

thread_local int scope_depth = 0;
thread_local std::set<std::string> waited_in_vain;  // files, in the current scope
std::atomic<std::uint64_t> given_up{0};

// SQLite's own pacing of the retries: short sleeps first, then 100 ms.
constexpr int kDelays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
constexpr int kPacedAttempts = static_cast<int>(std::size(kDelays));

int delay_of(int attempt) { return attempt < kPacedAttempts ? kDelays[attempt] : kDelays[kPacedAttempts - 1]; }

// Milliseconds slept by the attempts before this one.
int waited_before(int attempts) {
    int total = 0;
    for (int a = 0; a < attempts && total < Database::busy_timeout_ms; ++a) total += delay_of(a);
    return total;
}

// One spelling per file, whichever path a connection was opened with.
std::string key_of(const fs::path& file) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(file, ec);
    return (ec ? file : absolute).lexically_normal().string();
}

}  // namespace

OneBusyWait::OneBusyWait() {
    if (scope_depth++ == 0) waited_in_vain.clear();
}

OneBusyWait::~OneBusyWait() {
    if (--scope_depth == 0) waited_in_vain.clear();
}

std::uint64_t busy_waits_given_up() { return given_up.load(); }

namespace detail {

int busy_handler(void* database, int attempts) noexcept {
    try {
        const fs::path& file = static_cast<const Database*>(database)->file();
        if (scope_depth > 0 && waited_in_vain.contains(key_of(file))) return 0;
        const int waited = waited_before(attempts);
        if (waited >= Database::busy_timeout_ms) {
            ++given_up;
            if (scope_depth > 0) waited_in_vain.insert(key_of(file));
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

}  // namespace detail

}  // namespace platform::db

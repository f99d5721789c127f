#include "platform/db/busy_wait.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <exception>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/busy_file.h"
#include "platform/db/database.h"
#include "platform/db/lock_holder.h"
#include "platform/db/writer_turn.h"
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

// Whether the statement that met the lock writes: one that changes a
// file, a BEGIN that takes the write lock, or any statement of a
// connection that has begun writing (its commit among them). SQLite's busy
// answer does not say; the connection's running statements do.
bool begins_writing(const char* sql) {
    std::string_view text = sql ? sql : "";
    const auto word = [&text] {
        const std::size_t start = text.find_first_not_of(" \t\r\n");
        if (start == std::string_view::npos) return std::string();
        text.remove_prefix(start);
        const std::size_t end = std::min(text.find_first_of(" \t\r\n;"), text.size());
        std::string w(text.substr(0, end));
        text.remove_prefix(end);
        for (char& c : w) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return w;
    };
    if (word() != "BEGIN") return false;
    const std::string mode = word();
    return mode == "IMMEDIATE" || mode == "EXCLUSIVE";
}

bool writing(const Database& database) {
    sqlite3* db = database.handle_for_layer_only();
    if (!db) return false;
    for (int i = 0; sqlite3_db_name(db, i); ++i)
        if (sqlite3_txn_state(db, sqlite3_db_name(db, i)) == SQLITE_TXN_WRITE) return true;
    for (sqlite3_stmt* stmt = sqlite3_next_stmt(db, nullptr); stmt; stmt = sqlite3_next_stmt(db, stmt))
        if (sqlite3_stmt_busy(stmt) && (!sqlite3_stmt_readonly(stmt) || begins_writing(sqlite3_sql(stmt))))
            return true;
    return false;
}

// The locks a read was given up on: one watch for each file of the
// connection. The lock is there still while one of them has not been let
// go; a file that was free, or only held by a writer that lets readers in,
// is let go at once.
class ReadGivenUp {
public:
    explicit ReadGivenUp(const Database& database) {
        for (const std::string& file : files_of(database)) watches_.emplace_back(file);
    }
    bool still_held() const {
        return std::any_of(watches_.begin(), watches_.end(), [](const ReadLockWatch& w) { return !w.let_go(); });
    }

private:
    std::vector<ReadLockWatch> watches_;
};

// One user action: the depth of event loops it was delivered from, the
// scopes that share it, and the files whose read it gave up, by key.
struct Action {
    int loop_depth = 0;
    int scopes = 0;
    std::map<std::string, ReadGivenUp> given_up;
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
        // A write always waits its full time: one refused at once is a
        // save lost that the lock's going might have let through. It is
        // marked as waiting, for a long run of another's to let it in.
        const bool writes = writing(db);
        if (writes) writer_waits(db);
        Action* action = actions.empty() || writes ? nullptr : &actions.back();
        const std::string key = action ? key_of(db.file()) : std::string();
        if (action && attempts == 0) {
            if (const auto it = action->given_up.find(key); it != action->given_up.end()) {
                // The clerk was told of this lock in this action already.
                if (it->second.still_held()) return 0;
                action->given_up.erase(it);  // let go meanwhile: a later lock is waited for as any
            }
        }
        const int waited = waited_before(attempts);
        if (waited >= Database::busy_timeout_ms) {
            ++given_up_count;
            if (action) action->given_up.insert_or_assign(key, ReadGivenUp(db));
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

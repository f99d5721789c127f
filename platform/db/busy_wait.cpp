#include "platform/db/busy_wait.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "platform/db/database.h"
#include "platform/log/log.h"

namespace platform::db {

namespace fs = std::filesystem;

namespace {

// SQLite's own pacing of the retries: short sleeps first, then 100 ms.
constexpr int kDelays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
constexpr int kPacedAttempts = static_cast<int>(std::size(kDelays));

// How often a lock waited for in vain is looked at, and how many retries a
// statement still makes on a file whose lock is being watched: the watch's
// own look holds the file for an instant.
constexpr auto kWatchInterval = std::chrono::milliseconds(50);
constexpr int kGlanceAttempts = 4;

// Milliseconds between the tries of an eager wait.
constexpr int kEagerDelay = 1;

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

// Whether another connection holds `file` so that this one could neither
// write nor, failing that, read: the look takes and drops the lock at once,
// without waiting. A file that cannot be looked at is taken as free, so that
// its statements wait as ever rather than fail unseen.
bool held_by_another(const std::string& file) {
    sqlite3* probe = nullptr;
    bool held = false;
    if (sqlite3_open_v2(file.c_str(), &probe, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
        const int write = sqlite3_exec(probe, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (write == SQLITE_OK)
            sqlite3_exec(probe, "ROLLBACK", nullptr, nullptr, nullptr);
        else if ((write & 0xff) == SQLITE_BUSY)
            held = true;
        else  // a read-only file: only a lock that keeps readers out counts
            held = (sqlite3_exec(probe, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) & 0xff) ==
                   SQLITE_BUSY;
    }
    sqlite3_close_v2(probe);
    return held;
}

// The files whose locks a connection's statements meet: its own and those
// attached to it.
std::vector<std::string> files_of(const Database& database) {
    std::vector<std::string> files{key_of(database.file())};
    sqlite3* db = database.handle_for_layer_only();
    for (int i = 2; db && sqlite3_db_name(db, i); ++i)
        if (const char* attached = sqlite3_db_filename(db, sqlite3_db_name(db, i)); attached && *attached)
            files.push_back(key_of(attached));
    return files;
}

// A lock that outlasted a whole wait, watched from beside the user's thread
// until it goes: only while it stays do statements on its file fail at once.
// Another connection's later lock, however soon after, is waited for anew.
class LockWatch {
public:
    explicit LockWatch(std::vector<std::string> files)
        : files_(std::move(files)), thread_([this](std::stop_token stop) { watch(stop); }) {}
    ~LockWatch() {
        thread_.request_stop();
        thread_.join();
    }
    LockWatch(const LockWatch&) = delete;
    LockWatch& operator=(const LockWatch&) = delete;

    bool gone() const { return gone_.load(); }

private:
    void watch(std::stop_token stop) {
        std::unique_lock lock(mutex_);
        while (!stop.stop_requested()) {
            if (std::none_of(files_.begin(), files_.end(), held_by_another)) {
                gone_ = true;
                return;
            }
            wake_.wait_for(lock, stop, kWatchInterval, [] { return false; });
        }
    }

    const std::vector<std::string> files_;
    std::atomic<bool> gone_{false};
    std::mutex mutex_;
    std::condition_variable_any wake_;  // woken only to stop
    std::jthread thread_;               // last: started once the rest is there
};

thread_local int scope_depth = 0;
// Files whose lock was waited for in vain in the current scope, by key.
thread_local std::map<std::string, std::unique_ptr<LockWatch>> waited_in_vain;
std::atomic<std::uint64_t> given_up{0};

}  // namespace

OneBusyWait::OneBusyWait() {
    if (scope_depth++ == 0) waited_in_vain.clear();
}

OneBusyWait::~OneBusyWait() {
    if (--scope_depth == 0) waited_in_vain.clear();
}

std::uint64_t busy_waits_given_up() { return given_up.load(); }

bool lock_waited_for_in_vain(const fs::path& file) {
    const auto it = waited_in_vain.find(key_of(file));
    return it != waited_in_vain.end() && !it->second->gone();
}

namespace detail {

int busy_handler(void* database, int attempts) noexcept {
    try {
        const Database& db = *static_cast<const Database*>(database);
        const std::string key = scope_depth > 0 ? key_of(db.file()) : std::string();
        if (scope_depth > 0) {
            if (const auto it = waited_in_vain.find(key); it != waited_in_vain.end()) {
                if (!it->second->gone()) {
                    if (attempts >= kGlanceAttempts) return 0;
                    sqlite3_sleep(delay_of(attempts));
                    return 1;
                }
                waited_in_vain.erase(it);  // that lock has gone: this is another one
            }
        }
        const int waited = waited_before(attempts);
        if (waited >= Database::busy_timeout_ms) {
            ++given_up;
            if (scope_depth > 0) waited_in_vain.emplace(key, std::make_unique<LockWatch>(files_of(db)));
            return 0;
        }
        sqlite3_sleep(std::min(delay_of(attempts), Database::busy_timeout_ms - waited));
        return 1;
    } catch (const std::exception& e) {
        // Out of memory for a path, no thread for the watch: give up this
        // wait rather than throw through SQLite.
        platform::log::write("db", std::string("waiting for a lock: ") + e.what());
        return 0;
    }
}

int eager_busy_handler(void*, int attempts) noexcept {
    if (attempts * kEagerDelay >= Database::busy_timeout_ms) {
        ++given_up;
        return 0;
    }
    sqlite3_sleep(kEagerDelay);
    return 1;
}

}  // namespace detail

}  // namespace platform::db

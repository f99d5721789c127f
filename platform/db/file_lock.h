#pragma once
// The in-use mark of a database file: an flock(2) on a sidecar file
// "<file>-lock" beside it. Every open Database holds it shared; compaction
// takes it exclusive, so the two exclude each other across processes.
//
// Why a sidecar and not the database file itself: SQLite locks the database
// with POSIX record locks, and closing any descriptor of a file drops every
// record lock the process holds on it, so a descriptor of our own on the
// database file could silently release another connection's locks. The
// sidecar also keeps its identity when compaction renames a new file over
// the database. It is left in place on close: removing it would race with a
// process that has just opened it.

#include <chrono>
#include <filesystem>

namespace platform::db {

// The sidecar of a database file, beside the file's real location (symbolic
// links resolved, so every way of naming the file finds the same mark).
std::filesystem::path lock_path_for(const std::filesystem::path& db_file);

class FileLock {
public:
    enum class Kind { Shared, Exclusive };
    enum class Result {
        Held,         // the lock is ours
        Busy,         // another holder excludes us (still so after `wait`)
        Unavailable,  // no sidecar could be made or the file system has no flock
    };

    FileLock() = default;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock() { release(); }

    // Takes the lock on the sidecar of `db_file`, retrying for up to `wait`
    // while another holder excludes it. `create` allows making the sidecar.
    Result acquire(const std::filesystem::path& db_file, Kind kind,
                   std::chrono::milliseconds wait = std::chrono::milliseconds(0), bool create = true);
    bool held() const { return fd_ >= 0; }
    int error() const { return error_; }  // errno of the last Unavailable
    void release() noexcept;

    // True when the sidecar of `db_file` is locked by anyone (a probe with a
    // non-blocking exclusive lock that is dropped at once).
    static bool is_locked(const std::filesystem::path& db_file);

private:
    int fd_ = -1;
    int error_ = 0;
};

}  // namespace platform::db

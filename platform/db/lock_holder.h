#pragma once
// Another program's locks on a database file, as the kernel tells them:
// who holds one now, and whether the lock that keeps readers out has been
// let go since a moment. Looking locks nothing and waits for nothing.

#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>

namespace platform::db {

struct LockHolder {
    // The process as this machine numbers it; 0 when the kernel cannot say
    // (a holder in another PID namespace, or on another computer sharing
    // the folder).
    pid_t process = 0;
};

// The holder of a lock another process has on `file` now (the writer
// before readers); nullopt when no other process holds one, or when the
// file cannot be looked at.
std::optional<LockHolder> lock_holder(const std::filesystem::path& file);

// Whether the lock that keeps readers out of a file (SQLite's pending
// byte, which every such lock holds: a writer about to commit, an
// exclusive transaction) has been let go at some moment since the watch
// began. A process id or the file's contents cannot tell one holding from
// the next (another computer's processes all show 0, ids are used again, a
// holder may let go and take the lock again without writing), so the
// kernel is asked: a thread of its own waits for a read lock on that byte
// and is given it the moment the byte is free. It takes the lock through
// a file description of its own (an open-file-description lock), so that
// asking, holding and letting go leave this process's own locks on the
// file alone, and lets go at once. A file that cannot be watched counts as
// let go.
class ReadLockWatch {
public:
    explicit ReadLockWatch(const std::filesystem::path& file);
    bool let_go() const { return let_go_->load(); }

private:
    std::shared_ptr<std::atomic<bool>> let_go_;
};

namespace detail {
// The process's one description of `file` through which locks of its own
// (open-file-description locks) are looked at, taken and let go. Never
// closed: closing any descriptor of a file drops every lock the process
// holds on it, SQLite's own included. -1 when the file cannot be opened.
int lock_descriptor(const std::filesystem::path& file);
}  // namespace detail

}  // namespace platform::db

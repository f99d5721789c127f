#include "platform/db/lock_holder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/db/lock_bytes.h"
#include "platform/log/log.h"

namespace platform::db {

namespace fs = std::filesystem;

namespace {

// A descriptor of the file for looking at its locks, opened once and never
// closed: closing any descriptor of a file drops every lock this process
// holds on it, SQLite's own included. One per file (device and inode), so a
// file replaced under its name gets one of its own.
int descriptor_of(const fs::path& file) {
    struct stat named {};
    if (::stat(file.c_str(), &named) != 0) return -1;
    static std::mutex mutex;
    static std::map<std::pair<dev_t, ino_t>, int> descriptors;
    const std::lock_guard lock(mutex);
    if (const auto it = descriptors.find({named.st_dev, named.st_ino}); it != descriptors.end()) return it->second;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) return fd;  // looked at once, kept open all the same
    // A file replaced between the two looks is filed under what was opened;
    // a second descriptor of a file already filed stays open, unused.
    return descriptors.try_emplace({opened.st_dev, opened.st_ino}, fd).first->second;
}

// The process of a lock another process holds within the bytes, if any.
std::optional<pid_t> holder_within(int fd, off_t start, off_t length) {
    struct flock probe = byte_range(F_WRLCK, start, length);
    if (::fcntl(fd, F_GETLK, &probe) != 0 || probe.l_type == F_UNLCK) return std::nullopt;
    return probe.l_pid;
}

// Blocks until the pending byte of the file of `fd` is free, then lets go
// of the read lock it was given.
void wait_until_pending_free(int fd) {
    struct flock want = byte_range(F_RDLCK, kPendingByte, 1);
    int rc;
    while ((rc = ::fcntl(fd, F_OFD_SETLKW, &want)) != 0 && errno == EINTR) {}
    if (rc != 0) {
        platform::log::write("db", "watching a lock: the kernel refused to wait for it; taken as let go");
        return;
    }
    want.l_type = F_UNLCK;
    ::fcntl(fd, F_OFD_SETLK, &want);
}

}  // namespace

int detail::lock_descriptor(const fs::path& file) { return descriptor_of(file); }

std::optional<LockHolder> lock_holder(const fs::path& file) {
    const int fd = descriptor_of(file);
    if (fd < 0) return std::nullopt;
    std::optional<pid_t> process = holder_within(fd, kReservedByte, 1);
    if (!process) process = holder_within(fd, kSharedFirst, kSharedSize);
    if (!process) process = holder_within(fd, kPendingByte, 1);
    if (!process) return std::nullopt;
    return LockHolder{*process};
}

ReadLockWatch::ReadLockWatch(const fs::path& file) : let_go_(std::make_shared<std::atomic<bool>>(false)) {
    // One waiting thread per file at a time: they would share the file's one
    // description, and one's letting go would end the other's lock. A watch
    // still waiting serves a later one as well: the byte held without a
    // break since the earlier start has been held since the later.
    static std::mutex mutex;
    static std::map<int, std::weak_ptr<std::atomic<bool>>> waiting;
    const int fd = descriptor_of(file);
    if (fd < 0) {
        let_go_->store(true);
        return;
    }
    const std::lock_guard lock(mutex);
    if (const auto it = waiting.find(fd); it != waiting.end())
        if (std::shared_ptr<std::atomic<bool>> running = it->second.lock(); running && !running->load()) {
            let_go_ = std::move(running);
            return;
        }
    waiting[fd] = let_go_;
    try {
        // Detached: it ends when the lock goes, whenever that is, and only
        // marks a flag the watches share.
        std::thread([fd, let_go = let_go_] {
            wait_until_pending_free(fd);
            let_go->store(true);
        }).detach();
    } catch (const std::system_error& e) {
        platform::log::write("db", std::string("watching a lock: no thread (") + e.what() + "); taken as let go");
        let_go_->store(true);
    }
}

}  // namespace platform::db

#include "platform/db/lock_holder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <utility>

namespace platform::db {

namespace fs = std::filesystem;

namespace {

// Where SQLite locks a database file: the pending byte, the reserved byte
// its one writer holds, then the readers' range (which an exclusive lock
// takes whole).
constexpr off_t kPendingByte = 0x40000000;
constexpr off_t kReservedByte = kPendingByte + 1;
constexpr off_t kSharedFirst = kPendingByte + 2;
constexpr off_t kSharedSize = 510;
// The file change counter in the database header, big-endian.
constexpr off_t kChangeCounterOffset = 24;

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
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = start;
    probe.l_len = length;
    if (::fcntl(fd, F_GETLK, &probe) != 0 || probe.l_type == F_UNLCK) return std::nullopt;
    return probe.l_pid;
}

std::uint32_t change_counter(int fd) {
    unsigned char bytes[4] = {};
    if (::pread(fd, bytes, sizeof bytes, kChangeCounterOffset) != static_cast<ssize_t>(sizeof bytes)) return 0;
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           std::uint32_t{bytes[3]};
}

}  // namespace

std::optional<LockHolder> lock_holder(const fs::path& file) {
    const int fd = descriptor_of(file);
    if (fd < 0) return std::nullopt;
    std::optional<pid_t> process = holder_within(fd, kReservedByte, 1);
    if (!process) process = holder_within(fd, kSharedFirst, kSharedSize);
    if (!process) process = holder_within(fd, kPendingByte, 1);
    if (!process) return std::nullopt;
    return LockHolder{*process, change_counter(fd)};
}

}  // namespace platform::db

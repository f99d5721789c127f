/*
 * Implements the in-use mark as an flock on a sidecar file. acquire opens the sidecar and polls a
 * non-blocking flock until it is held or the wait runs out. The lock lives as long as the open
 * descriptor, so release, a move-assignment or the destructor drops it by closing. is_locked
 * probes with a fresh descriptor and keeps nothing.
 */
#include "platform/db/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <thread>

namespace platform::db {

namespace fs = std::filesystem;

// Example: "shop.db" in /data gives "/data/shop.db-lock". += extends the file name rather than
// adding a path component. If resolving fails, the plain absolute path is used.
fs::path lock_path_for(const fs::path& db_file) {
    std::error_code ec;
    fs::path real = fs::weakly_canonical(fs::absolute(db_file, ec), ec);
    if (ec || real.empty()) real = fs::absolute(db_file);
    real += "-lock";
    return real;
}

// The moved-from object gets -1, so its destructor closes nothing.
FileLock::FileLock(FileLock&& other) noexcept : fd_(other.fd_), error_(other.error_) { other.fd_ = -1; }

// The old descriptor is closed first, so its lock is dropped and not leaked.
FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = other.fd_;
        error_ = other.error_;
        other.fd_ = -1;
    }
    return *this;
}

namespace {

int open_sidecar(const fs::path& sidecar, bool create) {
    // Close-on-exec: a program started from ours must not inherit the mark.
    int fd = -1;
    if (create) fd = ::open(sidecar.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // flock works on a read-only descriptor, so an existing sidecar can still be locked when it
    // cannot be created or create is false.
    if (fd < 0) fd = ::open(sidecar.c_str(), O_RDONLY | O_CLOEXEC);  // read-only folder, existing mark
    return fd;
}

int try_flock(int fd, int operation) {
    // Never blocks. Interrupted calls are retried, and the result is 0 or the errno.
    while (::flock(fd, operation | LOCK_NB) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

}  // namespace

FileLock::Result FileLock::acquire(const fs::path& db_file, Kind kind, std::chrono::milliseconds wait, bool create) {
    // A lock held before is dropped first, so any failure leaves nothing held.
    release();
    int fd = open_sidecar(lock_path_for(db_file), create);
    if (fd < 0) {
        error_ = errno;
        return Result::Unavailable;
    }
    const int operation = kind == Kind::Shared ? LOCK_SH : LOCK_EX;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const int err = try_flock(fd, operation);
        if (err == 0) {
            fd_ = fd;
            error_ = 0;
            return Result::Held;
        }
        // Only EWOULDBLOCK is contention. Any other errno is kept as Unavailable.
        if (err != EWOULDBLOCK) {
            ::close(fd);
            error_ = err;
            return Result::Unavailable;
        }
        // With a zero wait the deadline is now, so there is one try and then Busy. Retries come
        // every 20 ms.
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            return Result::Busy;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void FileLock::release() noexcept {
    if (fd_ >= 0) {
        ::close(fd_);  // closing drops the flock
        fd_ = -1;
    }
}

bool FileLock::is_locked(const fs::path& db_file) {
    const int fd = ::open(lock_path_for(db_file).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;  // never opened by the layer, or the mark is gone with its folder
    // flock binds to the open file description, so this probe conflicts with any holder, even one
    // in this process. Any error other than EWOULDBLOCK reads as not locked.
    const int err = try_flock(fd, LOCK_EX);
    ::close(fd);
    return err == EWOULDBLOCK;
}

}  // namespace platform::db

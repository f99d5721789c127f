#include "platform/lock/held_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

namespace platform::lock {

namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

int flock_retrying(int fd, int operation) {
    int r;
    while ((r = ::flock(fd, operation)) != 0 && errno == EINTR) {}
    return r;
}

// Whether the name still leads to the open file: another process may have
// removed it, or put a file of its own there, between the open and the lock.
bool names_open_file(const std::filesystem::path& file, int fd) {
    struct stat named {
    }, open{};
    return ::lstat(file.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

bool write_all(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A file opened to be held: for writing where it may be, as over NFS an
// exclusive flock needs it.
int open_to_hold(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == ETXTBSY || errno == EISDIR))
        fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    return fd;
}

// Removes a file left under `path` unless another process holds it: then
// the name is that process's, and taking it fails (EBUSY).
void clear_name(const std::filesystem::path& path) {
    std::error_code error;
    if (remove_unless_held(path, error) == Unheld_Removal::Held)
        throw std::system_error(EBUSY, std::generic_category(), path.string() + " is held by another program");
    if (error) throw std::system_error(error, path.string());
}

}  // namespace

std::string held_name_digits() {
    std::random_device source;
    const unsigned long long drawn = (static_cast<unsigned long long>(source()) << 32) | source();
    const std::string digits = std::to_string(drawn % 1'000'000'000'000ULL);
    return std::string(kHeldNameDigits - digits.size(), '0') + digits;
}

Unheld_Removal remove_unless_held(const std::filesystem::path& file, std::error_code& error) {
    error.clear();
    const int fd = open_to_hold(file);
    if (fd < 0) {
        if (errno == ENOENT) return Unheld_Removal::Absent;
        error = last_error();
        return Unheld_Removal::Failed;
    }
    Unheld_Removal result = Unheld_Removal::Held;
    if (flock_retrying(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            error = last_error();
            result = Unheld_Removal::Failed;
        }
    } else if (names_open_file(file, fd)) {
        result = ::unlink(file.c_str()) == 0 ? Unheld_Removal::Removed : Unheld_Removal::Failed;
        if (result == Unheld_Removal::Failed) error = last_error();
    }
    ::close(fd);
    return result;
}

HeldFile::HeldFile(std::filesystem::path path, std::string_view bytes)
    : HeldFile(std::move(path), [&bytes](int fd) {
          if (!write_all(fd, bytes)) throw std::system_error(last_error(), "cannot write");
      }) {}

HeldFile::HeldFile(std::filesystem::path path, const std::function<void(int descriptor)>& fill)
    : path_(std::move(path)) {
    fd_ = unnamed_held(path_.parent_path());
    if (fd_ >= 0) {
        try {
            fill(fd_);
            take_name();
        } catch (...) {
            ::close(fd_);  // the file has no name: it goes with its descriptor
            fd_ = -1;
            throw;
        }
        return;
    }
    make_by_name();
    try {
        fill(fd_);
    } catch (...) {
        ::unlink(path_.c_str());
        ::close(fd_);
        fd_ = -1;
        throw;
    }
}

// A file of the folder without a name (O_TMPFILE), held; -1 where the file
// system cannot make one.
int HeldFile::unnamed_held(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return -1;
        throw std::system_error(last_error(), path_.string());
    }
    if (flock_retrying(fd, LOCK_EX) != 0) {
        const std::error_code error = last_error();
        ::close(fd);
        throw std::system_error(error, path_.string());
    }
    return fd;
}

// Gives the held, filled file its name; one already there is removed first
// unless another process holds it.
void HeldFile::take_name() {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0;; ++attempt) {
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path_.c_str(), AT_SYMLINK_FOLLOW) == 0) return;
        if (errno != EEXIST || attempt == 3) throw std::system_error(last_error(), path_.string());
        clear_name(path_);
    }
}

// Makes the file by its name and holds it. Another program may remove a
// file it finds unheld in the moment between its making and its hold: then
// it is made again.
void HeldFile::make_by_name() {
    for (int attempt = 0; fd_ < 0; ++attempt) {
        clear_name(path_);
        const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            // Made by another program in the meantime: look again.
            if (errno == EEXIST && attempt < 3) continue;
            throw std::system_error(last_error(), path_.string());
        }
        if (flock_retrying(fd, LOCK_EX) != 0) {
            const std::error_code lock_error = last_error();
            ::unlink(path_.c_str());
            ::close(fd);
            throw std::system_error(lock_error, path_.string());
        }
        if (!names_open_file(path_, fd)) {
            ::close(fd);
            if (attempt < 3) continue;
            throw std::system_error(EBUSY, std::generic_category(), path_.string() + " keeps being taken away");
        }
        fd_ = fd;
    }
}

FileHold::FileHold(const std::filesystem::path& file) {
    const int fd = open_to_hold(file);
    if (fd < 0) throw std::system_error(last_error(), file.string());
    if (flock_retrying(fd, LOCK_EX | LOCK_NB) != 0) {
        const std::error_code error =
            errno == EWOULDBLOCK ? std::error_code(EBUSY, std::generic_category()) : last_error();
        ::close(fd);
        throw std::system_error(error, file.string());
    }
    fd_ = fd;
}

FileHold& FileHold::operator=(FileHold&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

void FileHold::release() noexcept {
    if (fd_ >= 0) ::close(fd_);  // closing lets the flock go
    fd_ = -1;
}

HeldFile::HeldFile(HeldFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(other.fd_), renamed_(other.renamed_) {
    other.fd_ = -1;
}

void HeldFile::rename_over(const std::filesystem::path& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0)
        throw std::filesystem::filesystem_error("cannot rename", path_, target, last_error());
    path_ = target;
    renamed_ = true;
}

HeldFile::~HeldFile() {
    if (fd_ < 0) return;  // moved away
    if (!renamed_) ::unlink(path_.c_str());
    ::close(fd_);
}

}  // namespace platform::lock

#include "platform/lock/held_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

}  // namespace

Unheld_Removal remove_unless_held(const std::filesystem::path& file, std::error_code& error) {
    error.clear();
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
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

HeldFile::HeldFile(std::filesystem::path path, std::string_view bytes) : path_(std::move(path)) {
    // Another program may remove a file it finds unheld in the moment
    // between its making and its hold: then it is made again.
    for (int attempt = 0; fd_ < 0; ++attempt) {
        std::error_code error;
        if (remove_unless_held(path_, error) == Unheld_Removal::Held)
            throw std::system_error(EBUSY, std::generic_category(), path_.string() + " is held by another program");
        if (error) throw std::system_error(error, path_.string());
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
    if (!write_all(fd_, bytes)) {
        const std::error_code write_error = last_error();
        ::unlink(path_.c_str());
        ::close(fd_);
        throw std::system_error(write_error, path_.string());
    }
}

FileHold::FileHold(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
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

HeldFile::~HeldFile() {
    ::unlink(path_.c_str());
    ::close(fd_);
}

}  // namespace platform::lock

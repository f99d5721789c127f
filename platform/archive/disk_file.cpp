/*
 * Backs the File interface with a POSIX file descriptor and maps errno values to FileException
 * causes in one place. Every failure goes through fail, which throws with the path and the
 * system's text for the error. Reads and writes loop until the whole request is done, retrying
 * when a signal interrupts them. The descriptor is -1 once closed, and the destructor calls close.
 */
#include "platform/archive/disk_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::archive {
namespace {

// Groups errno values into the causes callers branch on; for example EISDIR counts as access
// denied, and any value not listed falls to generic.
FileException::Cause cause_of(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR: return FileException::Cause::not_found;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return FileException::Cause::access_denied;
    case ENOSPC:
    case EDQUOT: return FileException::Cause::disk_full;
    case EINVAL: return FileException::Cause::bad_seek;
    default: return FileException::Cause::generic;
    }
}

}  // namespace

DiskFile::DiskFile(const std::filesystem::path& path, Mode mode) : path_(path) {
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::read: flags |= O_RDONLY; break;
    case Mode::read_write: flags |= O_RDWR; break;
    case Mode::create: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    }
    // 0666 is the mode for a newly created file, which the process umask narrows; O_CLOEXEC keeps
    // the descriptor from leaking into child processes.
    fd_ = ::open(path.c_str(), flags, 0666);
    if (fd_ < 0) fail(errno, "cannot open the file");
    struct stat st {};
    // Opening a folder read-only succeeds on POSIX, so a folder is caught here by fstat instead;
    // with O_RDWR the open itself fails with EISDIR.
    if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        fail(EISDIR, "cannot open a folder as a file");
    }
}

DiskFile::~DiskFile() { close(); }

void DiskFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// The message reads like "cannot open the file (No such file or directory)", and the FileException
// constructor appends the path.
void DiskFile::fail(int error, const char* what) const {
    throw FileException(cause_of(error), error, path_.string(), std::string(what) + " (" + std::strerror(error) + ")");
}

std::size_t DiskFile::read(void* buffer, std::size_t size) {
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd_, out + done, size - done);
        if (n < 0) {
            // A read interrupted by a signal before any byte arrived is retried rather than
            // reported.
            if (errno == EINTR) continue;
            fail(errno, "cannot read the file");
        }
        // Zero bytes means the end of the file, so the count returned is short only there.
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void DiskFile::write(const void* data, std::size_t size) {
    const auto* in = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        // A partial write advances done and the loop writes the rest, so the method returns only
        // when all bytes are written or an error is thrown.
        const ssize_t n = ::write(fd_, in + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno, "cannot write the file");
        }
        done += static_cast<std::size_t>(n);
    }
}

std::uint64_t DiskFile::seek(std::int64_t offset, Origin origin) {
    const int whence = origin == Origin::begin ? SEEK_SET : origin == Origin::current ? SEEK_CUR : SEEK_END;
    const off_t result = ::lseek(fd_, offset, whence);
    if (result < 0) {
        const int error = errno;
        // Errno is copied before the throw builds strings; every seek failure is reported as
        // bad_seek, whatever the errno.
        throw FileException(FileException::Cause::bad_seek, error, path_.string(), "cannot seek in the file");
    }
    return static_cast<std::uint64_t>(result);
}

std::uint64_t DiskFile::position() const {
    // The position is asked of the descriptor each time, since the class keeps no position of its
    // own.
    const off_t result = ::lseek(fd_, 0, SEEK_CUR);
    if (result < 0) fail(errno, "cannot seek in the file");
    return static_cast<std::uint64_t>(result);
}

std::uint64_t DiskFile::length() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) fail(errno, "cannot read the size of the file");
    // The size comes from fstat, so bytes written but not yet flushed by an archive's buffer are
    // not counted.
    return static_cast<std::uint64_t>(st.st_size);
}

}  // namespace platform::archive

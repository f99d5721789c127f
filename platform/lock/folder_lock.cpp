/*
 * Holds an exclusive flock on the folder's own descriptor, waiting and retrying on signals, until
 * destruction closes that descriptor.
 */
#include "platform/lock/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform::lock {

FolderLock::FolderLock(const std::filesystem::path& folder)
    : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    int rc = -1;
    if (fd_ >= 0)
        while ((rc = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {}
    locked_ = rc == 0;
    // errno here is still open's or flock's, since nothing in between sets it.
    if (!locked_) error_ = {errno, std::generic_category()};
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(other.fd_), locked_(other.locked_), error_(other.error_) {
    // This leaves the moved-from destructor nothing to close.
    other.fd_ = -1;
    other.locked_ = false;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform::lock

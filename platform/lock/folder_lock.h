#pragma once
// An exclusive lock on a folder (flock on the folder itself), held for as
// long as the object lives: the processes that put files into one folder
// take their turns. The kernel lets it go when the process ends, however it
// ends. A folder that cannot be opened or locked leaves the object unlocked,
// with the reason: the caller says in its log what it does without the lock.

#include <filesystem>
#include <system_error>

namespace platform::lock {

class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&&) = delete;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool locked() const { return locked_; }
    // Why the folder is not locked.
    std::error_code error() const { return error_; }

private:
    int fd_ = -1;
    bool locked_ = false;
    std::error_code error_;
};

}  // namespace platform::lock

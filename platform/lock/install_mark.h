#pragma once
// The install mark of a folder that programs and forms are put in place in
// (the program folder, which several computers may run the program from, on
// a file server): an flock on the file ".install-lock" in the folder
// itself, held by whoever replaces files there from its first file to its
// last. Two installs or updates of one folder then follow one another, so
// the folder never holds a mixture of two versions. The mark file stays in
// the folder: removing it would race with a process that has just opened it.
//
// The mark is every user's: it takes its name already readable and
// writable by all (mode 0666, whatever the umask), as an exclusive lock
// over NFS needs the file open for writing; its owner gives that mode to a
// mark an older version made with fewer bits. A mark another user's older
// version left that this user may not open at all is replaced by a fresh
// one, all users' replacements following one another under the guard
// ".install-lock-replace" and each decided there again: only while the mark
// still cannot be opened, and never while a process of this computer holds
// it, which then keeps this one waiting as a held mark does. (A file one may
// not open cannot be asked whether another computer holds it; only the
// mark's owner, running an older version there, could.) A mark taken is
// checked to be the one the folder names, so that one replaced under it is
// not held.

#include <chrono>
#include <filesystem>
#include <optional>

namespace platform::lock {

class InstallMark {
public:
    // The mark of `folder`, not taken yet (lock, try_lock). A
    // std::system_error when the mark file can be neither opened, made nor
    // replaced.
    explicit InstallMark(const std::filesystem::path& folder);
    ~InstallMark();
    InstallMark(const InstallMark&) = delete;
    InstallMark& operator=(const InstallMark&) = delete;

    // Waits at most `timeout` (forever when nullopt); false when it timed out.
    bool lock(std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    bool try_lock();
    void unlock();
    bool locked() const { return locked_; }

private:
    // The mark opened into fd_; false while another user's mark this user
    // may not open is held on this computer.
    bool open_mark();
    void close_mark();

    std::filesystem::path folder_;
    int fd_ = -1;
    bool locked_ = false;
};

}  // namespace platform::lock

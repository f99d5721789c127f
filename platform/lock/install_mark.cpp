#include "platform/lock/install_mark.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>

#include "platform/lock/process_tag.h"
#include "platform/log/log.h"

namespace platform::lock {

namespace fs = std::filesystem;

namespace {

constexpr mode_t Every_User = 0666;

fs::path mark_of(const fs::path& folder) { return folder / ".install-lock"; }
fs::path guard_of(const fs::path& folder) { return folder / ".install-lock-replace"; }

[[noreturn]] void fail(int error, const std::string& what, const fs::path& file) {
    throw std::system_error(error, std::generic_category(), what + " " + file.string());
}

// A file of this process's made for every user: the umask takes bits off
// the mode a file is made with, so the mode is set on the file itself.
int make_for_every_user(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, Every_User);
    if (fd < 0) fail(errno, "cannot make", file);
    if (::fchmod(fd, Every_User) != 0)  // some shares keep no modes
        log::write("lock", "cannot set the mode of " + file.string() + ": " + std::strerror(errno));
    return fd;
}

// Makes `file` when it is missing, never seen by another user with fewer
// bits than every user's: a copy beside it is given the mode, then linked
// to the name (which a file made meanwhile keeps). Where the folder takes
// no links, the file is made under its name and given the mode at once.
void make_in_place(const fs::path& file) {
    fs::path copy = file;
    copy += "-" + process_tag();
    ::close(make_for_every_user(copy));
    const int linked = ::link(copy.c_str(), file.c_str());
    const int error = errno;
    ::unlink(copy.c_str());
    if (linked == 0 || error == EEXIST) return;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, Every_User);
    if (fd >= 0) {
        ::fchmod(fd, Every_User);
        ::close(fd);
    }
}

// The owner gives every user's mode to a file an older version made with
// the umask's; another user's file is left as it is.
void give_every_users_mode(int fd, const fs::path& file) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & 07777) == Every_User) return;
    if (::fchmod(fd, Every_User) != 0)
        log::write("lock", "cannot set the mode of " + file.string() + ": " + std::strerror(errno));
}

// `file` opened (made when missing) for writing, or for reading where this
// user may only read another user's file, which still marks here; -1 with
// errno EACCES when this user may do neither.
int open_shared(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        make_in_place(file);
        fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    }
    if (fd < 0 && errno == EACCES) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != EACCES) fail(errno, "cannot open lock file", file);
        return -1;
    }
    give_every_users_mode(fd, file);
    return fd;
}

// Whether a process of this computer holds a lock on the file `st` is of,
// as the kernel lists them ("1: FLOCK  ADVISORY  WRITE 1234 fd:01:5678 0
// EOF"; a waiter's line carries "->"). A list that cannot be read counts
// as held.
bool held_on_this_computer(const struct stat& st) {
    std::ifstream locks("/proc/locks");
    if (!locks) return true;
    for (std::string line; std::getline(locks, line);) {
        if (line.find("->") != std::string::npos) continue;
        std::istringstream fields(line);
        for (std::string field; fields >> field;) {
            if (std::count(field.begin(), field.end(), ':') != 2) continue;
            unsigned major_number = 0, minor_number = 0;
            unsigned long long inode = 0;
            if (std::sscanf(field.c_str(), "%x:%x:%llu", &major_number, &minor_number, &inode) == 3 &&
                major_number == major(st.st_dev) && minor_number == minor(st.st_dev) && inode == st.st_ino)
                return true;
        }
    }
    return false;
}

class Guard {
public:
    explicit Guard(const fs::path& file) : fd_(open_shared(file)) {
        if (fd_ < 0) fail(EACCES, "cannot open lock file", file);
        while (::flock(fd_, LOCK_EX) != 0)
            if (errno != EINTR) fail(errno, "cannot lock", file);
    }
    ~Guard() { ::close(fd_); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    int fd_;
};

// Replaces a mark this user may not open by one every user may, decided
// under the folder's guard. False while a process of this computer holds
// the mark; true when the mark is to be opened again (replaced, or
// openable or gone by now).
bool replace_unusable(const fs::path& folder) {
    const fs::path mark = mark_of(folder);
    Guard guard(guard_of(folder));
    const int fd = ::open(mark.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    if (errno == ENOENT) return true;
    if (errno != EACCES) fail(errno, "cannot open lock file", mark);
    struct stat st {};
    if (::stat(mark.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        fail(errno, "cannot read", mark);
    }
    if (held_on_this_computer(st)) return false;
    fs::path fresh = mark;
    fresh += "-" + process_tag();
    ::close(make_for_every_user(fresh));
    if (::rename(fresh.c_str(), mark.c_str()) != 0) {
        const int error = errno;
        ::unlink(fresh.c_str());
        fail(error, "cannot replace the install mark", mark);
    }
    log::write("lock", "the install mark " + mark.string() + " of user " + std::to_string(st.st_uid) +
                           ", which this user could not open, is replaced by one every user can");
    return true;
}

// Whether `fd` is still the file `file` names.
bool still_named(int fd, const fs::path& file) {
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && ::stat(file.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

}  // namespace

InstallMark::InstallMark(const fs::path& folder) : folder_(folder) { open_mark(); }

InstallMark::~InstallMark() { close_mark(); }

bool InstallMark::open_mark() {
    // Each round either opens the mark or replaces one that could not be
    // opened; a mark left unopenable again and again is given up.
    for (int round = 0; round < 8; ++round) {
        fd_ = open_shared(mark_of(folder_));
        if (fd_ >= 0) return true;
        if (!replace_unusable(folder_)) return false;
    }
    fail(EACCES, "cannot open lock file", mark_of(folder_));
}

void InstallMark::close_mark() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    fd_ = -1;
    locked_ = false;
}

bool InstallMark::try_lock() {
    if (locked_) return true;
    for (int round = 0; round < 3; ++round) {
        if (fd_ < 0 && !open_mark()) return false;
        const bool taken = ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
        if (still_named(fd_, mark_of(folder_))) return locked_ = taken;
        close_mark();  // replaced since it was opened: the folder's mark is another file
    }
    return false;
}

bool InstallMark::lock(std::optional<std::chrono::milliseconds> timeout) {
    // flock has no time-out of its own, and a mark that is to be replaced
    // has no file to wait on: poll with a short, growing pause.
    const auto deadline = std::chrono::steady_clock::now() + timeout.value_or(std::chrono::milliseconds(0));
    auto pause = std::chrono::microseconds(200);
    while (!try_lock()) {
        if (timeout && std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(10000));
    }
    return true;
}

void InstallMark::unlock() {
    if (!locked_) return;
    ::flock(fd_, LOCK_UN);
    locked_ = false;
}

}  // namespace platform::lock

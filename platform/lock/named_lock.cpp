#include "platform/lock/named_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace platform::lock {
namespace {

// Lock names may hold characters that are not allowed in a file name (the
// engine's names carry backslashes); keep letters, digits and a few marks.
std::string file_name_for(std::string_view name) {
    std::string out;
    for (unsigned char c : name) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.')
            out += static_cast<char>(c);
        else {
            static const char* hex = "0123456789ABCDEF";
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out + ".lock";
}

}  // namespace

std::string instance_lock_name(std::string_view program_name) { return "instance-" + std::string(program_name); }

std::filesystem::path lock_folder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::filesystem::path dir = runtime && *runtime
                                    ? std::filesystem::path(runtime) / "orvane"
                                    : std::filesystem::path("/tmp") / ("orvane-" + std::to_string(::getuid()));
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

std::filesystem::path lock_file(std::string_view name) { return lock_folder() / file_name_for(name); }

NamedLock::NamedLock(std::string_view name) {
    const std::filesystem::path file = lock_file(name);
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Another user's lock file that we may only read still locks here.
    if (fd_ < 0 && errno == EACCES) fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "cannot open lock file " + file.string());
}

NamedLock::~NamedLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

bool NamedLock::try_lock() {
    if (locked_) return true;
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) locked_ = true;
    return locked_;
}

bool NamedLock::lock(std::optional<std::chrono::milliseconds> timeout) {
    if (locked_) return true;
    if (!timeout) {
        while (::flock(fd_, LOCK_EX) != 0)
            if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "flock");
        return locked_ = true;
    }
    // flock has no time-out of its own: poll with a short, growing pause.
    auto deadline = std::chrono::steady_clock::now() + *timeout;
    auto pause = std::chrono::microseconds(200);
    while (!try_lock()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(10000));
    }
    return true;
}

void NamedLock::unlock() {
    if (!locked_) return;
    ::flock(fd_, LOCK_UN);
    locked_ = false;
}

bool acquire_instance_lock(std::string_view program_name) {
    // Deliberately leaked: the lock lasts as long as the process.
    static NamedLock* held = nullptr;
    if (held != nullptr) return true;
    auto* lock = new NamedLock(instance_lock_name(program_name));
    if (!lock->try_lock()) {
        delete lock;
        return false;
    }
    held = lock;
    return true;
}

}  // namespace platform::lock

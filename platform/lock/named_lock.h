#pragma once
// Cross-process locks on flock(2): the single-instance lock of a program and
// the named mutexes of the report engine.
//
// Lock files live in $XDG_RUNTIME_DIR/orvane (else /tmp/orvane-<uid>). A lock
// held by a process is released by the kernel when the process ends, however
// it ends, so a crash never leaves a stale lock behind.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::lock {

std::filesystem::path lock_folder();
// The file that carries the lock of a name.
std::filesystem::path lock_file(std::string_view name);

// A named lock. Each object has its own open file, so two objects of the same
// name exclude each other even inside one process (unlike a recursive mutex).
class NamedLock {
public:
    explicit NamedLock(std::string_view name);
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    // Waits at most `timeout` (forever when nullopt); false when it timed out.
    bool lock(std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    bool try_lock();
    void unlock();
    bool locked() const { return locked_; }

private:
    int fd_ = -1;
    bool locked_ = false;
};

// Holds a named lock for as long as the object lives.
class ScopedNamedLock {
public:
    explicit ScopedNamedLock(NamedLock& lock) : lock_(lock) { lock_.lock(); }
    ~ScopedNamedLock() { lock_.unlock(); }
    ScopedNamedLock(const ScopedNamedLock&) = delete;
    ScopedNamedLock& operator=(const ScopedNamedLock&) = delete;

private:
    NamedLock& lock_;
};

// The lock that makes a program single-instance: acquired once and held for
// the life of the process. Returns false when another process holds it.
bool acquire_instance_lock(std::string_view program_name);
std::string instance_lock_name(std::string_view program_name);

}  // namespace platform::lock

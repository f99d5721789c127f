#pragma once
// A memory limit the process cannot see in /proc/meminfo: a memory cgroup
// of its own, as a container, a capped login or a virtual machine limited
// from outside gives a program. Made below this process's own memory
// cgroup (so whatever limits the test run keeps limiting it), with a limit,
// a process put into it, and removed again when the test is done. Version 1
// hierarchies (memory.limit_in_bytes) and version 2 (memory.max) alike.
// The process's cgroups are found from /proc here, not through
// platform/db/memory_room.h, whose tests use this.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace testsupport {

class MemoryCgroup {
public:
    // A new cgroup allowing `limit_bytes`; null when the system does not
    // allow one (no memory controller, no permission), `why_not` saying why.
    static std::unique_ptr<MemoryCgroup> make(std::uintmax_t limit_bytes, std::string& why_not);
    // Removed; the processes put into it must have ended.
    ~MemoryCgroup();
    MemoryCgroup(const MemoryCgroup&) = delete;
    MemoryCgroup& operator=(const MemoryCgroup&) = delete;

    // `process` and the processes it forks from now on count against the
    // limit. False when the kernel refuses.
    bool add(pid_t process) const;
    // The most memory the cgroup has been charged at once (0 when the
    // kernel does not say).
    std::uintmax_t peak() const;
    // How many times the kernel's out-of-memory killer acted in it (0 when
    // the kernel does not say).
    std::uintmax_t oom_kills() const;

private:
    MemoryCgroup(std::filesystem::path folder, bool version2) : folder_(std::move(folder)), version2_(version2) {}
    std::filesystem::path folder_;
    bool version2_;
};

}  // namespace testsupport

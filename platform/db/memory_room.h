#pragma once
// The memory this process may still take without being killed or pushed
// into swap: the least of what the system has available (MemAvailable),
// what each memory cgroup the process belongs to allows beyond what it
// holds (its own and every one above it: version 2 memory.max against
// memory.current, version 1 memory.limit_in_bytes against
// memory.usage_in_bytes), and what the address-space limit (RLIMIT_AS)
// leaves. A container, a capped login or user slice, a virtual machine
// limited from outside show none of their limit in /proc/meminfo. A
// cgroup's file cache counts as room, as the system's does in
// MemAvailable: the kernel gives it back before it kills anyone.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform::db {

// What nothing limits.
inline constexpr std::uintmax_t Unlimited_Memory = UINTMAX_MAX;

// The memory this process may still take; Unlimited_Memory when nothing
// says (no /proc).
std::uintmax_t memory_room();

// A memory cgroup of this process: the folder of its own cgroup in a
// hierarchy (version 1 with the memory controller, or version 2), and the
// top of that hierarchy as mounted here.
struct MemoryCgroupFolder {
    std::filesystem::path folder;
    std::filesystem::path top;
    bool version2 = false;
};

// The process's own memory cgroups, version 1 first.
std::vector<MemoryCgroupFolder> memory_cgroup_folders();

}  // namespace platform::db

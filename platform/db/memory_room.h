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

namespace platform::db {

// What nothing limits.
inline constexpr std::uintmax_t Unlimited_Memory = UINTMAX_MAX;

// The memory this process may still take; Unlimited_Memory when nothing
// says (no /proc).
std::uintmax_t memory_room();

// The same, the kernel's files (/proc and the cgroup hierarchies it names
// as mounted) read below `root` in place of "/": a test lays out those of
// a machine it cannot be, such as one with version 1 cgroups only. The
// address-space limit is still this process's own.
std::uintmax_t memory_room(const std::filesystem::path& root);

}  // namespace platform::db

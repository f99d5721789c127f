#pragma once
// Another computer played on this one with Linux namespaces: a process
// whose process ids mean nothing here (a PID namespace of its own), and a
// computer cloned from this one's disk image (the same machine id, a boot
// id of its own, seen through a mount namespace).

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace testsupport {

// The exit code run_in_own_pid_namespace gives when the system does not
// allow a namespace of its own (a test then skips).
inline constexpr int No_Namespace = 77;

// A process id no process has here: a child that has ended and been reaped.
pid_t ended_process();

// Runs `work` in a new PID namespace and gives its exit code (-1 when a
// signal ended it), or No_Namespace. The calling process itself must be one
// forked for the purpose: it stays in its namespace, but the processes it
// forks afterwards do not. The work runs as process `as` of that namespace
// when given (a number no process has outside it, as another computer's
// process ids are here), else as its first process, which forks any others.
int run_in_own_pid_namespace(const std::function<int()>& work, pid_t as = 0);

// Makes the calling process (and those it forks) see `boot_id` as this
// machine's boot id, as a computer cloned from this one's disk sees its
// own: a mount namespace of its own with a file in `scratch` bound over
// /proc/sys/kernel/random/boot_id. False when the system does not allow it.
bool see_boot_id(const std::string& boot_id, const std::filesystem::path& scratch);

// Makes the calling process (and those it forks) see `folder` as a disk of
// its own with room for `bytes` (a tmpfs mounted over it in a mount
// namespace of its own), as a backup medium that fills up. The process
// must be one forked for the purpose. False when the system does not allow
// it.
bool see_small_disk(const std::filesystem::path& folder, std::size_t bytes);

// Makes the calling process (and those it forks) see `folder` read-only (a
// bind mount of it in a mount namespace of its own), as a share the user
// may read but not write, even to a process of the administrator. The
// process must be one forked for the purpose. False when the system does
// not allow it.
bool see_read_only(const std::filesystem::path& folder);

}  // namespace testsupport

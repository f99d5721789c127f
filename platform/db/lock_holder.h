#pragma once
// Who holds another program's lock on a database file, as the kernel tells
// it at the moment it is asked: the holding process and the file's change
// counter, which SQLite raises with every commit. Two looks that agree saw
// one program holding the file without having committed anything between
// them; a lock of another program, or one taken after a commit, looks
// different. Asking locks nothing and waits for nothing.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace platform::db {

struct LockHolder {
    // The process as this machine numbers it; 0 when the kernel cannot say
    // (a holder in another PID namespace, or on another computer sharing
    // the folder).
    pid_t process = 0;
    std::uint32_t change_counter = 0;

    bool operator==(const LockHolder&) const = default;
};

// The holder of a lock another process has on `file` now (the writer
// before readers); nullopt when no other process holds one, or when the
// file cannot be looked at.
std::optional<LockHolder> lock_holder(const std::filesystem::path& file);

}  // namespace platform::db

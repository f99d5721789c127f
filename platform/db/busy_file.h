#pragma once
// Whose lock a connection met. A connection with files attached meets the
// locks of every one of them, and SQLite's busy answer does not say whose:
// the files are looked at, each through a connection of its own that takes
// and drops a lock without waiting, or, a file the connection writes
// itself, through the kernel's record of the other programs' locks.

#include <filesystem>
#include <string>
#include <vector>

namespace platform::db {

class Database;

namespace detail {

// One spelling per file, whichever path a connection was opened with.
std::string key_of(const std::filesystem::path& file);

// The files whose locks a connection's statements meet: its own and those
// attached to it, each in one spelling whatever path it was opened with.
std::vector<std::string> files_of(const Database& database);

// The file whose lock kept `database` busy: its own file when it has none
// attached, else the first of its files (its own first) that another
// connection holds so that this one is kept out: of a file it writes, any
// other program's lock (a reader keeps its commit out); of the others, a
// lock that keeps it from writing or, failing that, from reading. Its own
// file when none is found held (the lock has gone meanwhile).
std::filesystem::path busy_file_of(const Database& database);

}  // namespace detail
}  // namespace platform::db

#pragma once
// A database file's bytes read as SQLite itself reads them, through the
// connection's own handle of the file: reading through a descriptor of our
// own would be wrong, because closing any descriptor of a file drops every
// record lock this process holds on it, those of the connection among
// them. Internal to the data layer.

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "platform/db/database.h"

namespace platform::db {

// The main file of `db`.
sqlite3_file* sqlite_file_of(Database& db);

// `bytes` of `file` from `at` into `into`; a failure is a DbError naming
// `for_errors`.
void read_exactly(sqlite3_file* file, char* into, std::size_t bytes, std::uintmax_t at,
                  const std::filesystem::path& for_errors);

}  // namespace platform::db

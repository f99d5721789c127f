#pragma once
// What compaction and snapshots do to files outside SQLite: make them
// durable, give a copy its original's permissions, and tell a failure of
// the file system as a DbError of the kind the program tells the shop
// (a full disk, a read-only one, one that failed to read or write).
// Internal to the data layer.

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/db/database.h"

namespace platform::db {

std::string errno_text(int err);

// A failure of the file system on `file`: its kind from the error (no room,
// no permission or a read-only disk, anything else an input/output failure).
DbError file_error(const std::string& what, const std::filesystem::path& file, std::error_code error);

// fsync of the file at `path`; a failure is a DbError naming `file_for_errors`.
void sync_file(const std::filesystem::path& path, const std::filesystem::path& file_for_errors);

// fsync of a folder, so that a rename in it is durable; best effort, logged.
void sync_folder(const std::filesystem::path& folder) noexcept;

// The copy is a new file: it gets the original's permission bits, so a
// database shared by a group stays writable for the group.
void copy_permissions(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace platform::db

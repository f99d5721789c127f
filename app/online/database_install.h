#pragma once
// Putting a database file in place: the live update's database files and
// the rebuilt postal dictionary.

#include <filesystem>

namespace orvane {

// Raises Local_Failure unless `file` opens as a database and passes SQLite's
// quick check (a download cut short, or no database at all, does not).
void Require_Sound_Database(const std::filesystem::path& file);

// Replaces the database file `to` with `from` (Install_File), but only when
// `from` is a sound database and no one has `to` open: the program's own
// connections are closed first, and the file's in-use mark is held while it
// is replaced, so that no other copy of the program opens it half-way.
// A file in use elsewhere or a download that is no database leaves `to` as
// it was; the failure is raised through Local_Failure.
void Install_Database(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace orvane

#pragma once
// Putting a database file in place: the live update's database files and
// the rebuilt postal dictionary.

#include <filesystem>
#include <string>

#include "app/online/sound_files.h"

namespace orvane {

// Raises Local_Failure unless `file` is a sound database of `shape`
// (Database_Problem): a download cut short, an empty file, no database at
// all or one of other tables or columns is refused with its description.
void Require_Sound_Database(const std::filesystem::path& file, const Database_Shape& shape = {});

// Replaces the database file `to` with `from` (Replace_File; a full disk is said as such), but only when
// `from` is a sound database of the shape of a file of `to`'s name
// (Shape_Of) and no one has `to` open: the program's own
// connections are closed first, and the file's in-use mark is held while it
// is replaced, so that no other copy of the program opens it half-way.
// A file in use elsewhere or a download that is no database leaves `to` as
// it was; the failure is raised through Local_Failure.
void Install_Database(const std::filesystem::path& from, const std::filesystem::path& to);

// Puts a database fetched from the update server in place of `to`: never
// the fetched file itself, but its copy into the schema of the
// installation's file of `to`'s name (Copy_Into_Own_Schema), made beside
// the fetched file and installed as above. A file the copy refuses, or of
// a name that is none of the installation's database files, leaves `to`
// as it was; the failure is raised through Local_Failure.
void Install_Received_Database(const std::filesystem::path& fetched, const std::filesystem::path& to);

}  // namespace orvane

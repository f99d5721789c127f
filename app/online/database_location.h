#pragma once
// Where a database file of the program lives, for the live update's check
// and for its database worker alike, so that the file compared is the file
// replaced and the file the program then opens.

#include <filesystem>
#include <string>

namespace orvane {

// The path of the database file `name` (any letter case): Zip.mdb and
// Temp.Mdb at their paths in the work-database folder, JFTD.mdb, DATA.mdb
// and OldDATA.mdb at theirs in the database folder (DbPath), and any other
// file in the database folder, under the spelling of an existing file of
// that name when there is one.
std::filesystem::path Database_File_Path(const std::string& name);

}  // namespace orvane

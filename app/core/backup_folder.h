#pragma once
// The dated backup folders under <database folder>/Backup: one made at every
// exit, named by the day ("yyyymmdd", then "yyyymmdd_0001", "_0002" ... for
// further exits of that day); at most ten remain.

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// How many dated folders remain after an exit.
inline constexpr std::size_t Backup_Folders_Kept = 10;

// An entry name that counts as a dated folder: 8 characters, or 13 with a
// number in characters 1 to 8, "_" in character 9 and a number in 10 to 13.
bool Is_Backup_Folder_Name(std::string_view name);

// The name of the next dated folder for the day `today` ("yyyymmdd"), given
// the dated folders there are, sorted ascending.
std::string Next_Backup_Folder_Name(const std::vector<std::string>& sorted_names, std::string_view today);

// Makes the next dated folder (the backup root first when missing), after
// removing the oldest dated folders so that ten remain with the new one.
// Returns its path without trailing separator; on failure shows the error
// in a message box and returns "".
std::string Backup_Folder_Make();

}  // namespace orvane

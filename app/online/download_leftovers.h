#pragma once
// What a download into the program's Temp folder cut off by a crash leaves:
// "<file>.part", the file the FTP client writes before it takes the
// file's name (a fetched Zip.mdb, JFTD.mdb, program or form).

#include <filesystem>
#include <string>
#include <vector>

namespace orvane {

// At start-up: every "<file>.part" in `temp_folder` that no running
// download holds is removed; each removal, and each file kept, logged.
// Returns the files removed.
std::vector<std::filesystem::path> Download_Leftovers_Remove(const std::string& temp_folder);

// Removes `file`, a leftover of a crash, unless a running program holds it
// (platform/lock/held_file.h); logs what it did and adds a removed file to
// `removed`.
void Remove_Unheld_Leftover(const std::filesystem::path& file, std::vector<std::filesystem::path>& removed);

}  // namespace orvane

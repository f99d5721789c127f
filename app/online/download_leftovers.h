#pragma once
// What a download into the program's Temp folder cut off by a crash leaves:
// "<file>.part", the file the FTP client writes before it takes the
// file's name (a fetched Zip.mdb, JFTD.mdb, program or form); and the
// copies of DATA.mdb and OldDATA.mdb a support download keeps in Temp,
// when it was cut off before the files it received took the live files'
// place.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/lock/held_file.h"

namespace orvane {

// At start-up: every "<file>.part" in `temp_folder` that no running
// download holds is removed; each removal, and each file kept, logged.
// Returns the files removed.
std::vector<std::filesystem::path> Download_Leftovers_Remove(const std::string& temp_folder);

// Removes `file`, a leftover of a crash, unless a running program holds it
// (platform/lock/held_file.h); logs what it did and adds a removed file to
// `removed`.
void Remove_Unheld_Leftover(const std::filesystem::path& file, std::vector<std::filesystem::path>& removed);

// The note a support download keeps in Temp ("DATA.mdb-download") from
// before it makes its copies there until it has ended, held while it runs:
// which files the live files were when it began, and which copies an
// earlier download had left in Temp. Made durable before any copy; goes
// with the object.
class Support_Download_Note {
public:
    // A note another running download holds is a std::system_error.
    Support_Download_Note(const std::filesystem::path& temp_folder,
                          const std::vector<std::filesystem::path>& live_files);

private:
    platform::lock::HeldFile held_;
};

// At start-up, after a swap cut short was completed or rolled back: the
// copies in `temp_folder` that a support download killed before its swap
// made (those its note does not know from before it) are removed, with
// the note, while the live files are still the files the download began
// with. The copies stay when the live files changed (the received files
// took their place: the copies are what the shop had before) or a swap
// still cut short may need them (its marker beside the first live file),
// and everything stays while a running download holds the note. Each
// removal, and what is kept and why, logged. Returns the files removed.
std::vector<std::filesystem::path> Support_Download_Leftovers_Remove(
    const std::filesystem::path& temp_folder, const std::vector<std::filesystem::path>& live_files);

}  // namespace orvane

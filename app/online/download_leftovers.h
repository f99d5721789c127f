#pragma once
// What a download into the program's Temp folder cut off by a crash leaves:
// "<file>.part", the file the FTP client writes before it takes the
// file's name (a fetched Zip.mdb, JFTD.mdb, program or form); and the
// copies of DATA.mdb and OldDATA.mdb a support download keeps in Temp,
// when it was cut off before the files it received took the live files'
// place.

#include <filesystem>
#include <optional>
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
// which files the live files were when it began, which copies an earlier
// download had left in Temp, and, once its received files are whole and
// about to take the live files' place, which files those are. Made durable
// before any copy, and again before the swap; goes with the object.
class Support_Download_Note {
public:
    // A note another running download holds is a std::system_error.
    Support_Download_Note(const std::filesystem::path& temp_folder,
                          const std::vector<std::filesystem::path>& live_files);

    // Notes the received file of each of `live_files` (received_databases.h)
    // before they are swapped in, so that a start after a kill tells this
    // download's swap from any other change of the live files. A failure to
    // write is a std::system_error.
    void note_received(const std::vector<std::filesystem::path>& live_files);

    // What a failed download made in Temp goes: its copies (those the note
    // does not know from before it) and, once it replaced one of the copies
    // an earlier download left, the rest of those (a file of another moment
    // alone is no backup of the pair). Each removal logged; returns the
    // files removed.
    std::vector<std::filesystem::path> remove_copies() const noexcept;

private:
    std::filesystem::path temp_folder_;
    std::string text_;  // what the note holds
    platform::lock::HeldFile held_;
};

// At start-up, after a swap cut short was completed or rolled back, the
// copies a support download killed on its way left in `temp_folder`:
// - while a running download holds its note, or a swap cut short may still
//   need them (its marker beside the first live file), all stays, the note
//   too, for a later start to decide;
// - once the live files are the files it received (its swap done), its
//   copies are what the shop had before it, and stay as after any download;
// - otherwise its received files never took the live files' place (they
//   are as it began, or another terminal changed them since): its copies go
//   as a failed download's do;
// - a note that cannot be read cannot tell whose copies are there: they
//   stay, and the returned text tells the shop so.
// The note goes once decided. Each removal, and what is kept and why, is
// logged.
std::optional<std::string> Support_Download_Leftovers_Remove(const std::filesystem::path& temp_folder,
                                                             const std::vector<std::filesystem::path>& live_files);

}  // namespace orvane

#pragma once
// The dated backup folders under <database folder>/Backup: one made at every
// exit that compacts the shop's databases, named by the day ("yyyymmdd",
// then "yyyymmdd_0001", "_0002" ... for further exits of that day). Only
// whole backups count: the oldest are removed after a new one has been
// written completely, so that ten remain; a folder left empty or half
// filled by a failed exit never pushes a whole backup out, and is removed
// at the next start or backup. When the medium lacks the room a new backup
// takes, the oldest whole backups make room for it, as few as free enough
// and never fewer than two left, and only when that does make room.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// How many whole backups remain after an exit.
inline constexpr std::size_t Backup_Folders_Kept = 10;

// The files a whole backup holds.
inline constexpr const char* Backup_Files[] = {"DATA.mdb", "OldDATA.mdb", "JFTD.mdb"};

// A name the shut-down gives its folders: a real date "yyyymmdd", or that
// date, "_" and a four-digit counter.
bool Is_Backup_Folder_Name(std::string_view name);

// The name of the next dated folder for the day `today` ("yyyymmdd"), given
// the names of the dated folders there are (any order): the day itself,
// then the day with the counter after the highest of that day. Folders of
// other days, a wrongly dated one in the future too, do not matter.
std::string Next_Backup_Folder_Name(const std::vector<std::string>& names, std::string_view today);

// Whether `folder` (itself no symbolic link) holds a whole backup: each of
// Backup_Files as a database file of its own, none a link.
bool Is_Whole_Backup(const std::string& folder);

// Makes the next dated folder (the backup root first when missing) and
// returns its path without trailing separator; removes nothing. On failure
// shows the error in a message box and returns "".
std::string Backup_Folder_Make();

// After `newest` has been filled with a whole backup: removes the oldest
// whole backups so that ten remain, never `newest` itself. What is not a
// whole backup in a dated folder of its own (an empty or partial folder, a
// link, any other name) is left alone and does not count.
void Backup_Folders_Prune(const std::string& newest);

// How many whole backups making room for a new one leaves.
inline constexpr std::size_t Backup_Folders_Kept_For_Room = 2;

struct Backup_Room {
    std::uintmax_t missing = 0;  // bytes still lacking when even removing all it may would not make room
    std::size_t removed = 0;     // whole backups removed to make the room
    std::size_t removable = 0;   // whole backups it may remove: all but the two newest
};

// Before a new backup goes into `newest` (made, still empty), when its
// disk lacks `lacking` bytes of the room the backup takes there at the
// most: the oldest whole backups other than `newest` are removed, as few as
// free what lacks, while at least two remain; when even removing all those
// would not free enough, none is removed and the bytes still missing are
// returned. Each removal is logged.
Backup_Room Backup_Folders_Make_Room(const std::string& newest, std::uintmax_t lacking);

// Removes what failed or killed exits left under <database folder>/Backup:
// dated folders that hold no whole backup, unless an exit is filling them
// (a file in them is held, see platform/lock/held_file.h, or an older
// version's passing copy is there) or, empty, were made in the last five
// minutes (another terminal's exit may be about to fill them). Each removal,
// and each folder kept for a reason, is logged. Run at every start and
// before each exit's backup.
void Backup_Folders_Tidy();

// Removes `folder` when it holds nothing: an exit that could put nothing
// into its dated folder leaves no empty one behind.
void Backup_Folder_Remove_If_Empty(const std::string& folder);

}  // namespace orvane

#pragma once
// The room a support download takes on each disk, file by file in the order
// the download makes and removes them:
//
// - in Temp, the compacted copies of the live files (as the snapshot counts
//   them, what stays of each at the size its pages foretell), the copies an
//   earlier download left there going once the new ones take their names;
//   once made, at the size they took;
// - beside the live files, each served file fetched, at the size the server
//   told (one whose size it did not tell counts nothing until it is here);
// - then each fetched file copied into the program's own schema and
//   removed: the copy at the size its rows foretell (copy_size.h), read
//   from the live file it stands for until the fetched file is here, or at
//   more where a copy already showed it takes more;
// - the swap keeps the old files by hard links and renames the copies in,
//   taking no room.
//
// Two folders on one disk share its room: the disk is counted once, with
// all the download puts on it, and named by the first folder written there.
// The count is made again as the download learns more (the copies in Temp
// made, the files fetched, a copy's rows read), each time for what is
// still to come against the room free there now and what the download's
// own files already take.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/disk_room.h"

namespace orvane {

struct Download_Plan {
    std::filesystem::path temp_folder;
    std::vector<std::filesystem::path> live;  // DATA.mdb first
    std::vector<std::uintmax_t> served;       // each live file's served size; 0: not known
    // What each received copy is counted at now; the most a count of this
    // download took it at; and what it is known to take more than (0 until
    // a copy its disk had no room for showed it).
    std::vector<std::uintmax_t> copy, copy_at_most, copy_more_than;
    // The copies in Temp as the snapshot counted them; their sizes once made.
    std::vector<platform::db::DiskRoom> backups;
    std::vector<std::uintmax_t> backup_bytes;

    // Counts received copy `i` at `bytes` from now on.
    void count_copy(std::size_t i, std::uintmax_t bytes);
};

// How far a download has come.
enum class Download_Stage {
    Nothing_Written,
    Backups_Made,  // the copies in Temp
    Fetched,       // both served files
    First_Copied,  // DATA.mdb's received copy made, its fetched file gone
};

// Each disk the download writes on from `done` on: `needed` the most its
// files take there at once from then on, `free` the room free there now
// with what its files already take there. Counted from the start, each
// file is taken at the most this download counted it at, as a next try
// counts it again before it learns what this one learnt: freeing what
// this count lacks makes every count of the next try find room.
std::vector<platform::db::DiskRoom> Download_Room(const Download_Plan& plan,
                                                  Download_Stage done = Download_Stage::Nothing_Written);

// The shop's message for the disks that lack room, each told as the other
// copies tell it: "ディスクの空き容量が足りません。（<folder>）" and "あと <MB>
// 必要です。", by the folder's name (a path of this machine goes to the log,
// and a file's own name would point at the shop's live file); one disk
// after the other on lines of their own. "" when no disk lacks room.
std::string Download_Room_Lacking_Text(const std::vector<platform::db::DiskRoom>& disks);

}  // namespace orvane

#pragma once
// The room a support download takes on each disk, counted before the first
// byte is fetched, file by file in the order the download makes and removes
// them:
//
// - in Temp, the compacted copies of the live files (as the snapshot counts
//   them), the copies an earlier download left there going once the new
//   ones take their names;
// - beside the live files, each served file fetched, at the size the server
//   told (one whose size it did not tell counts nothing);
// - then each fetched file copied into the program's own schema and removed:
//   the copy counted at the size of the file it is made from (the same rows
//   and the same indexes, packed), or at more where a copy already showed
//   it takes more;
// - the swap keeps the old files by hard links and renames the copies in,
//   taking no room.
//
// Two folders on one disk share its room: the disk is counted once, with
// all the download puts on it, and named by the first folder written there.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/disk_room.h"

namespace orvane {

struct Download_Plan {
    std::filesystem::path temp_folder;
    std::vector<std::filesystem::path> live;  // DATA.mdb first
    std::vector<std::uintmax_t> served;       // each live file's served size; 0: not told
    // What each received copy is known to take more than: 0 until a copy
    // its disk had no room for showed it.
    std::vector<std::uintmax_t> copy_more_than;
};

// Each disk the download writes on, with the most it takes there at once
// and the room free there now. `backups` is what the snapshot counted for
// the copies in Temp; the copies already in Temp are looked at now.
std::vector<platform::db::DiskRoom> Download_Room(const Download_Plan& plan,
                                                  const std::vector<platform::db::DiskRoom>& backups);

// The shop's message for the disks that lack room, each told as the other
// copies tell it: "ディスクの空き容量が足りません。（<folder>）" and "あと <MB>
// 必要です。", by the folder's name (a path of this machine goes to the log,
// and a file's own name would point at the shop's live file); one disk
// after the other on lines of their own. "" when no disk lacks room.
std::string Download_Room_Lacking_Text(const std::vector<platform::db::DiskRoom>& disks);

}  // namespace orvane

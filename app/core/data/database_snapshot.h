#pragma once
// Copies of the shop's database files taken together, as one moment of the
// shop, compacted where that frees enough: a backup pair of DATA.mdb and
// OldDATA.mdb holds each slip that a move between the two files carries in
// exactly one of them (platform/db/snapshot.h). Other terminals are held
// out while a range of a file is read (or, while they keep saving, a whole
// file under the last lock); the copies are made in the
// folder itself, compacted and checked there. Each copy is written into
// the folder under a name this process holds until the copy takes its own
// ("DATA.mdb.copying<held copy tag>", or ".DATA.mdb.new<tag>" once
// compacted, platform/lock): no two writers, on one computer or several,
// ever write into one file, and the next start removes what a killed copy
// left (leftover_files.h).

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/snapshot.h"

namespace orvane {

// Whether the live files are replaced by their compacted copies where
// nobody else has them open.
enum class Live_Compaction { Keep, Where_Free };

// Told, before anything is written, the room each disk the copies are made
// on needs at the most and has (platform/db/disk_room.h): makes room, or
// throws (the text of its exception is the shop's). The folder's disk
// takes the copies; the disk of the files, where they are replaced, one
// compacted copy at a time.
using Room_Maker = std::function<void(const std::vector<platform::db::DiskRoom>& disks)>;

// Copies of `files` into `folder` under their own file names, all of one
// moment, each replacing the one there only when all are whole and read
// back as written (platform::db::Snapshot). A failure is a DbError (told
// by Snapshot_Error_Description) or the Room_Maker's exception; nothing is
// left in the folder then.
// `compacted_bytes` tells, where the caller can, what a compacted copy of
// each file takes at the most (Snapshot::Options), for the room told.
platform::db::Snapshot::Replaced Database_Snapshot(
    const std::vector<std::filesystem::path>& files, const std::filesystem::path& folder,
    Live_Compaction compaction = Live_Compaction::Keep, const Room_Maker& room = {},
    const std::function<std::uintmax_t(std::size_t file)>& compacted_bytes = {});

// Bytes as the shop reads them: megabytes rounded up to a tenth ("1.3 MB"),
// never less than meant.
std::string Megabytes_Text(std::uintmax_t bytes);

// That a disk is full, for the shop: "<disk>の空き容量が足りません。
// （<folder>）".
std::string Disk_Full_Text(std::string_view disk, const std::filesystem::path& folder);

// That a disk lacks room: Disk_Full_Text and "あと <MB> 必要です。" on a
// line of its own.
std::string Disk_Room_Lacking_Text(std::string_view disk, const std::filesystem::path& folder, std::uintmax_t lacking);

// The Japanese description of a failure of Database_Snapshot: one of the
// disk the copies go to names that folder ("（バックアップ先：…）"), the
// shop's medium; one of a database file names the file, as
// Error_Description does.
std::string Snapshot_Error_Description(const std::exception& e, const std::filesystem::path& folder,
                                       std::string_view area);

}  // namespace orvane

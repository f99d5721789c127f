#pragma once
// Compacted copies of the shop's database files taken together, as one
// moment of the shop: a backup pair of DATA.mdb and OldDATA.mdb holds each
// slip that a move between the two files carries in exactly one of them
// (platform/db/snapshot.h). Other terminals are held out only while the
// files are copied as they are, beside themselves; the compaction, the
// copies into the backup folder and their check come after. Each copy is
// written into the folder under a passing name this process holds until
// the copy takes its own name ("DATA.mdb.copying<held copy tag>",
// platform/lock): no two writers, on one computer or several, ever write
// into one file, and the next start removes what a killed copy left
// (leftover_files.h).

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

// Told the bytes of each copy before anything is written into the folder:
// makes room there, or throws (the text of its exception is the shop's).
using Room_Maker = std::function<void(const std::vector<std::uintmax_t>& sizes)>;

// Copies of `files` into `folder` under their own file names, all of one
// moment, each replacing the one there only when all are whole and read
// back as written (platform::db::Snapshot). A failure is a DbError (told
// by Snapshot_Error_Description) or the Room_Maker's exception; nothing is
// left in the folder then.
platform::db::Snapshot::Replaced Database_Snapshot(const std::vector<std::filesystem::path>& files,
                                                   const std::filesystem::path& folder,
                                                   Live_Compaction compaction = Live_Compaction::Keep,
                                                   const Room_Maker& room = {});

// The Japanese description of a failure of Database_Snapshot: one of the
// disk the copies go to names that folder ("（バックアップ先：…）"), the
// shop's medium; one of a database file names the file, as
// Error_Description does.
std::string Snapshot_Error_Description(const std::exception& e, const std::filesystem::path& folder,
                                       std::string_view area);

}  // namespace orvane

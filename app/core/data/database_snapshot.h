#pragma once
// Compacted copies of the shop's database files taken together, as one
// moment of the shop: a backup pair of DATA.mdb and OldDATA.mdb holds each
// slip that a move between the two files carries in exactly one of them
// (Database::compact_copies). Each copy is written in the target folder
// under a passing name that this process holds until the copy takes its
// own name ("DATA.mdb.copying<held copy tag>", platform/lock): no two
// writers, on one computer or several, ever write into one file, and the
// next start removes what a killed copy left (leftover_files.h).

#include <filesystem>
#include <vector>

#include "platform/db/database.h"

namespace orvane {

// Copies of `files` into `folder` under their own file names, all of one
// moment, each replacing the one there only when all are whole (see
// Database::compact_copies, also for `compaction`). A failure is a
// DbError or a std::filesystem::filesystem_error (a passing file that
// cannot be made), both told in Japanese by Error_Description.
platform::db::Database::CompactedCopies Database_Snapshot(
    const std::vector<std::filesystem::path>& files, const std::filesystem::path& folder,
    platform::db::Database::SourceCompaction compaction = platform::db::Database::SourceCompaction::Keep);

}  // namespace orvane

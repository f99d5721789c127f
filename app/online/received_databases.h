#pragma once
// The databases a support download brings back. They are fetched beside the
// live files under passing names, each copied into a file of the program's
// own schema, and only then put in place together: a transfer never writes
// over a live file, and a failure at any point leaves every live file as
// it was.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/core/schema/database_files.h"
#include "app/online/schema_copy.h"

namespace orvane {

// "<live file>-fetched": where the download of a live file lands.
std::filesystem::path Fetched_Name(const std::filesystem::path& live);

// "<live file>-received": the program's own copy of a download, which the
// swap puts in place of the live file.
std::filesystem::path Received_Name(const std::filesystem::path& live);

// Makes the received file of `live` from its download: the downloaded rows
// copied into a new file of `which`'s schema (Copy_Into_Own_Schema, every
// refusal naming the live file as the shop knows it, "DATA.mdb"). Nothing
// of the support desk's schema comes along, while the shop's data keeps
// its row numbers, its month counters and the numbers its tables handed
// out; an older DATA.mdb is brought up to date as a start would, and its
// settings row must load as the start loads it. The download goes
// afterwards either way. Raised through Local_Failure when the download
// cannot stand for the live file (the received file is not left then).
// `room` is told the bytes the copy takes before it is made (schema_copy.h).
void Make_Received_Database(const std::filesystem::path& live, schema::DatabaseFile which, const Copy_Room& room = {});

// Renames the received file of each live file over it, all or none, even
// across a crash. Each live file's contents are kept first as "<live
// file>-previous" (a hard link where the file system has them, else a
// copy); then the marker "<first live file>-swap" naming the live files is
// made durable; then the received files are renamed in; then the marker
// goes, and the kept files after it. When a rename fails, the files
// already replaced get their previous contents back and
// std::filesystem::filesystem_error is raised, every live file as it was.
void Swap_In_Received(const std::vector<std::filesystem::path>& live_files);

// "<first live file>-swap".
std::filesystem::path Swap_Marker_Name(const std::filesystem::path& first_live);

// At start-up, before the databases are opened, holding the live files as
// a transfer does: a swap a crash cut off (its marker is there) is
// completed, or rolled back when it cannot be, and the Japanese text that
// tells the user what was done is returned. Without a marker the live files
// are whole (old or new) and only the kept files and what downloads left
// (the fetched and received files with their journals, and the file a
// download killed during its get was writing, unless a running download
// holds it) are removed (and logged). While another terminal holds the files nothing is
// touched: the user is told so when a marker is there.
std::optional<std::string> Received_Swap_Recover(const std::vector<std::filesystem::path>& live_files);

// Removes what a failed download left: the downloads, the received files
// and what SQLite kept beside them.
void Discard_Received(const std::vector<std::filesystem::path>& live_files) noexcept;

}  // namespace orvane

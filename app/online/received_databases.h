#pragma once
// The databases a support download brings back. They are fetched beside the
// live files under passing names, each checked to be a whole database, and
// only then put in place together: a transfer never writes over a live
// file, and a failure at any point leaves every live file as it was.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/core/schema/database_files.h"

namespace orvane {

// "<live file>-received": where the download of a live file lands.
std::filesystem::path Received_Name(const std::filesystem::path& live);

// Checks a received file: it must stand whole for the live file `which`
// (Received_Database_Problem: every table and column of its schema, with
// its key, each value fitting its column) and hold nothing that would act
// on the program's writes (a trigger, a view, a unique index, a required
// column of the sender's without a default). The shop's own data comes
// back as it was sent and is renamed in as it is, keeping its row numbers
// and whatever it holds beside the schema; the check makes sure the
// program can read and write all of it. Raised through Local_Failure
// otherwise.
void Check_Received_Database(const std::filesystem::path& received, schema::DatabaseFile which);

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
// are whole (old or new) and only the kept and received files left over are
// removed (and logged). While another terminal holds the files nothing is
// touched: the user is told so when a marker is there.
std::optional<std::string> Received_Swap_Recover(const std::vector<std::filesystem::path>& live_files);

// Removes what a failed download left: the received files and their marks.
void Discard_Received(const std::vector<std::filesystem::path>& live_files) noexcept;

}  // namespace orvane

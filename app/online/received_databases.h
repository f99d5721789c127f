#pragma once
// The databases a support download brings back. They are fetched beside the
// live files under passing names, each checked to be a whole database, and
// only then put in place together: a transfer never writes over a live
// file, and a failure at any point leaves every live file as it was.

#include <filesystem>
#include <string>
#include <vector>

namespace orvane {

// "<live file>-received": where the download of a live file lands.
std::filesystem::path Received_Name(const std::filesystem::path& live);

// Checks a received file: a sound database (Require_Sound_Database) that
// holds the table `required` (the settings row's table for DATA.mdb, which
// the program loads again at once). Raised through Local_Failure otherwise.
void Check_Received_Database(const std::filesystem::path& received, const std::string& required);

// Renames the received file of each live file over it, all or none: when
// a rename fails, the files already replaced get their previous contents
// back (kept meanwhile as "<live file>-previous", a hard link where the
// file system has them, else a copy). std::filesystem::filesystem_error
// when the swap could not be made, every live file as it was.
void Swap_In_Received(const std::vector<std::filesystem::path>& live_files);

// Removes what a failed download left: the received files and their marks.
void Discard_Received(const std::vector<std::filesystem::path>& live_files) noexcept;

}  // namespace orvane

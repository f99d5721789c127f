#pragma once
// The local side of an update: the time a file was last written, the file a
// listed name stands for in a folder (whatever its case), deletes that may
// fail without stopping the update, and the failure of a local step.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock/clock.h"

namespace orvane {

// The local date and time `file` was last written; nothing when the file is
// missing or its time cannot be read.
std::optional<platform::clock::DateTime> File_Modified_Time(const std::filesystem::path& file);

// The entry of `folder` named `name` in any letter case (the exact spelling
// first); `folder / name` when there is none. The program and the server
// spell some names in other cases ("ZIP.MDB", "Zip.mdb"): an update then
// replaces the file the program uses instead of putting a second one beside it.
std::filesystem::path Existing_File_Any_Case(const std::filesystem::path& folder, const std::string& name);

// Deletes `file` when present; a failure is only logged (the step that
// needs the file gone then fails and is reported).
void Remove_Quietly(const std::filesystem::path& file, const char* area);

// Deletes `file`, a leftover of a crash, when present: the removal is
// logged and `file` added to `removed`; a failure is only logged.
void Remove_Leftover(const std::filesystem::path& file, std::vector<std::filesystem::path>& removed, const char* area);

// Makes the entries made or renamed in `folder` durable (fsync of the
// folder); best effort, a failure only logged.
void Sync_Folder(const std::filesystem::path& folder, const char* area) noexcept;

// A local step of an update failed (a file that cannot be read, written or
// replaced): raised as a transfer failure with the number for local files,
// so that it is reported as every other failure of the update.
[[noreturn]] void Local_Failure(const std::string& description);

}  // namespace orvane

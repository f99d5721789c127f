#pragma once
// Putting a fetched file in place. The new file is written under a
// temporary name in the target's folder, made durable and then renamed over
// the target in one step, so that a failed copy (a full disk, a broken
// transfer) never leaves the shop without the file it had: the old file
// stays whole until the new one is complete. The copy is held by its writer
// until it has taken the target's name (platform/lock/held_copy.h), so that
// a start on another computer sharing the folder never takes it for a
// crash's leftover.

#include <filesystem>
#include <optional>

#include "platform/lock/held_file.h"
#include "platform/lock/install_mark.h"

namespace orvane {

// Copies `from` to `to` as above. The installed file gets `permissions`
// when given, else those of the file it replaces, else those of `from`.
// A failure raises std::filesystem::error with `to` left as it was.
void Replace_File(const std::filesystem::path& from, const std::filesystem::path& to,
                  std::optional<std::filesystem::perms> permissions = std::nullopt);

// The first step of Replace_File: the hidden copy beside `to`
// (platform::lock::hidden_copy_path), complete, durable and held (removed
// again when it cannot be made), with the permissions Replace_File gives.
// platform::lock::put_in_place renames it over `to` (it is removed when the
// rename fails, as the HeldFile goes).
platform::lock::HeldFile Write_Hidden_Copy(const std::filesystem::path& from, const std::filesystem::path& to,
                                           std::optional<std::filesystem::perms> permissions = std::nullopt);

// The same for the live update's workers: a failure is raised through
// Local_Failure, as their other failures.
void Install_File(const std::filesystem::path& from, const std::filesystem::path& to,
                  std::optional<std::filesystem::perms> permissions = std::nullopt);

// Takes `mark`, the install mark of the folder a program or form is put
// in (platform/lock/install_mark.h), waiting a while for an install or
// update of another computer sharing the folder to end. False when it is
// still held then (logged); the caller tells the shop Install_Mark_Busy.
bool Install_Mark_Take(platform::lock::InstallMark& mark, const std::filesystem::path& folder);
inline constexpr const char* Install_Mark_Busy =
    "他の端末がプログラムを更新中です。終わってから、もう一度更新して下さい。";

// The permissions of an installed program: executable by everyone, written
// by its owner.
inline constexpr std::filesystem::perms Program_Permissions =
    std::filesystem::perms::owner_all | std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
    std::filesystem::perms::others_read | std::filesystem::perms::others_exec;

}  // namespace orvane

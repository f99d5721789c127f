#pragma once
// Putting a fetched file in place. The new file is written under a
// temporary name in the target's folder, made durable and then renamed over
// the target in one step, so that a failed copy (a full disk, a broken
// transfer) never leaves the shop without the file it had: the old file
// stays whole until the new one is complete.

#include <filesystem>
#include <optional>

namespace orvane {

// Copies `from` to `to` as above. The installed file gets `permissions`
// when given, else those of the file it replaces, else those of `from`.
// A failure raises std::filesystem::error with `to` left as it was.
void Replace_File(const std::filesystem::path& from, const std::filesystem::path& to,
                  std::optional<std::filesystem::perms> permissions = std::nullopt);

// The two steps of Replace_File. The hidden copy ".<name>.new<process tag>"
// (platform/lock/process_tag.h)
// beside `to`, complete and durable (removed again when it cannot be made);
// then that copy renamed over `to` (removed when the rename fails).
std::filesystem::path Hidden_Copy_Path(const std::filesystem::path& to);
std::filesystem::path Write_Hidden_Copy(const std::filesystem::path& from, const std::filesystem::path& to,
                                        std::optional<std::filesystem::perms> permissions = std::nullopt);
void Put_In_Place(const std::filesystem::path& copy, const std::filesystem::path& to);

// The same for the live update's workers: a failure is raised through
// Local_Failure, as their other failures.
void Install_File(const std::filesystem::path& from, const std::filesystem::path& to,
                  std::optional<std::filesystem::perms> permissions = std::nullopt);

// The permissions of an installed program: executable by everyone, written
// by its owner.
inline constexpr std::filesystem::perms Program_Permissions =
    std::filesystem::perms::owner_all | std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
    std::filesystem::perms::others_read | std::filesystem::perms::others_exec;

}  // namespace orvane

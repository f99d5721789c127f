#pragma once
// Putting a file in place of another through a copy beside it. The copy is
// written under a passing name in the target's folder, made durable, then
// renamed over the target in one step: the old file stays whole until the
// new one is complete, and a failed copy (a full disk, a broken transfer)
// never leaves the folder without the file it had.
//
// The folders may be shared by several computers (a program folder on a
// file server). The copy's name carries its writer's held copy tag
// (process_tag.h), so two writers never write into one copy, and the
// writer holds the copy (held_file.h) from the moment it has a name until
// it has taken the target's: a start anywhere that clears away what
// crashed runs left (remove_unless_held) leaves a copy alone exactly as
// long as its writer lives, whatever its tag says. Where the file system
// makes files without a name, the copy is complete and held before it
// takes its passing name, so a crash leaves nothing behind but in the
// moment before the rename. The copy is written through the held
// descriptor, as file systems whose locks bind every descriptor (SMB)
// require.

#include <filesystem>

#include "platform/lock/held_file.h"

namespace platform::lock {

// ".<name>.new<held copy tag>" beside `target`: hidden, so that nobody
// takes it for the file itself.
std::filesystem::path hidden_copy_path(const std::filesystem::path& target);

// `from` copied into the held file `copy` with `permissions`, complete and
// durable. A std::filesystem::filesystem_error when it cannot be made,
// with nothing left behind.
HeldFile write_held_copy(const std::filesystem::path& from, const std::filesystem::path& copy,
                         std::filesystem::perms permissions);

// Renames the held copy over `target` and makes the folder entry durable
// (as far as it can). A rename that fails is a filesystem_error; the copy
// is removed when the HeldFile goes.
void put_in_place(HeldFile& copy, const std::filesystem::path& target);

// Both steps: `target` replaced by a copy of `from` with `permissions`,
// through its hidden copy.
void replace_file(const std::filesystem::path& from, const std::filesystem::path& target,
                  std::filesystem::perms permissions);

}  // namespace platform::lock

#pragma once
// Unique numbered work and document file names ("Fvdoc3.cid"), safe when
// several processes ask at the same time.

#include <cstdint>
#include <string>
#include <string_view>

namespace fv {

// The name of the system-wide lock held while a name is chosen.
inline constexpr std::string_view kMakeWorkLockName = "Folivra MakeWork";

// Creates the first free file `directory` + prefix + number + "." +
// extension, counting from `first_number`, and answers its full path in
// `result`; the new empty file belongs to the caller. Under the named lock
// (waited for at most 180 s) each candidate is tested; existing files are
// skipped, and a name is reserved by creating the file only when it does not
// exist yet (which also holds against creators that skip the lock).
// kPathOk, kPathNoAccess (lock not obtained, 30 failed attempts, or the
// numbers ran out of 32 bits) or kPathNoDirectory (the directory is missing;
// the lock is then not touched).
int MakeWorkFileName(std::string& result, std::string_view directory, std::string_view prefix,
                     std::string_view extension, std::int32_t first_number, bool accept_system_entries);

}  // namespace fv

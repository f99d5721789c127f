/*
 * Puts fetched files in place through the platform::lock helpers and picks the permissions the
 * installed file gets. Write_Hidden_Copy and Replace_File share permissions_for. Install_File
 * turns a filesystem failure into Local_Failure. Install_Mark_Take waits up to Install_Mark_Wait
 * for the install mark of a folder.
 */
#include "app/online/file_install.h"

#include <chrono>
#include <string>
#include <system_error>

#include "app/online/local_files.h"
#include "platform/lock/held_copy.h"
#include "platform/log/log.h"

namespace orvane {
namespace fs = std::filesystem;
namespace lock = platform::lock;

namespace {

// Long enough for another computer to put a program of some 40 MB in
// place over a shop's network.
constexpr std::chrono::seconds Install_Mark_Wait{30};

// Permissions are chosen in this order: those asked for, then those of the file being replaced,
// then those of `from`.
fs::perms permissions_for(const fs::path& from, const fs::path& to, std::optional<fs::perms> wanted) {
    if (wanted) return *wanted;
    std::error_code ec;
    const fs::file_status old = fs::status(to, ec);
    // A target that is missing, unreadable or not a regular file (a folder, say) falls through to
    // the source's permissions.
    if (!ec && fs::is_regular_file(old)) return old.permissions();
    return fs::status(from).permissions();
}

}  // namespace

lock::HeldFile Write_Hidden_Copy(const fs::path& from, const fs::path& to, std::optional<fs::perms> permissions) {
    return lock::write_held_copy(from, lock::hidden_copy_path(to), permissions_for(from, to, permissions));
}

void Replace_File(const fs::path& from, const fs::path& to, std::optional<fs::perms> permissions) {
    lock::replace_file(from, to, permissions_for(from, to, permissions));
}

void Install_File(const fs::path& from, const fs::path& to, std::optional<fs::perms> permissions) {
    try {
        Replace_File(from, to, permissions);
    } catch (const fs::filesystem_error& e) {
        // The message names the full target path and the system's reason.
        Local_Failure("ファイルを置き換えられません: " + to.string() + " (" + e.code().message() + ")");
    }
}

bool Install_Mark_Take(lock::InstallMark& mark, const fs::path& folder) {
    // A false return leaves nothing replaced; the caller shows Install_Mark_Busy.
    if (mark.lock(Install_Mark_Wait)) return true;
    platform::log::write("online", "another install of " + folder.string() + " holds its mark: nothing is replaced");
    return false;
}

}  // namespace orvane

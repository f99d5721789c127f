/*
 * Makes working folders named by a prefix and random digits, mode 0700, each with a mark file held
 * for the object's lifetime. It also sweeps away folders whose mark no running process holds. The
 * mark is the only state shared between makers and sweepers. A sweep that can hold the mark
 * empties the folder under that hold, then unlinks the mark and removes the folder. A folder with
 * no mark is removed only if its name fits the made-here pattern and it is empty.
 */
#include "platform/lock/held_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace platform::lock {
namespace fs = std::filesystem;

namespace {

// Whether `name` is one a HeldFolder gives: the prefix and its digits alone.
bool made_here(std::string_view name, std::string_view prefix) {
    // The caller matched the prefix with starts_with, so substr stays in range. With prefix
    // "tmp-", the name "tmp-000000000042" passes and "tmp-42" does not.
    const std::string_view digits = name.substr(prefix.size());
    return digits.size() == kHeldNameDigits &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Everything in `folder` but its mark, which keeps others out meanwhile.
void remove_contents(const fs::path& folder, std::error_code& error) {
    // The first failure, of the iteration or of a removal, lands in `error` and ends the loop.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename() == kHeldFolderMark) continue;
        std::error_code removal;
        fs::remove_all(it->path(), removal);
        if (removal && !error) error = removal;
    }
}

bool removed_folder(const fs::path& folder, std::error_code& error) {
    if (::rmdir(folder.c_str()) == 0 || errno == ENOENT) return true;
    error.assign(errno, std::generic_category());
    return false;
}

// What the sweep does with one folder: nullopt when it went meanwhile.
std::optional<Left_Folder> take_up(const fs::path& folder, bool made_by_held_folder) {
    Left_Folder left;
    left.folder = folder;
    FileHold hold;
    try {
        // A mark that another process holds arrives as EBUSY, and a missing mark arrives as
        // ENOENT; the branches below sort them.
        hold = FileHold(folder / kHeldFolderMark);
    } catch (const std::system_error& e) {
        if (e.code() == std::errc::device_or_resource_busy) {
            left.outcome = Folder_Removal::Held;
        } else if (e.code() != std::errc::no_such_file_or_directory) {
            left.error = e.code();
        } else if (!made_by_held_folder) {
            left.outcome = Folder_Removal::Unmarked;
        } else if (::rmdir(folder.c_str()) == 0) {
            left.outcome = Folder_Removal::Removed;
        } else if (errno == ENOENT) {
            return std::nullopt;
        } else if (errno == ENOTEMPTY || errno == EEXIST) {
            left.outcome = Folder_Removal::Unmarked;
        } else {
            left.error.assign(errno, std::generic_category());
        }
        return left;
    }
    remove_contents(folder, left.error);
    // The mark is unlinked only after the contents are gone, while it is still held; a mark that
    // is already absent counts as done.
    if (!left.error && ::unlink((folder / kHeldFolderMark).c_str()) != 0 && errno != ENOENT)
        left.error.assign(errno, std::generic_category());
    hold.release();
    if (!left.error && removed_folder(folder, left.error)) left.outcome = Folder_Removal::Removed;
    return left;
}

}  // namespace

HeldFolder::HeldFolder(const fs::path& base, const std::string& prefix) {
    for (int attempt = 0;; ++attempt) {
        // Each attempt draws fresh digits, so a name clash (EEXIST) is retried under a new name,
        // nine names in all.
        const fs::path folder = base / (prefix + held_name_digits());
        if (::mkdir(folder.c_str(), 0700) != 0) {
            if (errno == EEXIST && attempt < 8) continue;
            throw std::system_error(errno, std::generic_category(), "cannot make " + folder.string());
        }
        try {
            mark_.emplace(folder / kHeldFolderMark, std::string_view{});
            path_ = folder;
            return;
        } catch (const std::system_error& e) {
            ::rmdir(folder.c_str());
            // Another program's sweep took the new folder, still without
            // its mark, for one a killed maker left: another is made.
            if (e.code() == std::errc::no_such_file_or_directory && attempt < 8) continue;
            throw;
        }
    }
}

HeldFolder::~HeldFolder() {
    std::error_code ignored;
    // The contents go first while the mark is still held, then the mark, then the empty folder.
    // Failures are ignored, and anything left is found unheld by a later sweep.
    remove_contents(path_, ignored);
    mark_.reset();
    ::rmdir(path_.c_str());
}

std::vector<Left_Folder> remove_unheld_folders(const fs::path& base, const std::vector<std::string>& prefixes) {
    std::vector<Left_Folder> found;
    std::error_code ec;
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const auto prefix =
            std::find_if(prefixes.begin(), prefixes.end(), [&](const std::string& p) { return name.starts_with(p); });
        std::error_code kind;
        // Entries that match no prefix, non-directories and symlinks are skipped. When prefixes
        // overlap, the first one listed decides made_here.
        if (prefix == prefixes.end() || !it->is_directory(kind) || it->is_symlink(kind)) continue;
        if (std::optional<Left_Folder> left = take_up(it->path(), made_here(name, *prefix)))
            found.push_back(std::move(*left));
    }
    // An error opening or reading `base` ends the scan, and whatever was found so far is returned.
    return found;
}

}  // namespace platform::lock

/*
 * Manages dated backup folders under Db_Folder/Backup. Backup_Folder_Make creates the root when it
 * is missing and lists the entries that pass Is_Backup_Folder_Name, sorted by name. It removes the
 * oldest so that, with the new one, Backup_Folders_Kept remain. The new folder is named by
 * Next_Backup_Folder_Name from today's date and the last listed name. Any std::exception ends in a
 * message box and an empty result.
 */
#include "app/core/backup_folder.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>

#include "app/core/database_paths.h"
#include "app/core/dialogs.h"
#include "app/core/program_folder.h"
#include "app/core/value_routines.h"
#include "platform/clock/clock.h"
#include "platform/forms/message_box.h"

namespace orvane {
namespace fs = std::filesystem;

namespace {

std::string today_text() {
    const platform::clock::DateTime now = platform::clock::now();
    char text[16];
    // 10 May 2009 gives "20090510".
    std::snprintf(text, sizeof text, "%04d%02d%02d", now.year, now.month, now.day);
    return text;
}

std::vector<std::string> dated_folders(const fs::path& root) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && Is_Backup_Folder_Name(name)) names.push_back(name);
    }
    // Name order is day order, because every name starts with yyyymmdd and counters have four
    // digits, so "20090510" sorts before "20090510_0001".
    std::sort(names.begin(), names.end());
    return names;
}

// The oldest go first; one that cannot be removed stays, and the others
// are still tried.
void remove_oldest(const fs::path& root, const std::vector<std::string>& names) {
    if (names.size() < Backup_Folders_Kept) return;
    // With 10 kept and 12 names, surplus is 12 − 9 = 3, leaving 9 plus the new folder. With 9
    // names or fewer, nothing is removed.
    const std::size_t surplus = names.size() - (Backup_Folders_Kept - 1);
    for (std::size_t i = 0; i < surplus; ++i) {
        std::error_code ec;
        // The error_code overload reports a failure instead of throwing, so the loop goes on.
        fs::remove_all(root / names[i], ec);
        if (ec)
            std::fprintf(stderr, "Backup_Folder_Make: %s not removed: %s\n", names[i].c_str(), ec.message().c_str());
    }
}

// Names are counted in characters, not bytes.
std::size_t characters(std::string_view utf8) {
    // Bytes of the form 10xxxxxx are UTF-8 continuation bytes; every other byte starts a
    // character.
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void make_folder(const fs::path& folder) {
    // create_directory returns false for an existing folder, and that case is turned into an error
    // here.
    if (!fs::create_directory(folder)) throw std::runtime_error("the folder already exists: " + folder.string());
}

}  // namespace

bool Is_Backup_Folder_Name(std::string_view name) {
    // Any name of eight characters counts, whatever the characters are. The 13-character form is
    // checked in bytes.
    if (characters(name) == 8) return true;
    return name.size() == 13 && Is_Numeric(std::string(name.substr(0, 8))) && name[8] == '_' &&
           Is_Numeric(std::string(name.substr(9, 4)));
}

std::string Next_Backup_Folder_Name(const std::vector<std::string>& sorted_names, std::string_view today) {
    const std::string day(today);
    if (sorted_names.empty()) return day;
    const std::string& last = sorted_names.back();
    // A last name from another day means today's first folder gets the plain date.
    if (last.substr(0, 8) != day) return day;
    if (last.size() == 8) return day + "_0001";
    char counter[24];
    // The counter is the number after "_" plus one, padded to four digits.
    std::snprintf(counter, sizeof counter, "%04lld", static_cast<long long>(Leading_Number(last.substr(9))) + 1);
    return day + "_" + counter;
}

std::string Backup_Folder_Make() {
    try {
        // The hourglass is turned off again on both the return path and the error path.
        Hourglass(-1);
        const fs::path root = Path_Join(Db_Folder, "Backup");
        if (!fs::is_directory(root)) make_folder(root);
        const std::vector<std::string> names = dated_folders(root);
        // Removal uses the list taken before the new folder exists, which is why one slot is left
        // free for it.
        remove_oldest(root, names);
        const fs::path folder = root / Next_Backup_Folder_Name(names, today_text());
        make_folder(folder);
        Hourglass(0);
        return folder.string();
    } catch (const std::exception& e) {
        Hourglass(0);
        platform::forms::message_box(e.what());
        return "";
    }
}

}  // namespace orvane

#include "app/core/program/backup_folder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/program/program_folder.h"
#include "platform/clock/clock.h"
#include "platform/forms/message_box.h"
#include "platform/lock/held_file.h"
#include "platform/lock/process_tag.h"
#include "platform/log/log.h"

namespace orvane {
namespace fs = std::filesystem;

namespace {

constexpr int Last_Counter = 9999;

void log_line(const std::string& text) { platform::log::write("backup_folder", text); }

std::string today_text() {
    const platform::clock::DateTime now = platform::clock::now();
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", now.year, now.month, now.day);
    return text;
}

bool all_digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int number_of(std::string_view digits) {
    int n = 0;
    for (char c : digits) n = n * 10 + (c - '0');
    return n;
}

bool is_real_date(std::string_view yyyymmdd) {
    if (yyyymmdd.size() != 8 || !all_digits(yyyymmdd)) return false;
    const std::chrono::year_month_day day{std::chrono::year(number_of(yyyymmdd.substr(0, 4))),
                                          std::chrono::month(static_cast<unsigned>(number_of(yyyymmdd.substr(4, 2)))),
                                          std::chrono::day(static_cast<unsigned>(number_of(yyyymmdd.substr(6, 2))))};
    return day.ok();
}

// A folder of its own with a dated name; a link to a folder is not one, so
// nothing is ever counted or removed through a link.
bool is_dated_folder(const fs::directory_entry& entry) {
    std::error_code ec;
    return fs::is_directory(entry.symlink_status(ec)) && Is_Backup_Folder_Name(entry.path().filename().string());
}

std::vector<std::string> dated_folders(const fs::path& root) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(root)) {
        if (is_dated_folder(entry)) names.push_back(entry.path().filename().string());
    }
    return names;
}

bool taken(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// The next name of the day that nothing in the root carries yet (a file or
// a link may carry a dated name without being a dated folder).
std::string free_name(const fs::path& root, std::vector<std::string> names) {
    const std::string today = today_text();
    for (;;) {
        const std::string name = Next_Backup_Folder_Name(names, today);
        if (name.empty()) throw std::runtime_error("no backup folder name is left for the day " + today);
        if (!taken(root / name)) return name;
        names.push_back(name);
    }
}

void make_folder(const fs::path& folder) {
    if (!fs::create_directory(folder)) throw std::runtime_error("the folder already exists: " + folder.string());
}

// Makes the next dated folder of the day and gives its name. Another
// terminal's exit may make the same name a moment earlier: the name after
// it is taken then.
std::string make_dated_folder(const fs::path& root) {
    std::vector<std::string> names = dated_folders(root);
    for (;;) {
        const std::string name = free_name(root, names);
        if (fs::create_directory(root / name)) return name;
        names.push_back(name);
    }
}

// A database file of its own: not a link, and with the database header.
bool is_database_file(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(file, ec))) return false;
    static constexpr char header[] = "SQLite format 3";  // with its NUL: 16 bytes
    char start[sizeof header] = {};
    std::ifstream in(file, std::ios::binary);
    return in.read(start, sizeof start) && std::equal(start, start + sizeof start, header);
}

bool remove_backup(const fs::path& folder, const std::string& why) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (ec)
        log_line("the old backup " + folder.string() + " could not be removed: " + ec.message());
    else
        log_line("the old backup " + folder.string() + " was removed " + why);
    return !ec;
}

// The whole backups in `root` but `except`, the oldest first (real dates
// sort as text).
std::vector<std::string> whole_backups_but(const fs::path& root, const std::string& except) {
    std::vector<std::string> whole;
    for (const std::string& name : dated_folders(root)) {
        if (name != except && Is_Whole_Backup((root / name).string())) whole.push_back(name);
    }
    std::sort(whole.begin(), whole.end());
    return whole;
}

// The room removing `folder` gives back: the blocks of its files (those
// with no other name) and of itself.
std::uintmax_t space_taken(const fs::path& folder) {
    std::uintmax_t bytes = 0;
    struct stat st {};
    if (::lstat(folder.c_str(), &st) == 0) bytes += static_cast<std::uintmax_t>(st.st_blocks) * 512;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (::lstat(it->path().c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode) || st.st_nlink == 1) bytes += static_cast<std::uintmax_t>(st.st_blocks) * 512;
    }
    return bytes;
}

// An exit may have just made an empty dated folder that it is about to
// fill: such a folder stays this long.
constexpr auto Fresh_Folder_Age = std::chrono::minutes(5);

// Whether a process holds `file` (platform/lock/held_file.h): a file that
// cannot be looked at counts as held.
bool is_held(const fs::path& file) {
    try {
        platform::lock::FileHold probe(file);
        return false;
    } catch (const std::exception&) {
        return true;
    }
}

// A passing copy of an older version, which did not hold its copies:
// whether its writer still runs is the leftover clean-up's to judge.
bool is_older_versions_copy(const std::string& name) {
    const std::size_t at = name.find(".copying");
    if (at == std::string::npos) return false;
    std::string tag = name.substr(at + std::string_view(".copying").size());
    if (tag.ends_with("-journal")) tag.resize(tag.size() - std::string_view("-journal").size());
    return !platform::lock::is_held_copy_tag(tag);
}

// Why a dated folder without a whole backup stays, "" when it goes.
std::string reason_to_keep(const fs::path& folder) {
    std::error_code ec;
    bool empty = true;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        empty = false;
        const std::string name = it->path().filename().string();
        if (is_older_versions_copy(name)) return "an older version's copy " + name + " is in it";
        std::error_code type_error;
        if (it->is_regular_file(type_error) && is_held(it->path())) return "an exit is filling it";
    }
    if (ec) return "it cannot be read: " + ec.message();
    if (!empty) return {};
    const fs::file_time_type made = fs::last_write_time(folder, ec);
    if (ec) return "its time cannot be read: " + ec.message();
    if (fs::file_time_type::clock::now() - made < Fresh_Folder_Age) return "it was made a moment ago";
    return {};
}

}  // namespace

bool Is_Backup_Folder_Name(std::string_view name) {
    if (name.size() == 8) return is_real_date(name);
    return name.size() == 13 && is_real_date(name.substr(0, 8)) && name[8] == '_' && all_digits(name.substr(9));
}

std::string Next_Backup_Folder_Name(const std::vector<std::string>& names, std::string_view today) {
    const std::string day(today);
    bool day_taken = false;
    int counter = 0;
    for (const std::string& name : names) {
        if (!Is_Backup_Folder_Name(name) || name.compare(0, 8, day) != 0) continue;
        day_taken = true;
        if (name.size() == 13) counter = std::max(counter, number_of(std::string_view(name).substr(9)));
    }
    if (!day_taken) return day;
    if (counter >= Last_Counter) return "";
    char text[16];
    std::snprintf(text, sizeof text, "_%04d", counter + 1);
    return day + text;
}

bool Is_Whole_Backup(const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(folder, ec))) return false;
    return std::all_of(std::begin(Backup_Files), std::end(Backup_Files),
                       [&](const char* name) { return is_database_file(fs::path(folder) / name); });
}

std::string Backup_Folder_Make() {
    try {
        Hourglass(-1);
        const fs::path root = Path_Join(Db_Folder, "Backup");
        if (!fs::is_directory(root)) make_folder(root);
        Backup_Folders_Tidy();
        const fs::path folder = root / make_dated_folder(root);
        Hourglass(0);
        return folder.string();
    } catch (const std::exception& e) {
        Hourglass(0);
        platform::forms::message_box("バックアップ用のフォルダを作成できません。\r\n" + Error_Description(e, "backup"));
        return "";
    }
}

void Backup_Folders_Prune(const std::string& newest) {
    if (!Is_Whole_Backup(newest)) {
        log_line("no old backup is removed: " + newest + " does not hold a whole backup");
        return;
    }
    const fs::path root = fs::path(newest).parent_path();
    const std::string newest_name = fs::path(newest).filename().string();
    try {
        const std::vector<std::string> others = whole_backups_but(root, newest_name);
        const std::size_t keep_others = Backup_Folders_Kept - 1;
        for (std::size_t i = 0; i + keep_others < others.size(); ++i)
            remove_backup(root / others[i], "; ten newer backups remain");
    } catch (const std::exception& e) {
        // The old backups stay; nothing is lost by that.
        log_line(std::string("the old backups could not be listed: ") + e.what());
    }
}

Backup_Room Backup_Folders_Make_Room(const std::string& newest, std::uintmax_t lacking) {
    Backup_Room result;
    if (lacking == 0) return result;
    const fs::path root = fs::path(newest).parent_path();
    const std::vector<std::string> whole = whole_backups_but(root, fs::path(newest).filename().string());
    result.removable = whole.size() > Backup_Folders_Kept_For_Room ? whole.size() - Backup_Folders_Kept_For_Room : 0;
    // The oldest, as many as free what lacks.
    std::uintmax_t freed = 0;
    std::size_t going = 0;
    while (going < result.removable && freed < lacking) freed += space_taken(root / whole[going++]);
    if (freed < lacking) {
        result.missing = lacking - freed;
        log_line("the new backup lacks " + std::to_string(lacking) + " bytes in " + root.string() + " and removing " +
                 std::to_string(result.removable) + " old backups would free " + std::to_string(freed) +
                 ": none is removed");
        return result;
    }
    for (std::size_t i = 0; i < going; ++i) {
        if (!remove_backup(root / whole[i],
                           "to make room for the new backup, which lacked " + std::to_string(lacking) + " bytes"))
            break;
        ++result.removed;
    }
    return result;
}

void Backup_Folders_Tidy() {
    if (Db_Folder.empty()) return;
    const fs::path root = Path_Join(Db_Folder, "Backup");
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return;
    try {
        for (const std::string& name : dated_folders(root)) {
            const fs::path folder = root / name;
            if (Is_Whole_Backup(folder.string())) continue;
            const std::string keep = reason_to_keep(folder);
            if (!keep.empty()) {
                log_line("kept the unfinished backup folder " + folder.string() + ": " + keep);
                continue;
            }
            fs::remove_all(folder, ec);
            if (ec)
                log_line("the unfinished backup folder " + folder.string() + " could not be removed: " + ec.message());
            else
                log_line("removed the unfinished backup folder " + folder.string());
        }
    } catch (const std::exception& e) {
        log_line(std::string("the backup folders could not be tidied: ") + e.what());
    }
}

void Backup_Folder_Remove_If_Empty(const std::string& folder) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(fs::symlink_status(folder, ec)) || !fs::is_empty(folder, ec)) return;
    fs::remove(folder, ec);
    if (ec) log_line("the empty backup folder " + folder + " could not be removed: " + ec.message());
}

}  // namespace orvane

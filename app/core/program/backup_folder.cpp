#include "app/core/program/backup_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/program/program_folder.h"
#include "platform/clock/clock.h"
#include "platform/forms/message_box.h"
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

// A database file of its own: not a link, and with the database header.
bool is_database_file(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(file, ec))) return false;
    static constexpr char header[] = "SQLite format 3";  // with its NUL: 16 bytes
    char start[sizeof header] = {};
    std::ifstream in(file, std::ios::binary);
    return in.read(start, sizeof start) && std::equal(start, start + sizeof start, header);
}

void remove_backup(const fs::path& folder) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (ec)
        log_line("the old backup " + folder.string() + " could not be removed: " + ec.message());
    else
        log_line("the old backup " + folder.string() + " was removed; ten newer backups remain");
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
        const fs::path folder = root / free_name(root, dated_folders(root));
        make_folder(folder);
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
        std::vector<std::string> others;
        for (const std::string& name : dated_folders(root)) {
            if (name != newest_name && Is_Whole_Backup((root / name).string())) others.push_back(name);
        }
        std::sort(others.begin(), others.end());  // real dates: the oldest first
        const std::size_t keep_others = Backup_Folders_Kept - 1;
        for (std::size_t i = 0; i + keep_others < others.size(); ++i) remove_backup(root / others[i]);
    } catch (const std::exception& e) {
        // The old backups stay; nothing is lost by that.
        log_line(std::string("the old backups could not be listed: ") + e.what());
    }
}

void Backup_Folder_Remove_If_Empty(const std::string& folder) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(fs::symlink_status(folder, ec)) || !fs::is_empty(folder, ec)) return;
    fs::remove(folder, ec);
    if (ec) log_line("the empty backup folder " + folder + " could not be removed: " + ec.message());
}

}  // namespace orvane

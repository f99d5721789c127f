#include "app/settings/manual_backup.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "app/core/data/database_paths.h"
#include "app/core/data/database_snapshot.h"
#include "platform/log/log.h"

namespace orvane {

namespace fs = std::filesystem;

namespace {

void make_folder(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return;
    if (!fs::create_directory(folder, ec) && !fs::is_directory(folder)) {
        platform::log::write("manual_backup",
                             folder.string() + ": " + (ec ? ec.message() : std::string("not a folder")));
        throw std::runtime_error("フォルダを作成できません。" + folder.string());
    }
}

void room_on_the_medium(const std::vector<platform::db::DiskRoom>& disks) {
    std::string lacking;
    for (const platform::db::DiskRoom& disk : disks)
        if (disk.lacking() > 0)
            lacking +=
                (lacking.empty() ? "" : "\r\n") + Disk_Room_Lacking_Text("バックアップ先", disk.folder, disk.lacking());
    if (!lacking.empty()) throw std::runtime_error(lacking);
}

}  // namespace

std::string Manual_Backup_Folder(const std::string& chosen, const Date& day) {
    char dated[16];
    std::snprintf(dated, sizeof dated, "%04d%02u%02u", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                  static_cast<unsigned>(day.day()));
    return (fs::path(chosen) / "Orvane" / dated).string();
}

void Manual_Backup(const std::string& chosen, const Date& day) {
    const fs::path folder = Manual_Backup_Folder(chosen, day);
    std::error_code ec;
    if (!fs::is_directory(chosen, ec)) throw std::runtime_error("バックアップ先のフォルダが見つかりません。" + chosen);
    make_folder(folder.parent_path());
    make_folder(folder);
    // Both of one moment: a move of slips between the two files is in both
    // copies or in neither. Made and compacted on the medium, which alone
    // needs the room; a medium that lacks it is told before anything is
    // written there.
    Database_Snapshot({Data_Mdb_Path, OldData_Mdb_Path}, folder, Live_Compaction::Keep, room_on_the_medium);
}

}  // namespace orvane

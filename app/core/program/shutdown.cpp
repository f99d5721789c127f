#include "app/core/program/shutdown.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "app/core/data/database_paths.h"
#include "app/core/data/database_snapshot.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/program/backup_folder.h"
#include "app/core/program/backup_room_claim.h"
#include "app/core/program/program_folder.h"
#include "app/core/records/screen_state.h"
#include "app/core/screens/main_frame.h"
#include "app/core/screens/menu_entries.h"
#include "platform/db/database.h"
#include "platform/forms/message_box.h"
#include "platform/log/log.h"

namespace orvane {
namespace fs = std::filesystem;
using platform::db::Database;

namespace {

std::optional<int>& end_status() {
    static std::optional<int> status;
    return status;
}

// The user sees in Japanese what failed (after `what`, the step that could
// not be done); the log keeps the detail for whoever looks later.
void show_error(const char* routine, const std::exception& e, std::string_view what = {}) {
    platform::log::write("shutdown", routine);
    platform::forms::message_box(std::string(what) + Error_Description(e, "shutdown"));
}

// The three shop databases, DATA.mdb first.
const std::string* const Shop_Databases[] = {&Data_Mdb_Path, &OldData_Mdb_Path, &Jftd_Mdb_Path};

// The shop's databases that the exit backs up: the files of one moment.
std::vector<fs::path> shop_databases() {
    std::vector<fs::path> files;
    for (const std::string* live : Shop_Databases) files.emplace_back(*live);
    return files;
}

// The disk a folder lies on; 0 when it cannot be looked at.
std::uintmax_t device_of(const fs::path& folder) {
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 ? static_cast<std::uintmax_t>(st.st_dev) : 0;
}

// Why the new backup does not fit on the disk of the backups, and that the
// old ones are all still there.
std::string no_room_text(const fs::path& root, const Backup_Room& room, bool with_the_database) {
    const std::string disk = with_the_database ? "データベースとバックアップのディスク" : "バックアップ先";
    if (room.removable == 0) return Disk_Room_Lacking_Text(disk, root, room.missing);
    return Disk_Full_Text(disk, root) + "\r\n古いバックアップを" +
           std::to_string(Backup_Folders_Kept_For_Room) + "つ残して削除しても、あと " + Megabytes_Text(room.missing) +
           " 足りません。古いバックアップは削除していません。";
}

// Before anything of the backup is written into `folder`: where a disk
// lacks the room the backup takes there at the most (its copies on the
// backup's disk, a compacted copy beside each live file on the database's,
// one disk counted once), the oldest whole backups on the backup's disk
// make it, as few as needed. When no removal can make the room on every
// disk, none is removed and the backup stops, telling which disk lacks how
// many MB. What other terminals' exits running meanwhile counted on is
// taken (backup_room_claim.h); the room this one counts on stays claimed
// while `claim` lives.
Room_Maker room_for_the_backup(const std::string& folder, std::optional<Backup_Room_Claim>& claim) {
    return [folder, &claim](const std::vector<platform::db::DiskRoom>& counted) {
        const fs::path root = fs::path(folder).parent_path();
        claim.emplace(root, counted, [&](const std::vector<platform::db::DiskRoom>& disks) {
            const std::uintmax_t backups_disk = device_of(root);
            std::string elsewhere;
            for (const platform::db::DiskRoom& disk : disks)
                if (disk.lacking() > 0 && disk.device != backups_disk)
                    elsewhere += (elsewhere.empty() ? "" : "\r\n") +
                                 Disk_Room_Lacking_Text("データベースのディスク", disk.folder, disk.lacking());
            if (!elsewhere.empty()) throw std::runtime_error(elsewhere);
            for (const platform::db::DiskRoom& disk : disks) {
                if (disk.device != backups_disk || disk.lacking() == 0) continue;
                const Backup_Room room = Backup_Folders_Make_Room(folder, disk.lacking());
                if (room.missing > 0)
                    throw std::runtime_error(no_room_text(root, room, device_of(Db_Folder) == backups_disk));
            }
        });
    };
}

// That the live files the shop made read-only were not compacted, and
// under what name; "" when there were none.
std::string read_only_text(const std::vector<fs::path>& files) {
    std::string names;
    for (const fs::path& file : files) names += (names.empty() ? "" : "、") + file.filename().string();
    if (names.empty()) return {};
    return Db_Error_Description(platform::db::DbErrorKind::ReadOnly) + "（" + names + "）";
}

std::string quoted_name(const std::string& name) {
    std::string q = "\"";
    for (char c : name) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

bool is_work_table(const std::string& name) { return name.rfind("T_", 0) == 0 || name.rfind("W_", 0) == 0; }

}  // namespace

bool Backup_Runs() { return Path_Inside(Data_Mdb_Path, Program_Folder()); }

void Backup_Compact(const std::string& folder) {
    // Without a backup folder there is nowhere to put the copies.
    if (folder.empty()) return;
    if (!Backup_Runs()) {
        Backup_Folder_Remove_If_Empty(folder);
        return;
    }
    Hourglass(-1);
    platform::db::Snapshot::Replaced done;
    try {
        std::optional<Backup_Room_Claim> claim;
        done = Database_Snapshot(shop_databases(), folder, Live_Compaction::Where_Free,
                                 room_for_the_backup(folder, claim));
    } catch (const std::exception& e) {
        Hourglass(0);
        platform::log::write("shutdown", "Backup_Compact");
        platform::forms::message_box("バックアップできませんでした。\r\n" +
                                     Snapshot_Error_Description(e, folder, "shutdown"));
        // Nothing was put in place: an unfinished backup never replaces a whole one.
        Backup_Folder_Remove_If_Empty(folder);
        return;
    }
    Backup_Folders_Prune(folder);
    Hourglass(0);
    if (done.failure) {
        try {
            std::rethrow_exception(done.failure);
        } catch (const std::exception& e) {
            show_error("Backup_Compact", e, "データベースを最適化できませんでした。\r\n");
        }
    }
    if (const std::string read_only = read_only_text(done.read_only); !read_only.empty()) {
        platform::log::write("shutdown", "Backup_Compact: read-only files were not compacted");
        platform::forms::message_box("データベースを最適化できませんでした。\r\n" + read_only);
    }
}

void Work_Db_Clean() {
    try {
        {
            Database db(Temp_Mdb_Path);
            std::vector<std::string> tables;
            for (const auto& row : db.query("SELECT name FROM sqlite_master WHERE type = 'table'")) {
                if (is_work_table(row.text("name"))) tables.push_back(row.text("name"));
            }
            auto tx = db.begin(platform::db::TxMode::Immediate);
            for (const std::string& table : tables) db.execute("DELETE FROM " + quoted_name(table));
            tx.commit();
        }
        const platform::db::Snapshot::Replaced done =
            Database_Snapshot({Temp_Mdb_Path}, Temp_Folder, Live_Compaction::Where_Free);
        if (done.failure) std::rethrow_exception(done.failure);
        if (const std::string read_only = read_only_text(done.read_only); !read_only.empty()) {
            platform::log::write("shutdown", "Work_Db_Clean: not compacted, the file is read-only");
            platform::forms::message_box("作業用データベースを整理できませんでした。\r\n" + read_only);
        }
        if (!done.in_use.empty()) {
            platform::log::write("shutdown", "Work_Db_Clean: not compacted, another program has it open");
            platform::forms::message_box("作業用データベースを整理できませんでした。\r\n" +
                                         std::string(Data_Busy_Text) + "（" +
                                         fs::path(Temp_Mdb_Path).filename().string() + "）");
        }
    } catch (const std::exception& e) {
        show_error("Work_Db_Clean", e, "作業用データベースを整理できませんでした。\r\n");
    }
}

void App_End() {
    Hourglass(-1);
    try {
        Menu_Screens_Close(Menu_Index, true);
        if (Main_Frame* frame = Main_Frame::Loaded()) frame->unload();
    } catch (const std::exception& e) {
        // A screen that fails to close does not keep the data from its backup.
        show_error("App_End", e);
    }
    Hourglass(0);
    // The files are compacted and copied: nothing of ours may hold them.
    Close_Databases();
    // Nothing would go into a dated folder: none is made.
    if (Backup_Runs()) Backup_Compact(Backup_Folder_Make());
    Work_Db_Clean();
    End_Program(0);
}

void End_Program(int status) {
    end_status() = status;
    QCoreApplication::exit(status);
}

std::optional<int> Program_End_Status() { return end_status(); }

}  // namespace orvane

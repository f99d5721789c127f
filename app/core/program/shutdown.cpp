#include "app/core/program/shutdown.h"

#include <QCoreApplication>
#include <chrono>
#include <exception>
#include <filesystem>
#include <thread>

#include "app/core/data/database_paths.h"
#include "app/core/data/database_snapshot.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/program/backup_folder.h"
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

// Another computer sharing the database folder may still be closing
// DATA.mdb; it gets a moment before the compaction tries.
void wait_until_free(const fs::path& file) {
    for (int i = 0; i < 50 && Database::in_use(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// The shop's databases that the exit backs up: the files of one moment.
std::vector<fs::path> shop_databases() {
    std::vector<fs::path> files;
    for (const std::string* live : Shop_Databases) files.emplace_back(*live);
    return files;
}

// The backup into `folder` and, for each live file nobody else has open,
// its compaction from the same copy. When the medium is full, the oldest
// whole backups make room, one at a time, as long as two remain.
Database::CompactedCopies back_up_making_room(const std::string& folder) {
    for (;;) {
        try {
            return Database_Snapshot(shop_databases(), folder, Database::SourceCompaction::WhereFree);
        } catch (const std::exception& e) {
            if (!Is_Disk_Full(e) || !Backup_Folders_Make_Room(folder)) throw;
        }
    }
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
    wait_until_free(Data_Mdb_Path);
    Database::CompactedCopies done;
    try {
        done = back_up_making_room(folder);
    } catch (const std::exception& e) {
        Hourglass(0);
        show_error("Backup_Compact", e, "バックアップできませんでした。\r\n");
        // Nothing was put in place: an unfinished backup never replaces a whole one.
        Backup_Folder_Remove_If_Empty(folder);
        return;
    }
    for (const fs::path& file : done.in_use)
        platform::log::write("shutdown", "not compacted, another terminal has it open: " + file.string());
    Backup_Folders_Prune(folder);
    Hourglass(0);
    if (done.compaction_failure) {
        try {
            std::rethrow_exception(done.compaction_failure);
        } catch (const std::exception& e) {
            show_error("Backup_Compact", e, "データベースを最適化できませんでした。\r\n");
        }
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
        const Database::CompactedCopies done =
            Database_Snapshot({Temp_Mdb_Path}, Temp_Folder, Database::SourceCompaction::WhereFree);
        if (done.compaction_failure) std::rethrow_exception(done.compaction_failure);
        if (!done.in_use.empty()) {
            platform::log::write("shutdown", "Work_Db_Clean: not compacted, another program has it open");
            platform::forms::message_box("作業用データベースを整理できませんでした。\r\n" + std::string(Data_Busy_Text) +
                                         "（" + fs::path(Temp_Mdb_Path).filename().string() + "）");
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

#include "app/online/support_download.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/core/data/database_paths.h"
#include "app/core/data/database_snapshot.h"
#include "app/core/messages/error_description.h"
#include "app/core/program/program_folder.h"
#include "app/core/records/system_records.h"
#include "app/core/schema/database_files.h"
#include "app/online/database_hold.h"
#include "app/online/download_room.h"
#include "app/online/local_files.h"
#include "app/online/received_databases.h"
#include "app/online/received_pair.h"
#include "app/online/schema_copy.h"
#include "app/online/update_server.h"
#include "platform/db/database.h"
#include "platform/log/log.h"
#include "platform/net/ftp.h"

namespace orvane {

namespace fs = std::filesystem;
namespace net = platform::net;
using platform::db::DiskRoom;

namespace {

constexpr const char* Download_Area = "Support_Transfer";

// A step that stopped because the disk of `folder` had no room left.
struct Disk_Filled {
    fs::path folder;
};

bool no_room(const std::error_code& error) {
    const std::error_condition condition = error.default_error_condition();
    return condition == std::errc::no_space_on_device || condition == std::errc::file_too_large ||
           condition == std::error_condition(EDQUOT, std::generic_category());
}

// The room counted, told once for every disk that lacks it.
void require_room(const std::vector<DiskRoom>& disks) {
    const std::string lacking = Download_Room_Lacking_Text(disks);
    if (lacking.empty()) return;
    for (const DiskRoom& disk : disks)
        if (disk.lacking() > 0)
            platform::log::write(Download_Area, "too little room on the disk of " + disk.folder.string() + ": " +
                                                    std::to_string(disk.needed) + " bytes needed, " +
                                                    std::to_string(disk.free) + " free");
    Local_Failure(lacking);
}

// Compacted copies of the live files in Temp, which the box tells the user
// about: both of one moment, made in that folder alone, once the room for
// them and for the rest of the download is counted. `backups` gets what
// the copies take.
void keep_backups(const Download_Plan& plan, std::vector<DiskRoom>& backups) {
    const auto room = [&](const std::vector<DiskRoom>& disks) {
        backups = disks;
        require_room(Download_Room(plan, disks));
    };
    try {
        Database_Snapshot(plan.live, plan.temp_folder, Live_Compaction::Keep, room);
    } catch (const platform::db::DbError& e) {
        if (e.file().parent_path() != plan.temp_folder) throw;
        platform::log::write(Download_Area, e.what());
        if (e.kind() == platform::db::DbErrorKind::Full) throw Disk_Filled{plan.temp_folder};
        // What a path of this machine would say goes to the log; the shop is
        // told the folder's name, never the live file's.
        Local_Failure(Db_Error_Description(e.kind()) + "（" + plan.temp_folder.filename().string() + "）");
    }
}

// A served file fetched beside its live file; the size it came with, when
// it did not fit, is what the next count takes.
void fetch(net::FtpClient& ftp, const std::string& remote, Download_Plan& plan, std::size_t i) {
    try {
        ftp.get(remote, Fetched_Name(plan.live[i]));
    } catch (const net::FtpNoRoom& e) {
        platform::log::write(Download_Area, e.what());
        plan.served[i] = std::max<std::uintmax_t>(plan.served[i], e.file_bytes());
        throw Disk_Filled{plan.live[i].parent_path()};
    }
}

// The received copy of a fetched file; one its disk could not hold takes
// more than all the room it had.
void make_received(Download_Plan& plan, std::size_t i, schema::DatabaseFile which) {
    try {
        Make_Received_Database(plan.live[i], which);
    } catch (const Copy_No_Room& e) {
        plan.copy_more_than[i] = std::max(plan.copy_more_than[i], e.room_taken());
        throw Disk_Filled{e.folder()};
    }
}

void swap_in(const std::vector<fs::path>& live) {
    try {
        Swap_In_Received(live);
    } catch (const fs::filesystem_error& e) {
        if (!no_room(e.code())) throw;
        platform::log::write(Download_Area, e.what());
        throw Disk_Filled{live.front().parent_path()};
    }
}

// What a failed download made goes: the fetched and received files, and
// the copies in Temp it made, unless a swap cut short left its marker for
// the next start, which may then need them.
void undo(const Download_Plan& plan, bool backed_up) noexcept {
    Discard_Received(plan.live);
    if (!backed_up) return;
    std::error_code ec;
    if (fs::exists(Swap_Marker_Name(plan.live.front()), ec)) {
        platform::log::write(Download_Area, "the copies in " + plan.temp_folder.string() +
                                                " are kept: the swap of the received files is not finished");
        return;
    }
    for (const fs::path& live : plan.live) {
        const fs::path copy = plan.temp_folder / live.filename();
        if (fs::remove(copy, ec)) platform::log::write(Download_Area, "removed " + copy.string());
        if (ec) platform::log::write(Download_Area, "cannot delete " + copy.string() + ": " + ec.message());
    }
}

// A disk filled up though the room was counted: counted anew, with what the
// failure showed, and told as a shortage. When the count still finds room
// enough (what filled the disk has gone again), the folder is told alone.
[[noreturn]] void tell_filled_disk(const Download_Plan& plan, const std::vector<DiskRoom>& backups,
                                   const fs::path& folder) {
    platform::log::write(Download_Area, "the disk of " + folder.string() + " filled up during the download");
    require_room(Download_Room(plan, backups));
    Local_Failure(Db_Error_Description(platform::db::DbErrorKind::Full) + "（" + folder.filename().string() + "）");
}

}  // namespace

void Support_Download(net::FtpClient& ftp, const std::function<void(Database_Hold&)>& hold) {
    const std::string& code = System_Rec.MECD;
    const std::string remote[] = {support_download_path(false, code), support_download_path(true, code)};
    Download_Plan plan{fs::path(Temp_Folder), {Data_Mdb_Path, OldData_Mdb_Path}, {}, {0, 0}};
    Connect_Support_Account(ftp);
    for (const std::string& file : remote) plan.served.push_back(ftp.size(file).value_or(0));

    std::vector<DiskRoom> backups;
    bool backed_up = false;
    try {
        keep_backups(plan, backups);
        backed_up = true;
        Database_Hold held;
        hold(held);
        fetch(ftp, remote[0], plan, 0);
        fetch(ftp, remote[1], plan, 1);
        make_received(plan, 0, schema::DatabaseFile::Data);
        make_received(plan, 1, schema::DatabaseFile::OldData);
        Require_Received_Pair(plan.live[0], plan.live[1]);
        swap_in(plan.live);
        if (ftp.state() == net::FtpClient::State::Ready) ftp.quit();
    } catch (const Disk_Filled& filled) {
        undo(plan, backed_up);
        tell_filled_disk(plan, backups, filled.folder);
    } catch (...) {
        undo(plan, backed_up);
        throw;
    }
}

}  // namespace orvane

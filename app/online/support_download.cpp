#include "app/online/support_download.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/core/data/database_paths.h"
#include "app/core/data/database_snapshot.h"
#include "app/core/messages/error_description.h"
#include "app/core/program/program_folder.h"
#include "app/core/records/system_records.h"
#include "app/core/schema/database_files.h"
#include "app/online/copy_size.h"
#include "app/online/database_hold.h"
#include "app/online/download_leftovers.h"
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

// A count made on the way found a disk without the room the rest takes.
struct Room_Short {};

bool no_room(const std::error_code& error) {
    const std::error_condition condition = error.default_error_condition();
    return condition == std::errc::no_space_on_device || condition == std::errc::file_too_large ||
           condition == std::error_condition(EDQUOT, std::generic_category());
}

void log_lacking(const std::vector<DiskRoom>& disks) {
    for (const DiskRoom& disk : disks)
        if (disk.lacking() > 0)
            platform::log::write(Download_Area, "too little room on the disk of " + disk.folder.string() + ": " +
                                                    std::to_string(disk.needed) + " bytes needed, " +
                                                    std::to_string(disk.free) + " free");
}

// The room counted before anything is written, told once for every disk
// that lacks it.
void require_room(const std::vector<DiskRoom>& disks) {
    const std::string lacking = Download_Room_Lacking_Text(disks);
    if (lacking.empty()) return;
    log_lacking(disks);
    Local_Failure(lacking);
}

// The room counted again on the way, with what the download learnt: a
// shortage is told once what the download made is gone.
void require_room_on(const Download_Plan& plan, Download_Stage done) {
    const std::vector<DiskRoom> disks = Download_Room(plan, done);
    if (Download_Room_Lacking_Text(disks).empty()) return;
    log_lacking(disks);
    throw Room_Short{};
}

schema::DatabaseFile file_kind(std::size_t i) {
    return i == 0 ? schema::DatabaseFile::Data : schema::DatabaseFile::OldData;
}

// The size of each served file as the server tells it: by SIZE, else by
// the listing of its folder; 0 for one it tells nothing of, which is then
// counted once it is fetched.
std::vector<std::uintmax_t> served_sizes(net::FtpClient& ftp, const std::vector<std::string>& remote) {
    std::vector<std::uintmax_t> sizes;
    std::optional<std::vector<net::FtpEntry>> listed;
    for (const std::string& file : remote) {
        std::optional<std::uint64_t> size = ftp.size(file);
        if (!size) {
            const std::size_t slash = file.rfind('/');
            try {
                if (!listed) {
                    ftp.change_folder(file.substr(0, slash + 1));
                    listed = ftp.listing();
                }
            } catch (const net::FtpError& e) {
                platform::log::write(Download_Area, std::string("the served files cannot be listed: ") + e.what());
                listed.emplace();
            }
            for (const net::FtpEntry& entry : *listed)
                if (!entry.folder && entry.name == file.substr(slash + 1) && entry.size > 0) size = entry.size;
        }
        if (!size) platform::log::write(Download_Area, "the server tells no size of " + file);
        sizes.push_back(size.value_or(0));
    }
    return sizes;
}

// What each live file's copies take, read from its rows the first time
// either is asked (copy_size.h): its copy into the program's schema, and
// its compacted copy in Temp; 0 for one that cannot be read, or (the
// compacted copy) that holds what the count does not see.
class Live_Copy_Sizes {
public:
    explicit Live_Copy_Sizes(const std::vector<fs::path>& live) : live_(live), sizes_(live.size()) {}

    std::uintmax_t own_copy(std::size_t i) { return read(i).own_copy; }
    std::uintmax_t compacted(std::size_t i) { return read(i).compacted; }

private:
    struct Sizes {
        std::uintmax_t own_copy = 0, compacted = 0;
    };

    const Sizes& read(std::size_t i) {
        if (sizes_[i]) return *sizes_[i];
        sizes_[i].emplace();
        try {
            platform::db::Database file(live_[i], platform::db::OpenMode::ReadOnly);
            const schema::DatabaseFile which = file_kind(i);
            sizes_[i]->own_copy = Own_Copy_Bytes(file, Own_File_Layout(file, which), which);
            if (const std::optional<std::uintmax_t> beyond = Bytes_Beyond_Own_Schema(file, which))
                sizes_[i]->compacted = sizes_[i]->own_copy + *beyond;
            platform::log::write(Download_Area, "a copy of " + live_[i].string() + " is counted at " +
                                                    std::to_string(sizes_[i]->own_copy) + " bytes, compacted at " +
                                                    std::to_string(sizes_[i]->compacted));
        } catch (const std::exception& e) {
            platform::log::write(Download_Area, "the copy of " + live_[i].string() + " cannot be counted: " + e.what());
        }
        return *sizes_[i];
    }

    const std::vector<fs::path>& live_;
    std::vector<std::optional<Sizes>> sizes_;
};

// What each received copy is counted at before its file is fetched: the
// copy of the live file it stands for, the served file being the shop's
// own rows as the support desk returns them. One larger than the live file
// holds more rows, in proportion; one smaller holds them more tightly
// (compacted, or without the program's indexes, which the copy makes
// again), and its copy is the live file's. A live file that cannot be
// counted stands for a copy as large as the served file; a served file
// whose size the server did not tell counts nothing until it is here.
void count_copies_from_live_files(Download_Plan& plan, Live_Copy_Sizes& live_copies) {
    for (std::size_t i = 0; i < plan.live.size(); ++i) {
        std::error_code ec;
        const std::uintmax_t live = fs::file_size(plan.live[i], ec);
        const std::uintmax_t copy = live_copies.own_copy(i);
        if (ec || live == 0 || copy == 0 || plan.served[i] == 0) {
            plan.count_copy(i, plan.served[i]);
            continue;
        }
        const double larger = std::max(1.0, static_cast<double>(plan.served[i]) / static_cast<double>(live));
        plan.count_copy(i, static_cast<std::uintmax_t>(static_cast<double>(copy) * larger));
    }
}

// Compacted copies of the live files in Temp, which the box tells the user
// about: both of one moment, made in that folder alone, once the room for
// them and for the rest of the download is counted and the note that tells
// a start after a crash which copies are this download's is made. A copy
// compacted takes what the live file's rows make.
void keep_backups(Download_Plan& plan, std::optional<Support_Download_Note>& note) {
    Live_Copy_Sizes live_copies(plan.live);
    const auto room = [&](const std::vector<DiskRoom>& disks) {
        plan.backups = disks;
        count_copies_from_live_files(plan, live_copies);
        require_room(Download_Room(plan));
        note.emplace(plan.temp_folder, plan.live);
    };
    try {
        Database_Snapshot(plan.live, plan.temp_folder, Live_Compaction::Keep, room,
                          [&](std::size_t i) { return live_copies.compacted(i); });
    } catch (const platform::db::DbError& e) {
        if (e.file().parent_path() != plan.temp_folder) throw;
        platform::log::write(Download_Area, e.what());
        if (e.kind() == platform::db::DbErrorKind::Full) throw Disk_Filled{plan.temp_folder};
        // What a path of this machine would say goes to the log; the shop is
        // told the folder's name, never the live file's.
        Local_Failure(Db_Error_Description(e.kind()) + "（" + plan.temp_folder.filename().string() + "）");
    }
    for (const fs::path& live : plan.live) {
        const fs::path copy = plan.temp_folder / live.filename();
        plan.backup_bytes.push_back(fs::file_size(copy));
        platform::log::write(Download_Area,
                             copy.string() + " takes " + std::to_string(plan.backup_bytes.back()) + " bytes");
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

// The received copy of a fetched file, counted from its rows before it is
// made; one its disk could not hold all the same takes more than all the
// room it had.
void make_received(Download_Plan& plan, std::size_t i, Download_Stage done) {
    const auto room = [&](std::uintmax_t bytes) {
        platform::log::write(Download_Area, "the copy of " + Fetched_Name(plan.live[i]).string() + " is counted at " +
                                                std::to_string(bytes) + " bytes");
        plan.count_copy(i, bytes);
        require_room_on(plan, done);
    };
    try {
        Make_Received_Database(plan.live[i], file_kind(i), room);
    } catch (const Copy_No_Room& e) {
        plan.copy_more_than[i] = std::max(plan.copy_more_than[i], e.room_taken());
        throw Disk_Filled{e.folder()};
    }
    plan.count_copy(i, fs::file_size(Received_Name(plan.live[i])));
    platform::log::write(Download_Area, "the copy took " + std::to_string(plan.copy[i]) + " bytes");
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
// what it made in Temp (download_leftovers.h), unless a swap cut short left
// its marker for the next start, which may then need the copies there.
void undo(const Download_Plan& plan, const std::optional<Support_Download_Note>& note) noexcept {
    Discard_Received(plan.live);
    if (!note) return;
    std::error_code ec;
    if (fs::exists(Swap_Marker_Name(plan.live.front()), ec)) {
        platform::log::write(Download_Area, "the copies in " + plan.temp_folder.string() +
                                                " are kept: the swap of the received files is not finished");
        return;
    }
    note->remove_copies();
}

// The room the download lacked, counted anew once what it made is gone,
// with all it learnt on the way. When the count finds room enough (what
// filled the disk has gone again, or the server told no size), `folder`'s
// disk is told as full.
[[noreturn]] void tell_shortage(const Download_Plan& plan, const fs::path& folder) {
    require_room(Download_Room(plan));
    Local_Failure(Db_Error_Description(platform::db::DbErrorKind::Full) + "（" + folder.filename().string() + "）");
}

}  // namespace

void Support_Download(net::FtpClient& ftp, const std::function<void(Database_Hold&)>& hold) {
    const std::string& code = System_Rec.MECD;
    const std::vector<std::string> remote{support_download_path(false, code), support_download_path(true, code)};
    Download_Plan plan;
    plan.temp_folder = fs::path(Temp_Folder);
    plan.live = {Data_Mdb_Path, OldData_Mdb_Path};
    plan.copy = plan.copy_at_most = plan.copy_more_than = {0, 0};
    Connect_Support_Account(ftp);
    plan.served = served_sizes(ftp, remote);

    // Kept from before the copies in Temp are made until what the download
    // made is gone or in place.
    std::optional<Support_Download_Note> note;
    try {
        keep_backups(plan, note);
        require_room_on(plan, Download_Stage::Backups_Made);
        Database_Hold held;
        hold(held);
        fetch(ftp, remote[0], plan, 0);
        fetch(ftp, remote[1], plan, 1);
        for (std::size_t i = 0; i < plan.live.size(); ++i) plan.served[i] = fs::file_size(Fetched_Name(plan.live[i]));
        make_received(plan, 0, Download_Stage::Fetched);
        make_received(plan, 1, Download_Stage::First_Copied);
        Require_Received_Pair(plan.live[0], plan.live[1]);
        note->note_received(plan.live);
        swap_in(plan.live);
        if (ftp.state() == net::FtpClient::State::Ready) ftp.quit();
    } catch (const Room_Short&) {
        undo(plan, note);
        tell_shortage(plan, plan.live.front().parent_path());
    } catch (const Disk_Filled& filled) {
        platform::log::write(Download_Area, "the disk of " + filled.folder.string() + " filled up during the download");
        undo(plan, note);
        tell_shortage(plan, filled.folder);
    } catch (...) {
        undo(plan, note);
        throw;
    }
}

}  // namespace orvane

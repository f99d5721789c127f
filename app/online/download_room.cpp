#include "app/online/download_room.h"

#include <algorithm>
#include <functional>
#include <system_error>

#include "app/core/data/database_snapshot.h"

namespace orvane {

namespace fs = std::filesystem;
using platform::db::DiskRoom;
using platform::db::DiskRoomCount;

namespace {

using Step = std::function<void(DiskRoomCount&)>;

// The download's note in Temp (download_leftovers.h): a few lines.
constexpr std::uintmax_t Note_Bytes = 256;

// The copies in Temp before they are made, with the download's note beside
// them: as the snapshot counted them (what stays at the size they took,
// once a try made them), those of an earlier download going when the new
// ones take their names.
void backups_to_make(const Download_Plan& plan, DiskRoomCount& count) {
    std::vector<DiskRoom> counted = plan.backups;
    DiskRoomCount note;
    note.add(plan.temp_folder, Note_Bytes);
    const DiskRoom& temp = note.disks().front();
    DiskRoomCount made;
    for (const std::uintmax_t bytes : plan.backup_bytes) made.add(plan.temp_folder, bytes);
    for (DiskRoom& disk : counted) {
        if (disk.device != temp.device) continue;
        if (!plan.backup_bytes.empty()) disk.kept = std::max(disk.kept, made.disks().front().kept);
        disk.needed += temp.kept;
        disk.kept += temp.kept;
    }
    count.after(counted);
    if (!plan.backup_bytes.empty()) return;
    for (const fs::path& live : plan.live) {
        std::error_code ec;
        const std::uintmax_t earlier = fs::file_size(plan.temp_folder / live.filename(), ec);
        if (!ec) count.remove(plan.temp_folder, earlier);
    }
}

// What a received copy is counted at: now, or (`from_start`) at the most
// this download counted it at. A copy that showed it takes more than the
// room it had is counted at an eighth more than that: what it takes beyond
// is not known.
std::uintmax_t copy_counted(const Download_Plan& plan, std::size_t i, bool from_start) {
    const auto at = [i](const std::vector<std::uintmax_t>& bytes) { return i < bytes.size() ? bytes[i] : 0; };
    const std::uintmax_t more_than = at(plan.copy_more_than);
    const std::uintmax_t counted = from_start ? std::max(at(plan.copy), at(plan.copy_at_most)) : at(plan.copy);
    return std::max(counted, more_than == 0 ? 0 : more_than + more_than / 8);
}

// The download's steps in order: the copies in Temp, each fetch, each copy
// into the program's schema with its fetched file removed after it.
std::vector<Step> steps_of(const Download_Plan& plan, bool backups_made) {
    std::vector<Step> steps;
    steps.push_back([&plan, backups_made](DiskRoomCount& count) {
        if (!backups_made) return backups_to_make(plan, count);
        count.add(plan.temp_folder, Note_Bytes);
        for (const std::uintmax_t bytes : plan.backup_bytes) count.add(plan.temp_folder, bytes);
    });
    for (std::size_t i = 0; i < plan.live.size(); ++i)
        steps.push_back([&plan, i](DiskRoomCount& count) { count.add(plan.live[i].parent_path(), plan.served[i]); });
    for (std::size_t i = 0; i < plan.live.size(); ++i)
        steps.push_back([&plan, i, backups_made](DiskRoomCount& count) {
            count.add(plan.live[i].parent_path(), copy_counted(plan, i, !backups_made));
            count.remove(plan.live[i].parent_path(), plan.served[i]);
        });
    return steps;
}

std::size_t steps_done(Download_Stage done, std::size_t files) {
    switch (done) {
    case Download_Stage::Nothing_Written: return 0;
    case Download_Stage::Backups_Made: return 1;
    case Download_Stage::Fetched: return 1 + files;
    case Download_Stage::First_Copied: return 2 + files;
    }
    return 0;
}

}  // namespace

std::vector<DiskRoom> Download_Room(const Download_Plan& plan, Download_Stage done) {
    const std::vector<Step> steps = steps_of(plan, done != Download_Stage::Nothing_Written);
    const std::size_t past = std::min(steps_done(done, plan.live.size()), steps.size());
    // What the steps done put on each disk is there now: it counts as room
    // the download has, and as the least it takes there from now on.
    DiskRoomCount before;
    for (std::size_t k = 0; k < past; ++k) steps[k](before);
    std::vector<DiskRoom> held = before.disks();
    for (DiskRoom& disk : held) disk.needed = disk.kept;
    DiskRoomCount ahead;
    ahead.after(held);
    for (std::size_t k = past; k < steps.size(); ++k) steps[k](ahead);
    std::vector<DiskRoom> disks = ahead.disks();
    for (DiskRoom& disk : disks)
        for (const DiskRoom& taken : held)
            if (taken.device == disk.device) disk.free += taken.kept;
    return disks;
}

void Download_Plan::count_copy(std::size_t i, std::uintmax_t bytes) {
    copy.resize(std::max(copy.size(), i + 1));
    copy_at_most.resize(copy.size());
    copy[i] = bytes;
    copy_at_most[i] = std::max(copy_at_most[i], bytes);
}

std::string Download_Room_Lacking_Text(const std::vector<DiskRoom>& disks) {
    std::string text;
    for (const DiskRoom& disk : disks)
        if (disk.lacking() > 0)
            text += (text.empty() ? "" : "\r\n") +
                    Disk_Room_Lacking_Text("ディスク", disk.folder.filename(), disk.lacking());
    return text;
}

}  // namespace orvane

#include "app/online/download_room.h"

#include <algorithm>
#include <system_error>

#include "app/core/data/database_snapshot.h"

namespace orvane {

namespace fs = std::filesystem;
using platform::db::DiskRoom;

std::vector<DiskRoom> Download_Room(const Download_Plan& plan, const std::vector<DiskRoom>& backups) {
    platform::db::DiskRoomCount count;
    count.after(backups);
    for (const fs::path& live : plan.live) {
        std::error_code ec;
        const std::uintmax_t earlier = fs::file_size(plan.temp_folder / live.filename(), ec);
        if (!ec) count.remove(plan.temp_folder, earlier);
    }
    const std::size_t files = plan.live.size();
    for (std::size_t i = 0; i < files; ++i) count.add(plan.live[i].parent_path(), plan.served[i]);
    for (std::size_t i = 0; i < files; ++i) {
        const std::uintmax_t more_than = i < plan.copy_more_than.size() ? plan.copy_more_than[i] : 0;
        count.add(plan.live[i].parent_path(), std::max(plan.served[i], more_than));
        count.remove(plan.live[i].parent_path(), plan.served[i]);
    }
    return count.disks();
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

/*
 * Counts, before any file is written, what the work's files take on each disk at their peak and at
 * the end. Disks are told apart by st_dev, so two folders on one device share one entry. disks_
 * and counts_ run in parallel under one index: disks_ holds the results callers read, counts_ the
 * block size and the running total.
 */
#include "platform/db/disk_room.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/db/file_sync.h"

namespace platform::db {

namespace fs = std::filesystem;

// A disk's folder and free room are read once, when it is first met. free is f_bavail times
// f_frsize.
std::size_t DiskRoomCount::disk_of(const fs::path& folder) {
    struct stat st {};
    struct statvfs vfs {};
    if (::stat(folder.c_str(), &st) != 0 || ::statvfs(folder.c_str(), &vfs) != 0)
        throw file_error("cannot look at the room on the disk of " + folder.string(), folder,
                         {errno, std::generic_category()});
    const auto device = static_cast<std::uintmax_t>(st.st_dev);
    const auto known =
        std::find_if(disks_.begin(), disks_.end(), [&](const DiskRoom& d) { return d.device == device; });
    if (known != disks_.end()) return static_cast<std::size_t>(known - disks_.begin());
    Disk count;
    // A zero fragment size keeps the 4096 default, so taken() never divides by zero.
    if (vfs.f_frsize > 0) count.block = vfs.f_frsize;
    disks_.push_back({device, folder, 0, static_cast<std::uintmax_t>(vfs.f_bavail) * count.block});
    counts_.push_back(count);
    return disks_.size() - 1;
}

std::uintmax_t DiskRoomCount::taken(std::size_t disk, std::uintmax_t bytes) const {
    const std::uintmax_t block = counts_[disk].block;
    // Example: with 4096-byte blocks, 5000 bytes round up to 8192, plus one block for the records,
    // giving 12288; zero bytes give 4096.
    return (bytes + block - 1) / block * block + block;
}

void DiskRoomCount::add(const fs::path& folder, std::uintmax_t bytes) {
    const std::size_t disk = disk_of(folder);
    counts_[disk].now += taken(disk, bytes);
    // needed only rises, as a high-water mark, while kept follows the running total.
    disks_[disk].needed = std::max(disks_[disk].needed, counts_[disk].now);
    disks_[disk].kept = counts_[disk].now;
}

void DiskRoomCount::remove(const fs::path& folder, std::uintmax_t bytes) {
    const std::size_t disk = disk_of(folder);
    // Clamped at zero, so removing more than was counted cannot wrap the unsigned total.
    counts_[disk].now -= std::min(counts_[disk].now, taken(disk, bytes));
    disks_[disk].kept = counts_[disk].now;
}

void DiskRoomCount::after(const std::vector<DiskRoom>& earlier) {
    for (const DiskRoom& done : earlier) {
        const std::size_t disk = disk_of(done.folder);
        // Earlier files still kept start this count, and its peak joins this one.
        counts_[disk].now += done.kept;
        disks_[disk].needed = std::max({disks_[disk].needed, done.needed, counts_[disk].now});
        disks_[disk].kept = counts_[disk].now;
    }
}

}  // namespace platform::db

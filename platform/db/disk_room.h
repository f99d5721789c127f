#pragma once
// The room files take on the disks they are written to, counted before
// they are written: each file a piece of work will make and remove, in the
// order it will, on the disk of its folder. Two folders on one disk (the
// same device) share its room, so a disk is counted once, with everything
// the work puts on it at once.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform::db {

// One disk a piece of work writes on.
struct DiskRoom {
    std::uintmax_t device = 0;     // the disk (st_dev)
    std::filesystem::path folder;  // the first folder the work writes in there
    std::uintmax_t needed = 0;     // the most the work's files take there at once, in whole blocks
    std::uintmax_t free = 0;       // the room free there now
    std::uintmax_t kept = 0;       // what the work's files still take there when it is done
    std::uintmax_t lacking() const { return needed > free ? needed - free : 0; }
};

class DiskRoomCount {
public:
    // A file of `bytes` made in `folder`, which exists: its whole blocks and
    // one block more for its records. A folder that cannot be looked at is
    // a DbError naming it.
    void add(const std::filesystem::path& folder, std::uintmax_t bytes);
    // That file removed again (or made another's: a compacted copy renamed
    // over the file it replaces, which frees at least as much).
    void remove(const std::filesystem::path& folder, std::uintmax_t bytes);
    // Work done before: on each of its disks, its files that stay counted
    // as made, and the most it took there as the most so far. Its `free`
    // is not read: each disk's room is looked at anew.
    void after(const std::vector<DiskRoom>& earlier);
    // Each disk met, in the order met.
    const std::vector<DiskRoom>& disks() const { return disks_; }

private:
    struct Disk {
        std::uintmax_t block = 4096;
        std::uintmax_t now = 0;
    };
    std::size_t disk_of(const std::filesystem::path& folder);
    std::uintmax_t taken(std::size_t disk, std::uintmax_t bytes) const;

    std::vector<DiskRoom> disks_;
    std::vector<Disk> counts_;
};

}  // namespace platform::db

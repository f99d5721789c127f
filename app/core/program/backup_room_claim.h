#pragma once
// The room exits of several terminals, backing up one shop at once, count
// on. Each counts the room its backup takes before it writes anything
// (platform/db/disk_room.h); two that counted at once would each count
// what the other is about to take as free, and on a nearly full disk one
// of them would run out half-way. So an exit claims the room it counted,
// in a file of its own in the backup root (".room<held copy tag>", one
// "device bytes" line a disk), held for as long as its backup runs: the
// next exit counts what every running exit claimed as taken (all of it,
// though part may be written already: a claim only ever counts more), and
// a claim its exit no longer holds (a killed exit's) counts for nothing
// and goes. Counting, making room and claiming happen under a lock on the
// backup root, held for that alone.

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "platform/db/disk_room.h"
#include "platform/lock/held_file.h"

namespace orvane {

class Backup_Room_Claim {
public:
    // Under the lock of `root`: `disks`, less the room other running exits
    // claimed on each, handed to `make_room` (which may remove old backups,
    // or throw: then nothing is claimed), then the room `disks` need
    // claimed until this goes. Where the root cannot be locked or the claim
    // cannot be written, the exit counts as if alone, and the log says so.
    Backup_Room_Claim(const std::filesystem::path& root, std::vector<platform::db::DiskRoom> disks,
                      const std::function<void(const std::vector<platform::db::DiskRoom>&)>& make_room);

private:
    std::optional<platform::lock::HeldFile> claim_;
};

// Removes the claims in `root` that no running exit holds (a killed
// exit's), each removal logged: what the start clears away.
void Backup_Room_Claims_Tidy(const std::filesystem::path& root);

}  // namespace orvane

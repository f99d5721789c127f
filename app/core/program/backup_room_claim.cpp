/*
 * Shares out backup room between exits running at once. Under a lock on the backup root, each exit
 * subtracts the bytes that exits still holding their claim files have claimed on the same device
 * from that disk's free room. It then lets the caller make room, and keeps its own claim file
 * named with its process tag. Unheld claim files are removed as they are met, and
 * Backup_Room_Claims_Tidy does only that sweep.
 */
#include "app/core/program/backup_room_claim.h"

#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/lock/folder_lock.h"
#include "platform/lock/process_tag.h"
#include "platform/log/log.h"

namespace orvane {

namespace fs = std::filesystem;
namespace lock = platform::lock;

namespace {

constexpr const char* Claim_Prefix = ".room";

void log_line(const std::string& text) { platform::log::write("backup_room", text); }

// A disk and the bytes an exit claimed on it.
struct Claimed {
    std::uintmax_t device = 0, bytes = 0;
};

// What the exits that still hold their claims claimed; a claim nobody
// holds goes.
std::vector<Claimed> claims_of_others(const fs::path& root) {
    std::vector<Claimed> claims;
    std::error_code ec;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // rfind at position 0 is a prefix test, so only names beginning ".room" are treated as
        // claims.
        if (name.rfind(Claim_Prefix, 0) != 0) continue;
        std::error_code removal_error;
        switch (lock::remove_unless_held(it->path(), removal_error)) {
        case lock::Unheld_Removal::Held: {
            std::ifstream lines(it->path());
            // Reads the "device bytes" pairs the constructor writes, one per line, stopping at the
            // first pair that fails to parse.
            for (Claimed c; lines >> c.device >> c.bytes;) claims.push_back(c);
            break;
        }
        case lock::Unheld_Removal::Removed:
            log_line("removed the room claim of an exit no longer running: " + name);
            break;
        case lock::Unheld_Removal::Failed:
            log_line("the room claim " + name + " could not be looked at: " + removal_error.message());
            break;
        case lock::Unheld_Removal::Absent: break;
        }
    }
    return claims;
}

}  // namespace

void Backup_Room_Claims_Tidy(const fs::path& root) { claims_of_others(root); }

Backup_Room_Claim::Backup_Room_Claim(const fs::path& root, std::vector<platform::db::DiskRoom> disks,
                                     const std::function<void(const std::vector<platform::db::DiskRoom>&)>& make_room) {
    const lock::FolderLock locked(root);
    if (!locked.locked())
        log_line("the backup root " + root.string() +
                 " was not locked; the room is counted as if no other exit ran: " + locked.error().message());
    const std::vector<Claimed> others_claims = claims_of_others(root);
    std::string claim;
    for (platform::db::DiskRoom& disk : disks) {
        std::uintmax_t others = 0;
        for (const Claimed& c : others_claims)
            if (c.device == disk.device) others += c.bytes;
        if (others > 0)
            log_line("other exits claim " + std::to_string(others) + " bytes on the disk of " + disk.folder.string());
        // Clamped at zero rather than wrapping: 10 GB free with 12 GB claimed by others gives 0.
        disk.free = disk.free > others ? disk.free - others : 0;
        claim += std::to_string(disk.device) + " " + std::to_string(disk.needed) + "\n";
    }
    // make_room sees the reduced free values, and the claim is written only after it returns,
    // while the folder lock is still held.
    make_room(disks);
    try {
        claim_.emplace(root / (Claim_Prefix + lock::held_copy_tag()), claim);
    } catch (const std::system_error& e) {
        log_line("the room this exit counted on could not be claimed: " + std::string(e.what()));
    }
}

}  // namespace orvane

/*
 * Turns the caller's files and folder into Snapshot options, puts the copies, and replaces the
 * live files only when Where_Free is asked for. Also builds the shop's Japanese texts for a disk
 * short of room and for snapshot failures.
 */
#include "app/core/data/database_snapshot.h"

#include "app/core/messages/error_description.h"
#include "platform/log/log.h"

namespace orvane {
namespace fs = std::filesystem;
using platform::db::Snapshot;

Snapshot::Replaced Database_Snapshot(const std::vector<fs::path>& files, const fs::path& folder,
                                     Live_Compaction compaction, const Room_Maker& room,
                                     const std::function<std::uintmax_t(std::size_t file)>& compacted_bytes) {
    Snapshot::Options options;
    // Targets follow the order of `files`, each one the folder joined with that file's own name.
    for (const fs::path& file : files) options.targets.push_back(folder / file.filename());
    options.replacing = compaction == Live_Compaction::Where_Free;
    options.room = room;
    options.compacted_bytes = compacted_bytes;
    Snapshot snapshot(files, options);
    snapshot.put_copies(options.targets);
    // With Keep the copies are already in place and the live files are never touched, so an empty
    // Replaced is returned.
    if (compaction == Live_Compaction::Keep) return {};
    return snapshot.replace_sources();
}

std::string Megabytes_Text(std::uintmax_t bytes) {
    // Rounds up to a tenth of a megabyte of 1,000,000 bytes: 1,250,000 gives (1,250,000 + 99,999)
    // / 100,000 = 13, shown as "1.3 MB"; 100,001 gives 2, shown as "0.2 MB"; 0 gives "0.0 MB".
    const std::uintmax_t tenths = (bytes + 99'999) / 100'000;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MB";
}

std::string Disk_Full_Text(std::string_view disk, const fs::path& folder) {
    return std::string(disk) + "の空き容量が足りません。（" + folder.string() + "）";
}

std::string Disk_Room_Lacking_Text(std::string_view disk, const fs::path& folder, std::uintmax_t lacking) {
    return Disk_Full_Text(disk, folder) + "\r\nあと " + Megabytes_Text(lacking) + " 必要です。";
}

std::string Snapshot_Error_Description(const std::exception& e, const fs::path& folder, std::string_view area) {
    const auto* d = dynamic_cast<const platform::db::DbError*>(&e);
    // Only a DbError whose file lies directly in the backup folder is told with that folder; any
    // other failure gets the general description.
    if (!d || !d->file().has_filename() || folder / d->file().filename() != d->file())
        return Error_Description(e, area);
    // The raw message is logged under `area` before the shop's text replaces it.
    platform::log::write(area, e.what());
    return Db_Error_Description(d->kind()) + "（バックアップ先：" + folder.string() + "）";
}

}  // namespace orvane

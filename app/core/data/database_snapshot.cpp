#include "app/core/data/database_snapshot.h"

#include "app/core/messages/error_description.h"
#include "platform/log/log.h"

namespace orvane {
namespace fs = std::filesystem;
using platform::db::Snapshot;

Snapshot::Replaced Database_Snapshot(const std::vector<fs::path>& files, const fs::path& folder,
                                     Live_Compaction compaction, const Room_Maker& room) {
    Snapshot snapshot(files);
    if (room) room(snapshot.sizes());
    std::vector<fs::path> targets;
    for (const fs::path& file : files) targets.push_back(folder / file.filename());
    snapshot.put_copies(targets);
    if (compaction == Live_Compaction::Keep) return {};
    return snapshot.replace_sources();
}

std::string Snapshot_Error_Description(const std::exception& e, const fs::path& folder, std::string_view area) {
    const auto* d = dynamic_cast<const platform::db::DbError*>(&e);
    if (!d || !d->file().has_filename() || folder / d->file().filename() != d->file())
        return Error_Description(e, area);
    platform::log::write(area, e.what());
    return Db_Error_Description(d->kind()) + "（バックアップ先：" + folder.string() + "）";
}

}  // namespace orvane

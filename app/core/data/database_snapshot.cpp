#include "app/core/data/database_snapshot.h"

#include <string_view>
#include <system_error>

#include "platform/lock/held_file.h"
#include "platform/lock/process_tag.h"

namespace orvane {
namespace fs = std::filesystem;
using platform::db::Database;

namespace {

// The passing file, made empty and held before SQLite fills it, with the
// permissions of its source: a database shared by a group stays so.
platform::lock::HeldFile passing_copy(const fs::path& source, const fs::path& target) {
    fs::path name = target;
    name += ".copying" + platform::lock::held_copy_tag();
    try {
        platform::lock::HeldFile held(name, std::string_view{});
        fs::permissions(name, fs::status(source).permissions());
        return held;
    } catch (const fs::filesystem_error&) {
        throw;
    } catch (const std::system_error& e) {
        throw fs::filesystem_error("cannot make the copy", name, e.code());
    }
}

}  // namespace

Database::CompactedCopies Database_Snapshot(const std::vector<fs::path>& files, const fs::path& folder,
                                            Database::SourceCompaction compaction) {
    std::vector<platform::lock::HeldFile> passing;
    std::vector<Database::CopyOrder> orders;
    passing.reserve(files.size());
    for (const fs::path& file : files) {
        const fs::path target = folder / file.filename();
        passing.push_back(passing_copy(file, target));
        orders.push_back({file, target, passing.back().path()});
    }
    return Database::compact_copies(orders, compaction);
}

}  // namespace orvane

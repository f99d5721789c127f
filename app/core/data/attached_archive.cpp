#include "app/core/data/attached_archive.h"

#include "app/core/data/database_paths.h"
#include "platform/db/database.h"

namespace orvane {

Attached_Archive::Attached_Archive(platform::db::Database& live) : live_(live) {
    live_.attach(OldData_Mdb_Path, Schema);
}

Attached_Archive::~Attached_Archive() {
    try {
        live_.detach(Schema);
    } catch (...) {
        // The connection keeps the file attached; the next attach under the
        // same name fails loudly instead of working on a stale file.
    }
}

}  // namespace orvane

#include "app/receivables/attached_work.h"

#include "app/core/data/database_paths.h"
#include "platform/db/database.h"

namespace orvane {

Attached_Work::Attached_Work(platform::db::Database& live) : live_(live) { live_.attach(Temp_Mdb_Path, Schema); }

Attached_Work::~Attached_Work() {
    try {
        live_.detach(Schema);
    } catch (...) {
        // The connection keeps the file attached; the next attach under the
        // same name fails loudly instead of working on a stale file.
    }
}

}  // namespace orvane

/*
 * Attaches the archive file to a grid's existing connection, first checking the connection's
 * database list, so a second call on the same connection changes nothing.
 */
#include "app/receivables/archive_reader.h"

#include "app/core/data/attached_archive.h"
#include "app/core/data/database_paths.h"
#include "platform/db/database.h"
#include "platform/forms/grid_data_control.h"

namespace orvane {

void Attach_Archive_For_Reading(platform::forms::GridDataControl& data) {
    platform::db::Database& db = data.database();
    for (const platform::db::Row& r : db.query("PRAGMA database_list"))
        if (r.text("name") == Attached_Archive::Schema) return;
    db.attach(OldData_Mdb_Path, Attached_Archive::Schema);
}

}  // namespace orvane

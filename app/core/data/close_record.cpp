/*
 * Deletes from the live file's T_TUKISIME every row whose nonzero DNO no longer appears in the
 * attached archive's T_URIAGE.
 */
#include "app/core/data/close_record.h"

#include <string>

#include "app/core/data/attached_archive.h"
#include "platform/db/database.h"

namespace orvane {

void Close_Record_Keep_Archived(platform::db::Database& live) {
    live.execute("DELETE FROM main.T_TUKISIME WHERE DNO <> 0 AND DNO NOT IN (SELECT DNO FROM " +
                 std::string(Attached_Archive::Schema) + ".T_URIAGE)");
}

}  // namespace orvane

/*
 * Upgrades the schema of the data file, then the archive file, then the work file.
 */
#include "app/core/db_upgrade.h"

#include "app/core/database_paths.h"
#include "app/core/schema/schema_upgrade.h"

namespace orvane {

void DB_Upgrade() {
    schema::upgrade_data_file(Data_Db());
    schema::upgrade_archive_file(OldData_Db());
    schema::upgrade_work_file(Temp_Db());
}

}  // namespace orvane

#include "app/core/data/db_upgrade.h"

#include "app/core/data/database_paths.h"
#include "app/core/data/relay_send_record_carry_over.h"
#include "app/core/schema/schema_upgrade.h"
#include "platform/log/log.h"

namespace orvane {

void DB_Upgrade() {
    schema::upgrade_data_file(Data_Db());
    if (!Jftd_Folder.empty()) Relay_Send_Record_Carry_Over(Data_Db(), Jftd_Folder);
    schema::upgrade_archive_file(OldData_Db());
    schema::upgrade_work_file(Temp_Db());
    // The postal lookups need the dictionary's indexes to answer at once;
    // a dictionary that is missing, read-only or busy only makes them slow,
    // which is no reason to refuse to start.
    try {
        schema::upgrade_zip_file(Zip_Db());
    } catch (const platform::db::DbError& e) {
        platform::log::write("db_upgrade",
                             std::string("the postal dictionary keeps its indexes as they are: ") + e.what());
    }
}

}  // namespace orvane

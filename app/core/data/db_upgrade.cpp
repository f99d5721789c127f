#include "app/core/data/db_upgrade.h"

#include "app/core/data/attached_archive.h"
#include "app/core/data/database_paths.h"
#include "app/core/data/relay_send_record_carry_over.h"
#include "app/core/schema/older_opening_balances.h"
#include "app/core/schema/schema_upgrade.h"
#include "platform/log/log.h"

namespace orvane {

namespace {

// The opening balances an older installation took over, as the live pair's
// month rows show them: filled where an upgrade of before left none, set
// right where one was kept from an opening balance edited since. Once a
// file: reading every month row of a converted shop at each start would
// cost the start a third of its time. Logged once committed: a start
// killed or failing before tells nothing it did not do.
void keep_older_opening_balances(platform::db::Database& live) {
    std::vector<schema::Older_Balance_Change> changes;
    {
        auto tx = live.begin(platform::db::TxMode::Immediate);
        changes = schema::keep_older_opening_balances(live, Attached_Archive::Schema);
        schema::note_older_opening_balances_kept(live);
        tx.commit();
    }
    schema::log_older_opening_balances(changes);
}

}  // namespace

void DB_Upgrade() {
    schema::upgrade_data_file(Data_Db());
    if (!Jftd_Folder.empty()) Relay_Send_Record_Carry_Over(Data_Db(), Jftd_Folder);
    schema::upgrade_archive_file(OldData_Db());
    schema::upgrade_work_file(Temp_Db());
    platform::db::Database& live = Data_Db();
    if (!schema::older_opening_balances_kept(live)) {
        Attached_Archive archive(live);
        keep_older_opening_balances(live);
    }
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

/*
 * Decides whether a customer's opening balance may still change by calling
 * schema::opening_balance_taken_over on the live file with the archive attached.
 * Tokuisaki_Initzan_Locked answers for the screen and counts any read failure as locked, after
 * logging it. Tokuisaki_Initzan_Refuse_Taken_Over runs inside the save and throws only when the
 * balance actually changes.
 */
#include "app/masters/tokuisaki_initzan_lock.h"

#include <exception>
#include <optional>

#include "app/core/data/attached_archive.h"
#include "app/core/data/database_paths.h"
#include "app/core/schema/opening_balance_takeover.h"
#include "app/core/values/value_routines.h"
#include "app/masters/master_refused.h"
#include "platform/db/database.h"
#include "platform/log/log.h"

namespace orvane {

namespace db = platform::db;

bool Tokuisaki_Initzan_Locked(std::int64_t code) {
    try {
        db::Database& live = Data_Db();
        Attached_Archive archive(live);
        return schema::opening_balance_taken_over(live, Attached_Archive::Schema, code);
    } catch (const std::exception& e) {
        platform::log::write("masters", "the opening balance of customer " + std::to_string(code) +
                                            " is locked, its month rows cannot be read: " + e.what());
        return true;
    }
}

void Tokuisaki_Initzan_Refuse_Taken_Over(db::Database& data, std::int64_t code, std::int64_t initzan) {
    const std::optional<db::Value> stored = data.scalar("SELECT InitZan FROM M_TOKUISAKI WHERE TSCD = ?", {code});
    // An unknown customer, or an opening balance equal to the stored one, skips the takeover
    // lookup.
    if (!stored || To_Currency(From_Db(*stored)) == initzan) return;
    if (schema::opening_balance_taken_over(data, Attached_Archive::Schema, code))
        throw Master_Refused(Initzan_Taken_Over_Message);
}

}  // namespace orvane

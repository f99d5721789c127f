/*
 * Writes the close and print ticks of W_SEIKYU, one candidate at a time or all rows through the
 * three-state cycle.
 */
#include "app/billing/seikyu_ticks.h"

#include <stdexcept>
#include <string>

#include "app/billing/seikyu_data_create.h"
#include "app/core/data/database_paths.h"
#include "platform/db/database.h"

namespace orvane {
namespace db = platform::db;

void Seikyu_Tick(int column, bool on, std::int64_t tscd) {
    // An unknown column throws before anything is written.
    if (column != Seikyu_Close_Column && column != Seikyu_Print_Column)
        throw std::invalid_argument("no tick column " + std::to_string(column));
    const char* flag = column == Seikyu_Close_Column ? "SIMEFLG" : "PRINTFLG";
    // An on tick is stored as -1 and an off tick as 0, the values the run print's filter tests as
    // non-zero.
    Temp_Db().execute(std::string("UPDATE W_SEIKYU SET ") + flag + " = ? WHERE TSCD = ?",
                      {std::int64_t{on ? -1 : 0}, tscd});
}

int Seikyu_Tick_All(int cycle) {
    // 0 goes to 1 and 1 to 2; 2 or more goes back to 0.
    const int next = cycle >= 2 ? 0 : cycle + 1;
    db::Database& temp = Temp_Db();
    // All updates of one step are committed together.
    db::Transaction tx = temp.begin(db::TxMode::Immediate);
    if (next == 0) {
        temp.execute("UPDATE W_SEIKYU SET SIMEFLG = 0, PRINTFLG = 0");
    } else {
        temp.execute("UPDATE W_SEIKYU SET SIMEFLG = -1, PRINTFLG = -1");
        if (next == 2) {
            // State 2 ticks every row first, then applies the two untick statements of
            // seikyu_data_create.h.
            temp.execute(Seikyu_Untick_Close_Sql);
            temp.execute(Seikyu_Untick_Print_Sql);
        }
    }
    tx.commit();
    return next;
}

}  // namespace orvane

/*
 * Prepares the `Store` fixture on top of the shop files. "Now" is fixed at 10 May 2009 10:00, and
 * `System_Rec` is cleared and given an installation date of 1 October 2008. The matching
 * `M_SYSTEM` row is inserted and September 2008 becomes the closed month in both. `all` runs one
 * script on `DATA.mdb` with the other two files attached.
 */
#include "app/receivables/tests/store_fixture.h"

#include "app/core/date_routines.h"
#include "app/core/system_records.h"
#include "platform/clock/clock.h"

namespace receivables_test {

using namespace orvane;

void Store::SetUp() {
    Shop_Store::SetUp();
    platform::clock::set_now(platform::clock::DateTime{2009, 5, 10, 10, 0, 0});
    System_Rec = System_Record{};
    System_Rec.INSTALL_DATE = Date{std::chrono::year(2008), std::chrono::October, std::chrono::day(1)};
    data("INSERT INTO M_SYSTEM (Kno, INSTALL_DATE, GTDATE) VALUES (1, '2008-10-01', '2008-09-01');");
    set_closed_month("2008-09-01");
}

void Store::set_closed_month(const std::string& gtdate) {
    data("UPDATE M_SYSTEM SET GTDATE = '" + gtdate + "';");
    System_Rec.GTDATE = *Date_From_Db_Text(gtdate);
}

std::string Store::all(const std::string& script) {
    // The names let a script qualify tables, as in `old.T_URIKAKE` or `work.W_URIKAKE`.
    return run_sqlite(data_path, "ATTACH '" + old_path + "' AS old; ATTACH '" + temp_path + "' AS work;\n" + script);
}

}  // namespace receivables_test

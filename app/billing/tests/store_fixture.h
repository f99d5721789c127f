#pragma once
// The database files invoicing reads and writes (DATA.mdb, OldDATA.mdb,
// Temp.Mdb) as a new installation has them, in a temporary folder, with the
// settings' shop lines and "today" (10 May 2009) set; no window system.
// Rows are put in and read back with the sqlite3 command-line program,
// independent of the program's own data layer.

#include <chrono>

#include "app/core/values/value.h"
#include "testsupport/shop/shop_store.h"

namespace billing_test {

// The month-end closing dates either side of "today".
inline const orvane::Date kApril{std::chrono::year(2009), std::chrono::month(4), std::chrono::day(30)};
inline const orvane::Date kMay{std::chrono::year(2009), std::chrono::month(5), std::chrono::day(31)};

class Store : public testsupport::Shop_Store {
protected:
    Store() : Shop_Store("billing") {}
    void SetUp() override;
};

}  // namespace billing_test

#pragma once
// The database files invoicing reads and writes (DATA.mdb, OldDATA.mdb,
// Temp.Mdb) as a new installation has them, in a temporary folder, with the
// settings' shop lines and "today" (10 May 2009) set; no window system.
// Rows are put in and read back with the sqlite3 command-line program,
// independent of the program's own data layer.

#include "testsupport/shop/shop_store.h"

namespace billing_test {

class Store : public testsupport::Shop_Store {
protected:
    Store() : Shop_Store("billing") {}
    void SetUp() override;
};

}  // namespace billing_test

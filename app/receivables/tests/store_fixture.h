#pragma once
// The three database files the receivables write (DATA.mdb, OldDATA.mdb,
// Temp.Mdb) as a new installation has them, in a temporary folder, with the
// settings row and "today" set; no screen and no window system, so that a
// test may also fork a process that works on the files. Rows are put in and
// read back with the sqlite3 command-line program, independent of the
// program's own data layer.

#include <string>

#include "app/core/value.h"
#include "testsupport/shop/shop_store.h"

namespace receivables_test {

class Store : public testsupport::Shop_Store {
protected:
    Store() : Shop_Store("receivables") {}
    void SetUp() override;

    // Sets the last closed month in M_SYSTEM and in System_Rec.
    void set_closed_month(const std::string& gtdate);

    // A script with OldDATA.mdb attached as "old" and Temp.Mdb as "work".
    std::string all(const std::string& script);
};

}  // namespace receivables_test

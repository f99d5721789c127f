#pragma once
// The three database files the receivables write (DATA.mdb, OldDATA.mdb,
// Temp.Mdb) as a new installation has them, in a temporary folder, with the
// settings row and "today" set; no screen and no window system, so that a
// test may also fork a process that works on the files. Rows are put in and
// read back with the sqlite3 command-line program, independent of the
// program's own data layer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/values/value.h"
#include "testsupport/testsupport.h"

namespace receivables_test {

class Store : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the last closed month in M_SYSTEM and in System_Rec.
    void set_closed_month(const std::string& gtdate);

    // A script through the sqlite3 program on one file, its output without
    // the last line break (the program's own connections closed first).
    std::string data(const std::string& script);
    std::string old(const std::string& script);
    std::string temp(const std::string& script);
    // A script with OldDATA.mdb attached as "old" and Temp.Mdb as "work".
    std::string all(const std::string& script);
    static std::vector<std::string> lines(const std::string& text);

    testsupport::TempDir dir{"receivables"};
    std::string data_path, old_path, temp_path;
};

}  // namespace receivables_test

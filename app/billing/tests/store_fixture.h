#pragma once
// The database files invoicing reads and writes (DATA.mdb, OldDATA.mdb,
// Temp.Mdb) as a new installation has them, in a temporary folder, with the
// settings' shop lines and "today" (10 May 2009) set; no window system.
// Rows are put in and read back with the sqlite3 command-line program,
// independent of the program's own data layer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/testsupport.h"

namespace billing_test {

class Store : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A script through the sqlite3 program on one file, its output without
    // the last line break (the program's own connections closed first).
    std::string data(const std::string& script);
    std::string old(const std::string& script);
    std::string temp(const std::string& script);
    static std::vector<std::string> lines(const std::string& text);

    testsupport::TempDir dir{"billing"};
    std::string data_path, old_path, temp_path;
};

// The output of the sqlite3 program on `file` for `script`.
std::string Run_Sqlite(const std::string& file, const std::string& script);

}  // namespace billing_test

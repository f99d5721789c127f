#pragma once
// A program folder with the installation's database files, connected as at
// start-up, for the tests of the customer routines and screens. Rows are
// put in and read back with the sqlite3 command-line program, independent
// of the program's own data layer.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/tests/program_fixture.h"

namespace masters_test {

class MastersTest : public program_fixture::ProgramFolder {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path data_mdb() const { return pf / "DataBase" / "DATA.mdb"; }
    std::filesystem::path old_mdb() const { return pf / "DataBase" / "OldDATA.mdb"; }

    // Runs a script on DATA.mdb or OldDATA.mdb with the sqlite3 program
    // (the program's own connections are closed first, so the script sees
    // and leaves the files as they are on disk).
    std::string data_sql(const std::string& script);
    std::string old_sql(const std::string& script);
    // The rows of a query, one a line, columns separated by "|".
    std::vector<std::string> data_rows(const std::string& query);
    std::vector<std::string> old_rows(const std::string& query);

    // A customer row with the given columns (text values are quoted).
    void add_customer(std::int64_t code, std::string_view name, std::string_view extra_columns = {},
                      std::string_view extra_values = {});
};

// A text as an SQL literal for the command-line program.
std::string quoted(std::string_view text);

}  // namespace masters_test

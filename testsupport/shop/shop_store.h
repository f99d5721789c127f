#pragma once
// The store of a shop for the tests of its work: the database files the
// work reads and writes (DATA.mdb, OldDATA.mdb, Temp.Mdb) as a new
// installation has them, in a temporary folder, with the program's paths
// pointed at them; no screen and no window system. Rows are put in and read
// back with the sqlite3 command-line program, independent of the program's
// own data layer. A test's own fixture derives from it and sets "today" and
// the settings it needs; the clock is let go at the end.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/database_paths.h"
#include "platform/clock/clock.h"
#include "testsupport/shop/shop_folder.h"
#include "testsupport/sqlite_cli.h"
#include "testsupport/testsupport.h"

namespace testsupport {

class Shop_Store : public ::testing::Test {
protected:
    explicit Shop_Store(std::string_view prefix) : dir(prefix) {}

    void SetUp() override {
        use_new_databases(dir.path(), {DatabaseFile::Data, DatabaseFile::OldData, DatabaseFile::Temp});
        data_path = orvane::Data_Mdb_Path;
        old_path = orvane::OldData_Mdb_Path;
        temp_path = orvane::Temp_Mdb_Path;
    }

    void TearDown() override {
        orvane::Close_Databases();
        platform::clock::set_now(std::nullopt);
    }

    // A script through the sqlite3 program on `file`, its output without the
    // last line break (the program's own connections closed first, so that
    // the program opens the files again as changed).
    static std::string run_sqlite(const std::string& file, const std::string& script) {
        orvane::Close_Databases();
        const ProcessResult r = sqlite3(file, script);
        EXPECT_EQ(r.exit_code, 0) << script;
        return without_last_line_break(r.out);
    }
    std::string data(const std::string& script) { return run_sqlite(data_path, script); }
    std::string old(const std::string& script) { return run_sqlite(old_path, script); }
    std::string temp(const std::string& script) { return run_sqlite(temp_path, script); }
    static std::vector<std::string> lines(const std::string& text) { return output_lines(text); }

    TempDir dir;
    std::string data_path, old_path, temp_path;
};

}  // namespace testsupport

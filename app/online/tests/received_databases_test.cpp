// The received databases of a support download: which files pass the
// check, and a swap that is all or nothing, read back with the sqlite3 tool.
#include <gtest/gtest.h>

#include "app/online/received_databases.h"
#include "platform/net/ftp.h"
#include "testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane;

std::string sql(const fs::path& db, const std::string& script) {
    return testsupport::run({"sqlite3", "-bail", db.string()}, script).out;
}

class ReceivedDatabases : public ::testing::Test {
protected:
    fs::path make(const std::string& name, const std::string& marker) {
        const fs::path file = dir / name;
        sql(file, "CREATE TABLE M_SYSTEM (JName TEXT); INSERT INTO M_SYSTEM VALUES ('" + marker + "');");
        return file;
    }
    std::vector<std::string> listing() const { return dir.listing(); }

    testsupport::TempDir dir{"received"};
};

TEST_F(ReceivedDatabases, OnlyASoundDatabaseWithItsTablePasses) {
    const fs::path whole = make("whole.mdb", "x");
    const fs::path other = dir / "other.mdb";
    sql(other, "CREATE TABLE T_URIAGE (DNO INTEGER);");
    testsupport::write_file(dir / "empty.mdb", "");
    testsupport::write_file(dir / "text.mdb", "<html>not found</html>");
    fs::copy_file(whole, dir / "cut.mdb");
    fs::resize_file(dir / "cut.mdb", 1000);
    EXPECT_NO_THROW(Check_Received_Database(whole, "M_SYSTEM"));
    for (const char* bad : {"other.mdb", "empty.mdb", "text.mdb", "cut.mdb"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Check_Received_Database(dir / bad, "M_SYSTEM"), platform::net::FtpError);
    }
    for (const std::string& name : listing()) EXPECT_FALSE(name.ends_with("-lock")) << name;
}

TEST_F(ReceivedDatabases, BothAreSwappedInOrNeither) {
    const std::vector<fs::path> live{make("DATA.mdb", "live data"), make("OldDATA.mdb", "live old")};
    make("DATA.mdb-received", "new data");
    // The second received file is missing: its rename fails after the first.
    EXPECT_THROW(Swap_In_Received(live), fs::filesystem_error);
    EXPECT_EQ(sql(live[0], "SELECT JName FROM M_SYSTEM;"), "live data\n");
    EXPECT_EQ(sql(live[1], "SELECT JName FROM M_SYSTEM;"), "live old\n");
    EXPECT_EQ(listing(), (std::vector<std::string>{"DATA.mdb", "OldDATA.mdb"}));

    make("DATA.mdb-received", "new data");
    make("OldDATA.mdb-received", "new old");
    Swap_In_Received(live);
    EXPECT_EQ(sql(live[0], "SELECT JName FROM M_SYSTEM;"), "new data\n");
    EXPECT_EQ(sql(live[1], "SELECT JName FROM M_SYSTEM;"), "new old\n");
    EXPECT_EQ(listing(), (std::vector<std::string>{"DATA.mdb", "OldDATA.mdb"}));
}

}  // namespace

// The kept connections to the database files and the start-up upgrade that
// runs through them.

#include <gtest/gtest.h>

#include <string>

#include "app/core/data/database_paths.h"
#include "app/core/data/db_upgrade.h"
#include "app/core/schema/database_files.h"
#include "platform/log/log.h"
#include "testsupport/kill_cover.h"
#include "testsupport/shop/shop_folder.h"
#include "testsupport/sqlite_cli.h"
#include "testsupport/testsupport.h"

namespace {

using namespace orvane;
using platform::db::Database;
using std::string;

class DatabaseFiles : public ::testing::Test {
protected:
    void TearDown() override { Close_Databases(); }
    std::filesystem::path create(schema::DatabaseFile which) {
        testsupport::make_databases(dir_.path(), {which});
        return testsupport::database_file(dir_.path(), which);
    }
    string sql(const std::filesystem::path& file, const string& script) {
        const auto r = testsupport::sqlite3(file, script);
        EXPECT_EQ(r.exit_code, 0) << script;
        return r.out;
    }

    testsupport::TempDir dir_;
};

TEST_F(DatabaseFiles, AFileIsOpenedOnFirstUseAndKeptOpenUntilClosed) {
    const auto data = create(schema::DatabaseFile::Data);
    Data_Mdb_Path = data.string();
    EXPECT_FALSE(Database::in_use(data));
    Database& first = Data_Db();
    EXPECT_TRUE(Database::in_use(data));
    EXPECT_EQ(&Data_Db(), &first);
    Close_Databases();
    EXPECT_FALSE(Database::in_use(data));  // free to be compacted or copied
}

TEST_F(DatabaseFiles, AChangedPathOpensTheOtherFile) {
    const auto zip = create(schema::DatabaseFile::Zip);
    const auto other = dir_ / "other.mdb";
    std::filesystem::copy_file(zip, other);
    sql(other, "UPDATE VER SET Version = '2010-01-01';");
    const auto version = [] { return Zip_Db().scalar("SELECT Version FROM VER"); };
    Zip_Mdb_Path = zip.string();
    EXPECT_NE(version(), platform::db::Value(std::string("2010-01-01")));
    Zip_Mdb_Path = other.string();
    EXPECT_EQ(version(), platform::db::Value(std::string("2010-01-01")));
    EXPECT_FALSE(Database::in_use(zip));
}

TEST_F(DatabaseFiles, AMissingFileIsAnErrorNamingIt) {
    Jftd_Mdb_Path = (dir_ / "JFTD.mdb").string();
    try {
        Jftd_Db();
        ADD_FAILURE() << "a missing file opened";
    } catch (const platform::db::DbError& error) {
        EXPECT_NE(string(error.what()).find("JFTD.mdb"), string::npos) << error.what();
    }
}

TEST_F(DatabaseFiles, DbUpgradeBringsTheThreeFilesUpToDateOnce) {
    const auto data = dir_ / "DATA.mdb";
    sql(data, R"(
        CREATE TABLE M_SYSTEM (Kno INTEGER, Tax INTEGER, Taxkbn INTEGER);
        CREATE TABLE M_TOKUISAKI (TSCD INTEGER PRIMARY KEY, TSNAME TEXT);
        INSERT INTO M_TOKUISAKI VALUES (1, 'a');
        CREATE TABLE M_KZKBN (KZKBN INTEGER, KZKBNNM TEXT);
        CREATE TABLE T_URIAGE (DNO INTEGER PRIMARY KEY, UCHINO INTEGER, URKBN INTEGER, KSHOHO INTEGER, CNCD INTEGER,
                               HTDATE TEXT, CNNAME TEXT, TDNAME TEXT, HINMEI TEXT, TOTAL INTEGER);
        CREATE TABLE M_SHOHIN (SHCD INTEGER, SHNAME TEXT, TANI INTEGER, TANKA INTEGER, KZKBN INTEGER);
    )");
    const auto old_data = create(schema::DatabaseFile::OldData);
    const auto temp = create(schema::DatabaseFile::Temp);
    Data_Mdb_Path = data.string();
    OldData_Mdb_Path = old_data.string();
    Temp_Mdb_Path = temp.string();
    DB_Upgrade();
    EXPECT_EQ(sql(data, "SELECT TSCD, PTNNO, KSITE FROM M_TOKUISAKI;"), "1|1|0\n");
    EXPECT_EQ(sql(data, "SELECT count(*) FROM M_SYSTEM_NOHINSHO_N;"), "9\n");
    EXPECT_EQ(sql(data, "SELECT * FROM M_KZKBN;"), "2|外税\n");
    const string after = sql(data, ".dump") + sql(old_data, ".dump") + sql(temp, ".dump");
    DB_Upgrade();
    EXPECT_EQ(sql(data, ".dump") + sql(old_data, ".dump") + sql(temp, ".dump"), after);
}

// A DATA.mdb converted by an earlier version, before the opening balances an
// older installation took over were kept, and one of them edited since: the
// start keeps the one the month rows of DATA.mdb and OldDATA.mdb carry
// forward, not the edited one; and, in a file an earlier version wrote
// later, sets right one kept from the edited opening balance, as that
// version's customer screen did. A file the start has set right is marked
// so, and only a file without the mark is read again.
TEST_F(DatabaseFiles, DbUpgradeKeepsTheOpeningBalancesTheMonthRowsOfBothFilesShow) {
    const auto data = create(schema::DatabaseFile::Data);
    const auto old_data = create(schema::DatabaseFile::OldData);
    const auto temp = create(schema::DatabaseFile::Temp);
    sql(data, R"(
        ALTER TABLE M_TOKUISAKI DROP COLUMN INITZANKYU;
        INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, InitZan, INITZANFLG) VALUES (1, 'a', 1, 2500, ''), (2, 'b', 1, 900, '');
        INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TOZAN) VALUES (1, '2026-09-01', 2000, 0, 0, 2000);
    )");
    sql(old_data,
        "INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TOZAN) VALUES "
        "(1, '2026-08-01', 2000, 0, 0, 2000), (1, '2026-07-01', 2000, 0, 0, 2000);");
    Data_Mdb_Path = data.string();
    OldData_Mdb_Path = old_data.string();
    Temp_Mdb_Path = temp.string();
    DB_Upgrade();
    Close_Databases();
    EXPECT_EQ(sql(data, "SELECT TSCD, quote(INITZANKYU) FROM M_TOKUISAKI;"), "1|2000\n2|NULL\n");
    EXPECT_EQ(sql(data, "PRAGMA user_version;"), "1\n");
    sql(data, "UPDATE M_TOKUISAKI SET INITZANKYU = InitZan; PRAGMA user_version = 0;");
    DB_Upgrade();
    Close_Databases();
    EXPECT_EQ(sql(data, "SELECT TSCD, quote(INITZANKYU) FROM M_TOKUISAKI;"), "1|2000\n2|900\n");
    EXPECT_EQ(sql(data, "PRAGMA user_version;"), "1\n");
}

// A start killed at every kind of step it takes once it set the opening
// balances right (testsupport's cover_steps): whatever its log says of them
// it did, the files show done, read by the sqlite3 tool after the kill (a
// hot journal played back). A run that ends says it.
TEST_F(DatabaseFiles, AKilledStartLogsNoOpeningBalanceItDidNotKeep) {
    const auto data = create(schema::DatabaseFile::Data);
    const auto old_data = create(schema::DatabaseFile::OldData);
    const auto temp = create(schema::DatabaseFile::Temp);
    Data_Mdb_Path = data.string();
    OldData_Mdb_Path = old_data.string();
    Temp_Mdb_Path = temp.string();
    DB_Upgrade();  // an earlier start: the files are up to date
    Close_Databases();
    sql(data,
        "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, InitZan, INITZANFLG, INITZANKYU) VALUES (1, 'a', 1, 2500, '', "
        "2500); PRAGMA user_version = 0;");
    sql(old_data,
        "INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TOZAN) VALUES (1, '2026-07-01', 2000, 0, 0, "
        "2000);");
    const std::string data_before = testsupport::read_file(data);
    const auto log = dir_ / "Orvane.log";
    const auto start = [] { DB_Upgrade(); };
    const auto open_log = [&] { platform::log::open(log); };
    int logged = 0;
    const auto check_run = [&](testsupport::StepOutcome run) {
        const bool told = testsupport::read_file(log).find("set right from its month rows") != std::string::npos;
        const std::string kept = sql(data, "SELECT quote(INITZANKYU) FROM M_TOKUISAKI; PRAGMA user_version;");
        if (told) {
            ++logged;
            EXPECT_EQ(kept, "2000\n1\n") << "logged, not done";
        }
        if (run == testsupport::StepOutcome::Ended) {
            EXPECT_TRUE(told);
        }
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
            if (entry.path().filename().string().starts_with("DATA.mdb-")) std::filesystem::remove(entry.path());
        testsupport::write_file(data, data_before);
        std::filesystem::remove(log);
    };

    const testsupport::StepCover cover = testsupport::cover_steps(start, open_log);
    if (cover.outcome == testsupport::StepOutcome::Unavailable) GTEST_SKIP() << "tracing a child is not allowed here";
    ASSERT_EQ(cover.outcome, testsupport::StepOutcome::Ended);
    check_run(cover.outcome);
    ASSERT_NO_FATAL_FAILURE(testsupport::kill_at_each(cover, cover.points, start, open_log, check_run));
    EXPECT_GT(logged, 1) << "some kills fell after the lines";
}

}  // namespace

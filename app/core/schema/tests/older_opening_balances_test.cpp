// The opening balances an older installation took over, read from the
// month rows of a DATA.mdb and its archive written with the sqlite3 tool:
// set right, or only filled where none is kept; logged; a second run and a
// file without month rows change nothing.

#include "app/core/schema/older_opening_balances.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/schema/database_files.h"
#include "platform/db/database.h"
#include "platform/log/log.h"
#include "sqlite_cli.h"
#include "testsupport/testsupport.h"

namespace {

using orvane::schema::DatabaseFile;
using orvane::schema::Older_Balances;
using platform::db::Database;
using schema_test::lines;
using schema_test::sqlite;
using Lines = std::vector<std::string>;

// A shop converted from an older installation, which closed July to
// September 2026, and closing its own months since October:
// 1 converted by an earlier version, its opening balance edited since
//   (2,500; 2,000 taken over), nothing kept;
// 2 kept by an earlier version's customer screen from an edited opening
//   balance (20,000; 3,000 taken over);
// 3 kept right;
// 4 registered before the older installation's last close, which this
//   program has cancelled, its only row in DATA.mdb;
// 5 registered since, its opening balance taken over by this program in
//   October (noted), nothing kept;
// 6 taken over by the older installation and again by an earlier version
//   of this program in November (noted), nothing kept;
// 7 without a month row, 8 with a cancelled takeover (a single space).
const char* const kCustomers = R"(
INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, INITZAN, INITZANFLG, INITZANKYU) VALUES
  (1, 'a', 1, 2500, '', NULL), (2, 'b', 1, 20000, '', 20000), (3, 'c', 1, 1000, '', 1000),
  (4, 'd', 1, 4000, '', NULL), (5, 'e', 1, 5000, '202610', NULL), (6, 'f', 1, 3000, '202611', NULL),
  (7, 'g', 1, 700, '', NULL), (8, 'h', 1, 800, ' ', NULL);
INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TOZAN) VALUES
  (1, '2026-11-01', 2000, 0, 0, 2000), (2, '2026-11-01', 3000, 0, 0, 3000), (4, '2026-11-01', 4000, 0, 0, 4000),
  (5, '2026-11-01', 5000, 0, 0, 5000), (6, '2026-11-01', 3000, 0, 0, 3000);
)";

const char* const kArchivedMonths = R"(
INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TOZAN) VALUES
  (1, '2026-08-01', 2000, 0, 0, 2000), (1, '2026-07-01', 2000, 0, 0, 2000), (1, '2026-09-01', 2000, 0, 0, 2000),
  (2, '2026-07-01', 3000, 0, 0, 3000), (3, '2026-08-01', 1000, 0, 0, 1000),
  (5, '2026-10-01', 5000, 0, 0, 5000), (6, '2026-07-01', 3000, 3000, 0, 0), (6, '2026-08-01', 0, 0, 500, 500),
  (6, '2026-09-01', 500, 500, 0, 0);
)";

class OlderOpeningBalances : public ::testing::Test {
protected:
    void SetUp() override {
        orvane::schema::create_database_file(DatabaseFile::Data, data_);
        orvane::schema::create_database_file(DatabaseFile::OldData, old_);
        sqlite(data_, kCustomers);
        sqlite(old_, kArchivedMonths);
    }

    int keep(Older_Balances how) {
        Database data(data_);
        data.attach(old_, "Archive");
        auto tx = data.begin(platform::db::TxMode::Immediate);
        const int changed = orvane::schema::keep_older_opening_balances(data, "Archive", how);
        tx.commit();
        return changed;
    }

    Lines kept() { return lines(data_, "SELECT TSCD || '|' || quote(INITZANKYU) FROM M_TOKUISAKI ORDER BY TSCD"); }

    testsupport::TempDir dir_;
    std::filesystem::path data_ = dir_ / "DATA.mdb";
    std::filesystem::path old_ = dir_ / "OldDATA.mdb";
};

// The start sets every kept opening balance right; a received pair, which
// may be of two moments, only fills those none is kept for. Neither takes
// today's opening balance, nor touches a customer of this program alone.
TEST_F(OlderOpeningBalances, TheEarliestRowOfTheOlderHistoryTellsWhatWasTakenOver) {
    struct Case {
        Older_Balances how;
        int changed;
        Lines kept;
    };
    const Case cases[] = {
        {Older_Balances::Correct, 4, {"1|2000", "2|3000", "3|1000", "4|4000", "5|NULL", "6|3000", "7|NULL", "8|NULL"}},
        {Older_Balances::Fill_Missing,
         3,
         {"1|2000", "2|20000", "3|1000", "4|4000", "5|NULL", "6|3000", "7|NULL", "8|NULL"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how == Older_Balances::Correct ? "correct" : "fill missing");
        sqlite(
            data_,
            "UPDATE M_TOKUISAKI SET INITZANKYU = NULL WHERE TSCD IN (1, 4, 6); UPDATE M_TOKUISAKI SET INITZANKYU = 20000 WHERE TSCD = 2;");
        EXPECT_EQ(keep(c.how), c.changed);
        EXPECT_EQ(kept(), c.kept);
    }
}

TEST_F(OlderOpeningBalances, ASecondRunChangesNothingAndEachChangeIsLogged) {
    const auto log = dir_ / "Orvane.log";
    ASSERT_TRUE(platform::log::open(log));
    EXPECT_EQ(keep(Older_Balances::Correct), 4);
    const std::string after = schema_test::dump(data_);
    EXPECT_EQ(keep(Older_Balances::Correct), 0);
    EXPECT_EQ(keep(Older_Balances::Fill_Missing), 0);
    platform::log::close();
    EXPECT_EQ(schema_test::dump(data_), after);
    const std::string logged = testsupport::read_file(log);
    for (const char* line :
         {"the opening balance an older installation took over set right from its month rows: customer 2 3000 "
          "(202607), was 20000",
          "the opening balance an older installation took over kept from its month rows for 3 customers that kept "
          "none: customer 1 2000 (202607), customer 4 4000 (202611), customer 6 3000 (202607)\n"})
        EXPECT_NE(logged.find(line), std::string::npos) << line << "\n" << logged;
    EXPECT_EQ(logged.find("customer 3 "), std::string::npos) << logged;
}

// The first start after an earlier version fills every converted customer:
// one line tells them, the first twenty by name.
TEST_F(OlderOpeningBalances, ManyFilledOpeningBalancesAreLoggedOnOneLine) {
    sqlite(data_,
           "WITH RECURSIVE n(c) AS (SELECT 101 UNION ALL SELECT c + 1 FROM n WHERE c < 125) "
           "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, INITZANFLG) SELECT c, 'x', 1, '' FROM n;");
    sqlite(old_,
           "WITH RECURSIVE n(c) AS (SELECT 101 UNION ALL SELECT c + 1 FROM n WHERE c < 125) "
           "INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, TOZAN) SELECT c, '2026-07-01', 100, 100 FROM n;");
    const auto log = dir_ / "Orvane.log";
    ASSERT_TRUE(platform::log::open(log));
    EXPECT_EQ(keep(Older_Balances::Correct), 29);
    platform::log::close();
    const std::string logged = testsupport::read_file(log);
    EXPECT_NE(logged.find("for 28 customers that kept none: customer 1 2000 (202607), customer 4 4000 (202611), "
                          "customer 6 3000 (202607), customer 101 100 (202607)"),
              std::string::npos)
        << logged;
    EXPECT_NE(logged.find("customer 117 100 (202607) and 8 more\n"), std::string::npos) << logged;
}

// A DATA.mdb received with an archive of another moment may hold months the
// archive lacks the month before of: its rows could be taken for the
// earliest. Only the start, over the live pair, takes them then.
TEST_F(OlderOpeningBalances, AReceivedPairTakesDataMdbsRowsOnlyWhereTheArchiveHoldsTheMonthBefore) {
    sqlite(old_, "DELETE FROM T_URIKAKE WHERE GTDATE = '2026-10-01';");
    EXPECT_EQ(keep(Older_Balances::Fill_Missing), 2);
    EXPECT_EQ(kept(), (Lines{"1|2000", "2|20000", "3|1000", "4|NULL", "5|NULL", "6|3000", "7|NULL", "8|NULL"}));
    EXPECT_EQ(keep(Older_Balances::Correct), 2);
    EXPECT_EQ(kept(), (Lines{"1|2000", "2|3000", "3|1000", "4|4000", "5|NULL", "6|3000", "7|NULL", "8|NULL"}));
}

// A hand-made file of an older version may lack the month rows' table in
// either file: it has nothing to tell.
TEST_F(OlderOpeningBalances, AFileWithoutMonthRowsHasNothingToTell) {
    sqlite(old_, "DROP TABLE T_URIKAKE;");
    EXPECT_EQ(keep(Older_Balances::Fill_Missing), 0);
    EXPECT_EQ(keep(Older_Balances::Correct), 3);  // 1, 2 and 4 from DATA.mdb's November
    EXPECT_EQ(kept(), (Lines{"1|2000", "2|3000", "3|1000", "4|4000", "5|NULL", "6|NULL", "7|NULL", "8|NULL"}));
    sqlite(data_, "DROP TABLE T_URIKAKE;");
    EXPECT_EQ(keep(Older_Balances::Correct), 0);
}

}  // namespace

// Whether a close has taken a customer's opening balance over, and what the
// older history took, read from the month rows of a DATA.mdb and its
// archive written with the sqlite3 tool: the start sets INITZANKYU right
// and logs it in a few lines; a second run and a file without month rows
// change nothing; DATA.mdb's rows tell only where the archive holds the
// month before them when asked so; a second takeover is found with its
// month and amount.

#include "app/core/schema/older_opening_balances.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/core/schema/database_files.h"
#include "app/core/schema/opening_balance_takeover.h"
#include "platform/db/database.h"
#include "platform/log/log.h"
#include "sqlite_cli.h"
#include "testsupport/testsupport.h"

namespace {

using orvane::schema::DatabaseFile;
using orvane::schema::Older_Rows;
using platform::db::Database;
using schema_test::lines;
using schema_test::sqlite;
using Lines = std::vector<std::string>;

Lines lines_of(const std::string& text) {
    Lines out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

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

    // The start's keep in one transaction, logged once committed; how many
    // changed.
    std::size_t keep() {
        Database data(data_);
        data.attach(old_, "Archive");
        auto tx = data.begin(platform::db::TxMode::Immediate);
        const auto changes = orvane::schema::keep_older_opening_balances(data, "Archive");
        tx.commit();
        orvane::schema::log_older_opening_balances(changes);
        return changes.size();
    }

    Lines kept() { return lines(data_, "SELECT TSCD || '|' || quote(INITZANKYU) FROM M_TOKUISAKI ORDER BY TSCD"); }

    // What the older history took over, as `rows` tell it.
    Lines takeovers(Older_Rows rows) {
        Database data(data_);
        data.attach(old_, "Archive");
        const std::string sql = orvane::schema::older_takeovers_sql(data, "Archive", rows);
        Lines found;
        if (sql.empty()) return found;
        for (const platform::db::Row& r :
             data.query("SELECT TSCD || '|' || MONTH || '|' || ZENZAN AS T FROM (" + sql + ") ORDER BY TSCD"))
            found.push_back(r.text("T"));
        return found;
    }

    testsupport::TempDir dir_;
    std::filesystem::path data_ = dir_ / "DATA.mdb";
    std::filesystem::path old_ = dir_ / "OldDATA.mdb";
};

// The start sets every kept opening balance right from the earliest row of
// the older history; it never takes today's opening balance, nor touches a
// customer of this program alone.
TEST_F(OlderOpeningBalances, TheEarliestRowOfTheOlderHistoryTellsWhatWasTakenOver) {
    sqlite(data_, "UPDATE M_TOKUISAKI SET INITZANKYU = NULL WHERE TSCD IN (1, 4, 6);");
    EXPECT_EQ(keep(), 4u);
    EXPECT_EQ(kept(), (Lines{"1|2000", "2|3000", "3|1000", "4|4000", "5|NULL", "6|3000", "7|NULL", "8|NULL"}));
}

TEST_F(OlderOpeningBalances, ASecondRunChangesNothingAndEachChangeIsLogged) {
    const auto log = dir_ / "Orvane.log";
    ASSERT_TRUE(platform::log::open(log));
    EXPECT_EQ(keep(), 4u);
    const std::string after = schema_test::dump(data_);
    EXPECT_EQ(keep(), 0u);
    platform::log::close();
    EXPECT_EQ(schema_test::dump(data_), after);
    const std::string logged = testsupport::read_file(log);
    for (const char* line :
         {"the opening balance an older installation took over set right from its month rows, 1 in all: customer 2 "
          "3000 (202607) was 20000\n",
          "the opening balance an older installation took over kept from its month rows, 3 in all: customer 1 2000 "
          "(202607), customer 4 4000 (202611), customer 6 3000 (202607)\n"})
        EXPECT_NE(logged.find(line), std::string::npos) << line << "\n" << logged;
    EXPECT_EQ(logged.find("customer 3 "), std::string::npos) << logged;
}

// A start over many customers (the first after an earlier version, or over
// opening balances edited before the conversion) writes two lines, each
// naming twenty customers and counting the rest, whatever their number.
TEST_F(OlderOpeningBalances, ManyChangesAreLoggedInALineOfEachKind) {
    sqlite(data_,
           "WITH RECURSIVE n(c) AS (SELECT 101 UNION ALL SELECT c + 1 FROM n WHERE c < 1100) "
           "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, INITZANFLG, INITZANKYU) "
           "SELECT c, 'x', 1, '', CASE WHEN c % 2 = 0 THEN 999 END FROM n;");
    sqlite(old_,
           "WITH RECURSIVE n(c) AS (SELECT 101 UNION ALL SELECT c + 1 FROM n WHERE c < 1100) "
           "INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, TOZAN) SELECT c, '2026-07-01', 100, 100 FROM n;");
    const auto log = dir_ / "Orvane.log";
    ASSERT_TRUE(platform::log::open(log));
    EXPECT_EQ(keep(), 1004u);
    platform::log::close();
    const Lines logged = lines_of(testsupport::read_file(log));
    ASSERT_EQ(logged.size(), 2u) << testsupport::read_file(log);
    EXPECT_NE(logged[0].find("set right from its month rows, 501 in all: customer 2 3000 (202607) was 20000, "
                             "customer 102 100 (202607) was 999"),
              std::string::npos)
        << logged[0];
    EXPECT_TRUE(logged[0].ends_with("customer 138 100 (202607) was 999 and 481 more")) << logged[0];
    EXPECT_NE(logged[1].find("kept from its month rows, 503 in all: customer 1 2000 (202607), customer 4 4000 "
                             "(202611), customer 6 3000 (202607), customer 101 100 (202607)"),
              std::string::npos)
        << logged[1];
    EXPECT_TRUE(logged[1].ends_with("customer 133 100 (202607) and 483 more")) << logged[1];
}

// A DATA.mdb received with an archive of another moment may hold months the
// archive lacks the month before of: its rows would vouch for themselves.
// Asked for the rows backed so, DATA.mdb's count only where the archive
// holds the month before; the live pair's all count.
TEST_F(OlderOpeningBalances, DataMdbsRowsTellOnlyWhereTheArchiveHoldsTheMonthBeforeWhenAskedSo) {
    const Lines all{"1|202607|2000", "2|202607|3000", "3|202608|1000", "4|202611|4000", "6|202607|3000"};
    EXPECT_EQ(takeovers(Older_Rows::All), all);
    EXPECT_EQ(takeovers(Older_Rows::Backed), all);
    sqlite(old_, "DELETE FROM T_URIKAKE WHERE GTDATE = '2026-10-01';");
    EXPECT_EQ(takeovers(Older_Rows::Backed),
              (Lines{"1|202607|2000", "2|202607|3000", "3|202608|1000", "6|202607|3000"}));
    EXPECT_EQ(takeovers(Older_Rows::All), all);
}

// A hand-made file of an older version may lack the month rows' table in
// either file: it has nothing to tell.
TEST_F(OlderOpeningBalances, AFileWithoutMonthRowsHasNothingToTell) {
    sqlite(old_, "DROP TABLE T_URIKAKE;");
    EXPECT_EQ(takeovers(Older_Rows::Backed), Lines{});
    EXPECT_EQ(keep(), 3u);  // 1, 2 and 4 from DATA.mdb's November
    EXPECT_EQ(kept(), (Lines{"1|2000", "2|3000", "3|1000", "4|4000", "5|NULL", "6|NULL", "7|NULL", "8|NULL"}));
    sqlite(data_, "DROP TABLE T_URIKAKE;");
    EXPECT_EQ(keep(), 0u);
}

// Taken over while noted (a cancel's single space is no note) or with a
// month row in either file: so the close and the customer screen read it.
TEST_F(OlderOpeningBalances, AnOpeningBalanceIsTakenOverWhileNotedOrWithAMonthRowInEitherFile) {
    Database data(data_);
    data.attach(old_, "Archive");
    Lines taken;
    for (std::int64_t tscd = 1; tscd <= 8; ++tscd)
        taken.push_back(std::to_string(tscd) + "|" +
                        (orvane::schema::opening_balance_taken_over(data, "Archive", tscd) ? "taken" : "open"));
    EXPECT_EQ(taken, (Lines{"1|taken", "2|taken", "3|taken", "4|taken", "5|taken", "6|taken", "7|open", "8|open"}));
    EXPECT_FALSE(orvane::schema::opening_balance_taken_over(data, "Archive", 99)) << "no such customer";
}

// Customer 6, taken over by the older installation in July and again in
// November, is found with what November brought forward; 5, whose rows
// begin with its noted month, is not, nor 9, taken again with nothing to
// bring forward. Only customers whose INITZANKYU the start set are read.
TEST_F(OlderOpeningBalances, ASecondTakeoverIsFoundWithItsMonthAndAmount) {
    sqlite(data_,
           "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, INITZAN, INITZANFLG) VALUES (9, 'i', 1, 0, '202611');");
    sqlite(
        old_,
        "INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TOZAN) VALUES (9, '2026-07-01', 600, 600, 0, 0);");
    const auto found = [&] {
        Database data(data_);
        data.attach(old_, "Archive");
        Lines again;
        for (const orvane::schema::Taken_Again& t : orvane::schema::opening_balances_taken_again(data, "Archive"))
            again.push_back(std::to_string(t.tscd) + "|" + t.month + "|" + std::to_string(t.amount));
        return again;
    };
    EXPECT_EQ(found(), Lines{}) << "nothing is kept of the older history yet";
    keep();
    EXPECT_EQ(found(), Lines{"6|202611|3000"});
}

}  // namespace

// The month-end close and its cancel on real files, read back with sqlite3:
// the April 2009 example (balance rows, opening balances taken over, the
// month's sales, unbilled sales and payments from both files, cash slips
// archived up to 1 February), its cancel (March back, the slips that close
// archived back), a second close giving the same rows; a close and its
// cancel giving back both files row for row, with a cash slip entered late
// and with the first close's old slips; the cancel of a close made before
// closes were recorded; a record of the month left by an earlier close
// that was cancelled without it; a converted shop whose opening balances
// an older installation took over, closing and cancelling months, its own
// and the older installation's, and setting right what an earlier
// version's close took over a second time; and a failure or a refusal at
// any step leaving all three files as they were.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/core/data/database_paths.h"
#include "app/core/data/db_upgrade.h"
#include "app/core/program/opening_balances_taken_again.h"
#include "app/core/records/system_records.h"
#include "app/core/values/date_routines.h"
#include "app/masters/tokuisaki_balance.h"
#include "app/receivables/tests/store_fixture.h"
#include "app/receivables/urikake_close.h"
#include "testsupport/database_lock.h"
#include "testsupport/testsupport.h"

namespace {

using namespace orvane;
using receivables_test::Store;

class UrikakeClose : public Store {
protected:
    void SetUp() override {
        Store::SetUp();
        data(R"(
BEGIN;
INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, KZHOHO, INITZAN, INITZANFLG) VALUES
  (1, 'a', 1, 0, 0, '200810'), (2, 'b', 1, 1, 7000, ''), (3, 'c', 1, 0, 9999, '200812'),
  (4, 'd', 0, 0, 0, ''), (5, 'e', 1, 0, 0, NULL), (6, 'f', 1, 0, 0, '200801');
INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TAX, TOZAN, MISEIKYU) VALUES
  (1, '2009-03-01', 15000, 0, 5000, 0, 20000, 0);
INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, HTDATE, TOTAL, TAX, SNO) VALUES
  (101, 1, 1, '2009-04-10', 10800, 800, 0), (102, 1, 1, '2009-03-31', 9999, 0, 0),
  (103, 1, 1, '2009-05-01', 8888, 0, 0), (104, 2, 1, '2009-04-30', 3000, 200, 0),
  (105, 4, 1, '2009-04-12', 7000, 0, 0), (106, 6, 1, '2009-04-05', 5000, 400, 0),
  (107, 6, 1, '2009-04-06', -5000, 0, 0),
  (901, 4, 0, '2009-02-01', 1000, 0, 0), (902, 4, 0, '2009-02-02', 1100, 0, 0),
  (903, 4, 0, '2009-01-15', 1200, 0, 0), (904, 1, 1, '2009-01-10', 1300, 0, 0),
  (908, 0, 0, '2009-04-01', 1400, 0, 0);
INSERT INTO T_URIAGES (DNO, EDA, SHNAME, KIN) VALUES
  (901, 1, 'x', 1000), (902, 1, 'y', 1100), (903, 1, 'z', 600), (903, 2, 'z2', 600), (101, 1, 'rose', 10800);
INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, KIN, NEBIKI) VALUES
  (1, 1, '2009-04-15', 10000, 500), (2, 3, '2009-04-01', 1000, 0), (3, 1, '2009-05-01', 777, 0);
COMMIT;)");
        old(R"(
BEGIN;
INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TAX, TOZAN, MISEIKYU) VALUES
  (1, '2009-02-01', 10000, 0, 5000, 0, 15000, 0);
INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, HTDATE, TOTAL, TAX, SNO) VALUES
  (201, 1, 1, '2009-04-20', 5400, 400, 77), (905, 4, 0, '2008-12-05', 1500, 0, 0),
  (906, 4, 0, '2008-11-30', 1600, 0, 0);
INSERT INTO T_URIAGES (DNO, EDA, SHNAME, KIN) VALUES (905, 1, 'v', 1500), (906, 1, 'w', 1600);
INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, KIN, NEBIKI, SNO) VALUES (4, 1, '2009-04-30', 2000, 0, 77);
COMMIT;)");
        set_closed_month("2009-03-01");
    }

    std::string live_months() {
        return data("SELECT TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TAX, TOZAN, MISEIKYU FROM T_URIKAKE ORDER BY TSCD;");
    }
    std::string archived_months() {
        return old(
            "SELECT TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TAX, TOZAN, MISEIKYU FROM T_URIKAKE "
            "ORDER BY GTDATE, TSCD;");
    }
    std::string slips(bool archive) {
        const std::string q =
            "SELECT group_concat(DNO, ' ') FROM (SELECT DNO FROM T_URIAGE ORDER BY DNO); "
            "SELECT group_concat(DNO || '.' || EDA, ' ') FROM (SELECT * FROM T_URIAGES ORDER BY DNO, "
            "EDA);";
        return archive ? old(q) : data(q);
    }
    std::string flags() { return data("SELECT group_concat(TSCD || '=' || quote(INITZANFLG), ' ') FROM M_TOKUISAKI;"); }
    std::string closed_month() { return data("SELECT GTDATE FROM M_SYSTEM;"); }

    // Both files whole, as the sqlite3 program dumps them (schema, every
    // table's rows, SQLite's counters), each file's lines sorted: a row
    // moved out and back keeps its values, not its place in the table.
    std::string files() {
        std::string both;
        for (const std::string* file : {&data_path, &old_path}) {
            std::vector<std::string> dumped = lines(run_sqlite(*file, ".dump"));
            std::sort(dumped.begin(), dumped.end());
            both += "-- " + *file + "\n";
            for (const std::string& line : dumped) both += line + "\n";
        }
        return both;
    }

    // What the record of the closes holds: month and slip, a row a line.
    std::string record() { return data("SELECT GTDATE || ' ' || DNO FROM T_TUKISIME ORDER BY GTDATE, DNO;"); }

    // Everything the close and the cancel may touch, in all three files.
    std::string snapshot(bool with_work = true) {
        return all(std::string(with_work ? "SELECT 'work', * FROM work.W_URIKAKE ORDER BY rowid;" : "") + R"(
SELECT 'live', * FROM main.T_URIKAKE ORDER BY TSCD, GTDATE;
SELECT 'old', * FROM old.T_URIKAKE ORDER BY TSCD, GTDATE;
SELECT 'gt', GTDATE FROM main.M_SYSTEM;
SELECT 'cust', TSCD, quote(INITZANFLG) FROM main.M_TOKUISAKI ORDER BY TSCD;
SELECT 'slip', DNO, HTDATE, TOTAL FROM main.T_URIAGE ORDER BY DNO;
SELECT 'oldslip', DNO, HTDATE, TOTAL FROM old.T_URIAGE ORDER BY DNO;
SELECT 'line', DNO, EDA, KIN FROM main.T_URIAGES ORDER BY DNO, EDA;
SELECT 'oldline', DNO, EDA, KIN FROM old.T_URIAGES ORDER BY DNO, EDA;)");
    }
};

constexpr const char* kApril =
    "1|2009-04-01|20000|12500|16200|1200|23700|10800\n"
    "2|2009-04-01|7000|0|3000|200|10000|3000\n"
    "3|2009-04-01|0|1000|0|0|-1000|0";

TEST_F(UrikakeClose, ClosingAprilMakesItsBalanceRowsArchivesMarchAndTheOldCashSlips) {
    ASSERT_EQ(Urikake_Close(), "");
    // Sales of April from both files (the invoiced one counts in the sales,
    // not in the unbilled sales), payments with their fee from both files;
    // customer 3 starts from 0 (its opening balance was taken over before),
    // customer 2 from its opening balance; 5 and 6 come to nothing.
    EXPECT_EQ(live_months(), kApril);
    EXPECT_EQ(archived_months(),
              "1|2009-02-01|10000|0|5000|0|15000|0\n"
              "1|2009-03-01|15000|0|5000|0|20000|0");
    EXPECT_EQ(closed_month(), "2009-04-01");
    EXPECT_EQ(Date_Sql(System_Rec.GTDATE), "2009-04-01");
    EXPECT_EQ(flags(), "1='200810' 2='200904' 3='200812' 4='' 5='200904' 6='200801'");
    EXPECT_EQ(temp("SELECT TSCD, GTDATE, KZHOHO, ZENZAN, NYUKIN, URIAGE, TAX, MISEIKYU FROM W_URIKAKE ORDER BY rowid;"),
              "1|2009-04-01|0|20000|12500|16200|1200|10800\n"
              "2|2009-04-01|1|7000|0|3000|200|3000\n"
              "3|2009-04-01|0|0|1000|0|0|0");
    // Cash slips delivered up to 1 February 2009 are archived with their
    // lines; 2 February stays, as do credit slips of any date.
    EXPECT_EQ(slips(false), "101 102 103 104 105 106 107 902 904 908\n101.1 902.1");
    EXPECT_EQ(slips(true), "201 901 903 905 906\n901.1 903.1 903.2 905.1 906.1");
    EXPECT_EQ(old("SELECT SHNAME, KIN FROM T_URIAGES WHERE DNO = 903 ORDER BY EDA;"), "z|600\nz2|600");
}

// The cancel gives back the cash slips its close archived, and only those:
// the slips delivered after 1 January 2009, up to which March's close
// archived. One of 1 January with a time of day is March's and stays.
TEST_F(UrikakeClose, CancelRestoresMarchAndReturnsTheSlipsAndClosingAgainGivesTheSameRows) {
    old("INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, HTDATE, TOTAL) VALUES (909, 4, 0, '2009-01-01 18:30:00', 1700);");
    data("INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, HTDATE, TOTAL) VALUES (910, 4, 0, '2009-01-02', 1800);");
    const std::string live_slips = slips(false), archived_slips = slips(true);
    ASSERT_EQ(Urikake_Close(), "");
    ASSERT_EQ(slips(true), "201 901 903 905 906 909 910\n901.1 903.1 903.2 905.1 906.1");
    ASSERT_EQ(Urikake_Cancel(), "");
    EXPECT_EQ(live_months(), "1|2009-03-01|15000|0|5000|0|20000|0");
    EXPECT_EQ(archived_months(), "1|2009-02-01|10000|0|5000|0|15000|0");
    EXPECT_EQ(closed_month(), "2009-03-01");
    EXPECT_EQ(Date_Sql(System_Rec.GTDATE), "2009-03-01");
    EXPECT_EQ(flags(), "1='200810' 2=' ' 3='200812' 4='' 5=' ' 6='200801'");
    EXPECT_EQ(slips(false), live_slips);
    EXPECT_EQ(slips(true), archived_slips);

    ASSERT_EQ(Urikake_Close(), "");
    EXPECT_EQ(live_months(), kApril);
    EXPECT_EQ(flags(), "1='200810' 2='200904' 3='200812' 4='' 5='200904' 6='200801'");
    EXPECT_EQ(slips(true), "201 901 903 905 906 909 910\n901.1 903.1 903.2 905.1 906.1");
}

// Entered in May with a date on or before 1 January 2009, up to which
// March's close archived: April's close archives the two slips with the
// others, and its cancel gives them back, so that the files are those of
// before the close, row for row. What earlier closes archived (905, 906)
// stays. The customers whose opening balance the close takes over start
// blank as a cancel leaves them (a single space), which they are again.
TEST_F(UrikakeClose, ACloseAndItsCancelGiveBackTheFilesOfBeforeTheCloseWithCashSlipsEnteredLate) {
    data(R"(
UPDATE M_TOKUISAKI SET INITZANFLG = ' ' WHERE TSCD IN (2, 5);
INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, HTDATE, TOTAL) VALUES
  (9050001, 0, 0, '2008-11-20', 2100), (9050002, 4, 0, '2009-01-01', 2200);
INSERT INTO T_URIAGES (DNO, EDA, SHNAME, KIN) VALUES (9050001, 1, 'late', 2100), (9050002, 1, 'late2', 2200);)");
    const std::string before = files();
    ASSERT_EQ(Urikake_Close(), "");
    EXPECT_EQ(slips(true), "201 901 903 905 906 9050001 9050002\n901.1 903.1 903.2 905.1 906.1 9050001.1 9050002.1");
    EXPECT_EQ(record(), "2009-04-01 0\n2009-04-01 901\n2009-04-01 903\n2009-04-01 9050001\n2009-04-01 9050002");
    ASSERT_EQ(Urikake_Cancel(), "");
    EXPECT_EQ(files(), before);
    EXPECT_EQ(record(), "");
}

// The shop's first close archives every cash slip from before the
// installation up to its bound, months of them; its cancel gives them all
// back, and the files are those of before the close, row for row.
TEST_F(UrikakeClose, TheFirstCloseAndItsCancelGiveBackTheFilesOfBeforeTheCloseWithTheOldCashSlips) {
    data(R"(
DELETE FROM T_URIKAKE;
UPDATE M_TOKUISAKI SET INITZANFLG = ' ' WHERE KSHOHO = 1;
INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, HTDATE, TOTAL) VALUES
  (8060001, 0, 0, '2008-06-10', 500), (8090001, 4, 0, '2008-09-30 17:45:00', 600), (8120001, 0, 0, '2008-12-31', 700);
INSERT INTO T_URIAGES (DNO, EDA, SHNAME, KIN) VALUES (8060001, 1, 'o', 500), (8090001, 1, 'p', 600), (8090001, 2, 'q', 0);)");
    old(R"(
DELETE FROM T_URIKAKE;
DELETE FROM T_URIAGES WHERE DNO IN (SELECT DNO FROM T_URIAGE WHERE KSHOHO = 0);
DELETE FROM T_URIAGE WHERE KSHOHO = 0;)");
    const std::string before = files();
    ASSERT_EQ(Urikake_Close(), "");
    EXPECT_EQ(slips(true), "201 901 903 8060001 8090001 8120001\n901.1 903.1 903.2 8060001.1 8090001.1 8090001.2");
    ASSERT_EQ(Urikake_Cancel(), "");
    EXPECT_EQ(files(), before);
    EXPECT_EQ(slips(true), "201");
}

// A close made before closes were recorded (an older installation's, or
// this program's before it kept the record) has no rows of its month: its
// cancel gives back the cash slips delivered after the bound of the close
// before it, as such files always had it.
TEST_F(UrikakeClose, TheCancelOfACloseWithoutARecordGivesBackTheSlipsByTheirDate) {
    data(R"(
UPDATE T_URIKAKE SET GTDATE = '2009-04-01';
INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, HTDATE, TOTAL) VALUES (911, 0, 0, '2009-02-20', 100);)");
    old(R"(
UPDATE T_URIKAKE SET GTDATE = '2009-03-01';
INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, HTDATE, TOTAL) VALUES
  (912, 0, 0, '2009-01-01', 200), (913, 0, 0, '2009-01-02', 300), (914, 4, 0, '2009-02-01 09:00:00', 400);
INSERT INTO T_URIAGES (DNO, EDA, SHNAME, KIN) VALUES (913, 1, 'r', 300);)");
    set_closed_month("2009-04-01");
    ASSERT_EQ(record(), "");
    ASSERT_EQ(Urikake_Cancel(), "");
    // After 1 January 2009, the bound of March's close.
    EXPECT_EQ(slips(true), "201 905 906 912\n905.1 906.1");
    EXPECT_EQ(data("SELECT group_concat(DNO, ' ') FROM (SELECT DNO FROM T_URIAGE WHERE DNO > 910 ORDER BY DNO);"),
              "911 913 914");
    EXPECT_EQ(closed_month(), "2009-03-01");
}

// A close cancelled by a program that kept no record (an earlier version on
// another terminal) leaves the record of its month, and a damaged file may
// hold one too: closing that month again records what this close archives,
// and its cancel gives back those slips alone, not 905, which an earlier
// close archived.
TEST_F(UrikakeClose, ARecordOfTheMonthBeingClosedLeftFromBeforeGivesWayToTheClosesOwn) {
    data(
        "INSERT INTO T_TUKISIME (GTDATE, DNO) VALUES ('2009-03-01', 0), ('2009-04-01', 0), ('2009-04-01', 905), "
        "('2009-05-01', 0);");
    ASSERT_EQ(Urikake_Close(), "");
    EXPECT_EQ(record(), "2009-03-01 0\n2009-04-01 0\n2009-04-01 901\n2009-04-01 903");
    ASSERT_EQ(Urikake_Cancel(), "");
    EXPECT_EQ(slips(true), "201 905 906\n905.1 906.1");
    EXPECT_EQ(record(), "2009-03-01 0");
}

TEST_F(UrikakeClose, CancellingTheFirstCloseLeavesNoRowsAndTheNextCloseTakesTheOpeningBalancesAgain) {
    data("DELETE FROM T_URIKAKE;");
    old("DELETE FROM T_URIKAKE;");
    data("UPDATE M_TOKUISAKI SET INITZANFLG = '', INITZAN = 100 * TSCD;");
    set_closed_month("2009-03-01");
    ASSERT_EQ(Urikake_Close(), "");
    const std::string first = live_months();
    EXPECT_EQ(data("SELECT group_concat(TSCD || ':' || ZENZAN, ' ') FROM T_URIKAKE;"), "1:100 2:200 3:300 5:500 6:600");
    ASSERT_EQ(Urikake_Cancel(), "");
    EXPECT_EQ(live_months(), "");
    EXPECT_EQ(flags(), "1=' ' 2=' ' 3=' ' 4='' 5=' ' 6=' '");
    ASSERT_EQ(Urikake_Close(), "");
    EXPECT_EQ(live_months(), first);
}

TEST_F(UrikakeClose, WithoutCreditCustomersOnlyTheWorkTableIsEmptied) {
    data("UPDATE M_TOKUISAKI SET KSHOHO = 0;");
    temp("INSERT INTO W_URIKAKE (TSCD, GTDATE, ZENZAN) VALUES (42, '2009-03-01', 1);");
    const std::string before = snapshot(false);
    ASSERT_EQ(Urikake_Close(), "");
    EXPECT_EQ(temp("SELECT COUNT(*) FROM W_URIKAKE;"), "0");
    EXPECT_EQ(snapshot(false), before);
    EXPECT_EQ(Date_Sql(System_Rec.GTDATE), "2009-03-01");
}

// Any failure, up to the very last step, leaves the three files as they
// were and is reported; the month stays where it was.
TEST_F(UrikakeClose, AFailureAtTheLastStepOfTheCloseLeavesAllThreeFilesAsTheyWere) {
    temp("INSERT INTO W_URIKAKE (TSCD, GTDATE, ZENZAN) VALUES (42, '2009-03-01', 1);");
    data(
        "CREATE TRIGGER fail_flag BEFORE UPDATE OF INITZANFLG ON M_TOKUISAKI "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    const std::string before = snapshot();
    const std::string message = Urikake_Close();
    EXPECT_NE(message.find("月締め処理ができませんでした。"), std::string::npos) << message;
    EXPECT_NE(message.find("登録できないデータがあります。（DATA.mdb）"), std::string::npos) << message;
    EXPECT_EQ(message.find("disk full"), std::string::npos) << "SQLite's words are for the log";
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(Date_Sql(System_Rec.GTDATE), "2009-03-01");
}

TEST_F(UrikakeClose, AFailureAtTheLastStepOfTheCancelLeavesAllThreeFilesAsTheyWere) {
    ASSERT_EQ(Urikake_Close(), "");
    old("CREATE TRIGGER fail_return BEFORE DELETE ON T_URIAGE BEGIN SELECT RAISE(ABORT, 'locked'); END;");
    const std::string before = snapshot();
    const std::string message = Urikake_Cancel();
    EXPECT_NE(message.find("月締めの取消しができませんでした。"), std::string::npos) << message;
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(Date_Sql(System_Rec.GTDATE), "2009-04-01");
}

// A slip the archive already holds under the same number is never deleted
// from the live file for a copy that could not be made.
TEST_F(UrikakeClose, ASlipNumberAlreadyInTheOtherFileStopsTheMoveAndLosesNothing) {
    old("INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, HTDATE, TOTAL) VALUES (901, 9, 1, '2008-01-01', 5);");
    const std::string before = snapshot();
    const std::string message = Urikake_Close();
    EXPECT_NE(message.find("901"), std::string::npos) << message;
    EXPECT_EQ(snapshot(), before);

    old("DELETE FROM T_URIAGE WHERE DNO = 901; INSERT INTO T_URIAGES (DNO, EDA, KIN) VALUES (903, 2, 1);");
    EXPECT_NE(Urikake_Close().find("903"), std::string::npos) << "a line of the slip counts too";
}

TEST_F(UrikakeClose, AMonthClosedOrCancelledOnAnotherStationIsNotClosedAgain) {
    // This station still has March as the last closed month; another one
    // has closed April (or cancelled May) meanwhile.
    data("UPDATE M_SYSTEM SET GTDATE = '2009-04-01';");
    const std::string before = snapshot();
    EXPECT_NE(Urikake_Close(), "");
    EXPECT_EQ(Date_Sql(System_Rec.GTDATE), "2009-04-01") << "the screen reloads on the month as stored";
    System_Rec.GTDATE = *Date_From_Db_Text("2009-03-01");
    EXPECT_NE(Urikake_Cancel(), "");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(UrikakeClose, ABalanceBeyondThirtyTwoBitsStopsTheClose) {
    data("UPDATE T_URIKAKE SET TOZAN = 3000000000;");
    const std::string before = snapshot();
    const std::string message = Urikake_Close();
    EXPECT_NE(message.find("得意先コード 1 "), std::string::npos) << message;
    EXPECT_EQ(snapshot(), before);
}

// Another clerk's program holds one of the files: the close and the cancel
// tell so in Japanese, without SQLite's words, and change nothing.
TEST_F(UrikakeClose, AnotherClerksLockIsToldInJapaneseAndChangesNothing) {
    const std::string before = snapshot();
    for (const std::string* file : {&data_path, &old_path}) {
        SCOPED_TRACE(*file);
        testsupport::HeldDatabaseLock other_clerk(*file);
        for (const auto& run : {Urikake_Close, Urikake_Cancel}) {
            const std::string message = run();
            EXPECT_NE(message.find("他の端末がデータを使用中です。"), std::string::npos) << message;
            EXPECT_EQ(message.find("locked"), std::string::npos) << message;
        }
    }
    EXPECT_EQ(snapshot(), before);
}

// A shop converted from an older installation, which closed July to
// September 2026 and took the opening balances over without a note: the
// start-up upgrade leaves every customer blank. Customers 5 and 6 paid their
// opening balance off in September (6's was set to 20,000 on the customer
// screen since); 7 still owes its own and buys in November; 8 was
// registered just before the conversion and has no month row yet.
class ConvertedShopClose : public receivables_test::Store {
protected:
    void SetUp() override {
        Store::SetUp();
        data(R"(
BEGIN;
INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, KZHOHO, INITZAN, INITZANFLG) VALUES
  (5, 'e', 1, 0, 3000, ''), (6, 'f', 1, 0, 20000, ''), (7, 'g', 1, 0, 1000, ''), (8, 'h', 1, 0, 4000, '');
INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TAX, TOZAN, MISEIKYU) VALUES
  (5, '2026-09-01', 3000, 3000, 0, 0, 0, 0), (6, '2026-09-01', 2000, 2000, 0, 0, 0, 0),
  (7, '2026-09-01', 1000, 0, 0, 0, 1000, 0);
INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, KIN, NEBIKI) VALUES (1, 5, '2026-09-10', 3000, 0), (2, 6, '2026-09-12', 2000, 0);
INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, HTDATE, TOTAL, TAX, SNO) VALUES (1101, 7, 1, '2026-11-05', 5400, 400, 0);
COMMIT;)");
        old(R"(
INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TAX, TOZAN, MISEIKYU) VALUES
  (5, '2026-07-01', 3000, 0, 0, 0, 3000, 0), (5, '2026-08-01', 3000, 0, 0, 0, 3000, 0),
  (6, '2026-07-01', 2000, 0, 0, 0, 2000, 0), (6, '2026-08-01', 2000, 0, 0, 0, 2000, 0),
  (7, '2026-07-01', 1000, 0, 0, 0, 1000, 0), (7, '2026-08-01', 1000, 0, 0, 0, 1000, 0);)");
        set_closed_month("2026-09-01");
    }

    // The last closed month's rows: customer, brought forward > carried.
    std::string months() {
        return data(
            "SELECT group_concat(TSCD || ':' || ZENZAN || '>' || TOZAN, ' ') FROM "
            "(SELECT * FROM T_URIKAKE ORDER BY TSCD);");
    }
    std::string flags() { return data("SELECT group_concat(TSCD || '=' || quote(INITZANFLG), ' ') FROM M_TOKUISAKI;"); }
};

// A close of this program takes over only what no close has: 8's opening
// balance, noted. Once 5 and 6 owe nothing, a quiet month leaves them
// without a row, and the months after bring nothing forward for them, as
// their balance says, whatever 6's opening balance reads now. Cancelled
// back into the older installation's months, the rows come back; cancelled
// past its first close, no close has taken an opening balance over any
// more, and the next takes each over as the shop has it now.
TEST_F(ConvertedShopClose, AnOpeningBalanceTheOlderInstallationTookOverIsNeverTakenOverAgain) {
    const char* const expected[] = {"7:1000>1000 8:4000>4000", "7:1000>6400 8:4000>4000", "7:6400>6400 8:4000>4000"};
    for (const char* month : expected) {
        SCOPED_TRACE(month);
        ASSERT_EQ(Urikake_Close(), "");
        EXPECT_EQ(months(), month);
        EXPECT_EQ(flags(), "5='' 6='' 7='' 8='202610'");
    }
    EXPECT_EQ(Tokuisaki_Zan_Calc(5), 0);
    EXPECT_EQ(Tokuisaki_Zan_Calc(7), 6400);
    EXPECT_EQ(Tokuisaki_Zan_Calc(8), 4000);

    for (int month = 0; month < 3; ++month) ASSERT_EQ(Urikake_Cancel(), "");
    EXPECT_EQ(months(), "5:3000>0 6:2000>0 7:1000>1000");
    EXPECT_EQ(flags(), "5='' 6='' 7='' 8=' '");
    ASSERT_EQ(Urikake_Close(), "");
    ASSERT_EQ(Urikake_Close(), "");
    EXPECT_EQ(months(), "7:1000>6400 8:4000>4000");

    for (int month = 0; month < 5; ++month) ASSERT_EQ(Urikake_Cancel(), "");
    EXPECT_EQ(Date_Sql(System_Rec.GTDATE), "2026-06-01");
    EXPECT_EQ(months(), "");
    ASSERT_EQ(Urikake_Close(), "");
    EXPECT_EQ(months(), "5:3000>3000 6:20000>20000 7:1000>1000 8:4000>4000");
    EXPECT_EQ(flags(), "5='202607' 6='202607' 7='202607' 8='202607'");
}

// An earlier version's close, on a computer not yet updated, took the
// opening balances of 5 and 6 over again in November, quiet in October
// after they paid them off: the receivables list shows them owing 3,000
// and 20,000 from November on. The first start after the next close finds
// them (a start between two closes reads no month row; one ended before
// it told them looks again), and the shop is told to go back to October
// and close again: the rows then come out as a
// close of this version makes them, and the next close's start finds
// nothing.
TEST_F(ConvertedShopClose, AnOpeningBalanceTakenOverAgainIsFoundAndClosingAgainSetsTheRowsRight) {
    testsupport::ScopedRegistry registry;
    const auto listed = [](const std::vector<schema::Taken_Again>& found) {
        std::string text;
        for (const schema::Taken_Again& t : found)
            text += std::to_string(t.tscd) + ":" + t.month + ":" + std::to_string(t.amount) + " ";
        return text;
    };
    // A start: what it found, "-" when it did not look; one ended before
    // it told what it found.
    const auto start = [&](bool ended_before_telling = false) {
        DB_Upgrade();
        const std::optional<Taken_Again_Found> found = Opening_Balances_Taken_Again_Look();
        if (!ended_before_telling) Opening_Balances_Taken_Again_Tell(found);  // no window: the text to stderr
        Close_Databases();
        return found ? listed(found->customers) : std::string("-");
    };
    EXPECT_EQ(start(), "");  // the update's first start keeps what the older installation took over
    ASSERT_EQ(Urikake_Close(), "");
    ASSERT_EQ(Urikake_Close(), "");
    const std::string november = months();
    // What the earlier version's November close wrote besides.
    data(R"(
INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TAX, TOZAN, MISEIKYU) VALUES
  (5, '2026-11-01', 3000, 0, 0, 0, 3000, 0), (6, '2026-11-01', 20000, 0, 0, 0, 20000, 0);
UPDATE M_TOKUISAKI SET INITZANFLG = '202611' WHERE TSCD IN (5, 6);)");
    ASSERT_EQ(Urikake_Close(), "");
    EXPECT_EQ(months(), "5:3000>3000 6:20000>20000 7:6400>6400 8:4000>4000");
    EXPECT_EQ(start(true), "5:202611:3000 6:202611:20000 ");
    EXPECT_EQ(start(), "5:202611:3000 6:202611:20000 ");
    EXPECT_EQ(start(), "-");
    EXPECT_EQ(Opening_Balances_Taken_Again_Text({{5, "202611", 3000}, {6, "202611", 20000}}),
              "前のバージョンで行った月締めで、得意先 2 件の導入時残がもう一度繰り越されています（得意先コード "
              "5、6）。残高一覧表の残高が、2026年11月分から合わせて 23,000円多くなっています。\r\n"
              "月締めを取り消して 2026年10月分に戻し、そこからもう一度月締めを行うと、正しい残高になります。");

    ASSERT_EQ(Urikake_Cancel(), "");
    ASSERT_EQ(Urikake_Cancel(), "");
    EXPECT_EQ(Date_Sql(System_Rec.GTDATE), "2026-10-01");
    ASSERT_EQ(Urikake_Close(), "");
    EXPECT_EQ(months(), november);
    ASSERT_EQ(Urikake_Close(), "");
    EXPECT_EQ(months(), "7:6400>6400 8:4000>4000");
    EXPECT_EQ(old("SELECT count(*) FROM T_URIKAKE WHERE TSCD IN (5, 6) AND GTDATE >= '2026-10-01';"), "0");
    EXPECT_EQ(flags(), "5=' ' 6=' ' 7='' 8='202610'");
    ASSERT_EQ(Urikake_Close(), "");
    EXPECT_EQ(start(), "");
}

}  // namespace

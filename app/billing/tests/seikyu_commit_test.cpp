// The database half of the invoice commit on real files, read back with the
// sqlite3 program: where every row of a committed customer stands
// afterwards, the archive numbers of its payments, the counters of the
// months, and that a candidate that cannot be committed leaves its customer
// exactly as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/billing/seikyu_commit_rows.h"
#include "app/billing/seikyu_data_create.h"
#include "app/billing/tests/store_fixture.h"
#include "app/core/records/system_records.h"
#include "platform/db/busy_wait.h"
#include "testsupport/database_lock.h"

namespace billing_test {
namespace {

using namespace orvane;

// Two credit customers of the month-end code 99 and a third who is only
// ticked for printing; slips with every column filled, their lines, and
// payments on, before and after the closing date. The archive's highest
// payment number is 10.
constexpr const char* kFixture = R"(
INSERT INTO M_TOKUISAKI (TSCD, TSNAME, TSKANA, TSZIP, TSADDR, KSHOHO, SKHOHO, KZHOHO, SIME, SMDATE, InitZan) VALUES
 (1, '  花山商店 ', 'ﾊﾅﾔﾏ', '100-0002', '東京都千代田区', 1, 0, 0, 99, '2009-03-31', NULL),
 (2, '単発"屋"', 'ﾀﾝﾊﾟﾂ', NULL, NULL, 1, 1, 0, 99, NULL, NULL),
 (3, '印刷だけ', 'ｲﾝｻﾂ', NULL, NULL, 1, 1, 0, 99, NULL, NULL);
INSERT INTO T_SEIKYU (SNO, TSCD, SMDATE, SKDATE, CNNAME, CNKANA, CNZIP, CNADDR, ZENZAN, NYUKIN, KAIAGE, TAX, TOTAL,
 SKHOHO) VALUES (19030005, 1, '2009-03-31', '2009-04-02', '花山商店', 'ﾊﾅﾔﾏ', '100-0002', '東京都', 0, 0, 5000, 370,
 5000, 0);
INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, NYHOHO, KIN, NEBIKI, BIKO, SNO) VALUES
 (1, 1, '2009-04-10', 1, 1000, 0, '振込', 0), (2, 1, '2009-04-30 15:00:00', 2, 2000, 100, NULL, 0),
 (3, 1, '2009-05-01', 1, 999, 0, '翌日', 0), (4, 2, '2009-04-01', 1, 10, 0, 'a', 0),
 (5, 2, '2009-04-02', 1, 20, 0, 'b', 0), (6, 2, '2009-04-03', 1, 30, 0, 'c', 0);
INSERT INTO T_URIAGE (DNO, NEN, URKBN, TDCD, TDNAME, TDKANA, TDZIP, TDADDR, TDTEL1, TDBIKO, CNCD, CNNAME, CNZIP,
 CNADDR, CNMAIL, KSHOHO, HINSHU, YOTO, HINMEI, SHOKEI, KZGAKU, TAX, TOTAL, JCDATE, HTDATE, HTTIME, HTFLG, NYDATE,
 SSDATE, NNO, TNO, ONO, FDBUN, BIKO, TOKI1, UCHINO, YOUCD, SORT1, CDNO, KAIJI) VALUES
 (101, 2009, 1, 7, '山田', 'ﾔﾏﾀﾞ', '150-0001', '渋谷', '03-1', '門の前', 1, '花山', '100-0002', '千代田', 'a@b', 1,
  2, 3, '花束', 3000, 0, 240, 3240, '2009-04-01', '2009-04-03', '10:00', 1, NULL, '2009-04-03', 0, 5, 'O-1',
  '文"言', '備考', 'x', 9, 'Y1', 42, 'CD-101', '2回'),
 (102, 2009, 1, 0, NULL, NULL, NULL, NULL, NULL, NULL, 1, '花山', NULL, NULL, NULL, 1, 0, 0, '鉢', 1000, 0, 80,
  1080, NULL, '2009-04-30 18:00:00', NULL, 0, NULL, NULL, 0, 0, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL),
 (103, 2009, 1, 0, NULL, NULL, NULL, NULL, NULL, NULL, 1, '花山', NULL, NULL, NULL, 1, 0, 0, '翌月', 500, 0, 40,
  540, NULL, '2009-05-01', NULL, 0, NULL, NULL, 0, 0, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL),
 (201, 2009, 1, 0, NULL, NULL, NULL, NULL, NULL, NULL, 2, '単発', NULL, NULL, NULL, 1, 0, 0, '籠', 2000, 0, 160,
  2160, NULL, '2009-04-20', NULL, 0, NULL, NULL, 0, 0, NULL, NULL, NULL, NULL, 0, NULL, 7, NULL, NULL),
 (301, 2009, 1, 0, NULL, NULL, NULL, NULL, NULL, NULL, 3, '印刷', NULL, NULL, NULL, 1, 0, 0, '枝', 100, 0, 8,
  108, NULL, '2009-04-21', NULL, 0, NULL, NULL, 0, 0, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL);
INSERT INTO T_URIAGES (DNO, EDA, SHCD, SHNAME, SU, TANI, TANKA, KIN, KZKBN) VALUES
 (101, 1, 11, 'バラ', 10, 1, 200, 2000, 1), (101, 2, 12, 'かすみ草', 5, 1, 200, 1000, 1),
 (102, 1, 13, '鉢', 1, 2, 1000, 1000, 2), (103, 1, 14, '枝', 1, 2, 500, 500, 1),
 (201, 1, 15, '籠', 1, 999, 2000, 2000, 1), (301, 1, 16, '枝', 1, 2, 100, 100, 1);
)";

class Commit : public Store {
protected:
    void SetUp() override {
        Store::SetUp();
        System_Rec.Kno = 1;
        data(kFixture);
        old("INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, KIN, SNO) VALUES (10, 9, '2009-01-31', 1, 19010001);");
    }

    // The candidates of the run, with customer 3 ticked for printing only.
    void gather() {
        Seikyu_Data_Create(99, kApril);
        temp("UPDATE W_SEIKYU SET SIMEFLG = 0, PRINTFLG = -1 WHERE TSCD = 3;");
    }

    // Candidates of the customers `tscds`, each for its closing date, as the
    // gathering writes them (the customer's stored columns, the run's code
    // and the number of its latest invoice), the customers made ones who
    // bill their purchases alone so that no figure needs working out; in
    // the order of their codes.
    void candidates(const std::vector<std::pair<int, std::string>>& closing_of) {
        data("UPDATE M_TOKUISAKI SET SKHOHO = 1;");
        std::string rows;
        for (const auto& [tscd, closing] : closing_of)
            rows += std::string(rows.empty() ? "" : ", ") + "(" + std::to_string(tscd) + ", '" + closing + "')";
        temp("ATTACH '" + data_path + "' AS d; WITH r(TSCD, SMDATE) AS (VALUES " + rows +
             ") INSERT INTO W_SEIKYU (TSCD, TSNAME, TSKANA, TSZIP, TSADDR, SKHOHO, SIME, ZENSNO, SMDATE, SKDATE) "
             "SELECT c.TSCD, c.TSNAME, c.TSKANA, c.TSZIP, c.TSADDR, c.SKHOHO, c.SIME, "
             "IFNULL((SELECT SNO FROM d.T_SEIKYU s WHERE s.TSCD = c.TSCD), 0), r.SMDATE, '2009-05-10' "
             "FROM r JOIN d.M_TOKUISAKI c ON c.TSCD = r.TSCD ORDER BY c.TSCD;");
    }

    // A copy of a file as it is now, to compare with afterwards.
    std::string snapshot(const std::string& file, const std::string& name) {
        const std::string copy = (dir / name).string();
        std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
        return copy;
    }

    // The rows of a table that differ between two files in the columns
    // other than `except`, as sqlite3 finds them.
    std::string differences(const std::string& file, const std::string& other, const std::string& table,
                            const std::string& where, const std::string& except = "''") {
        const std::string columns = run_sqlite(file,
                                               "SELECT group_concat('\"' || name || '\"', ', ') FROM "
                                               "pragma_table_info('" +
                                                   table + "') WHERE name NOT IN (" + except + ");");
        return run_sqlite(file, "ATTACH '" + other + "' AS o; SELECT * FROM (SELECT " + columns + " FROM main." +
                                    table + " WHERE " + where + " EXCEPT SELECT " + columns + " FROM o." + table +
                                    " WHERE " + where + ");");
    }

    // Every row of the files, to show that nothing changed.
    std::string everything() {
        std::string out;
        for (const std::string* file : {&data_path, &old_path})
            out += run_sqlite(*file,
                              "SELECT * FROM T_SEIKYU ORDER BY SNO; SELECT * FROM T_NYUKIN ORDER BY NNO; "
                              "SELECT * FROM T_URIAGE ORDER BY DNO; SELECT * FROM T_URIAGES ORDER BY DNO, EDA;") +
                   "\n--\n";
        return out + data("SELECT TSCD, SMDATE FROM M_TOKUISAKI ORDER BY TSCD; SELECT * FROM S_SNO ORDER BY YYMM;");
    }
};

TEST_F(Commit, MovesEveryRowOfTheTickedCandidatesIntoTheArchive) {
    gather();
    ASSERT_TRUE(Seikyu_Any_Close_Ticked());
    const std::string before = snapshot(data_path, "before.mdb");
    const Seikyu_Commit_Outcome outcome = Seikyu_Commit_Candidates();
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_EQ(outcome.committed, (std::vector<std::int64_t>{19040001, 19040002}));

    // The new invoices are the customers' only ones in DATA.mdb, the name
    // trimmed and a double quote kept; the previous one is archived whole.
    EXPECT_EQ(lines(data("SELECT * FROM T_SEIKYU ORDER BY SNO;")),
              (std::vector<std::string>{
                  "19040001|1|2009-04-30|2009-05-10|花山商店|ﾊﾅﾔﾏ|100-0002|東京都千代田区|5000|3100|4320|320|6220|0",
                  "19040002|2|2009-04-30|2009-05-10|単発\"屋\"|ﾀﾝﾊﾟﾂ|||0|0|2160|160|2160|1"}));
    EXPECT_EQ(old("SELECT * FROM T_SEIKYU;"),
              "19030005|1|2009-03-31|2009-04-02|花山商店|ﾊﾅﾔﾏ|100-0002|東京都|0|0|5000|370|5000|0");

    // Payments up to the closing date (one with a time of day on it) go
    // with numbers after the archive's 10, in DATA.mdb's order, also for the
    // customer whose invoice counted none; the next day's payment stays.
    EXPECT_EQ(lines(old("SELECT NNO, TSCD, NYDATE, NYHOHO, KIN, NEBIKI, quote(BIKO), SNO FROM T_NYUKIN "
                        "WHERE NNO > 10 ORDER BY NNO;")),
              (std::vector<std::string>{"11|1|2009-04-10|1|1000|0|'振込'|19040001",
                                        "12|1|2009-04-30 15:00:00|2|2000|100|NULL|19040001",
                                        "13|2|2009-04-01|1|10|0|'a'|19040002", "14|2|2009-04-02|1|20|0|'b'|19040002",
                                        "15|2|2009-04-03|1|30|0|'c'|19040002"}));
    EXPECT_EQ(data("SELECT NNO, TSCD, NYDATE, SNO FROM T_NYUKIN;"), "3|1|2009-05-01|0");

    // The billed slips carry the issue date and the invoice number, every
    // other column as it was; their lines are unchanged. The slip after
    // the closing date and the slip of the customer not closed stay.
    EXPECT_EQ(
        lines(old("SELECT DNO, SKDATE, SNO FROM T_URIAGE ORDER BY DNO;")),
        (std::vector<std::string>{"101|2009-05-10|19040001", "102|2009-05-10|19040001", "201|2009-05-10|19040002"}));
    EXPECT_EQ(differences(old_path, before, "T_URIAGE", "1", "'SKDATE', 'SNO'"), "");
    EXPECT_EQ(old("SELECT COUNT(*) FROM T_URIAGES;"), "4");
    EXPECT_EQ(differences(old_path, before, "T_URIAGES", "1"), "");
    EXPECT_EQ(data("SELECT group_concat(DNO) FROM T_URIAGE; SELECT group_concat(DNO) FROM T_URIAGES;"),
              "103,301\n103,301");

    EXPECT_EQ(data("SELECT TSCD, quote(SMDATE) FROM M_TOKUISAKI ORDER BY TSCD;"),
              "1|'2009-04-30'\n2|'2009-04-30'\n3|NULL");
    EXPECT_EQ(data("SELECT YYMM, NO FROM S_SNO;"), "904|2");
    EXPECT_EQ(temp("SELECT TSCD, SNO FROM W_SEIKYU ORDER BY TSCD;"), "1|19040001\n2|19040002\n3|0");

    // A second commit finds nothing left to commit.
    EXPECT_TRUE(Seikyu_Commit_Candidates().committed.empty());
    EXPECT_EQ(data("SELECT YYMM, NO FROM S_SNO;"), "904|2");
}

TEST_F(Commit, WithoutATickForClosingNothingChanges) {
    gather();
    temp("UPDATE W_SEIKYU SET SIMEFLG = 0;");
    const std::string before = everything();
    EXPECT_FALSE(Seikyu_Any_Close_Ticked());
    const Seikyu_Commit_Outcome outcome = Seikyu_Commit_Candidates();
    EXPECT_TRUE(outcome.committed.empty());
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_EQ(everything(), before);
}

TEST_F(Commit, NumbersComeFromTheCounterOfTheClosingDatesMonth) {
    data("INSERT INTO S_SNO (YYMM, NO) VALUES (904, 7);");
    candidates({{1, "2009-04-30"}, {2, "2009-05-31"}, {3, "2009-04-15"}});
    EXPECT_EQ(Seikyu_Commit_Candidates().committed, (std::vector<std::int64_t>{19040008, 19050001, 19040009}));
    EXPECT_EQ(data("SELECT YYMM, NO FROM S_SNO ORDER BY YYMM;"), "904|9\n905|1");
}

// Another terminal holds DATA.mdb through the commit of more candidates
// than one batch takes: the first batch waits for the lock once, and every
// candidate, of that batch and of those after it, is told with that cause
// without a wait of its own. Nothing is numbered or moved.
TEST_F(Commit, AnotherTerminalsLockFailsEveryCandidateAfterOneWait) {
    data(
        "WITH RECURSIVE n(v) AS (SELECT 4 UNION ALL SELECT v + 1 FROM n WHERE v < 120) "
        "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, SKHOHO, SIME) SELECT v, 'c', 1, 1, 99 FROM n;");
    std::vector<std::pair<int, std::string>> rows;
    for (int tscd = 1; tscd <= 120; ++tscd) rows.emplace_back(tscd, "2009-04-30");
    candidates(rows);
    const std::string before = everything();
    Seikyu_Commit_Outcome outcome;
    std::uint64_t waits = 0;
    {
        testsupport::HeldDatabaseLock other_terminal(data_path);
        const std::uint64_t before = platform::db::busy_waits_given_up();
        outcome = Seikyu_Commit_Candidates();
        waits = platform::db::busy_waits_given_up() - before;
    }
    EXPECT_EQ(waits, 1u);
    EXPECT_TRUE(outcome.committed.empty());
    ASSERT_EQ(outcome.failures.size(), 120u);
    for (std::size_t i = 0; i < outcome.failures.size(); ++i) {
        EXPECT_EQ(outcome.failures[i].tscd, static_cast<std::int64_t>(i) + 1);
        EXPECT_EQ(outcome.failures[i].reason, "他の端末がデータを使用中です。");
    }
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(temp("SELECT COUNT(*) FROM W_SEIKYU WHERE SIMEFLG <> 0 AND SNO = 0;"), "120");

    // Once the other terminal is done, the same candidates commit.
    EXPECT_EQ(Seikyu_Commit_Candidates().committed.size(), 120u);
}

// A candidate that cannot be committed is told and leaves its customer,
// the counter and its work row exactly as they were; the others go on.
TEST_F(Commit, AFailedCandidateLeavesItsCustomerAsItWas) {
    struct Case {
        const char* what;
        std::string data_change, old_change;
        const char* reason;
    };
    const Case cases[] = {
        {"a billed slip deleted after the gathering",
         "DELETE FROM T_URIAGES WHERE DNO = 102; "
         "DELETE FROM T_URIAGE WHERE DNO = 102;",
         "", "伝票番号 102 の伝票がありません。"},
        {"the archive already holds the previous invoice's number", "",
         "INSERT INTO T_SEIKYU (SNO, TSCD) VALUES (19030005, 8);", "データを移せませんでした。"},
        {"the archive already holds a line of a billed slip", "", "INSERT INTO T_URIAGES (DNO, EDA) VALUES (101, 2);",
         "データを移せませんでした。"},
        {"the archive already holds a billed slip", "", "INSERT INTO T_URIAGE (DNO) VALUES (102);",
         "データを移せませんでした。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store::TearDown();
        for (const std::string* file : {&data_path, &old_path, &temp_path}) std::filesystem::remove(*file);
        SetUp();
        gather();
        if (!c.data_change.empty()) data(c.data_change);
        if (!c.old_change.empty()) old(c.old_change);
        const std::string customer_1 =
            data(
                "SELECT * FROM T_SEIKYU WHERE TSCD = 1; SELECT * FROM T_NYUKIN WHERE TSCD = 1; "
                "SELECT * FROM T_URIAGE WHERE CNCD = 1; SELECT * FROM T_URIAGES WHERE DNO < 200; "
                "SELECT SMDATE FROM M_TOKUISAKI WHERE TSCD = 1;") +
            old("SELECT * FROM T_SEIKYU; SELECT * FROM T_NYUKIN WHERE TSCD = 1; SELECT * FROM T_URIAGE WHERE CNCD = 1;");

        const Seikyu_Commit_Outcome outcome = Seikyu_Commit_Candidates();
        ASSERT_EQ(outcome.failures.size(), 1u);
        EXPECT_EQ(outcome.failures[0].tscd, 1);
        EXPECT_EQ(outcome.failures[0].reason, c.reason);
        EXPECT_NE(Seikyu_Commit_Failure_Text(outcome.failures).find("得意先コード 1 の請求締めができませんでした"),
                  std::string::npos);
        EXPECT_EQ(outcome.committed, (std::vector<std::int64_t>{19040001}));
        EXPECT_EQ(data("SELECT * FROM T_SEIKYU WHERE TSCD = 1; SELECT * FROM T_NYUKIN WHERE TSCD = 1; "
                       "SELECT * FROM T_URIAGE WHERE CNCD = 1; SELECT * FROM T_URIAGES WHERE DNO < 200; "
                       "SELECT SMDATE FROM M_TOKUISAKI WHERE TSCD = 1;") +
                      old("SELECT * FROM T_SEIKYU; SELECT * FROM T_NYUKIN WHERE TSCD = 1; "
                          "SELECT * FROM T_URIAGE WHERE CNCD = 1;"),
                  customer_1);
        EXPECT_EQ(temp("SELECT TSCD, SNO, SIMEFLG FROM W_SEIKYU WHERE TSCD < 3 ORDER BY TSCD;"),
                  "1|0|-1\n2|19040001|-1");
        EXPECT_EQ(data("SELECT YYMM, NO FROM S_SNO;"), "904|1");

        // The print leaves the failed candidate out; afterwards the
        // committed one is gone and the failed one is ticked again.
        const std::vector<std::int64_t> held = Seikyu_Hold_Uncommitted();
        EXPECT_EQ(temp("SELECT TSCD FROM W_SEIKYU WHERE SIMEFLG <> 0 AND PRINTFLG <> 0;"), "2");
        Seikyu_Commit_Cleanup(held);
        EXPECT_EQ(temp("SELECT TSCD, SIMEFLG, PRINTFLG FROM W_SEIKYU ORDER BY TSCD;"), "1|-1|-1\n3|0|-1");
    }
}

}  // namespace
}  // namespace billing_test

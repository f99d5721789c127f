// The invoice candidates of a closing run, read back with the sqlite3
// program: who is a candidate, what each amount counts, the clean-ups and
// the ticks they leave, and the slips listed for each candidate.
#include <gtest/gtest.h>

#include <chrono>

#include "app/billing/seikyu_data_create.h"
#include "app/billing/tests/store_fixture.h"
#include "platform/db/database.h"

namespace billing_test {
namespace {

using namespace orvane;
using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

class Candidates : public Store {
protected:
    void SetUp() override {
        Store::SetUp();
        // Credit customers of the month-end code 99, and some who are not
        // candidates: billed up to the closing date (1), another code (5), a
        // cash customer (6).
        data(R"(
INSERT INTO M_TOKUISAKI (TSCD, TSNAME, TSKANA, TSZIP, TSADDR, KSHOHO, SKHOHO, KZHOHO, SIME, SMDATE, InitZan) VALUES
 (1, '締め済', 'ｼﾒｽﾞﾐ', '100-0001', '東京都', 1, 0, 0, 99, '2009-04-30', NULL),
 (2, '花山商店', 'ﾊﾅﾔﾏ', '100-0002', '東京都千代田区', 1, 0, 1, 99, '2009-04-29', NULL),
 (3, '繰越のみ', 'ｸﾘｺｼ', NULL, NULL, 1, 0, 0, 99, NULL, 2000),
 (4, '単発なし', 'ﾀﾝﾊﾟﾂ', NULL, NULL, 1, 1, 0, 99, NULL, NULL),
 (5, '十五日締', 'ｼﾞｭｳｺﾞ', NULL, NULL, 1, 0, 0, 15, NULL, NULL),
 (6, '現金客', 'ｹﾞﾝｷﾝ', NULL, NULL, 0, 0, 0, 99, NULL, NULL),
 (7, '払い過ぎ', 'ﾊﾗｲｽｷﾞ', NULL, NULL, 1, 0, 0, 99, '2009-03-31', NULL),
 (8, '方法なし', 'ﾎｳﾎｳﾅｼ', NULL, NULL, 1, NULL, 0, 99, NULL, 700),
 (9, 'ゼロ伝票', 'ｾﾞﾛ', NULL, NULL, 1, 1, 0, 99, NULL, NULL);
INSERT INTO T_SEIKYU (SNO, TSCD, SMDATE, TOTAL) VALUES (10, 2, '2009-04-29', 5000), (11, 7, '2009-03-31', 1000),
 (12, 8, '2009-03-31', 900);
INSERT INTO T_NYUKIN (TSCD, NYDATE, KIN, NEBIKI, SNO) VALUES
 (2, '2009-04-30', 3000, 100, 0), (2, '2009-05-01', 999, 0, 0), (2, '2009-04-10', 777, 0, 10),
 (7, '2009-04-15', 5000, 0, 0), (8, '2009-04-15', 400, 0, 0);
INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, HTDATE, HINMEI, TDNAME, TOTAL, TAX, SNO) VALUES
 (105, 2, 1, '2009-04-30', 'ＡＢＣ　カード', NULL, 10800, 800, 0),
 (104, 2, 1, '2009-04-30 15:00:00', '花束', '山田　太郎', 3240, 240, 0),
 (103, 2, 1, '2009-04-02', NULL, 'ﾐﾔﾓﾄ', 1080, 80, 0),
 (106, 2, 1, '2009-05-01', '翌日', NULL, 5000, 370, 0),
 (107, 2, 0, '2009-04-20', '現金', NULL, 2000, 148, 0),
 (108, 2, 1, '2009-04-20', '請求済', NULL, 3000, 222, 10),
 (109, 6, 1, '2009-04-20', '現金客', NULL, 3000, 222, 0),
 (110, 8, 1, '2009-04-21', '鉢', NULL, 2160, 160, 0),
 (111, 9, 1, '2009-04-22', '値引', NULL, 0, 0, 0),
 (112, 1, 1, '2009-05-01', '翌月分', NULL, 1000, 74, 0);
)");
    }
};

TEST_F(Candidates, SelectsCountsAndTicksByTheClosingRules) {
    temp(
        "INSERT INTO W_SEIKYU (TSCD, TSNAME) VALUES (77, '前回の候補'); INSERT INTO W_SEIKYUS (TSCD, EDA) VALUES (77, 1);");
    Seikyu_Data_Create(99, kApril);

    // TSCD, previous balance, payments, purchases, tax, total, close and print ticks.
    EXPECT_EQ(
        lines(temp("SELECT TSCD, ZENZAN, NYUKIN, KAIAGE, TAX, TOTAL, SIMEFLG, PRINTFLG FROM W_SEIKYU ORDER BY TSCD;")),
        (std::vector<std::string>{
            // Latest invoice 5000, paid 3000 + 100 on the closing date, three slips.
            "2|5000|3100|15120|1120|17020|-1|-1",
            // No invoice yet: the opening balance; nothing paid or bought.
            "3|2000|0|0|0|2000|0|0",
            // Paid more than owed: closed, not printed.
            "7|1000|5000|0|0|-4000|-1|0",
            // An empty billing method is not "balance carried forward".
            "8|0|0|2160|160|2160|-1|-1",
        }));
    EXPECT_EQ(temp("SELECT TSNAME, TSKANA, TSZIP, TSADDR, SMDATE, SKDATE, SKHOHO, SKHOHONM, KZHOHONM, SNO, "
                   "LOGO1, LOGO7 FROM W_SEIKYU WHERE TSCD = 2;"),
              "花山商店|ﾊﾅﾔﾏ|100-0002|東京都千代田区|2009-04-30|2009-05-10|0|繰越請求|請求単位|0|店1|店7");
    // Slips on or before the closing date, credit and unbilled, by date and
    // number; texts half-width, an empty one empty. The slips of a row the
    // clean-up deleted stay, unread.
    EXPECT_EQ(lines(temp("SELECT TSCD, EDA, HIDUKE, DNO, HINMEI, TDNAME, KIN, TAX FROM W_SEIKYUS ORDER BY TSCD, EDA;")),
              (std::vector<std::string>{
                  "2|1|2009-04-02|103||ﾐﾔﾓﾄ|1080|80",
                  "2|2|2009-04-30 15:00:00|104|花束|山田 太郎|3240|240",
                  "2|3|2009-04-30|105|ABC ｶｰﾄﾞ||10800|800",
                  "8|1|2009-04-21|110|鉢||2160|160",
                  "9|1|2009-04-22|111|値引||0|0",
              }));
    // DATA.mdb is only read.
    EXPECT_EQ(data("SELECT COUNT(*) FROM T_URIAGE WHERE SNO <> 0; SELECT SMDATE FROM M_TOKUISAKI WHERE TSCD = 2;"),
              "1\n2009-04-29");
}

TEST_F(Candidates, TheDayAfterTheLastInvoiceIsAClosingDateAgain) {
    // Customer 1 was billed on 30 April: the next day's run takes it again.
    Seikyu_Data_Create(99, Date{year(2009), month(5), day(1)});
    EXPECT_EQ(temp("SELECT group_concat(TSCD) FROM (SELECT TSCD FROM W_SEIKYU ORDER BY TSCD);"), "1,2,3,7,8");
    EXPECT_EQ(temp("SELECT KAIAGE, NYUKIN FROM W_SEIKYU WHERE TSCD = 2;"), "20120|4099");
}

TEST_F(Candidates, AFailedRunLeavesThePreviousCandidates) {
    Seikyu_Data_Create(99, kApril);
    temp(
        "CREATE TRIGGER refuse BEFORE INSERT ON W_SEIKYUS WHEN NEW.DNO = 110 BEGIN SELECT RAISE(ABORT, 'refused'); "
        "END;");
    EXPECT_THROW(Seikyu_Data_Create(99, Date{year(2009), month(5), day(1)}), platform::db::DbError);
    EXPECT_EQ(temp("SELECT COUNT(*), MAX(SMDATE) FROM W_SEIKYU; SELECT COUNT(*) FROM W_SEIKYUS;"), "4|2009-04-30\n5");
}

TEST_F(Candidates, NoCandidateLeavesBothTablesEmpty) {
    temp("INSERT INTO W_SEIKYU (TSCD) VALUES (77); INSERT INTO W_SEIKYUS (TSCD, EDA) VALUES (77, 1);");
    Seikyu_Data_Create(20, kApril);
    EXPECT_EQ(temp("SELECT COUNT(*) FROM W_SEIKYU; SELECT COUNT(*) FROM W_SEIKYUS;"), "0\n0");
}

}  // namespace
}  // namespace billing_test

// The collection work table built from real files for a set clock and read
// back with the sqlite3 program: which invoices are overdue with what still
// unpaid, which are still to be collected, and that neither list takes an
// invoice due today.

#include <gtest/gtest.h>

#include "app/receivables/mikaishu.h"
#include "app/receivables/tests/store_fixture.h"
#include "platform/clock/clock.h"

namespace receivables_test {
namespace {

using namespace orvane;

// Today is 10 May 2009, 10:00 (the fixture's clock).
class Mikaishu : public Store {
protected:
    void SetUp() override {
        Store::SetUp();
        data(R"(
BEGIN;
INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, SKHOHO, ZAN, KSITE) VALUES
  (1, 'O''Brien' || char(13, 10) || '花店　本店', 1, 0, 40500, 30),
  (2, '単発商事', 1, 1, 22000, 10),
  (3, '今日期日', 1, 0, 500, 10),
  (4, '翌日延滞', 1, 0, 1000, 0),
  (5, '完済商店', 1, 1, 100, 5),
  (6, '残高なし', 1, 0, 0, 0),
  (7, '現金客', 0, 0, 900, 0),
  (8, '旧請求のみ', 1, 1, 800, 0),
  (9, '方法なし', 1, NULL, 3000, 5),
  (10, 'J''s 花', 1, 0, 12000, 60);
INSERT INTO T_SEIKYU (SNO, TSCD, SMDATE, CNNAME, TOTAL, SKHOHO) VALUES
  (101, 1, '2009-03-31', '請求名1', 50000, 0),
  (102, 2, '2009-04-20', '請求名2', 30000, 1),
  (103, 3, '2009-04-30', '請求名3', 500, 0),
  (104, 4, '2009-05-09', '請求名4', 1000, 0),
  (105, 5, '2009-04-01', '請求名5', 5000, 1),
  (106, 6, '2009-03-01', '請求名6', 700, 0),
  (109, 9, '2009-04-01', '請求名9', 3000, NULL),
  (110, 10, '2009-04-30', 'J''s' || char(10) || '花  店', 12000, 0),
  (111, 999, '2009-05-15', '消えた客', 4000, 1),
  (112, 10, '2009-05-01', 'ゼロ', 0, 0);
INSERT INTO T_NYUKIN (TSCD, NYDATE, KIN, NEBIKI, SNO) VALUES
  (1, '2009-03-31', 10000, 0, 101),
  (1, '2009-04-05', 8000, 500, 0),
  (2, '2009-05-01', 15000, 0, 0),
  (5, '2009-04-20', 4500, 500, 0);
COMMIT;)");
        old(R"(
BEGIN;
INSERT INTO T_SEIKYU (SNO, TSCD, SMDATE, CNNAME, TOTAL, SKHOHO) VALUES
  (51, 2, '2009-03-20', '旧2', 20000, 1),
  (52, 2, '2009-05-25', '旧2先', 7777, 1),
  (53, 8, '2009-02-28', '旧8', 800, 1),
  (54, 10, '2009-04-15', '旧10', 9000, 1),
  (55, 10, '2009-04-16', '旧10繰越', 9100, 0);
INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, KIN, NEBIKI, SNO) VALUES
  (1, 1, '2009-04-02', 1000, 0, 101),
  (2, 1, '2009-03-01', 9999, 0, 90),
  (3, 2, '2009-01-01', 12000, 1000, 40);
COMMIT;)");
    }

    std::vector<std::string> table() {
        return lines(
            temp("SELECT TSCD, TSNAME, SKDATE, SNO, SKIN, SKHOHONM, SKSITE, KYDATE, quote(MKIN) FROM W_MIKAISHU "
                 "ORDER BY rowid;"));
    }
};

TEST_F(Mikaishu, OverdueInvoicesWithTheirUnpaidAmountsByBillingMethod) {
    temp("INSERT INTO W_MIKAISHU (TSCD) VALUES (77);");  // a stale row of an earlier build
    Mikaishu_Data_Create();
    EXPECT_EQ(table(), (std::vector<std::string>{
                           // Balance carried forward: 50000 less what was paid after
                           // 31 March in both files (8000 + 500 + 1000); the payment on the
                           // closing day itself and older ones are not subtracted.
                           "1|O'Brien 花店 本店|2009-03-31|101|50000|繰越請求|30|2009-04-30|40500",
                           // Billed one by one: the invoice and the archived one before
                           // today + 10 days (30000 + 20000), less every payment ever
                           // made (15000 + 12000 + 1000).
                           "2|単発商事|2009-04-20|102|30000|単発請求|10|2009-04-30|22000",
                           // Term 0: overdue from the day after closing.
                           "4|翌日延滞|2009-05-09|104|1000|繰越請求|0|2009-05-09|1000",
                           // No billing method: treated as billed one by one, no name.
                           "9|方法なし|2009-04-01|109|3000||5|2009-04-06|3000",
                       }));
}

TEST_F(Mikaishu, ExpectedCollectionsIgnorePaymentsAndTakeArchivedSingleInvoicesOnly) {
    Mikaishu_Data_Create();
    KaishuYotei_Data_Create();
    EXPECT_EQ(table(), (std::vector<std::string>{
                           "10|J's 花 店|2009-04-30|110|12000|繰越請求|60|2009-06-29|NULL",
                           // The customer no longer exists: term 0.
                           "999|消えた客|2009-05-15|111|4000|単発請求|0|2009-05-15|NULL",
                           // From the archive only what was billed one by one, with the
                           // live customer's term.
                           "2|旧2先|2009-05-25|52|7777|単発請求|10|2009-06-04|NULL",
                           "10|旧10|2009-04-15|54|9000|単発請求|60|2009-06-14|NULL",
                       }));
}

TEST_F(Mikaishu, AnInvoiceDueTodayIsInNeitherListOnceTheDayHasBegun) {
    const struct {
        platform::clock::DateTime now;
        bool expected_lists_it;
    } cases[] = {
        {{2009, 5, 10, 0, 0, 0}, true},  // midnight itself is not past the day's start
        {{2009, 5, 10, 0, 0, 1}, false},
        {{2009, 5, 10, 23, 59, 59}, false},
    };
    for (const auto& c : cases) {
        platform::clock::set_now(c.now);
        Mikaishu_Data_Create();
        EXPECT_EQ(temp("SELECT count(*) FROM W_MIKAISHU WHERE SNO = 103;"), "0");
        KaishuYotei_Data_Create();
        EXPECT_EQ(temp("SELECT count(*) FROM W_MIKAISHU WHERE SNO = 103;"), c.expected_lists_it ? "1" : "0")
            << c.now.second;
    }
    // The next day the same invoice is overdue.
    platform::clock::set_now(platform::clock::DateTime{2009, 5, 11, 9, 0, 0});
    Mikaishu_Data_Create();
    EXPECT_EQ(temp("SELECT KYDATE, MKIN FROM W_MIKAISHU WHERE SNO = 103;"), "2009-05-10|500");
}

TEST_F(Mikaishu, NoCustomerWithABalanceLeavesTheTableEmpty) {
    data("UPDATE M_TOKUISAKI SET ZAN = 0;");
    KaishuYotei_Data_Create();
    ASSERT_NE(temp("SELECT count(*) FROM W_MIKAISHU;"), "0");
    Mikaishu_Data_Create();
    EXPECT_EQ(temp("SELECT count(*) FROM W_MIKAISHU;"), "0");
}

}  // namespace
}  // namespace receivables_test

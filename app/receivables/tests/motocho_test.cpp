// The customer ledger on real files, read back with sqlite3 in the order
// the customer screen reads it.
#include <gtest/gtest.h>

#include "app/receivables/motocho.h"
#include "app/receivables/tests/store_fixture.h"

namespace {

using namespace orvane;
using receivables_test::Store;

class Motocho : public Store {
protected:
    // The ledger as the screen reads it: one line a row.
    std::string ledger() {
        // quote() tells NULL apart from text and numbers; KIN4, the running balance, is read
        // unquoted.
        return temp(
            "SELECT quote(Id), quote(YY), quote(MM), quote(DD), RKBN, quote(NO), Meisai, quote(KIN1), "
            "quote(KIN2), quote(KIN3), KIN4, quote(KIN5), quote(KIN6), quote(KIN12) FROM W_MOTOCHO "
            "ORDER BY HIDUKE, RKBN, NO, Id;");
    }
};

// INITZAN 5000 gives an undated first row with RKBN 0. The sale of 10,800 raises the balance to
// 15,800, and the payment of 10,000 plus an 800 fee brings it back to 5,000. Item and recipient
// are shown in half-width kana, and YY appears only on the first dated row.
TEST_F(Motocho, OpeningBalanceSaleAndPaymentWithTheirBalancesAndDateParts) {
    data(
        "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, INITZAN) VALUES (5, 'x', 1, 5000);"
        "INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, URKBN, HTDATE, HINMEI, TDNAME, TOTAL, TAX) VALUES "
        "(11, 5, 1, 0, '2009-04-10', 'バラ', 'ヤマダ', 10800, 800);"
        "INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, NYHOHO, KIN, NEBIKI, BIKO) VALUES "
        "(1, 5, '2009-04-30', 2, 10000, 800, '');");
    // An empty returned text means the ledger was built; a failure returns a message instead.
    ASSERT_EQ(Motocho_Data_Create(5), "");
    EXPECT_EQ(ledger(),
              "NULL|NULL|NULL|NULL|0|0|【導入時残高】|NULL|NULL|NULL|5,000|NULL|NULL|NULL\n"
              "1|'09'|4|10|12|11|[自]ﾊﾞﾗ ﾔﾏﾀﾞ|'10,800'|'800'|NULL|15,800|NULL|NULL|'10,800'\n"
              "2|NULL|4|30|22|NULL|[入金]振込|NULL|NULL|'10,800'|5,000|NULL|'10,800'|NULL");
}

// Only customer 5's rows enter: the cash sale (KSHOHO 0) and customer 6's sale are left out. In
// these rows RKBN's tens digit is sale 1, payment 2 or invoice 3, and its units digit is 1 for the
// archive and 2 for the live file. The balance runs 0 +3000 −1000 −200 +2000 −500 −100, and
// invoices repeat it.
TEST_F(Motocho, RowsOfBothFilesInDateOrderWithDescriptionsAndInvoices) {
    data(R"(
INSERT INTO M_NYHOHO (NYHOHO, NYHOHONM) VALUES (7, '銀行');
INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, INITZAN) VALUES (5, 'x', 1, 0);
INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, URKBN, HTDATE, HINMEI, TDNAME, TOTAL, TAX) VALUES
  (30, 5, 1, 1, '2009-05-02', '', 'ｽｽﾞｷ', 2000, 0),
  (31, 5, 0, 0, '2009-05-02', 'cash', 'ｽｽﾞｷ', 999, 0),
  (32, 6, 1, 0, '2009-05-02', 'other', 'ｽｽﾞｷ', 999, 0);
INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, NYHOHO, KIN, NEBIKI, BIKO) VALUES
  (8, 5, '2009-05-02', 7, 500, 0, '振込'), (9, 5, '2009-05-02', 7, 100, 0, NULL);
INSERT INTO T_SEIKYU (SNO, TSCD, SMDATE, TOTAL) VALUES (300, 5, '2009-05-20', 3000);)");
    old(R"(
INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, URKBN, HTDATE, HINMEI, TDNAME, TOTAL, TAX) VALUES
  (20, 5, 1, 2, '2008-12-31', 'ﾗﾝ', 'ｻﾄｳ', 3000, 0);
INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, NYHOHO, KIN, NEBIKI, BIKO, SNO) VALUES
  (2, 5, '2009-01-05', 3, 1000, 0, 'bank gone', 200), (3, 5, '2009-01-05', 7, 200, 0, NULL, 200);
INSERT INTO T_SEIKYU (SNO, TSCD, SMDATE, TOTAL) VALUES (200, 5, '2009-01-05', 3000);)");
    // With method 3 gone, that archived payment shows only its note. Method 7 shows its name plus
    // the note in parentheses, and a NULL note adds none.
    data("DELETE FROM M_NYHOHO WHERE NYHOHO = 3;");
    ASSERT_EQ(Motocho_Data_Create(5), "");
    // MM and DD appear whenever the date changes, while YY appears only when the year changes.
    EXPECT_EQ(temp("SELECT quote(YY), quote(MM), quote(DD), RKBN, Meisai, KIN4, quote(KIN6) FROM W_MOTOCHO "
                   "ORDER BY HIDUKE, RKBN, NO, Id;"),
              // No opening row for an opening balance of 0. A relay sale of
              // the archive; a new year shows the year; on one day sales,
              // payments, invoices; an invoice repeats the balance.
              "'08'|12|31|11|[Ｊ]ﾗﾝ ｻﾄｳ|3,000|NULL\n"
              "'09'|1|5|21|bank gone|2,000|'1,000'\n"
              "NULL|NULL|NULL|21|[入金]銀行|1,800|'200'\n"
              "NULL|NULL|NULL|31|[請求]|1,800|'3,000'\n"
              "NULL|5|2|12|[Ｊ] ｽｽﾞｷ|3,800|NULL\n"
              "NULL|NULL|NULL|22|[入金]銀行 (振込)|3,300|'500'\n"
              "NULL|NULL|NULL|22|[入金]銀行|3,200|'100'\n"
              "NULL|5|20|32|[請求]|3,200|'3,000'");
    EXPECT_EQ(temp("SELECT quote(KIN2), quote(KIN5) FROM W_MOTOCHO WHERE RKBN IN (12, 32) ORDER BY RKBN;"),
              "''|NULL\nNULL|'3,000'")
        << "a tax of 0 is empty; an invoice shows its total";
}

// The undated sales sort right after the opening row, and the balance carries through them: 1000
// +500 +300 −1800 gives 0, shown as "0", not empty.
TEST_F(Motocho, ABalanceOfZeroReadsZeroAndRowsWithoutADateDoNotResetIt) {
    data(
        "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, INITZAN) VALUES (5, 'x', 1, 1000);"
        "INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, URKBN, TOTAL) VALUES (1, 5, 1, 0, 500), (2, 5, 1, 0, 300);"
        "INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, KIN, NEBIKI) VALUES (1, 5, '2009-01-01', 1800, 0);");
    ASSERT_EQ(Motocho_Data_Create(5), "");
    EXPECT_EQ(temp("SELECT group_concat(KIN4, ' ') FROM (SELECT KIN4 FROM W_MOTOCHO ORDER BY HIDUKE, RKBN, NO, Id);"),
              "1,000 1,500 1,800 0");
}

// Each build replaces the whole table. Customer 6, with INITZAN 0 and no history, and the unknown
// customer 99 both leave it empty while still returning an empty message.
TEST_F(Motocho, TheTableHoldsOnlyTheLastCustomerAndNothingForAnUnknownOne) {
    data("INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, INITZAN) VALUES (5, 'x', 1, 1000), (6, 'y', 1, 0);");
    ASSERT_EQ(Motocho_Data_Create(5), "");
    EXPECT_EQ(temp("SELECT COUNT(*) FROM W_MOTOCHO;"), "1");
    ASSERT_EQ(Motocho_Data_Create(6), "");
    EXPECT_EQ(temp("SELECT COUNT(*) FROM W_MOTOCHO;"), "0") << "no history and no opening balance";
    ASSERT_EQ(Motocho_Data_Create(5), "");
    ASSERT_EQ(Motocho_Data_Create(99), "");
    EXPECT_EQ(temp("SELECT COUNT(*) FROM W_MOTOCHO;"), "0");
}

// A ledger that cannot be built leaves no other customer's ledger behind
// for the screen to show under this customer's name.
TEST_F(Motocho, ALedgerThatCannotBeBuiltLeavesTheTableEmptyAndSaysSo) {
    data("INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, INITZAN) VALUES (5, 'x', 1, 1000), (6, 'y', 1, 2000);");
    ASSERT_EQ(Motocho_Data_Create(5), "");
    // Dropping the archive's invoice table makes customer 6's build fail after customer 5's rows
    // were written.
    old("DROP TABLE T_SEIKYU;");
    const std::string message = Motocho_Data_Create(6);
    EXPECT_NE(message.find("元帳を作成できませんでした"), std::string::npos) << message;
    EXPECT_EQ(temp("SELECT COUNT(*) FROM W_MOTOCHO;"), "0");
}

}  // namespace

// The cancel of an invoice on real files, read back with the sqlite3
// program: a commit taken back restores every row as it was before the
// commit, the previous invoice comes back as the latest, the closing date
// goes back, and a number that is not a latest invoice changes nothing.
#include <gtest/gtest.h>

#include "app/billing/seikyu_commit_rows.h"
#include "app/billing/seikyu_data_create.h"
#include "app/billing/seikyu_delete.h"
#include "app/billing/tests/store_fixture.h"
#include "app/core/records/system_records.h"

namespace billing_test {
namespace {

using namespace orvane;

class Cancel : public Store {
protected:
    void SetUp() override {
        Store::SetUp();
        // One balance-forward customer of the month-end code with a slip and
        // a payment in April and in May; another customer of the same code.
        data(R"(
INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, SKHOHO, SIME, SMDATE, InitZan) VALUES
 (1, '花山', 1, 0, 99, NULL, 1000), (2, '他', 1, 0, 99, NULL, 0);
INSERT INTO T_NYUKIN (TSCD, NYDATE, NYHOHO, KIN, NEBIKI, BIKO) VALUES
 (1, '2009-04-20', 1, 500, 10, '四月'), (1, '2009-05-20', 2, 700, 0, NULL), (2, '2009-04-21', 1, 5, 0, 'x');
INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, HTDATE, HINMEI, TOTAL, TAX, SORT1, CDNO, KAIJI) VALUES
 (11, 1, 1, '2009-04-10', '四月', 2160, 160, 3, 'C', 'K'), (12, 1, 1, '2009-05-10', '五月', 1080, 80, 4, NULL, NULL),
 (21, 2, 1, '2009-04-11', '他', 540, 40, NULL, NULL, NULL);
INSERT INTO T_URIAGES (DNO, EDA, SHNAME, SU, TANI, TANKA, KIN) VALUES
 (11, 1, 'バラ', 2, 1, 1000, 2000), (11, 2, '包装', 1, 999, 0, 0), (12, 1, '鉢', 1, 2, 1000, 1000), (21, 1, '枝', 1, 2, 500, 500);
)");
    }

    // Gathers and commits every candidate of a closing date.
    std::vector<std::int64_t> run(const Date& closing) {
        Seikyu_Data_Create(99, closing);
        return Seikyu_Commit_Candidates().committed;
    }

    // Customer 1's rows in both files, payment numbers left out.
    std::string customer_1() {
        return data(
                   "SELECT * FROM T_SEIKYU WHERE TSCD = 1; SELECT TSCD, NYDATE, NYHOHO, KIN, NEBIKI, BIKO, SNO "
                   "FROM T_NYUKIN WHERE TSCD = 1 ORDER BY NYDATE; SELECT * FROM T_URIAGE WHERE CNCD = 1; "
                   "SELECT * FROM T_URIAGES WHERE DNO < 20 ORDER BY DNO, EDA; SELECT quote(SMDATE) FROM M_TOKUISAKI WHERE TSCD = 1;") +
               "\n--\n" +
               old("SELECT * FROM T_SEIKYU WHERE TSCD = 1; SELECT TSCD, NYDATE, NYHOHO, KIN, NEBIKI, BIKO, SNO "
                   "FROM T_NYUKIN WHERE TSCD = 1 ORDER BY NYDATE; SELECT * FROM T_URIAGE WHERE CNCD = 1; "
                   "SELECT * FROM T_URIAGES WHERE DNO < 20 ORDER BY DNO, EDA;");
    }
};

TEST_F(Cancel, TakesBackOneInvoiceAtATime) {
    const std::string open = customer_1();
    const std::vector<std::int64_t> april = run(kApril);
    ASSERT_EQ(april, (std::vector<std::int64_t>{9040001, 9040002}));
    const std::string after_april = customer_1();
    const std::string after_april_other = data("SELECT * FROM T_SEIKYU WHERE TSCD = 2;");
    ASSERT_EQ(run(kMay), (std::vector<std::int64_t>{9050001}));
    const std::string payment_numbers = data("SELECT group_concat(NNO) FROM T_NYUKIN;");

    // The second invoice: the April one comes back whole as the latest,
    // with the closing date; May's slip and payment are open again, the
    // payment under a number new to DATA.mdb.
    EXPECT_TRUE(Seikyu_Delete(9050001));
    EXPECT_EQ(customer_1(), after_april);
    EXPECT_EQ(data("SELECT SNO, TSCD, SMDATE FROM T_SEIKYU ORDER BY SNO;"),
              "9040001|1|2009-04-30\n9040002|2|2009-04-30");
    EXPECT_EQ(old("SELECT COUNT(*) FROM T_SEIKYU;"), "0");
    EXPECT_EQ(data("SELECT NNO FROM T_NYUKIN WHERE NYDATE = '2009-05-20';"), "4");
    EXPECT_EQ(payment_numbers, "");
    EXPECT_EQ(data("SELECT * FROM T_SEIKYU WHERE TSCD = 2;"), after_april_other);

    // The only invoice: everything is open as before the first commit, and
    // the customer has no closing date.
    EXPECT_TRUE(Seikyu_Delete(9040001));
    EXPECT_EQ(customer_1(), open);
    EXPECT_EQ(data("SELECT quote(SMDATE) FROM M_TOKUISAKI WHERE TSCD = 1;"), "NULL");
    EXPECT_EQ(data("SELECT YYMM, NO FROM S_SNO ORDER BY YYMM;"), "904|2\n905|1");

    // A new run offers the customer again with the same slips and payments
    // and draws a new number; the cancelled ones are never given again.
    Seikyu_Data_Create(99, kApril);
    EXPECT_EQ(temp("SELECT TSCD, ZENZAN, NYUKIN, KAIAGE, TOTAL FROM W_SEIKYU;"), "1|1000|510|2160|2650");
    EXPECT_EQ(temp("SELECT DNO FROM W_SEIKYUS;"), "11");
    EXPECT_EQ(Seikyu_Commit_Candidates().committed, (std::vector<std::int64_t>{9040003}));
}

TEST_F(Cancel, RestoresTheLatestArchivedInvoiceOfEqualIssueDatesTheHighestNumber) {
    old("INSERT INTO T_SEIKYU (SNO, TSCD, SMDATE, SKDATE, TOTAL) VALUES "
        "(100, 1, '2009-02-28', '2009-03-05', 1), (300, 1, '2009-03-31', '2009-04-02', 3), "
        "(200, 1, '2009-03-15', '2009-04-02', 2), (400, 2, '2009-04-30', '2009-05-02', 4);");
    data("INSERT INTO T_SEIKYU (SNO, TSCD, SMDATE, SKDATE, TOTAL) VALUES (500, 1, '2009-04-30', '2009-05-02', 5);");
    EXPECT_TRUE(Seikyu_Delete(500));
    EXPECT_EQ(data("SELECT SNO, SMDATE, SKDATE, TOTAL FROM T_SEIKYU;"), "300|2009-03-31|2009-04-02|3");
    EXPECT_EQ(data("SELECT SMDATE FROM M_TOKUISAKI WHERE TSCD = 1;"), "2009-03-31");
    EXPECT_EQ(old("SELECT group_concat(SNO) FROM (SELECT SNO FROM T_SEIKYU ORDER BY SNO);"), "100,200,400");
}

// A number that is no latest invoice, and a cancel that cannot bring a row
// back, leave both files exactly as they were.
TEST_F(Cancel, ChangesNothingWhenItCannotCancel) {
    run(kApril);
    run(kMay);
    auto everything = [this] {
        return data(
                   "SELECT * FROM T_SEIKYU; SELECT * FROM T_NYUKIN; SELECT * FROM T_URIAGE; SELECT * FROM T_URIAGES; "
                   "SELECT * FROM M_TOKUISAKI;") +
               old("SELECT * FROM T_SEIKYU; SELECT * FROM T_NYUKIN; SELECT * FROM T_URIAGE; SELECT * FROM T_URIAGES;");
    };
    const std::string before = everything();
    EXPECT_FALSE(Seikyu_Delete(9040001)) << "only in the archive";
    EXPECT_FALSE(Seikyu_Delete(12345)) << "never committed";
    EXPECT_EQ(everything(), before);

    // DATA.mdb meanwhile holds a slip under the number of one to come back.
    data("INSERT INTO T_URIAGE (DNO, CNCD) VALUES (12, 7);");
    const std::string blocked = everything();
    EXPECT_THROW(Seikyu_Delete(9050001), std::exception);
    EXPECT_EQ(everything(), blocked);
}

}  // namespace
}  // namespace billing_test

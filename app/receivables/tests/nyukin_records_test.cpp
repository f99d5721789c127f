// The payment records on real files read back with sqlite3: every insert,
// correction and deletion moves the customer's balance by exactly the change
// of amount + fee and back to the start; a payment and its balance are
// written together or not at all; payment numbers are never given twice
// across the live file and the archive; a write refuses what changed since
// its payment was shown.
#include <gtest/gtest.h>

#include "app/core/values/value_routines.h"
#include "app/receivables/nyukin_records.h"
#include "app/receivables/tests/store_fixture.h"
#include "platform/db/database.h"

namespace {

using namespace orvane;
using receivables_test::Store;

class NyukinRecords : public Store {
protected:
    void SetUp() override {
        Store::SetUp();
        data(
            "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, ZAN) VALUES (7, '花子', 1, 50000);"
            "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, ZAN) VALUES (8, '次郎', 1, 1000);");
    }

    static Nyukin_Values payment(Currency kin, Currency nebiki, std::string biko = {}) {
        Nyukin_Values v;
        v.NYDATE = Date{std::chrono::year(2009), std::chrono::April, std::chrono::day(15)};
        v.NYHOHO = 2;
        v.KIN = kin;
        v.NEBIKI = nebiki;
        v.BIKO = std::move(biko);
        return v;
    }

    std::string zan(int code) { return data("SELECT ZAN FROM M_TOKUISAKI WHERE TSCD = " + std::to_string(code)); }

    // A new payment's number.
    static std::int64_t insert(std::int64_t tscd, const Nyukin_Values& v) {
        const Nyukin_Inserted inserted = Nyukin_Insert(tscd, v);
        EXPECT_EQ(inserted.outcome, Nyukin_Outcome::Done);
        return inserted.nno;
    }
    // The payment as a screen shows it now.
    static Nyukin_Shown shown(std::int64_t nno) {
        const std::optional<Nyukin_Shown> s = Nyukin_Shown_Read(nno);
        EXPECT_TRUE(s.has_value()) << nno;
        return s.value_or(Nyukin_Shown{nno, {}});
    }
    static Nyukin_Outcome update(std::int64_t nno, const Nyukin_Values& v) { return Nyukin_Update(shown(nno), v); }
    static Nyukin_Outcome remove(std::int64_t nno) { return Nyukin_Delete(shown(nno)); }
};

constexpr Nyukin_Outcome Done = Nyukin_Outcome::Done;

TEST_F(NyukinRecords, InsertCorrectAndDeleteMoveTheBalanceExactlyAndBackToTheStart) {
    const std::int64_t nno = insert(7, payment(10000, 324));
    EXPECT_EQ(zan(7), "39676");
    EXPECT_EQ(data("SELECT TSCD, NYDATE, NYHOHO, KIN, NEBIKI, quote(BIKO), SNO FROM T_NYUKIN WHERE NNO = " +
                   std::to_string(nno)),
              "7|2009-04-15|2|10000|324|''|0")
        << "an empty note is the empty text, the invoice number 0";

    ASSERT_EQ(update(nno, payment(8000, 324)), Done);
    EXPECT_EQ(zan(7), "41676") << "2,000 less received raises the balance by 2,000";
    Nyukin_Values other = payment(8000, 324, "振込手数料");
    other.NYHOHO = 1;
    other.NYDATE = Date{std::chrono::year(2009), std::chrono::April, std::chrono::day(20)};
    ASSERT_EQ(update(nno, other), Done);
    EXPECT_EQ(zan(7), "41676") << "date, method and note alone leave the balance";
    ASSERT_EQ(update(nno, payment(12000, 0)), Done);
    EXPECT_EQ(zan(7), "38000");

    ASSERT_EQ(remove(nno), Done);
    EXPECT_EQ(zan(7), "50000");
    EXPECT_EQ(data("SELECT COUNT(*) FROM T_NYUKIN"), "0");
    EXPECT_EQ(zan(8), "1000") << "no other customer moves";
}

TEST_F(NyukinRecords, AnEmptyFeeCountsNothingAndAGonePaymentChangesNothing) {
    const std::int64_t nno = insert(8, payment(600, 0));
    EXPECT_EQ(zan(8), "400");
    const Nyukin_Shown before = shown(nno);
    ASSERT_EQ(remove(nno), Done);
    EXPECT_EQ(Nyukin_Update(before, payment(1, 1)), Nyukin_Outcome::Gone);
    EXPECT_EQ(Nyukin_Delete(before), Nyukin_Outcome::Gone);
    EXPECT_EQ(zan(8), "1000");
    EXPECT_EQ(data("SELECT COUNT(*) FROM T_NYUKIN"), "0");
}

TEST_F(NyukinRecords, AChangeMovesTheBalanceOfThePaymentsOwnCustomer) {
    const std::int64_t nno = insert(8, payment(500, 0));
    ASSERT_EQ(update(nno, payment(700, 0)), Done);
    EXPECT_EQ(zan(8), "300");
    EXPECT_EQ(zan(7), "50000");
}

// A write decides on the payment, the customer and the last closed month as
// they are stored when it runs, not as this terminal last read them: what
// changed since is refused, with nothing written.
TEST_F(NyukinRecords, AWriteIsRefusedWhenWhatItActsOnChangedSinceItWasShown) {
    const std::int64_t nno = insert(7, payment(1000, 0));
    const Nyukin_Shown before = shown(nno);
    const std::string unchanged = data("SELECT * FROM T_NYUKIN; SELECT ZAN FROM M_TOKUISAKI;");

    EXPECT_EQ(Nyukin_Insert(99, payment(100, 0)).outcome, Nyukin_Outcome::No_Customer);

    data("UPDATE M_SYSTEM SET GTDATE = '2009-04-01';");  // another terminal closed April
    EXPECT_EQ(Nyukin_Insert(7, payment(100, 0)).outcome, Nyukin_Outcome::Closed_Month);
    EXPECT_EQ(Nyukin_Update(before, payment(2000, 0)), Nyukin_Outcome::Closed_Month);
    EXPECT_EQ(Nyukin_Delete(before), Nyukin_Outcome::Closed_Month);
    data("UPDATE M_SYSTEM SET GTDATE = '2009-03-01';");
    Nyukin_Values into_march = payment(2000, 0);
    into_march.NYDATE = Date{std::chrono::year(2009), std::chrono::March, std::chrono::day(31)};
    EXPECT_EQ(Nyukin_Update(before, into_march), Nyukin_Outcome::Closed_Month) << "moved into the closed month";
    EXPECT_EQ(data("SELECT * FROM T_NYUKIN; SELECT ZAN FROM M_TOKUISAKI;"), unchanged);

    data("UPDATE T_NYUKIN SET BIKO = '別の端末';");
    EXPECT_EQ(Nyukin_Update(before, payment(2000, 0)), Nyukin_Outcome::Changed);
    EXPECT_EQ(Nyukin_Delete(before), Nyukin_Outcome::Changed);
    EXPECT_EQ(data("SELECT KIN, BIKO FROM T_NYUKIN; SELECT ZAN FROM M_TOKUISAKI WHERE TSCD = 7;"),
              "1000|別の端末\n49000");
}

// The payment and the balance are one unit: when the balance cannot be
// written, the payment is not stored (or removed, or changed) either.
TEST_F(NyukinRecords, APaymentAndItsBalanceAreWrittenTogetherOrNotAtAll) {
    const std::int64_t kept = insert(7, payment(1000, 0));
    data(
        "CREATE TRIGGER fail_balance BEFORE UPDATE OF ZAN ON M_TOKUISAKI BEGIN SELECT RAISE(ABORT, 'disk full'); "
        "END;");
    EXPECT_THROW(Nyukin_Insert(7, payment(10000, 500)), platform::db::DbError);
    EXPECT_THROW(update(kept, payment(3000, 0)), platform::db::DbError);
    EXPECT_THROW(remove(kept), platform::db::DbError);
    EXPECT_EQ(data("SELECT NNO || ':' || KIN FROM T_NYUKIN"), std::to_string(kept) + ":1000");
    EXPECT_EQ(zan(7), "49000");
}

TEST_F(NyukinRecords, NumbersAreNeverGivenTwiceAcrossTheLiveFileAndTheArchive) {
    // Invoiced payments moved to the archive with numbers above anything the
    // live file remembers (an older file, a restored copy).
    old("INSERT INTO T_NYUKIN (NNO, TSCD, KIN, NEBIKI, SNO) VALUES (500, 7, 100, 0, 3);");
    EXPECT_EQ(insert(7, payment(1, 0)), 501);
    const std::int64_t top = insert(7, payment(1, 0));
    EXPECT_EQ(top, 502);
    ASSERT_EQ(remove(top), Done);
    EXPECT_EQ(insert(7, payment(1, 0)), 503) << "a deleted number is not given again";
    EXPECT_EQ(all("SELECT COUNT(*) FROM (SELECT NNO FROM T_NYUKIN UNION ALL SELECT NNO FROM old.T_NYUKIN) "
                  "GROUP BY NNO HAVING COUNT(*) > 1;"),
              "");
}

TEST_F(NyukinRecords, AClosedMonthIsTheMonthOfTheLastCloseAndEveryMonthBefore) {
    set_closed_month("2009-03-01");
    using std::chrono::day;
    using std::chrono::year;
    EXPECT_TRUE(Nyukin_In_Closed_Month(Date{year(2009), std::chrono::March, day(31)}));
    EXPECT_TRUE(Nyukin_In_Closed_Month(Date{year(2008), std::chrono::December, day(1)}));
    EXPECT_FALSE(Nyukin_In_Closed_Month(Date{year(2009), std::chrono::April, day(1)}));
}

}  // namespace

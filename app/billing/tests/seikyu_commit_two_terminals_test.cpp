// Two terminals on one shop: this one gathers the invoice candidates and
// commits them; between the two, the other terminal (a forked process with
// a Temp.Mdb of its own, or the sqlite3 program as another clerk's program)
// records, corrects or deletes a payment, commits the same candidates,
// enters, corrects or deletes a slip, cancels (or cancels and makes again)
// the previous invoice, or changes or deletes the customer. Every invoice
// carrying a balance then counts exactly the payments it archives, no
// customer is invoiced twice for one closing date, and each latest invoice
// bills what the customer owes, worked out by sqlite3 from every slip and
// payment of both files apart from the program. And a clerk on the other
// terminal records payments all through a large commit, each going in
// between two batches.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>
#include <thread>

#include "app/billing/seikyu_commit_rows.h"
#include "app/billing/seikyu_data_create.h"
#include "app/billing/seikyu_delete.h"
#include "app/billing/seikyu_print_sources.h"
#include "app/billing/tests/store_fixture.h"
#include "app/core/records/slip_records.h"
#include "app/core/records/system_records.h"
#include "app/core/tests/forked_clerk.h"
#include "app/core/values/date_routines.h"
#include "app/core/values/value_routines.h"
#include "app/masters/tokuisaki_as_shown.h"
#include "app/masters/tokuisaki_save.h"
#include "app/receivables/nyukin_records.h"
#include "app/slip_entry/slip_insert.h"
#include "platform/db/lock_holder.h"
#include "testsupport/shop/other_terminal.h"

namespace billing_test {
namespace {

using namespace orvane;
using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

// Customers of the month-end code 99, all carrying their balance forward:
// 1 was invoiced 50,000 in March and paid 20,000 in April; 2 bought a slip
// of 5,400 in April; 3 was invoiced 10,000 in March and paid 4,000 in
// April, buying nothing (a candidate of payments only).
constexpr const char* kShop = R"(
INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, SKHOHO, SIME, SMDATE, InitZan) VALUES
 (1, '花山', 1, 0, 99, '2009-03-31', 50000), (2, '鈴木', 1, 0, 99, NULL, 0), (3, '田中', 1, 0, 99, '2009-03-31', 10000);
INSERT INTO T_SEIKYU (SNO, TSCD, SMDATE, SKDATE, CNNAME, ZENZAN, NYUKIN, KAIAGE, TAX, TOTAL, SKHOHO) VALUES
 (19030001, 1, '2009-03-31', '2009-04-02', '花山', 50000, 0, 0, 0, 50000, 0),
 (19030002, 3, '2009-03-31', '2009-04-02', '田中', 10000, 0, 0, 0, 10000, 0);
INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, NYHOHO, KIN, NEBIKI, BIKO) VALUES
 (1, 1, '2009-04-10', 1, 20000, 0, ''), (2, 3, '2009-04-15', 1, 3800, 200, '');
INSERT INTO T_URIAGE (DNO, CNCD, CNNAME, KSHOHO, HINMEI, TDNAME, HTDATE, TOTAL, TAX, SNO) VALUES
 (201, 2, '鈴木', 1, '花束', '山田', '2009-04-20', 5400, 400, 0);
INSERT INTO T_URIAGES (DNO, EDA, SHNAME, SU, KIN) VALUES (201, 1, '花束', 1, 5000);
)";

// Customer 4 of the closing-day code 20 bills its purchases alone: its
// March invoice 19030003 billed slip 401 of 3,150, which lies in the
// archive; slip 402 of 7,625 is open. March's counter stands at 3.
constexpr const char* kPurchasesOnly = R"(
INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, SKHOHO, KZHOHO, SIME, SMDATE, InitZan, PTNNO) VALUES
 (4, '森', 1, 1, 0, 20, '2009-03-31', 0, 1);
INSERT INTO T_SEIKYU (SNO, TSCD, SMDATE, SKDATE, CNNAME, ZENZAN, NYUKIN, KAIAGE, TAX, TOTAL, SKHOHO) VALUES
 (19030003, 4, '2009-03-31', '2009-04-02', '森', 0, 0, 3150, 233, 3150, 1);
INSERT INTO S_SNO (YYMM, NO) VALUES (903, 3);
INSERT INTO T_URIAGE (DNO, CNCD, CNNAME, KSHOHO, HINMEI, HTDATE, TOTAL, TAX, SNO) VALUES
 (402, 4, '森', 1, '鉢', '2009-04-12', 7625, 565, 0);
INSERT INTO T_URIAGES (DNO, EDA, SHNAME, SU, KIN) VALUES (402, 1, '鉢', 1, 7060);
)";
constexpr const char* kPurchasesOnlyArchive = R"(
INSERT INTO T_URIAGE (DNO, CNCD, CNNAME, KSHOHO, HINMEI, HTDATE, SKDATE, TOTAL, TAX, SNO) VALUES
 (401, 4, '森', 1, '花束', '2009-03-25', '2009-04-02', 3150, 233, 19030003);
INSERT INTO T_URIAGES (DNO, EDA, SHNAME, SU, KIN) VALUES (401, 1, '花束', 1, 2917);
)";

class Two_Terminals : public Store {
protected:
    void SetUp() override {
        Store::SetUp();
        System_Rec.Kno = 1;
        data(kShop);
    }

    // The test's files as SetUp leaves them, the other terminal's work file
    // gone: for each case of a table.
    void start_again() {
        TearDown();
        for (const std::string* file : {&data_path, &old_path, &temp_path}) std::filesystem::remove(*file);
        std::filesystem::remove_all(dir.path() / "other");
        SetUp();
    }

    // The other terminal's work, run to its end; its exit status.
    int other_terminal(const std::function<void()>& work) {
        return testsupport::other_terminal_run(dir.path() / "other", work);
    }

    // What customer `tscd` owes at the end of `closing`: the opening balance
    // and every credit slip up to that day less every payment up to that
    // day, in both files.
    std::string owed(int tscd, const Date& closing) {
        const std::string next = Date_Sql(Date{std::chrono::sys_days(closing) + std::chrono::days(1)});
        const std::string c = std::to_string(tscd);
        return run_sqlite(
            data_path,
            "ATTACH '" + old_path + "' AS o; SELECT (SELECT IFNULL(InitZan, 0) FROM M_TOKUISAKI WHERE TSCD = " + c +
                ") + (SELECT IFNULL(SUM(TOTAL), 0) FROM (SELECT CNCD, KSHOHO, HTDATE, TOTAL FROM main.T_URIAGE "
                "UNION ALL SELECT CNCD, KSHOHO, HTDATE, TOTAL FROM o.T_URIAGE) WHERE CNCD = " +
                c + " AND KSHOHO = 1 AND HTDATE < '" + next +
                "') - (SELECT IFNULL(SUM(KIN + NEBIKI), 0) FROM (SELECT TSCD, NYDATE, KIN, NEBIKI FROM main.T_NYUKIN "
                "UNION ALL SELECT TSCD, NYDATE, KIN, NEBIKI FROM o.T_NYUKIN) WHERE TSCD = " +
                c + " AND NYDATE < '" + next + "');");
    }

    // The customer's latest invoice: closing date, payments counted, amount.
    std::string latest(int tscd) {
        return data("SELECT SMDATE, NYUKIN, TOTAL FROM T_SEIKYU WHERE TSCD = " + std::to_string(tscd) + ";");
    }

    // Each payment of the customer as it stands: its file, amount and the
    // invoice it was archived under.
    std::string payments(int tscd) {
        const std::string where = " FROM T_NYUKIN WHERE TSCD = " + std::to_string(tscd);
        return data("SELECT 'open', KIN + NEBIKI, SNO" + where + " ORDER BY NYDATE;") + "\n" +
               old("SELECT 'archived', KIN + NEBIKI, SNO" + where + " ORDER BY NYDATE;");
    }

    // Every invoice, current and archived, and the counters.
    std::string invoices() {
        return data("SELECT * FROM T_SEIKYU ORDER BY SNO; SELECT * FROM S_SNO;") + "\n" +
               old("SELECT * FROM T_SEIKYU ORDER BY SNO;");
    }

    // Every row of the customer in both files.
    std::string everything_of(int tscd) {
        const std::string c = std::to_string(tscd);
        const std::string rows = "SELECT * FROM T_SEIKYU WHERE TSCD = " + c + " ORDER BY SNO; SELECT * FROM T_NYUKIN " +
                                 "WHERE TSCD = " + c + " ORDER BY NNO; SELECT * FROM T_URIAGE WHERE CNCD = " + c +
                                 " ORDER BY DNO; SELECT * FROM T_URIAGES WHERE DNO IN (SELECT DNO FROM T_URIAGE " +
                                 "WHERE CNCD = " + c + ") ORDER BY DNO, EDA;";
        return data(rows + "SELECT * FROM M_TOKUISAKI WHERE TSCD = " + c + ";") + "\n" + old(rows);
    }
};

Nyukin_Values paid(Currency kin, int d) {
    Nyukin_Values v;
    v.NYDATE = Date{year(2009), month(4), day(static_cast<unsigned>(d))};
    v.NYHOHO = 1;
    v.KIN = kin;
    return v;
}

// The issue's case and its kin: a payment of customer 1 up to the closing
// date recorded, corrected or deleted on the other terminal between this
// terminal's gathering and its commit. The candidate is refused as changed,
// with nothing of it done (before, the invoice counted 20,000 and archived
// every payment under its number); gathered again, it is invoiced for what
// the customer owes, and the next invoice carries exactly that.
TEST_F(Two_Terminals, APaymentRecordedBetweenGatheringAndCommitIsNeverArchivedUncounted) {
    struct Case {
        const char* what;
        std::function<void()> other;
        const char* owed;
    };
    const Case cases[] = {
        {"records 7,000 on 25 April", [] { Nyukin_Insert(1, paid(7000, 25)); }, "23000"},
        {"corrects 20,000 to 15,000", [] { Nyukin_Update(*Nyukin_Shown_Read(1), paid(15000, 10)); }, "35000"},
        {"deletes the 20,000", [] { Nyukin_Delete(*Nyukin_Shown_Read(1)); }, "50000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_again();

        Seikyu_Data_Create(99, kApril);
        ASSERT_EQ(temp("SELECT NYUKIN, TOTAL FROM W_SEIKYU WHERE TSCD = 1;"), "20000|30000");
        ASSERT_EQ(other_terminal(c.other), 0);
        const std::string before = payments(1) + latest(1);

        const Seikyu_Commit_Outcome outcome = Seikyu_Commit_Candidates();
        ASSERT_EQ(outcome.failures.size(), 1u);
        EXPECT_EQ(outcome.failures[0].tscd, 1);
        EXPECT_EQ(outcome.failures[0].reason, "集計の後に入金が登録・修正・削除されています。");
        EXPECT_NE(Seikyu_Commit_Failure_Text(outcome.failures).find("集計し直してから"), std::string::npos);
        EXPECT_EQ(payments(1) + latest(1), before) << "nothing of the candidate is done";
        EXPECT_EQ(outcome.committed.size(), 2u) << "the other candidates go on";

        Seikyu_Data_Create(99, kApril);
        const Seikyu_Commit_Outcome again = Seikyu_Commit_Candidates();
        EXPECT_TRUE(again.failures.empty());
        EXPECT_EQ(owed(1, kApril), c.owed);
        EXPECT_EQ(data("SELECT TOTAL FROM T_SEIKYU WHERE TSCD = 1;"), c.owed);
        EXPECT_EQ(data("SELECT COUNT(*) FROM T_NYUKIN WHERE TSCD = 1;"), "0");
        const std::string sno = data("SELECT SNO FROM T_SEIKYU WHERE TSCD = 1;");
        EXPECT_EQ(old("SELECT IFNULL(SUM(KIN + NEBIKI), 0) FROM T_NYUKIN WHERE TSCD = 1 AND SNO = " + sno + ";"),
                  data("SELECT NYUKIN FROM T_SEIKYU WHERE TSCD = 1;"))
            << "the invoice counts exactly the payments archived under it";
        EXPECT_EQ(data("SELECT 50000 - NYUKIN FROM T_SEIKYU WHERE TSCD = 1;"), c.owed);

        Seikyu_Data_Create(99, kMay);
        EXPECT_EQ(temp("SELECT ZENZAN FROM W_SEIKYU WHERE TSCD = 1;"), c.owed) << "the next invoice carries it";
    }
}

// Both terminals gather the same run; the other commits it first. This
// terminal's candidates, the one of payments only included, are refused as
// the one with slips is: one invoice per customer for the closing date, the
// payment counted once, and nothing of them left to print (before, customer
// 3 got a second invoice counting its payment again).
TEST_F(Two_Terminals, ACandidateCommittedOnTheOtherTerminalIsInvoicedOnce) {
    Seikyu_Data_Create(99, kApril);
    ASSERT_EQ(temp("SELECT TSCD, NYUKIN, KAIAGE, TOTAL FROM W_SEIKYU WHERE TSCD = 3;"), "3|4000|0|6000");
    ASSERT_EQ(other_terminal([] {
                  Seikyu_Data_Create(99, kApril);
                  if (!Seikyu_Commit_Candidates().failures.empty()) throw std::runtime_error("not committed");
              }),
              0);
    const std::string committed_once = invoices() + payments(3);

    const Seikyu_Commit_Outcome outcome = Seikyu_Commit_Candidates();
    EXPECT_TRUE(outcome.committed.empty());
    ASSERT_EQ(outcome.failures.size(), 3u);
    for (const Seikyu_Commit_Failure& f : outcome.failures) {
        SCOPED_TRACE(f.tscd);
        EXPECT_EQ(f.reason, "集計の後に、他の端末でこの締日までの請求締めが行われています。");
    }
    EXPECT_EQ(invoices() + payments(3), committed_once);
    EXPECT_EQ(run_sqlite(data_path, "ATTACH '" + old_path +
                                        "' AS o; SELECT TSCD, COUNT(*) FROM (SELECT TSCD, SMDATE FROM main.T_SEIKYU "
                                        "UNION ALL SELECT TSCD, SMDATE FROM o.T_SEIKYU) WHERE SMDATE = '2009-04-30' "
                                        "GROUP BY TSCD;"),
              "1|1\n2|1\n3|1");
    EXPECT_EQ(latest(3), "2009-04-30|4000|6000");
    EXPECT_EQ(owed(3, kApril), "6000");

    Seikyu_Hold_Uncommitted();
    EXPECT_TRUE(Seikyu_Run_Invoices().empty()) << "a refused candidate is not printed";
}

// Slips between gathering and commit, entered or corrected by another
// clerk's program: a corrected slip refuses its candidate as changed; a new
// one leaves the invoice as gathered, is named to the shop and stays open
// for the next invoice, which bills it.
TEST_F(Two_Terminals, ASlipCorrectedRefusesItsCandidateAndANewOneWaitsForTheNextInvoice) {
    Seikyu_Data_Create(99, kApril);
    data("UPDATE T_URIAGE SET TOTAL = 6480, TAX = 480 WHERE DNO = 201;");
    Seikyu_Commit_Outcome outcome = Seikyu_Commit_Candidates();
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].tscd, 2);
    EXPECT_EQ(outcome.failures[0].reason, "伝票番号 201 の伝票が集計の後に変更されています。");
    EXPECT_EQ(data("SELECT DNO, SNO FROM T_URIAGE;"), "201|0");

    Seikyu_Data_Create(99, kApril);
    data(
        "INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, HINMEI, HTDATE, TOTAL, TAX, SNO) VALUES "
        "(202, 2, 1, '鉢', '2009-04-28', 1080, 80, 0);");
    outcome = Seikyu_Commit_Candidates();
    EXPECT_TRUE(outcome.failures.empty());
    ASSERT_EQ(outcome.left_open.size(), 1u);
    EXPECT_EQ(outcome.left_open[0].tscd, 2);
    EXPECT_EQ(outcome.left_open[0].dnos, std::vector<std::int64_t>{202});
    EXPECT_EQ(Seikyu_Left_Open_Text(outcome.left_open),
              "得意先コード 2 の請求書には、集計の後に入力された伝票（伝票番号 202）は入っていません。"
              "これらの伝票は次回の請求に入ります。");
    EXPECT_EQ(latest(2), "2009-04-30|0|6480");
    EXPECT_EQ(data("SELECT DNO, SNO FROM T_URIAGE;"), "202|0");

    Seikyu_Data_Create(99, kMay);
    EXPECT_TRUE(Seikyu_Commit_Candidates().failures.empty());
    EXPECT_EQ(latest(2), "2009-05-31|0|" + owed(2, kMay));
    EXPECT_EQ(owed(2, kMay), "7560");
}

// What a candidate stands on besides its slips and payments, changed on
// the other terminal between this terminal's gathering and its commit: the
// previous invoice cancelled, or cancelled and made again (also with the
// same amount, for a balance carried forward), the customer's closing day
// changed, a listed slip or the customer deleted. The candidate is refused
// as changed, named, with nothing of it done; gathered again, the invoice is
// what a gathering after the other terminal's work makes. Before, the
// previous invoice was compared only by the amount of a balance carried
// forward: customer 4's invoice came out at 7,625 where 10,775 was owed,
// and slip 401 was named as entered after the gathering.
TEST_F(Two_Terminals, APreviousInvoiceOrCustomerChangedBetweenGatheringAndCommitRefusesTheCandidate) {
    struct Case {
        const char* what;
        std::int64_t code, tscd;
        std::function<void()> other;
        const char* reason;
        const char* latest_after;  // the customer's latest invoice once gathered again and committed
    };
    const auto cancel = [](std::int64_t sno) {
        if (!Seikyu_Delete(sno)) throw std::runtime_error("not cancelled");
    };
    // The other terminal's own run of March for the code, every candidate
    // ticked for closing.
    const auto make_march = [](std::int64_t code) {
        Seikyu_Data_Create(code, Date{year(2009), month(3), day(31)});
        Temp_Db().execute("UPDATE W_SEIKYU SET SIMEFLG = -1");
        if (Seikyu_Commit_Candidates().committed.size() != 1) throw std::runtime_error("not made again");
    };
    const Case cases[] = {
        {"cancels the previous invoice of purchases alone", 20, 4, [&] { cancel(19030003); },
         "集計の後に、他の端末で前回の請求（請求書番号 19030003）が取り消されています。", "2009-04-30|0|10775"},
        {"cancels it and makes it again", 20, 4,
         [&] {
             cancel(19030003);
             make_march(20);
         },
         "集計の後に、他の端末で前回の請求書が請求書番号 19030003 から 19030004 に変わっています。",
         "2009-04-30|0|7625"},
        {"cancels a balance carried forward", 99, 3, [&] { cancel(19030002); },
         "集計の後に、他の端末で前回の請求（請求書番号 19030002）が取り消されています。", "2009-04-30|4000|6000"},
        {"cancels it and makes it again with the same amount", 99, 3,
         [&] {
             cancel(19030002);
             make_march(99);
         },
         "集計の後に、他の端末で前回の請求書が請求書番号 19030002 から 19030004 に変わっています。",
         "2009-04-30|4000|6000"},
        {"moves the customer to the closing day 10", 20, 4,
         [] {
             Tokuisaki_Changes changes;
             changes.TSNAME = "森";
             changes.SKHOHO = 1;
             changes.KSHOHO = 1;
             changes.SIME = 10;
             changes.PTNNO = 1;
             const Tokuisaki_As_Shown shown = Tokuisaki_As_Shown_Read(Data_Db(), 4);
             if (!Tokuisaki_Save(4, changes, &shown.customer)) throw std::runtime_error("not saved");
         },
         "集計の後に、他の端末で得意先の締日が変更されています。", "2009-03-31|0|3150"},
        {"deletes the listed slip", 20, 4,
         [] {
             Data_Db().execute("DELETE FROM T_URIAGES WHERE DNO = 402");
             Data_Db().execute("DELETE FROM T_URIAGE WHERE DNO = 402");
         },
         "伝票番号 402 の伝票がありません。", "2009-03-31|0|3150"},
        {"deletes the customer", 20, 4, [] { Data_Db().execute("DELETE FROM M_TOKUISAKI WHERE TSCD = 4"); },
         "集計の後に、他の端末で得意先が削除されています。", "2009-03-31|0|3150"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_again();
        data(kPurchasesOnly);
        old(kPurchasesOnlyArchive);

        Seikyu_Data_Create(c.code, kApril);
        ASSERT_EQ(other_terminal(c.other), 0);
        const std::string before = everything_of(static_cast<int>(c.tscd));

        const Seikyu_Commit_Outcome outcome = Seikyu_Commit_Candidates();
        ASSERT_EQ(outcome.failures.size(), 1u);
        EXPECT_EQ(outcome.failures[0].tscd, c.tscd);
        EXPECT_EQ(outcome.failures[0].reason, c.reason);
        EXPECT_TRUE(outcome.failures[0].regather);
        EXPECT_TRUE(outcome.left_open.empty()) << "no slip is named as entered after the gathering";
        EXPECT_EQ(everything_of(static_cast<int>(c.tscd)), before) << "nothing of the candidate is done";

        Seikyu_Data_Create(c.code, kApril);
        const Seikyu_Commit_Outcome again = Seikyu_Commit_Candidates();
        EXPECT_TRUE(again.failures.empty());
        EXPECT_TRUE(again.left_open.empty());
        EXPECT_EQ(latest(static_cast<int>(c.tscd)), c.latest_after);
    }
}

// Customer 4 stored with blanks around its name, postal code and address:
// between this terminal's gathering and its commit, the other terminal
// saves a cash slip of May for it, which writes the customer's texts back
// from the slip, trimmed. The invoice shows the same name and address
// either way, so the candidate is committed (before, it was refused as
// changed). A slip that really renames the customer or moves its address
// still refuses it.
TEST_F(Two_Terminals, ACustomerTrimmedByASlipSavedMeanwhileIsInvoicedAndARealChangeIsRefused) {
    struct Case {
        const char* what;
        const char* name;
        const char* address;
        const char* reason;  // nullptr: committed
    };
    const Case cases[] = {
        {"as the master has it", " 森 ", " 東京都千代田区丸の内1-1 ", nullptr},
        {"renamed", "森商店", "東京都千代田区丸の内1-1",
         "集計の後に、他の端末で得意先の名前・住所が変更されています。"},
        {"moved", " 森 ", "東京都港区芝1-1", "集計の後に、他の端末で得意先の名前・住所が変更されています。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_again();
        data(kPurchasesOnly);
        old(kPurchasesOnlyArchive);
        data(
            "UPDATE M_TOKUISAKI SET TSNAME = ' 森 ', TSZIP = '100-0001 ', TSADDR = ' 東京都千代田区丸の内1-1 ' "
            "WHERE TSCD = 4;");

        Seikyu_Data_Create(20, kApril);
        ASSERT_EQ(other_terminal([&c] {
                      Slip_Fields f;
                      f.set("In_DENKBN", "0");
                      f.set("In_HTDATE", 0, "09");
                      f.set("In_HTDATE", 1, "5");
                      f.set("In_HTDATE", 2, "2");
                      f.set("In_CNCD", "4");
                      f.set("In_CNNAME", c.name);
                      f.set("In_CNZIP", "100-0001 ");
                      f.set("In_CNADDR", c.address);
                      f.set("In_KSHOHO", "0");
                      f.set("In_HINMEI", "花束");
                      f.set("In_SHOKEI", "1,000");
                      f.set("In_TAX", "80");
                      f.set("In_TOTAL", "1,080");
                      Meisai_Array lines(1);
                      lines[0].SHNAME = "花束";
                      lines[0].SU = 1;
                      lines[0].TANKA = 1000;
                      lines[0].KIN = 1000;
                      Slip_Save_Rec.Todoke_Mode = 2;     // no destination
                      Slip_Save_Rec.Tokuisaki_Mode = 1;  // the customer written back from the slip
                      Slip_Insert(f, lines);
                  }),
                  0);
        ASSERT_EQ(data("SELECT TSNAME || '|' || TSZIP || '|' || TSADDR FROM M_TOKUISAKI WHERE TSCD = 4;"),
                  Trim_Text(c.name) + "|100-0001|" + Trim_Text(c.address))
            << "the slip stored the customer trimmed";

        const Seikyu_Commit_Outcome outcome = Seikyu_Commit_Candidates();
        if (!c.reason) {
            EXPECT_TRUE(outcome.failures.empty());
            EXPECT_EQ(latest(4), "2009-04-30|0|7625");
            EXPECT_EQ(data("SELECT CNNAME FROM T_SEIKYU WHERE TSCD = 4;"), "森");
            continue;
        }
        ASSERT_EQ(outcome.failures.size(), 1u);
        EXPECT_EQ(outcome.failures[0].tscd, 4);
        EXPECT_EQ(outcome.failures[0].reason, c.reason);
        EXPECT_EQ(latest(4), "2009-03-31|0|3150") << "nothing of the candidate is done";
    }
}

// A clerk on the other terminal records payments while this one commits
// the closing day of 400 customers more, eight batches: each save the clerk
// starts while a batch is under way goes in when that batch ends, not after
// the whole commit, and none is refused for the commit's lock. The clerk
// starts a save whenever it sees the commit holding the file (and after
// the commit, one after the other), and notes how many of the run's
// invoices are committed once its save is in.
TEST_F(Two_Terminals, AClerksSaveDuringALargeCommitGoesInBetweenBatches) {
    data(
        "WITH RECURSIVE n(c) AS (SELECT 1001 UNION ALL SELECT c + 1 FROM n WHERE c < 1400) "
        "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, SKHOHO, SIME, SMDATE) "
        "SELECT c, '花店' || c, 1, 0, 99, '2009-03-31' FROM n;"
        "WITH RECURSIVE n(d) AS (SELECT 0 UNION ALL SELECT d + 1 FROM n WHERE d < 3999) "
        "INSERT INTO T_URIAGE (DNO, CNCD, CNNAME, KSHOHO, HINMEI, TDNAME, HTDATE, TOTAL, TAX, SNO) "
        "SELECT 100000 + d, 1001 + d / 10, '花店', 1, '花束', '山田', '2009-04-20', 2160, 160, 0 FROM n;"
        "INSERT INTO T_URIAGES (DNO, EDA, SHNAME, SU, KIN) SELECT DNO, 1, 'バラ', 10, 2000 FROM T_URIAGE "
        "WHERE DNO >= 100000;"
        "INSERT INTO T_URIAGES (DNO, EDA, SHNAME, SU, KIN) SELECT DNO, 2, 'かすみ草', 1, 160 FROM T_URIAGE "
        "WHERE DNO >= 100000;"
        // The clerk's customer, of another closing day.
        "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, SKHOHO, SIME) VALUES (900, '窓口', 1, 0, 20);");
    Seikyu_Data_Create(99, kApril);
    const std::int64_t candidates = std::stoll(temp("SELECT COUNT(*) FROM W_SEIKYU WHERE SIMEFLG <> 0;"));
    ASSERT_EQ(candidates, 403);

    const std::filesystem::path noted = dir.path() / "clerk's saves";
    const auto committed = [] {
        return std::get<std::int64_t>(*Data_Db().scalar("SELECT COUNT(*) FROM T_SEIKYU WHERE SMDATE = '2009-04-30'"));
    };
    Close_Databases();
    program_fixture::Forked_Clerk clerk(dir.path() / "clerk refused", [&] {
        return [&] {
            // Looked at every millisecond: a batch may take only a few.
            for (const auto patience = std::chrono::steady_clock::now() + testsupport::kPatience;
                 !platform::db::lock_holder(data_path) && committed() != candidates &&
                 std::chrono::steady_clock::now() < patience;)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Nyukin_Values v = paid(1000, 5);
            v.NYDATE = Date{year(2009), month(5), day(5)};
            if (Nyukin_Insert(900, v).outcome != Nyukin_Outcome::Done) throw std::runtime_error("not stored");
            std::ofstream(noted, std::ios::app) << committed() << "\n";
        };
    });
    const Seikyu_Commit_Outcome outcome = Seikyu_Commit_Candidates();
    const std::string refused = clerk.stop();

    EXPECT_EQ(refused, "") << "no save refused";
    EXPECT_TRUE(outcome.failures.empty()) << Seikyu_Commit_Failure_Text(outcome.failures);
    EXPECT_EQ(static_cast<std::int64_t>(outcome.committed.size()), candidates);
    std::set<std::int64_t> between;  // what was committed when a save went in during the commit
    for (const std::string& line : lines(testsupport::read_file(noted))) {
        const std::int64_t done = std::stoll(line);
        if (done > 0 && done < candidates) between.insert(done);
    }
    EXPECT_GE(between.size(), 3u) << ::testing::PrintToString(between);
    for (std::int64_t done : between) EXPECT_EQ(done % 50, 0) << "a save goes in between two batches";
    EXPECT_EQ(data("SELECT COUNT(*) FROM T_NYUKIN WHERE TSCD = 900;"), std::to_string(clerk.done()));
}

}  // namespace
}  // namespace billing_test

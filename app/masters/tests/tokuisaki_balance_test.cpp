// The receivable balance over real DATA.mdb and OldDATA.mdb files, written
// with the sqlite3 program and the stored balance read back with it.
#include <gtest/gtest.h>

#include <functional>

#include "app/core/data/database_paths.h"
#include "app/masters/tests/masters_fixture.h"
#include "app/masters/tokuisaki_balance.h"
#include "platform/forms/dialog_script.h"

using namespace orvane;
namespace pf = platform::forms;

namespace {

class TokuisakiBalanceTest : public masters_test::MastersTest {
protected:
    void SetUp() override {
        MastersTest::SetUp();
        // Customer 1 starts with InitZan 10000 and a stored ZAN of 777. The computed balance
        // builds on InitZan, while 777 only shows whether an update wrote the column.
        add_customer(1, "花子", "InitZan, ZAN", "10000, 777");
        // Customer 2 exists so that its credit slip can be shown not to reach customer 1's
        // balance.
        add_customer(2, "別の客", "InitZan", "0");
    }

    // A slip: credit (KSHOHO 1) or cash (0), in the live or the archive file.
    void slip(std::int64_t dno, std::int64_t customer, int kshoho, std::int64_t total, bool archived = false) {
        const std::string sql = "INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, TOTAL, URKBN) VALUES (" +
                                std::to_string(dno) + ", " + std::to_string(customer) + ", " + std::to_string(kshoho) +
                                ", " + std::to_string(total) + ", " + std::to_string(dno % 3) + ");";
        archived ? old_sql(sql) : data_sql(sql);
    }
    void payment(std::int64_t customer, const std::string& kin, const std::string& nebiki, bool archived = false) {
        // Archived payments get NNO 900 plus the rows already there, so successive archive rows
        // get 900, 901 and so on. Live rows pass NULL.
        const std::string sql = "INSERT INTO T_NYUKIN (NNO, TSCD, KIN, NEBIKI) VALUES (" +
                                std::string(archived ? "900 + (SELECT count(*) FROM T_NYUKIN)" : "NULL") + ", " +
                                std::to_string(customer) + ", " + kin + ", " + nebiki + ");";
        archived ? old_sql(sql) : data_sql(sql);
    }
    std::string stored_zan(std::int64_t customer) {
        // data_sql returns the sqlite3 program's output, so a value comes back with a trailing
        // newline, as in "9800\n".
        return data_sql("SELECT ZAN FROM M_TOKUISAKI WHERE TSCD = " + std::to_string(customer) + ";");
    }
};

TEST_F(TokuisakiBalanceTest, BalanceIsOpeningPlusCreditSlipsLessPaymentsAndDiscountsInBothFiles) {
    EXPECT_EQ(Tokuisaki_Zan_Calc(1), 10000) << "no slips or payments: the opening balance";

    struct Step {
        const char* what;
        std::function<void()> change;
        Currency balance;
    };
    // Worked: 10000 + 5400 = 15400. The archived credit slip brings it to 17400. Payment 3000 with
    // discount 200 takes 3200 off, giving 14200. Then 13200, 12700 (Null discount counts 0), 12600
    // (Null payment counts 0). Overpaying 20000 gives -7400.
    const Step steps[] = {
        {"credit slip", [this] { slip(1, 1, 1, 5400); }, 15400},
        {"cash slip changes nothing", [this] { slip(2, 1, 0, 9999); }, 15400},
        {"archived credit slip keeps counting", [this] { slip(3, 1, 1, 2000, true); }, 17400},
        {"another customer's slip", [this] { slip(4, 2, 1, 50000); }, 17400},
        {"payment 3,000 with discount 200", [this] { payment(1, "3000", "200"); }, 14200},
        {"archived payment", [this] { payment(1, "1000", "0", true); }, 13200},
        {"payment without a discount value", [this] { payment(1, "500", "NULL"); }, 12700},
        {"discount without a payment value", [this] { payment(1, "NULL", "100"); }, 12600},
        {"invoices and month-end rows play no part",
         [this] {
             data_sql(
                 "INSERT INTO T_SEIKYU (SNO, TSCD, TOTAL) VALUES (1, 1, 99999);"
                 "INSERT INTO T_URIKAKE (TSCD) VALUES (1);");
         },
         12600},
        {"overpaid: negative balance", [this] { payment(1, "20000", "0"); }, -7400},
    };
    // The steps run in order on the same data, so each expected balance includes every change
    // before it.
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(Tokuisaki_Zan_Calc(1), s.balance) << s.what;
    }
}

TEST_F(TokuisakiBalanceTest, CodeZeroAndUnknownCustomersGiveZero) {
    // A credit slip filed under code 0 must not give code 0 a balance.
    slip(1, 0, 1, 5000);  // a credit slip without a registered orderer
    EXPECT_EQ(Tokuisaki_Zan_Calc(0), 0);
    EXPECT_EQ(Tokuisaki_Zan_Calc(404), 0);
    data_sql("UPDATE M_TOKUISAKI SET InitZan = NULL WHERE TSCD = 1;");
    EXPECT_EQ(Tokuisaki_Zan_Calc(1), 0) << "a Null opening balance counts 0";
}

TEST_F(TokuisakiBalanceTest, UpdateStoresTheBalanceAndLeavesOthersAlone) {
    slip(1, 1, 1, 3000);
    payment(1, "3000", "200");
    EXPECT_TRUE(Tokuisaki_Zan_Update(1));
    // 10000 + 3000 credit - 3000 paid - 200 discount = 9800, which replaces the 777 stored in
    // SetUp. Customer 2 keeps its 0.
    EXPECT_EQ(stored_zan(1), "9800\n");
    EXPECT_EQ(stored_zan(2), "0\n");

    EXPECT_TRUE(Tokuisaki_Zan_Update(404)) << "an unknown code changes nothing";
    EXPECT_EQ(data_sql("SELECT count(*) FROM M_TOKUISAKI;"), "2\n");
}

TEST_F(TokuisakiBalanceTest, FailedComputationKeepsTheStoredBalanceAndSaysSo) {
    slip(1, 1, 1, 3000);
    // The databases are closed so the next computation opens them again from the paths, taking the
    // changed archive path.
    Close_Databases();
    const std::filesystem::path broken = pf / "DataBase" / "broken.mdb";
    testsupport::write_file(broken, "this is not a database file, just text that fills a page or so");
    // With the archive path on a text file, the archive part of the computation fails while the
    // live file can still be read.
    OldData_Mdb_Path = broken.string();

    std::string reason;
    EXPECT_EQ(Tokuisaki_Zan_Calc(1, &reason), std::nullopt);
    EXPECT_FALSE(reason.empty());

    pf::DialogScript script;
    // The script answers the message box that the failed update shows, and records it for the
    // checks below.
    script.answer(pf::MsgResult::Ok);
    EXPECT_FALSE(Tokuisaki_Zan_Update(1));
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].title, "売掛残");
    EXPECT_NE(script.shown()[0].text.find("得意先コード 1 の売掛残は変更していません。"), std::string::npos);
    EXPECT_EQ(stored_zan(1), "777\n") << "the stored balance is kept, not set to 0";
}

TEST_F(TokuisakiBalanceTest, UpdateJoinsTheCallersTransaction) {
    {
        // The update runs while this immediate transaction is open on the same connection. Leaving
        // the block without a commit has to undo the slip and the written balance together.
        auto tx = Data_Db().begin(platform::db::TxMode::Immediate);
        Data_Db().execute("INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, TOTAL) VALUES (10, 1, 1, 500)");
        EXPECT_TRUE(Tokuisaki_Zan_Update(1)) << "no second transaction is begun";
        // Not committed: the slip and its balance go together.
    }
    EXPECT_EQ(stored_zan(1), "777\n");

    {
        auto tx = Data_Db().begin(platform::db::TxMode::Immediate);
        Data_Db().execute("INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, TOTAL) VALUES (10, 1, 1, 500)");
        EXPECT_TRUE(Tokuisaki_Zan_Update(1));
        tx.commit();
    }
    // Once committed: 10000 opening + 500 credit = 10500.
    EXPECT_EQ(stored_zan(1), "10500\n");
}

}  // namespace

// The customer delete with its cascade over DATA.mdb and OldDATA.mdb,
// checked with the sqlite3 program: what goes, what stays, and that a
// failure half-way leaves both files as they were.
#include <gtest/gtest.h>

#include "app/core/data/database_paths.h"
#include "app/core/records/customer_records.h"
#include "app/masters/tests/masters_fixture.h"
#include "app/masters/tokuisaki_delete.h"
#include "platform/forms/dialog_script.h"
#include "testsupport/database_lock.h"

using namespace orvane;
namespace pf = platform::forms;

namespace {

// What refers to customers 1 and 2 (and to slips without a customer, code 0)
// in each file: counts per table and customer, as one text to compare.
constexpr const char* kCensusLive =
    "SELECT 'M_TOKUISAKI', TSCD, count(*) FROM M_TOKUISAKI GROUP BY TSCD;"
    "SELECT 'T_SEIKYU', TSCD, count(*) FROM T_SEIKYU GROUP BY TSCD;"
    "SELECT 'T_NYUKIN', TSCD, count(*) FROM T_NYUKIN GROUP BY TSCD;"
    "SELECT 'T_URIAGE', CNCD, count(*) FROM T_URIAGE GROUP BY CNCD;"
    "SELECT 'T_URIAGES', DNO, count(*) FROM T_URIAGES GROUP BY DNO;"
    "SELECT 'T_TEIKI', CNCD, count(*) FROM T_TEIKI GROUP BY CNCD;"
    "SELECT 'T_URIKAKE', TSCD, count(*) FROM T_URIKAKE GROUP BY TSCD;";
constexpr const char* kCensusArchive =
    "SELECT 'T_SEIKYU', TSCD, count(*) FROM T_SEIKYU GROUP BY TSCD;"
    "SELECT 'T_NYUKIN', TSCD, count(*) FROM T_NYUKIN GROUP BY TSCD;"
    "SELECT 'T_URIAGE', CNCD, count(*) FROM T_URIAGE GROUP BY CNCD;"
    "SELECT 'T_URIAGES', DNO, count(*) FROM T_URIAGES GROUP BY DNO;"
    "SELECT 'T_URIKAKE', TSCD, count(*) FROM T_URIKAKE GROUP BY TSCD;";

class TokuisakiDeleteTest : public masters_test::MastersTest {
protected:
    void SetUp() override {
        MastersTest::SetUp();
        add_customer(1, "消す客");
        add_customer(2, "残す客");
        // Slips 11, 12 of customer 1, 21 of customer 2, 31 of no customer;
        // every slip has two lines. Archived: 13 (customer 1), 22 (customer 2).
        data_sql(
            "INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, TOTAL) VALUES (11, 1, 1, 100), (12, 1, 0, 100), (21, 2, 1, 100),"
            " (31, 0, 0, 100);"
            "INSERT INTO T_URIAGES (DNO, EDA) VALUES (11, 1), (11, 2), (12, 1), (12, 2), (21, 1), (21, 2), (31, 1), "
            "(31, 2);"
            "INSERT INTO T_SEIKYU (SNO, TSCD) VALUES (1, 1), (2, 2);"
            "INSERT INTO T_NYUKIN (TSCD, KIN) VALUES (1, 10), (1, 20), (2, 30);"
            "INSERT INTO T_TEIKI (CNCD) VALUES (1), (2);"
            "INSERT INTO T_URIKAKE (TSCD) VALUES (1), (2);");
        old_sql(
            "INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, TOTAL) VALUES (13, 1, 1, 100), (22, 2, 1, 100);"
            "INSERT INTO T_URIAGES (DNO, EDA) VALUES (13, 1), (13, 2), (22, 1), (22, 2);"
            "INSERT INTO T_SEIKYU (SNO, TSCD) VALUES (3, 1), (4, 2);"
            "INSERT INTO T_NYUKIN (NNO, TSCD, KIN) VALUES (5, 1, 10), (6, 2, 20);"
            "INSERT INTO T_URIKAKE (TSCD) VALUES (1), (2);");
    }
};

TEST_F(TokuisakiDeleteTest, DeletesTheCustomerAndEverythingReferringToItInBothFiles) {
    Tokuisaki_Rec.TSCD = 1;
    Tokuisaki_Delete();
    for (const platform::db::Row& r : Data_Db().query("PRAGMA database_list"))
        EXPECT_NE(r.text("name"), "OldData") << "the archive is detached again";

    EXPECT_EQ(data_sql(kCensusLive),
              "M_TOKUISAKI|2|1\n"
              "T_SEIKYU|2|1\n"
              "T_NYUKIN|2|1\n"
              "T_URIAGE|0|1\n"  // the slip without a customer stays
              "T_URIAGE|2|1\n"
              "T_URIAGES|21|2\n"
              "T_URIAGES|31|2\n"
              "T_TEIKI|2|1\n"
              "T_URIKAKE|2|1\n");
    EXPECT_EQ(old_sql(kCensusArchive),
              "T_SEIKYU|2|1\n"
              "T_NYUKIN|2|1\n"
              "T_URIAGE|2|1\n"
              "T_URIAGES|22|2\n"
              "T_URIKAKE|2|1\n");
}

TEST_F(TokuisakiDeleteTest, NoCustomerLoadedDeletesNothing) {
    const std::string live = data_sql(kCensusLive);
    const std::string archive = old_sql(kCensusArchive);
    Tokuisaki_Rec_Clear();
    Tokuisaki_Rec.TSCD = 0;
    Tokuisaki_Delete();
    EXPECT_EQ(data_sql(kCensusLive), live) << "the slips without a customer are not taken for its slips";
    EXPECT_EQ(old_sql(kCensusArchive), archive);
}

TEST_F(TokuisakiDeleteTest, RunsAgainAfterwardsWithTheArchiveDetached) {
    Tokuisaki_Rec.TSCD = 1;
    Tokuisaki_Delete();
    Tokuisaki_Rec.TSCD = 2;
    Tokuisaki_Delete();  // attaches the archive again under the same name
    EXPECT_EQ(data_sql("SELECT count(*) FROM M_TOKUISAKI;"), "0\n");
    EXPECT_EQ(old_sql("SELECT count(*) FROM T_URIAGE;"), "0\n");
}

TEST_F(TokuisakiDeleteTest, FailureHalfWayEndsTheProgramWithNothingDeleted) {
    const std::string live = data_sql(kCensusLive);
    const std::string archive = old_sql(kCensusArchive);
    // The archive's month-end table is missing: the statement for it, late
    // in the cascade, fails after the live file's rows were deleted.
    old_sql("DROP TABLE T_URIKAKE;");
    Close_Databases();
    Tokuisaki_Rec.TSCD = 1;
    EXPECT_EXIT(
        {
            pf::DialogScript script;
            script.answer(pf::MsgResult::Ok);
            Tokuisaki_Delete();
        },
        ::testing::ExitedWithCode(1), "OldData.T_URIKAKE(.|\n)*Tokuisaki_Delete");

    EXPECT_EQ(data_sql(kCensusLive), live);
    const std::string census = kCensusArchive;
    EXPECT_EQ(old_sql(census.substr(0, census.find("SELECT 'T_URIKAKE'"))),
              archive.substr(0, archive.find("T_URIKAKE")));
}

// Another clerk's program holds either file: the clerk is told in Japanese,
// nothing is deleted, the program goes on, and the delete works once the
// other program has let go.
TEST_F(TokuisakiDeleteTest, AnotherClerksLockIsAMessageAndDeletesNothing) {
    const std::string live = data_sql(kCensusLive);
    const std::string archive = old_sql(kCensusArchive);
    for (const std::string* file : {&Data_Mdb_Path, &OldData_Mdb_Path}) {
        SCOPED_TRACE(*file);
        Tokuisaki_Rec.TSCD = 1;
        testsupport::HeldDatabaseLock other_clerk(*file);
        pf::DialogScript script;
        script.answer(pf::MsgResult::Ok);
        EXPECT_FALSE(Tokuisaki_Delete());
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text.rfind("他の端末がデータを使用中です。", 0), 0u) << script.shown()[0].text;
    }
    EXPECT_EQ(data_sql(kCensusLive), live);
    EXPECT_EQ(old_sql(kCensusArchive), archive);
    Tokuisaki_Rec.TSCD = 1;
    EXPECT_TRUE(Tokuisaki_Delete());
    EXPECT_EQ(data_sql("SELECT count(*) FROM M_TOKUISAKI WHERE TSCD = 1;"), "0\n");
}

}  // namespace

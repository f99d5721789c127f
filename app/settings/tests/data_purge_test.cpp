// The purge of unneeded data over DATA.mdb and OldDATA.mdb on 31 March 2010:
// the month bounds, what each purge keeps and removes in both files, a run
// that fails half-way or finds the archive locked (neither file changes),
// and the purge screen's checks, question and result flag. The files are
// filled and read with the sqlite3 program.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>

#include "app/core/data/database_paths.h"
#include "app/core/records/customer_records.h"
#include "app/core/records/screen_state.h"
#include "app/core/records/system_records.h"
#include "app/masters/b_tokuisaki_update.h"
#include "app/masters/tests/masters_fixture.h"
#include "app/masters/tests/screen_helpers.h"
#include "app/masters/tokuisaki_balance.h"
#include "app/masters/tokuisaki_initzan_lock.h"
#include "app/settings/b_batch.h"
#include "app/settings/data_purge.h"
#include "platform/clock/clock.h"
#include "platform/db/database.h"
#include "testsupport/background_process.h"
#include "testsupport/database_lock.h"
#include "testsupport/shop/other_terminal.h"

using namespace orvane;
using namespace masters_test::screen;
using Lines = std::vector<std::string>;
using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

namespace {

Date date(int y, unsigned m, unsigned d) { return Date(year(y), month(m), day(d)); }

TEST(PurgeBound, CalendarMonthsBackWithTheDayCutToTheMonthsEnd) {
    const struct {
        Date today;
        int months;
        Date bound;
    } cases[] = {
        {date(2010, 3, 31), 24, date(2008, 3, 31)},   {date(2010, 3, 31), 1, date(2010, 2, 28)},
        {date(2012, 3, 31), 1, date(2012, 2, 29)},    {date(2010, 3, 31), 13, date(2009, 2, 28)},
        {date(2010, 1, 15), 1, date(2009, 12, 15)},   {date(2010, 5, 31), 1, date(2010, 4, 30)},
        {date(2010, 3, 31), 999, date(1926, 12, 31)},
    };
    for (const auto& c : cases) EXPECT_EQ(Purge_Bound(c.today, c.months), c.bound) << c.months;
}

// Destinations 1..5, cash customers 11, 12, 17, credit customers 13 (owing
// 500), 14 (balance Null), 15 and 16 (settled); slips in both files around
// the bound of one month, 28 February 2010.
constexpr const char* Live_Rows = R"(
INSERT INTO M_TODOKE (TDCD, TDNAME) VALUES (1, '境界'), (2, '古い'), (3, '過去分で最近'), (4, '未使用'),
  (5, '過去分で古い');
INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, ZAN) VALUES (11, '現金古', 0, 0), (12, '現金過去分最近', 0, 0),
  (13, '掛残高', 1, 500), (14, '掛NULL', 1, NULL), (15, '掛ゼロ', 1, 0), (16, '掛最近', 1, 0), (17, '現金境界', 0, 0);
INSERT INTO T_URIAGE (DNO, TDCD, TDNAME, CNCD, KSHOHO, HTDATE) VALUES
  (1001, 1, '境界', 17, 0, '2010-02-28'), (1002, 2, '古い', 11, 0, '2010-01-10'), (1003, 2, '古い', 15, 1, '2010-01-05'),
  (1004, 0, '', 13, 1, '2009-12-01'), (1005, 0, '', 16, 1, '2010-03-20'), (1006, 0, '', 0, 0, NULL),
  (1007, 0, '', 14, 1, '2009-11-11');
INSERT INTO T_URIAGES (DNO, EDA, SHCD) VALUES (1001, 1, 1), (1002, 1, 1), (1002, 2, 2), (1003, 1, 1), (1004, 1, 1);
INSERT INTO T_TEIKI (CNCD, TDCD) VALUES (11, 2), (15, 4), (13, 1);
INSERT INTO T_NYUKIN (TSCD, NYDATE, KIN) VALUES (15, '2009-12-20', 1000), (13, '2009-12-20', 500);
INSERT INTO T_SEIKYU (SNO, TSCD) VALUES (501, 15), (502, 13);
INSERT INTO T_URIKAKE (TSCD, GTDATE) VALUES (15, '2009-12-01'), (13, '2009-12-01');
)";
constexpr const char* Archive_Rows = R"(
INSERT INTO T_URIAGE (DNO, TDCD, CNCD, KSHOHO, HTDATE) VALUES (901, 3, 12, 0, '2010-03-01'),
  (902, 5, 15, 1, '2009-05-01'), (903, 0, 11, 0, '2008-01-01');
INSERT INTO T_URIAGES (DNO, EDA, SHCD) VALUES (901, 1, 1), (902, 1, 1), (902, 2, 1), (903, 1, 1);
INSERT INTO T_NYUKIN (NNO, TSCD) VALUES (71, 15), (72, 13);
INSERT INTO T_SEIKYU (SNO, TSCD) VALUES (401, 15);
INSERT INTO T_URIKAKE (TSCD, GTDATE) VALUES (15, '2009-06-01');
)";

// Every row of both files that a purge may touch, as one text.
constexpr const char* Slip_Rows =
    "SELECT 'U', DNO, TDCD, CNCD FROM T_URIAGE; SELECT 'L', DNO, EDA FROM T_URIAGES; "
    "SELECT 'N', TSCD FROM T_NYUKIN; SELECT 'S', SNO FROM T_SEIKYU; SELECT 'K', TSCD FROM T_URIKAKE;";
constexpr const char* Master_Rows =
    "SELECT 'D', TDCD FROM M_TODOKE; SELECT 'C', TSCD FROM M_TOKUISAKI; SELECT 'T', CNCD, TDCD FROM T_TEIKI;";

class DataPurgeTest : public masters_test::MastersTest {
protected:
    void SetUp() override {
        MastersTest::SetUp();
        platform::clock::set_now(platform::clock::DateTime{2010, 3, 31, 10, 0, 0});
        data_sql(Live_Rows);
        old_sql(Archive_Rows);
    }

    std::string both_files() { return data_sql(std::string(Master_Rows) + Slip_Rows) + "--\n" + old_sql(Slip_Rows); }
};

struct Check {
    bool archive;  // OldDATA.mdb, else DATA.mdb
    const char* query;
    Lines rows;
};

struct PurgeCase {
    Purge_Kind kind;
    std::vector<Check> checks;
};

TEST_F(DataPurgeTest, EachPurgeKeepsWhatRecentSlipsOfEitherFileUseAndRemovesTheRest) {
    const PurgeCase cases[] = {
        {Purge_Kind::Todoke,
         {
             // 1 used on the bound, 3 by a recent archived slip.
             {false, "SELECT TDCD FROM M_TODOKE ORDER BY 1;", {"1", "3"}},
             {false,
              "SELECT DNO, TDCD, TDNAME FROM T_URIAGE WHERE DNO IN (1001, 1002, 1003) ORDER BY 1;",
              {"1001|1|境界", "1002|0|古い", "1003|0|古い"}},
             {false, "SELECT CNCD, TDCD FROM T_TEIKI ORDER BY 1;", {"11|0", "13|1", "15|0"}},
             {true, "SELECT DNO, TDCD FROM T_URIAGE ORDER BY 1;", {"901|3", "902|0", "903|0"}},
             {false, "SELECT count(*) FROM M_TOKUISAKI;", {"7"}},
         }},
        {Purge_Kind::Genkin_Tokuisaki,
         {
             // 17 used on the bound, 12 by a recent archived slip; credit
             // customers are not looked at.
             {false, "SELECT TSCD FROM M_TOKUISAKI ORDER BY 1;", {"12", "13", "14", "15", "16", "17"}},
             {false, "SELECT DNO, CNCD FROM T_URIAGE WHERE DNO IN (1001, 1002) ORDER BY 1;", {"1001|17", "1002|0"}},
             {true, "SELECT DNO, CNCD FROM T_URIAGE ORDER BY 1;", {"901|12", "902|15", "903|0"}},
             {false, "SELECT CNCD, TDCD FROM T_TEIKI ORDER BY 2;", {"13|1", "0|2", "15|4"}},
             {false, "SELECT count(*) FROM T_URIAGES;", {"5"}},
         }},
        {Purge_Kind::Kake_Tokuisaki,
         {
             // Only 15: 13 owes, 14's balance is Null, 16 bought recently.
             {false, "SELECT TSCD FROM M_TOKUISAKI WHERE KSHOHO = 1 ORDER BY 1;", {"13", "14", "16"}},
             {false, "SELECT DNO FROM T_URIAGE ORDER BY 1;", {"1001", "1002", "1004", "1005", "1006", "1007"}},
             {false, "SELECT DNO, EDA FROM T_URIAGES ORDER BY 1, 2;", {"1001|1", "1002|1", "1002|2", "1004|1"}},
             {false, "SELECT CNCD FROM T_TEIKI ORDER BY 1;", {"11", "13"}},
             {false,
              "SELECT TSCD FROM T_NYUKIN UNION ALL SELECT SNO FROM T_SEIKYU UNION ALL SELECT TSCD FROM T_URIKAKE;",
              {"13", "502", "13"}},
             {true, "SELECT DNO FROM T_URIAGE ORDER BY 1;", {"901", "903"}},
             {true, "SELECT DNO FROM T_URIAGES ORDER BY 1;", {"901", "903"}},
             {true,
              "SELECT count(*) FROM T_NYUKIN WHERE TSCD = 15 UNION ALL SELECT count(*) FROM T_SEIKYU "
              "UNION ALL SELECT count(*) FROM T_URIKAKE;",
              {"0", "0", "0"}},
             {true, "SELECT NNO FROM T_NYUKIN;", {"72"}},
         }},
        {Purge_Kind::Genkin_Uriage,
         {
             // Cash slips before the bound; on it, credit ones and undated stay.
             {false, "SELECT DNO FROM T_URIAGE ORDER BY 1;", {"1001", "1003", "1004", "1005", "1006", "1007"}},
             {false, "SELECT DNO, EDA FROM T_URIAGES ORDER BY 1, 2;", {"1001|1", "1003|1", "1004|1"}},
             {true, "SELECT DNO FROM T_URIAGE ORDER BY 1;", {"901", "902"}},
             {true, "SELECT DNO, EDA FROM T_URIAGES ORDER BY 1, 2;", {"901|1", "902|1", "902|2"}},
             {false, "SELECT count(*) FROM M_TOKUISAKI;", {"7"}},
         }},
    };
    for (const PurgeCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        data_sql(
            "DELETE FROM M_TODOKE; DELETE FROM M_TOKUISAKI; DELETE FROM T_URIAGE; DELETE FROM T_URIAGES; "
            "DELETE FROM T_TEIKI; DELETE FROM T_NYUKIN; DELETE FROM T_SEIKYU; DELETE FROM T_URIKAKE;" +
            std::string(Live_Rows));
        old_sql(
            "DELETE FROM T_URIAGE; DELETE FROM T_URIAGES; DELETE FROM T_NYUKIN; DELETE FROM T_SEIKYU; "
            "DELETE FROM T_URIKAKE;" +
            std::string(Archive_Rows));
        Data_Purge_Run({{c.kind, 1}});
        for (const Check& check : c.checks)
            EXPECT_EQ(check.archive ? old_rows(check.query) : data_rows(check.query), check.rows) << check.query;
    }
}

TEST_F(DataPurgeTest, AFailureAnywhereInTheRunChangesNeitherFile) {
    const std::string before = both_files();

    // Half-way: the live file's deletes are done when the archive refuses.
    old_sql("CREATE TRIGGER refuse BEFORE DELETE ON T_URIAGES BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    EXPECT_THROW(Data_Purge_Run({{Purge_Kind::Todoke, 1}, {Purge_Kind::Kake_Tokuisaki, 1}}), platform::db::DbError);
    EXPECT_EQ(both_files(), before);
    old_sql("DROP TRIGGER refuse;");

    // Another program holds the archive's write lock throughout.
    const testsupport::TempDir dir("purge-lock");
    const std::filesystem::path script = dir / "hold.py", ready = dir / "ready", release = dir / "release";
    testsupport::write_file(script, R"(import os, sqlite3, sys, time
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("BEGIN IMMEDIATE")
open(sys.argv[2] + ".part", "w").close()
os.rename(sys.argv[2] + ".part", sys.argv[2])
while not os.path.exists(sys.argv[3]):
    time.sleep(0.05)
db.execute("ROLLBACK")
)");
    {
        testsupport::BackgroundProcess holder(
            testsupport::python_command(script, {old_mdb().string(), ready.string(), release.string()}),
            dir / "hold.log");
        ASSERT_TRUE(testsupport::wait_for([&] { return std::filesystem::exists(ready); }));
        try {
            Data_Purge_Run({{Purge_Kind::Genkin_Uriage, 1}});
            ADD_FAILURE() << "the locked archive was written";
        } catch (const platform::db::DbError& e) {
            EXPECT_TRUE(e.busy()) << e.what();
        }
        testsupport::write_file(release, "");
        EXPECT_EQ(holder.wait_exit(), 0);
    }
    EXPECT_EQ(both_files(), before);

    // The connection is whole afterwards: the next run works.
    Data_Purge_Run({{Purge_Kind::Genkin_Uriage, 1}});
    EXPECT_EQ(old_rows("SELECT DNO FROM T_URIAGE ORDER BY 1;"), (Lines{"901", "902"}));
}

// A credit customer, the highest code, whose opening balance of 5,000 a
// close took over and who paid it off, switched to cash and was purged with
// the cash customers: its payment and month rows stay, so that the balance
// lists of past months keep them. A customer registered next with an
// opening balance of 8,000 gets a code of its own, not the purged one: its
// opening balance is open (no close has taken it over) and its balance is
// its own 8,000, and the past months' rows still name no customer.
TEST_F(DataPurgeTest, ACustomerRegisteredAfterThePurgeStartsCleanAndPastMonthsKeepTheirRows) {
    data_sql(
        "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, SKHOHO, SIME, InitZan, ZAN, INITZANFLG) VALUES "
        "(18, '元掛売り', 0, 1, 99, 5000, 0, '200910');");
    old_sql(
        "INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, KIN) VALUES (81, 18, '2009-11-10', 5000); "
        "INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, NYUKIN, URIAGE, TOZAN) VALUES "
        "(18, '2009-10-01', 5000, 0, 0, 5000), (18, '2009-11-01', 5000, 5000, 0, 0);");
    Data_Purge_Run({{Purge_Kind::Genkin_Tokuisaki, 1}});
    const char* past = "SELECT TSCD, GTDATE, ZENZAN, NYUKIN, TOZAN FROM T_URIKAKE WHERE TSCD = 18 ORDER BY GTDATE;";
    const Lines past_months = old_rows(past);
    ASSERT_EQ(past_months.size(), 2u);
    ASSERT_EQ(data_rows("SELECT max(TSCD) FROM M_TOKUISAKI;"), Lines{"17"});

    System_Rec.Kshoho = 1;
    System_Rec.Skhoho = 1;
    Close_Databases();
    auto* screen = new B_Tokuisaki_Update;
    screen->show_modeless();
    ASSERT_TRUE(sim::wait_active(screen));
    screen->control_as<pf::BoxControl>("In_TSNAME")->Set_Text("新しい客");
    screen->control_as<pf::BoxControl>("In_Initzan")->Set_Text("8000");
    pf::DialogScript script;
    answer(script, 0);
    sim::mouse_click(screen->control("B1"));
    settle();
    EXPECT_EQ(script.unanswered(), 0u);

    EXPECT_EQ(data_rows("SELECT TSCD, InitZan, ZAN FROM M_TOKUISAKI WHERE TSNAME = '新しい客';"),
              Lines{"19|8000|8000"});
    EXPECT_FALSE(Tokuisaki_Initzan_Locked(19)) << "no close has taken the new customer's opening balance over";
    EXPECT_EQ(Tokuisaki_Zan_Calc(19), 8000);
    EXPECT_EQ(old_rows(past), past_months);
    EXPECT_EQ(data_rows("SELECT count(*) FROM M_TOKUISAKI WHERE TSCD = 18;"), Lines{"0"});
    Tokuisaki_Rec_Clear();
    Active_Code_Field = nullptr;
    Active_Code_Label = nullptr;
}

class BBatchTest : public DataPurgeTest {
protected:
    void open() {
        Close_Databases();
        screen_ = new B_Batch;
        screen_->show_modeless();
        ASSERT_TRUE(sim::wait_active(screen_));
        settle();
    }
    QCheckBox* box(int i) const { return screen_->control_as<QCheckBox>("Check1", i); }
    pf::BoxControl* months(int i) const { return screen_->control_as<pf::BoxControl>("In_Month", i); }
    bool closed() const { return pf::Screen::find_screen("B_Batch") == nullptr; }

    B_Batch* screen_ = nullptr;
};

TEST_F(BBatchTest, NothingIsPurgedWithoutAnOptionAMonthCountAndAYes) {
    const std::string before = both_files();
    open();
    EXPECT_FALSE(Batch_Done);
    for (int i = 0; i < B_Batch::Options; ++i) {
        EXPECT_FALSE(box(i)->isChecked());
        EXPECT_EQ(months(i)->Text(), "24");
    }
    // A click on a box, ticking or clearing it, moves on to its month count.
    for (int i : {3, 3, 0}) {
        sim::mouse_click(box(i));
        settle();
        EXPECT_EQ(focused(screen_), "In_Month(" + std::to_string(i) + ")");
    }
    EXPECT_TRUE(box(0)->isChecked());
    EXPECT_FALSE(box(3)->isChecked());
    const std::filesystem::path shots = std::filesystem::path(ORVANE_BIN_DIR).parent_path() / "test-output";
    std::filesystem::create_directories(shots);
    EXPECT_TRUE(screen_->grab().toImage().save(QString::fromStdString((shots / "b_batch.png").string())));

    pf::DialogScript script;
    std::string refusal, question;
    for (const char* count : {"0", ""}) {
        months(0)->Set_Text(count);
        balloon(script, &refusal);
        sim::mouse_click(screen_->control("B1"));
        settle();
        EXPECT_EQ(refusal, "いずれかを指定して下さい。") << count;
    }
    months(0)->Set_Text("24");
    answer(script, 1, &question);  // いいえ
    sim::mouse_click(screen_->control("B1"));
    settle();
    EXPECT_EQ(question, "指定した条件でﾃﾞｰﾀを削除します。\n宜しいですか。");
    ASSERT_FALSE(closed());
    EXPECT_EQ(script.unanswered(), 0u);
    screen_->unload();
    settle();
    EXPECT_FALSE(Batch_Done);

    open();
    balloon(script, &refusal);
    refusal.clear();
    sim::mouse_click(screen_->control("B1"));
    settle();
    EXPECT_EQ(refusal, "いずれかを指定して下さい。") << "nothing ticked";
    sim::mouse_click(screen_->control("EXIT"));
    settle();
    EXPECT_TRUE(closed());
    EXPECT_FALSE(Batch_Done);
    EXPECT_EQ(both_files(), before);
}

TEST_F(BBatchTest, AConfirmedRunPurgesInOptionOrderAndSetsTheFlag) {
    // Destination 6's only slip is a cash slip of 20 January: the
    // destinations are looked at before the old cash slips go.
    data_sql(
        "INSERT INTO M_TODOKE (TDCD, TDNAME) VALUES (6, '現金のみ');"
        "INSERT INTO T_URIAGE (DNO, TDCD, KSHOHO, HTDATE) VALUES (1008, 6, 0, '2010-01-20');");
    open();
    sim::mouse_click(box(3));
    months(3)->Set_Text("1");
    sim::mouse_click(box(0));
    months(0)->Set_Text("3");
    pf::DialogScript script;
    answer(script, 0);
    sim::mouse_click(screen_->control("B1"));
    settle();
    EXPECT_TRUE(closed());
    EXPECT_TRUE(Batch_Done);
    EXPECT_EQ(data_rows("SELECT TDCD FROM M_TODOKE ORDER BY 1;"), (Lines{"1", "2", "3", "6"}));
    EXPECT_EQ(data_rows("SELECT count(*) FROM T_URIAGE WHERE DNO IN (1002, 1008);"), Lines{"0"});
}

// Two terminals: while this clerk's question is open, the other terminal (a
// forked process) enters a slip for destination 2 and cash customer 11,
// both unused for months. The purge judges "unused" as it deletes, so both
// stay; the others of the run go.
TEST_F(BBatchTest, ADestinationOrCustomerUsedByAnotherTerminalWhileTheQuestionIsOpenStays) {
    open();
    sim::mouse_click(box(0));
    months(0)->Set_Text("1");
    sim::mouse_click(box(1));
    months(1)->Set_Text("1");
    testsupport::TempDir other{"other-terminal"};
    pf::DialogScript script;
    answer_after(script, [&] {
        EXPECT_EQ(
            0, testsupport::other_terminal_run(other.path(), [] {
                Data_Db().execute(
                    "INSERT INTO T_URIAGE (DNO, TDCD, CNCD, KSHOHO, HTDATE) VALUES (1009, 2, 11, 0, '2010-03-30')");
            }));
    });
    sim::mouse_click(screen_->control("B1"));
    settle();
    EXPECT_EQ(script.unanswered(), 0u);
    EXPECT_TRUE(Batch_Done);
    EXPECT_EQ(data_rows("SELECT TDCD FROM M_TODOKE ORDER BY 1;"), (Lines{"1", "2", "3"}));
    EXPECT_EQ(data_rows("SELECT TSCD FROM M_TOKUISAKI WHERE KSHOHO = 0 ORDER BY 1;"), (Lines{"11", "12", "17"}));
    EXPECT_EQ(data_rows("SELECT TDCD || '|' || CNCD FROM T_URIAGE WHERE DNO = 1009;"), Lines{"2|11"});
}

// Another clerk's program holds the archive: the clerk reads in Japanese
// why nothing was deleted, never SQLite's words, and the screen stays.
TEST_F(BBatchTest, AnotherClerksLockIsToldInJapanese) {
    const std::string before = both_files();
    open();
    sim::mouse_click(box(3));
    months(3)->Set_Text("1");
    std::string message;
    {
        testsupport::HeldDatabaseLock other_clerk(old_mdb());
        pf::DialogScript script;
        answer(script, 0);
        balloon(script, &message);
        sim::mouse_click(screen_->control("B1"));
        settle();
        EXPECT_EQ(script.unanswered(), 0u);
    }
    std::erase(message, '\r');  // the balloon's own line breaks
    std::erase(message, '\n');
    EXPECT_NE(message.find("他の端末がデータを使用中です。"), std::string::npos) << message;
    EXPECT_EQ(message.find("locked"), std::string::npos) << message;
    EXPECT_FALSE(closed());
    EXPECT_FALSE(Batch_Done);
    EXPECT_EQ(both_files(), before);
}

}  // namespace

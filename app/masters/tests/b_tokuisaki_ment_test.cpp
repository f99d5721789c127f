// The customer detail screen on fixture database files: its modes and locks,
// the delete guards and the delete, the save read back with the sqlite3
// program, the ledger's colours and picks, the payment button, the postal
// lookups, the code list, the export and the label button.
#include <gtest/gtest.h>

#include <QLabel>
#include <filesystem>
#include <functional>

#include "app/core/data/database_paths.h"
#include "app/core/records/customer_records.h"
#include "app/core/records/payment_records.h"
#include "app/core/records/screen_state.h"
#include "app/core/records/system_records.h"
#include "app/masters/b_tokuisaki_list.h"
#include "app/masters/b_tokuisaki_ment.h"
#include "app/masters/masters_menu.h"
#include "app/masters/tests/screen_helpers.h"
#include "app/masters/tests/zip_fixture.h"
#include "app/masters/tokuisaki_as_shown.h"
#include "app/masters/tokuisaki_balance.h"
#include "app/masters/tokuisaki_delete.h"
#include "app/masters/tokuisaki_delete_check.h"
#include "app/masters/tokuisaki_initzan_lock.h"
#include "app/masters/tokuisaki_ment_open.h"
#include "app/masters/tokuisaki_ment_services.h"
#include "app/masters/tokuisaki_save.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/log/log.h"
#include "testsupport/shop/other_terminal.h"

using namespace orvane;
using namespace masters_test::screen;
namespace fs = std::filesystem;

namespace {

class BTokuisakiMentTest : public masters_test::ZipTest {
protected:
    void SetUp() override {
        ZipTest::SetUp();
        Masters_Menu_Install();
        System_Rec.Kshoho = 1;
        System_Rec.Skhoho = 1;
        System_Rec.NOHINSHO = -1;
        Set_Ment_Slip_View([this](std::int64_t dno) { opened.push_back("slip " + std::to_string(dno)); });
        Set_Ment_Invoice_View([this](std::int64_t sno, int mode) {
            opened.push_back("invoice " + std::to_string(sno) + " mode " + std::to_string(mode));
        });
    }
    void TearDown() override {
        for (int i = 0; i < Menu_Count; ++i) Set_Menu_Opener(i, {});
        Set_Ment_Slip_View({});
        Set_Ment_Invoice_View({});
        Set_Ment_Payment_Entry({});
        Tokuisaki_Rec_Clear();
        Active_Code_Field = nullptr;
        Active_Code_Label = nullptr;
        ZipTest::TearDown();
    }

    // A credit customer with its methods, closing day and pattern.
    void add_credit_customer(std::int64_t code, std::string_view name, std::int64_t zan = 0,
                             std::string_view more_columns = {}, std::string_view more_values = {}) {
        std::string columns = "KSHOHO, SKHOHO, KZHOHO, SIME, PTNNO, ZAN, TSKANA";
        std::string values = "1, 1, 1, 99, 2, " + std::to_string(zan) + ", 'ﾀﾅｶ'";
        if (!more_columns.empty()) {
            columns += ", " + std::string(more_columns);
            values += ", " + std::string(more_values);
        }
        add_customer(code, name, columns, values);
    }
    static std::string credit_slip(std::int64_t dno, std::int64_t orderer, std::int64_t total) {
        return "INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, TOTAL, HTDATE) VALUES (" + std::to_string(dno) + ", " +
               std::to_string(orderer) + ", 1, " + std::to_string(total) + ", '2009-12-01');";
    }

    B_Tokuisaki_Ment* open(std::int64_t code, int mode) {
        Close_Databases();
        Tokuisaki_Ment_Open(code, mode);
        screen_ = dynamic_cast<B_Tokuisaki_Ment*>(pf::Screen::find_screen("B_Tokuisaki_Ment"));
        EXPECT_NE(screen_, nullptr);
        if (screen_) {
            EXPECT_TRUE(sim::wait_active(screen_));
        }
        settle();
        return screen_;
    }
    bool closed() {
        settle();
        return pf::Screen::find_screen("B_Tokuisaki_Ment") == nullptr;
    }

    pf::BoxControl* box(const char* name) const { return screen_->control_as<pf::BoxControl>(name); }
    std::string text(const char* name) const { return box(name)->Text(); }
    bool enabled(const char* name) const { return screen_->control(name)->isEnabled(); }
    void click(const char* name) { sim::mouse_click(screen_->control(name)); }

    // Presses a button whose refusal shows in the error balloon; its text.
    std::string refusal_of(const char* button) {
        pf::DialogScript script;
        std::string message;
        balloon(script, &message);
        click(button);
        settle();
        EXPECT_EQ(script.unanswered(), 0u);
        return message;
    }
    // Presses a button and answers its question (0 "はい", 1 "いいえ").
    std::string question_of(const char* button, int reply) {
        pf::DialogScript script;
        std::string message;
        answer(script, reply, &message);
        click(button);
        EXPECT_EQ(script.unanswered(), 0u);
        return message;
    }

    // A message on one line: the balloon breaks its lines where it likes.
    static std::string one_line(std::string text) {
        std::erase(text, '\r');
        std::erase(text, '\n');
        return text;
    }

    void ledger_sql(const std::string& script) {
        Close_Databases();
        sql(Temp_Mdb_Path, script);
    }

    B_Tokuisaki_Ment* screen_ = nullptr;
    std::vector<std::string> opened;
};

// A name, address, postal code or phone an earlier version stored with
// characters the forms print as stand-ins is told as the screen opens,
// naming each as the boxes name what they refuse; an ordinary customer,
// and one whose postal code holds a non-breaking hyphen (which prints as
// "-"), opens without a word.
TEST_F(BTokuisakiMentTest, ANameThatPrintsWithStandInsIsToldAsTheScreenOpens) {
    add_credit_customer(1, "\U00020BB7田花子", 0, "TSADDR", "'東京都\U0001F338区'");
    add_credit_customer(2, "山田花子");
    add_credit_customer(3, "山田花子", 0, "TSZIP, TSTEL1, TSTEL3", "'812\uFE630011', '\u260E092', '45\U0001F4DE'");
    add_credit_customer(4, "山田花子", 0, "TSZIP, TSTEL2", "'812\u20110011', '123\u2011'");
    const std::pair<std::int64_t, std::vector<std::string>> cases[] = {
        {1, {"「\U00020BB7」(U+20BB7)「\U0001F338」(U+1F338)は印刷できない文字のため、「?」で印刷されます。"}},
        {2, {}},
        {3,
         {"「\uFE63」(U+FE63)「\u260E」(U+260E)「\U0001F4DE」(U+1F4DE)は印刷できない文字のため、「?」で印刷されます。"}},
        {4, {}},
    };
    for (const auto& [code, told] : cases) {
        SCOPED_TRACE(code);
        pf::DialogScript script;
        script.answer(pf::MsgResult::Ok);
        ASSERT_NE(open(code, 1), nullptr);
        std::vector<std::string> shown;
        for (const auto& dialog : script.shown()) shown.push_back(dialog.text);
        EXPECT_EQ(shown, told);
        EXPECT_EQ(text("In_TSNAME"), code == 1 ? "\U00020BB7田花子" : "山田花子") << "the stored text as it is";
        screen_->unload();
        ASSERT_TRUE(closed());
    }
}

TEST_F(BTokuisakiMentTest, ViewOnlyDisablesTheEntriesAndAClosedOpeningBalanceLocksOnlyItself) {
    add_credit_customer(1, "山田", 0, "INITZANFLG", "'2009/12'");
    const char* entries[] = {"In_TSNAME", "In_TSZIP",   "In_TSADDR", "In_TSTEL1", "In_TSTEL2",
                             "In_TSTEL3", "In_KSHOHO",  "In_SKHOHO", "In_SIME",   "In_KOZA",
                             "In_MAIL",   "In_Comment", "In_Ksite",  "In_Initzan"};

    open(1, 0);
    for (const char* name : entries) EXPECT_FALSE(enabled(name)) << name;
    EXPECT_FALSE(enabled("B1"));
    EXPECT_FALSE(enabled("B2"));
    EXPECT_FALSE(screen_->control("B_Zancalc")->isVisible());
    EXPECT_FALSE(screen_->control("TZsrc")->isVisible());
    for (const char* name : {"B3", "B4", "B5", "EXIT"}) EXPECT_TRUE(enabled(name)) << name;
    EXPECT_EQ(text("In_TSNAME"), "山田");
    EXPECT_EQ(text("In_TSCD"), "1");

    open(1, 1);
    EXPECT_FALSE(enabled("In_Initzan")) << "the month-end close took the opening balance over";
    for (const char* name : entries)
        if (std::string_view(name) != "In_Initzan") {
            EXPECT_TRUE(enabled(name)) << name;
        }
    EXPECT_TRUE(screen_->control("B_Zancalc")->isVisible());
    EXPECT_EQ(Tokuisaki_Rec.Found, 0);
}

// The opening balance is locked once any close has taken it over: this
// program's, which notes it, and an older installation's, which left the
// customer's month rows in either file (also when an earlier version took
// it over again). Where no close has (registered since the conversion, or
// a cancel took the close that did away), it is open, as for a customer of
// this program before its first close.
TEST_F(BTokuisakiMentTest, AnOpeningBalanceAnyCloseTookOverIsLockedAndOneNoneTookIsOpen) {
    struct Case {
        const char* what;
        const char* flag;
        const char* live_month;      // a month row in DATA.mdb, or none
        const char* archived_month;  // one in OldDATA.mdb, or none
        bool open;
    };
    const Case cases[] = {
        {"converted, months archived", "''", nullptr, "2009-10-01", false},
        {"converted, its only row in DATA.mdb", "''", "2009-11-01", nullptr, false},
        {"converted, a row in each file", "''", "2009-11-01", "2009-10-01", false},
        {"converted, the cancel's blank", "' '", nullptr, "2009-10-01", false},
        {"converted, taken over again by an earlier version", "'200912'", "2009-12-01", "2009-10-01", false},
        {"this program's close took it over", "'200912'", "2009-12-01", nullptr, false},
        {"this program's close, quiet since", "'200911'", nullptr, nullptr, false},
        {"registered since the conversion", "''", nullptr, nullptr, true},
        {"the close that took it over cancelled", "' '", nullptr, nullptr, true},
    };
    std::int64_t code = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++code;
        add_credit_customer(code, "客", 0, "INITZANFLG, INITZAN", std::string(c.flag) + ", 5000");
        const auto month_row = [&](const char* month) {
            return "INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, TOZAN) VALUES (" + std::to_string(code) + ", '" +
                   month + "', 5000, 5000);";
        };
        if (c.live_month) data_sql(month_row(c.live_month));
        if (c.archived_month) old_sql(month_row(c.archived_month));
        open(code, 1);
        EXPECT_EQ(enabled("In_Initzan"), c.open);
        EXPECT_TRUE(enabled("In_TSNAME"));
    }
}

// Month rows that cannot be read as the screen opens (an archive that is no
// database file, or one without its month rows): a customer whose note
// would leave its opening balance open has it locked all the same, since
// the rows may hold the close that took it over, and the log says why. The
// rest of the screen is there to be used.
TEST_F(BTokuisakiMentTest, AnOpeningBalanceWhoseMonthRowsCannotBeReadIsLockedAndTheLogSaysWhy) {
    struct Case {
        const char* what;
        std::function<void()> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"the archive without its month rows", [this] { old_sql("DROP TABLE T_URIKAKE;"); },
         "no such table: OldData.T_URIKAKE"},
        {"the archive no database file", [this] { testsupport::write_file(old_mdb(), std::string(8192, 'x')); },
         "file is not a database"},
    };
    add_credit_customer(1, "山田", 0, "INITZANFLG, INITZAN", "'', 5000");
    open(1, 1);
    ASSERT_TRUE(enabled("In_Initzan")) << "no close has taken it over";
    const std::filesystem::path log = pf / "Orvane.log";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screen_->unload();
        ASSERT_TRUE(closed());
        c.damage();
        ASSERT_TRUE(platform::log::open(log));
        open(1, 1);
        platform::log::close();
        EXPECT_FALSE(enabled("In_Initzan"));
        EXPECT_EQ(text("In_Initzan"), "5,000");
        EXPECT_TRUE(enabled("In_TSNAME"));
        EXPECT_TRUE(enabled("B1"));
        const std::string logged = testsupport::read_file(log);
        EXPECT_NE(logged.find("the opening balance of customer 1 is locked, its month rows cannot be read"),
                  std::string::npos)
            << logged;
        EXPECT_NE(logged.find(c.reason), std::string::npos) << logged;
    }
}

// What the support desk runs with the sqlite3 program on a shop's sent
// files, where a clerk had edited a converted customer's opening balance
// before the screen locked it: the balance the older installation took over
// (INITZANKYU) comes back for a customer with month rows in either file. A
// converted customer without rows (a cancel took them away, so the screen
// is open) keeps what the clerk set since, and so does every customer a
// close of this program took over, or whose start kept nothing.
TEST_F(BTokuisakiMentTest, TheSupportDesksRemedySetsBackOnlyEditedOpeningBalancesMonthRowsCarry) {
    data_sql(R"(
INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, SKHOHO, SIME, InitZan, ZAN, INITZANFLG, INITZANKYU) VALUES
  (1, '行が過去分に', 1, 1, 99, 9000, 9000, '', 5000),
  (2, '行が当月に', 1, 1, 99, 9000, 9000, ' ', 5000),
  (3, '行なし', 1, 1, 99, 7000, 7000, '', 0),
  (4, '繰越済み', 1, 1, 99, 9000, 9000, '200912', 5000),
  (5, '変更なし', 1, 1, 99, 5000, 5000, '', 5000),
  (6, '記録なし', 1, 1, 99, 9000, 9000, '', NULL);
INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, TOZAN) VALUES (2, '2009-12-01', 5000, 5000), (4, '2009-12-01', 5000, 5000),
  (6, '2009-12-01', 5000, 5000);)");
    old_sql(
        "INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, TOZAN) VALUES (1, '2009-11-01', 5000, 5000), "
        "(4, '2009-11-01', 5000, 5000), (5, '2009-11-01', 5000, 5000);");
    Close_Databases();
    // As the desk runs it: in the folder of the sent files.
    std::filesystem::current_path(pf / "DataBase");
    const testsupport::ProcessResult run = testsupport::run(
        {"sqlite3", "DATA.mdb",
         "ATTACH 'OldDATA.mdb' AS OldData; "
         "UPDATE M_TOKUISAKI SET InitZan = INITZANKYU WHERE INITZANKYU IS NOT NULL AND InitZan <> INITZANKYU "
         "AND trim(IFNULL(INITZANFLG, '')) = '' "
         "AND (TSCD IN (SELECT TSCD FROM main.T_URIKAKE) OR TSCD IN (SELECT TSCD FROM OldData.T_URIKAKE)); "
         "SELECT changes();"});
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, "2\n");
    EXPECT_EQ(data_rows("SELECT TSCD, InitZan FROM M_TOKUISAKI ORDER BY TSCD;"),
              (std::vector<std::string>{"1|5000", "2|5000", "3|7000", "4|9000", "5|5000", "6|9000"}));

    // The screen agrees: the customers set back stay locked, the one
    // without rows stays open with its amount, and 更新 counts the balance
    // again from what was set back.
    const std::pair<std::int64_t, bool> shown[] = {{1, false}, {2, false}, {3, true}};
    for (const auto& [code, open_field] : shown) {
        SCOPED_TRACE(code);
        open(code, 1);
        EXPECT_EQ(enabled("In_Initzan"), open_field);
        pf::DialogScript script;
        answer(script, 0);
        click("B1");
        ASSERT_TRUE(closed());
    }
    EXPECT_EQ(data_rows("SELECT TSCD, ZAN FROM M_TOKUISAKI WHERE TSCD <= 3 ORDER BY TSCD;"),
              (std::vector<std::string>{"1|5000", "2|5000", "3|7000"}));
}

// Two terminals: the clerk changes an open opening balance, and before the
// question is answered the other terminal's close takes it over (this
// program's notes it), or a computer still running the older installation
// closes a month and leaves the customer's month row without a note. The
// save, deciding again as it writes, keeps the opening balance as it is and
// tells the clerk; with neither, the new one is stored.
TEST_F(BTokuisakiMentTest, AnOpeningBalanceACloseTookOverMeanwhileIsNotChanged) {
    struct Case {
        const char* what;
        const char* other;  // what the other terminal writes meanwhile
        std::string told;
        const char* stored;
    };
    const Case cases[] = {
        {"nothing", "SELECT 1;", "", "9000"},
        {"this program's close",
         "UPDATE M_TOKUISAKI SET INITZANFLG = '201001' WHERE TSCD = 1;"
         "INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, TOZAN) VALUES (1, '2010-01-01', 5000, 5000);",
         Initzan_Taken_Over_Message, "5000"},
        {"an older installation's close",
         "INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, TOZAN) VALUES (1, '2010-01-01', 5000, 5000);",
         Initzan_Taken_Over_Message, "5000"},
    };
    testsupport::TempDir other{"other-terminal"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data_sql("DELETE FROM M_TOKUISAKI; DELETE FROM T_URIKAKE;");
        add_credit_customer(1, "山田", 0, "INITZANFLG, INITZAN", "'', 5000");
        open(1, 1);
        ASSERT_TRUE(enabled("In_Initzan"));
        box("In_Initzan")->Set_Text("9000");

        pf::DialogScript script;
        std::string told;
        answer_after(script, [&] {
            EXPECT_EQ(0, testsupport::other_terminal_run(other.path(), [&] { Data_Db().execute_script(c.other); }));
        });
        if (!c.told.empty()) balloon(script, &told);
        click("B1");
        settle();
        EXPECT_EQ(script.unanswered(), 0u);
        EXPECT_EQ(one_line(told), one_line(c.told));
        EXPECT_EQ(data_rows("SELECT InitZan FROM M_TOKUISAKI WHERE TSCD = 1;"), std::vector<std::string>{c.stored});
        if (c.told.empty()) {
            EXPECT_TRUE(closed());
        } else {
            ASSERT_FALSE(closed()) << "the screen stays with what the clerk typed";
            screen_->unload();
            settle();
        }
    }
}

TEST_F(BTokuisakiMentTest, TheCollectionMethodIsLockedByLiveCreditSlipsOrABalance) {
    struct Case {
        const char* name;
        int kshoho;
        std::int64_t zan;
        bool live_slip, archived_slip;
        bool unlocked;
    };
    const Case cases[] = {
        {"cash", 0, 1500, true, false, true},
        {"a live credit slip", 1, 0, true, false, false},
        {"all invoiced and archived, balance 0", 1, 0, false, true, true},
        {"no slip, balance 1,500", 1, 1500, false, false, false},
    };
    std::int64_t code = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++code;
        add_credit_customer(code, "客", c.zan);
        data_sql("UPDATE M_TOKUISAKI SET KSHOHO = " + std::to_string(c.kshoho) +
                 " WHERE TSCD = " + std::to_string(code));
        if (c.live_slip) data_sql(credit_slip(100 + code, code, 1000));
        if (c.archived_slip) old_sql(credit_slip(200 + code, code, 1000));
        open(code, 1);
        EXPECT_EQ(enabled("In_KSHOHO"), c.unlocked);
        EXPECT_TRUE(enabled("In_SKHOHO"));
    }
}

TEST_F(BTokuisakiMentTest, DeleteIsRefusedWhileSomethingIsOpenAndRemovesArchivedRowsOtherwise) {
    add_credit_customer(1, "残あり", 1500);
    data_sql(credit_slip(11, 1, 1500));
    add_credit_customer(2, "入金あり");
    data_sql("INSERT INTO T_NYUKIN (TSCD, NYDATE, KIN) VALUES (2, '2009-12-10', 500);");
    add_credit_customer(3, "売上あり");
    data_sql(credit_slip(13, 3, 800));
    const std::pair<std::int64_t, const char*> refused[] = {
        {1, "売掛残があるため削除できません。売掛残高分の入金処理を行ってから削除して下さい。"},
        {2, "未処理の入金があるため削除できません。入金を削除してから行って下さい。"},
        {3, "未請求の売上があるため削除できません。売上を削除してから行って下さい。"},
    };
    for (const auto& [code, message] : refused) {
        SCOPED_TRACE(code);
        open(code, 1);
        std::string told = refusal_of("B2");
        told.erase(std::remove(told.begin(), told.end(), '\r'), told.end());
        told.erase(std::remove(told.begin(), told.end(), '\n'), told.end());
        EXPECT_EQ(told, message);
        EXPECT_FALSE(closed());
    }
    EXPECT_EQ(data_rows("SELECT count(*) FROM M_TOKUISAKI;"), std::vector<std::string>{"3"});

    // Only archived slips, invoices and payments: asked, and "いいえ" keeps all.
    add_credit_customer(4, "過去のみ");
    old_sql(credit_slip(14, 4, 700) +
            "INSERT INTO T_SEIKYU (SNO, TSCD, SMDATE) VALUES (40, 4, '2009-11-30');"
            "INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, KIN) VALUES (41, 4, '2009-12-05', 700);");
    B_Tokuisaki_List_Show();
    open(4, 1);
    EXPECT_EQ(question_of("B2", 1), "削除します。\nよろしいですか？");
    ASSERT_FALSE(closed());
    EXPECT_EQ(question_of("B2", 0), "削除します。\nよろしいですか？");
    EXPECT_TRUE(closed());
    EXPECT_EQ(Tokuisaki_Rec.Found, -1);
    EXPECT_EQ(data_rows("SELECT TSCD FROM M_TOKUISAKI ORDER BY TSCD;"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(old_rows("SELECT (SELECT count(*) FROM T_URIAGE WHERE CNCD = 4) || '/' || "
                       "(SELECT count(*) FROM T_SEIKYU WHERE TSCD = 4) || '/' || "
                       "(SELECT count(*) FROM T_NYUKIN WHERE TSCD = 4);"),
              std::vector<std::string>{"0/0/0"});
    auto* list = dynamic_cast<B_Tokuisaki_List*>(pf::Screen::find_screen("B_Tokuisaki_List"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Data1()->RecordCount(), 3) << "the list was refreshed";
}

// Two terminals on one shop. While this screen shows customer 1 and its
// question is open, another terminal (a forked process with a Temp.Mdb of
// its own) corrects or deletes the customer, or enters a slip or a payment
// of it. The save and the delete, decided again as they write, write
// nothing over that; the clerk reads why, and the screen stays.
TEST_F(BTokuisakiMentTest, SaveAndDeleteActOnlyOnTheCustomerAsTheScreenShowedItAndDecideAgainAsTheyWrite) {
    struct Case {
        const char* what;
        const char* button;
        std::function<void()> other;  // what the other terminal does meanwhile
        std::string told;
        const char* stored;  // customer 1 and its slips afterwards
    };
    const auto renames = [] {
        Tokuisaki_Changes c;
        c.TSNAME = "山田商店";
        c.KSHOHO = c.SKHOHO = c.KZHOHO = 1;
        c.SIME = 99;
        c.PTNNO = 2;
        Tokuisaki_Save(1, c);
    };
    const auto deletes = [] {
        Tokuisaki_Rec.TSCD = 1;
        Tokuisaki_Delete();
    };
    const auto enters = [](const char* slip) {
        return [slip] {
            Data_Db().execute(slip);
            Tokuisaki_Zan_Update(1);
        };
    };
    const char* cash_slip = "INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, TOTAL) VALUES (31, 1, 0, 500)";
    const char* credit_slip = "INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, TOTAL) VALUES (31, 1, 1, 500)";
    const char* payment = "INSERT INTO T_NYUKIN (TSCD, NYDATE, KIN) VALUES (1, '2010-01-10', 0)";
    const Case cases[] = {
        {"save, corrected", "B1", renames, Tokuisaki_Changed_Message, "山田商店|1|"},
        {"save, deleted", "B1", deletes, Tokuisaki_Gone_Message, ""},
        {"save, cash after a credit slip", "B1", enters(credit_slip), Kshoho_Locked_Message, "山田|1|31"},
        {"delete, corrected", "B2", renames, Tokuisaki_Delete_Changed_Message, "山田商店|1|"},
        {"delete, a cash slip entered", "B2", enters(cash_slip), Tokuisaki_Delete_Changed_Message, "山田|1|31"},
        {"delete, a payment", "B2", enters(payment), Tokuisaki_Delete_Guard_Text(Tokuisaki_Delete_Guard::Open_Payments),
         "山田|1|"},
        {"delete, deleted", "B2", deletes, Tokuisaki_Delete_Gone_Message, ""},
    };
    testsupport::TempDir other{"other-terminal"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data_sql("DELETE FROM M_TOKUISAKI; DELETE FROM T_URIAGE; DELETE FROM T_NYUKIN;");
        add_credit_customer(1, "山田");
        open(1, 1);
        ASSERT_TRUE(enabled("In_KSHOHO"));
        box("In_TSADDR")->Set_Text("新しい住所");
        box("In_KSHOHO")->Set_Text("0");

        pf::DialogScript script;
        std::string told;
        answer_after(script, [&] { EXPECT_EQ(0, testsupport::other_terminal_run(other.path(), c.other)); });
        balloon(script, &told);
        click(c.button);
        settle();
        EXPECT_EQ(script.unanswered(), 0u);
        EXPECT_EQ(one_line(told), one_line(c.told));
        const std::vector<std::string> stored = data_rows(
            "SELECT TSNAME || '|' || KSHOHO || '|' || IFNULL((SELECT group_concat(DNO) FROM T_URIAGE), '') "
            "FROM M_TOKUISAKI WHERE TSCD = 1;");
        EXPECT_EQ(stored,
                  std::string(c.stored).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.stored});
        EXPECT_EQ(data_rows("SELECT count(*) FROM M_TOKUISAKI WHERE TSADDR = '新しい住所';"),
                  std::vector<std::string>{"0"});
        ASSERT_FALSE(closed()) << "the screen stays with what the clerk typed";
        EXPECT_EQ(text("In_TSADDR"), "新しい住所");
        screen_->unload();
        settle();
    }
}

// Two terminals: the clerk sets the customer's layout pattern or closing
// day; while the question is open, the other terminal's layout screen
// deletes that pattern, or its code-master screen stops offering that
// closing day. The save stores no customer naming what is gone (every slip
// print for it would fail), tells which, and the screen stays at that field
// with what the clerk typed. What the customer names still there saves: the
// other terminal deleted another pattern or stopped offering another day;
// the pattern field is hidden (the pre-printed slip); or the pattern was
// gone already when the screen opened and is written back as it stood.
TEST_F(BTokuisakiMentTest, ASaveStoresNoCodeWhoseRowAnotherTerminalRemovedWhileTheQuestionWasOpen) {
    struct Case {
        const char* what;
        const char* field;  // set to `value` on the screen
        const char* value;
        const char* other;  // the other terminal's statement
        const char* told;   // "" when the save goes through
        const char* stored;
        int slip_form = -1;  // the settings' NOHINSHO
        const char* stored_ptnno = "2";
    };
    const char* pattern3_deleted = "DELETE FROM M_SYSTEM_NOHINSHO_N WHERE PTNNO = 3";
    const Case cases[] = {
        {"its pattern deleted", "In_NOHINSHO", "3", pattern3_deleted,
         "納品書パターン（ｺｰﾄﾞ 3）は、画面に表示した後に他の端末で削除されました。登録していません。もう一度確かめてから"
         "登録してください。",
         "旧住所|2|99"},
        {"its closing day no longer offered", "In_SIME", "20", R"(UPDATE M_SIME SET "CHECK" = 0 WHERE SIME = 20)",
         "締日（ｺｰﾄﾞ 20）は、画面に表示した後に他の端末で変更されました。登録していません。もう一度確かめてから登録して"
         "ください。",
         "旧住所|2|99"},
        {"another pattern deleted", "In_NOHINSHO", "3", "DELETE FROM M_SYSTEM_NOHINSHO_N WHERE PTNNO = 2", "",
         "新しい住所|3|99"},
        {"another closing day no longer offered", "In_SIME", "20", R"(UPDATE M_SIME SET "CHECK" = 0 WHERE SIME = 25)",
         "", "新しい住所|2|20"},
        {"the pattern field hidden", "In_TSADDR", "新しい住所", "DELETE FROM M_SYSTEM_NOHINSHO_N WHERE PTNNO = 2", "",
         "新しい住所|2|99", 0},
        {"its pattern gone before the screen opened", "In_TSADDR", "新しい住所", pattern3_deleted, "",
         "新しい住所|3|99", -1, "3"},
    };
    testsupport::TempDir other{"other-terminal"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data_sql(
            "DELETE FROM M_TOKUISAKI; DELETE FROM M_SYSTEM_NOHINSHO_N WHERE PTNNO = 3; "
            R"(UPDATE M_SIME SET "CHECK" = -1;)"
            "INSERT INTO M_SYSTEM_NOHINSHO_N (PTNNO, PTNNAME, SEQNO, DENSHU, TD_PRINT, CN_PRINT, KZ_PRINT, "
            "PR_COLOR) VALUES (3, '配達用', 0, 3, 1, 1, 0, 12);");
        add_credit_customer(1, "山田", 0, "TSADDR", "'旧住所'");
        data_sql("UPDATE M_TOKUISAKI SET PTNNO = " + std::string(c.stored_ptnno) + ";");
        if (std::string(c.stored_ptnno) == "3") data_sql(std::string(pattern3_deleted) + ";");
        System_Rec.NOHINSHO = c.slip_form;
        open(1, 1);
        box("In_TSADDR")->Set_Text("新しい住所");
        box(c.field)->Set_Text(c.value);

        pf::DialogScript script;
        std::string told;
        answer_after(script, [&] {
            EXPECT_EQ(0, testsupport::other_terminal_run(other.path(), [&c] { Data_Db().execute(c.other); }));
        });
        if (*c.told) balloon(script, &told);
        click("B1");
        settle();
        EXPECT_EQ(script.unanswered(), 0u);
        std::erase(told, '\n');
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(data_rows("SELECT TSADDR || '|' || PTNNO || '|' || SIME FROM M_TOKUISAKI;"),
                  std::vector<std::string>{c.stored});
        const bool stays = !closed();
        EXPECT_EQ(stays, *c.told != '\0') << "a refused save leaves the screen with what the clerk typed";
        if (!stays) continue;
        EXPECT_EQ(text("In_TSADDR"), "新しい住所");
        EXPECT_EQ(text(c.field), c.value);
        EXPECT_EQ(focused(screen_), c.field);
        screen_->unload();
        settle();
    }
}

TEST_F(BTokuisakiMentTest, SaveChecksItsRulesInOrderAndKeepsTheScreen) {
    add_credit_customer(1, "山田");
    data_sql(R"(UPDATE M_SIME SET "CHECK" = 0 WHERE SIME = 25;)");
    open(1, 1);
    box("In_TSNAME")->Set_Text("  ");
    EXPECT_EQ(refusal_of("B1"), "ご注文主氏名は必須です。");
    EXPECT_EQ(focused(screen_), "In_TSNAME");

    box("In_TSNAME")->Set_Text("山田");
    box("In_SIME")->Set_Text("25");  // a day that is not offered
    EXPECT_EQ(refusal_of("B1"), "締日がｴﾗｰです。");
    EXPECT_EQ(focused(screen_), "In_SIME");
    EXPECT_FALSE(closed());
    EXPECT_EQ(data_rows("SELECT SIME FROM M_TOKUISAKI;"), std::vector<std::string>{"99"});
}

TEST_F(BTokuisakiMentTest, SaveWritesTheRowWithItsNullsAndTheRecomputedBalance) {
    // What an older installation took over (INITZANKYU) is its month rows'
    // to tell, which the start keeps: a changed opening balance leaves it.
    struct Case {
        const char* typed_opening;
        const char* shown_opening;
        std::int64_t stored_opening;
    };
    const Case cases[] = {{"1200000", "1,200,000", 1200000}, {"", "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed_opening);
        data_sql("DELETE FROM M_TOKUISAKI; DELETE FROM T_URIAGE; DELETE FROM T_NYUKIN;");
        add_credit_customer(1, "山田", 999, "TSADDR, MAIL, COMMENT, SMDATE, INITZANFLG, INITZAN, INITZANKYU",
                            "'東京都', 'a@example.jp', '古い備考', '2009-11-30', '', 7000, 7000");
        data_sql(credit_slip(21, 1, 3000) +
                 "INSERT INTO T_NYUKIN (TSCD, NYDATE, KIN, NEBIKI) VALUES (1, '2009-12-10', 800, 200);");
        System_Rec.NOHINSHO = 0;  // the pre-printed slip: no pattern field
        B_Tokuisaki_List_Show();
        open(1, 1);
        EXPECT_FALSE(screen_->control("In_NOHINSHO")->isVisible());

        box("In_TSNAME")->Set_Text("山田 花子");
        box("In_TSADDR")->Set_Text("");
        box("In_MAIL")->Set_Text("");
        box("In_Comment")->Set_Text(" ");
        focus(box("In_Initzan"));
        box("In_Initzan")->Set_Text("");
        type(c.typed_opening);
        focus(box("In_Comment"));
        EXPECT_EQ(text("In_Initzan"), c.shown_opening);
        EXPECT_EQ(question_of("B1", 0), "登録します。\nよろしいですか？");
        EXPECT_TRUE(closed());
        EXPECT_EQ(Tokuisaki_Rec.Found, -1);

        const std::int64_t balance = c.stored_opening + 3000 - 800 - 200;
        EXPECT_EQ(
            data_rows("SELECT TSNAME, quote(TSADDR), quote(Mail), quote(Comment), InitZan, ZAN, PTNNO, TSKANA, "
                      "SMDATE, quote(INITZANFLG), KSHOHO, SKHOHO, KZHOHO, SIME, quote(INITZANKYU) FROM M_TOKUISAKI;"),
            std::vector<std::string>{"山田 花子|''|''|NULL|" + std::to_string(c.stored_opening) + "|" +
                                     std::to_string(balance) + "|2|ﾀﾅｶ|2009-11-30|''|1|1|1|99|7000"});
        auto* list = dynamic_cast<B_Tokuisaki_List*>(pf::Screen::find_screen("B_Tokuisaki_List"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->vaSpread1()->GetText(2, 1).value_or(""), "山田 花子") << "the list was refreshed";
        list->unload();
        settle();
    }
}

TEST_F(BTokuisakiMentTest, LedgerRowsAreColouredByKindAndAPickOpensTheSlipOrInvoice) {
    add_credit_customer(1, "山田", 0, "INITZAN", "5000");
    ledger_sql(
        "INSERT INTO W_MOTOCHO (Id, HIDUKE, RKBN, NO, Meisai, KIN4) VALUES (NULL, NULL, 0, 0, '【導入時残高】', '5,000');"
        "INSERT INTO W_MOTOCHO (Id, HIDUKE, RKBN, NO, Meisai, KIN12, KIN4) VALUES (1, '2009-10-02', 11, 55, '[自]', '1,000', '6,000');"
        "INSERT INTO W_MOTOCHO (Id, HIDUKE, RKBN, NO, Meisai, KIN6, KIN4) VALUES (2, '2009-10-31', 31, 7, '[請求]', '6,000', '6,000');"
        "INSERT INTO W_MOTOCHO (Id, HIDUKE, RKBN, NO, Meisai, KIN6, KIN4) VALUES (3, '2009-11-05', 22, NULL, '[入金]現金', '6,000', '0');"
        "INSERT INTO W_MOTOCHO (Id, HIDUKE, RKBN, NO, Meisai, KIN12, KIN4) VALUES (4, '2009-12-01', 12, 101, '[自]', '2,000', '2,000');"
        "INSERT INTO W_MOTOCHO (Id, HIDUKE, RKBN, NO, Meisai, KIN6, KIN4) VALUES (5, '2009-12-31', 32, 8, '[請求]', '2,000', '2,000');");
    open(1, 0);  // view only: the ledger still works
    pf::Grid* grid = screen_->vaSpread1();
    EXPECT_EQ(screen_->Data1()->Caption(), "6件");
    ASSERT_EQ(grid->MaxRows(), 6);
    const unsigned expected[] = {0x00FFFFFF,
                                 0x00FFFFFF,
                                 B_Tokuisaki_Ment::Invoice_Color,
                                 B_Tokuisaki_Ment::Payment_Color,
                                 0x00FFFFFF,
                                 B_Tokuisaki_Ment::Invoice_Color};
    for (int row = 1; row <= 6; ++row) {
        SCOPED_TRACE(row);
        const QColor back = grid->model()->index(row - 1, 1).data(Qt::BackgroundRole).value<QColor>();
        EXPECT_EQ(back, pf::to_qcolor(expected[row - 1]));
    }
    for (int row = 1; row <= 6; ++row) emit grid->RowPick(2, row);
    EXPECT_EQ(opened, (std::vector<std::string>{"slip 55", "invoice 7 mode 0", "slip 101", "invoice 8 mode 0"}));
}

TEST_F(BTokuisakiMentTest, ASavedPaymentShowsTheNewBalanceAndLedgerAndAnUnsavedOneChangesNothing) {
    add_credit_customer(1, "山田", 3000);
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved);
        Set_Ment_Payment_Entry([this, saved](int mode, std::int64_t code, std::int64_t nno) {
            EXPECT_EQ(mode, 1);
            EXPECT_EQ(code, 1);
            EXPECT_EQ(nno, 0);
            Nyukin_Rec_Clear();
            if (!saved) return;
            data_sql(
                "INSERT INTO T_NYUKIN (TSCD, NYDATE, KIN) VALUES (1, '2010-01-15', 1000);"
                "UPDATE M_TOKUISAKI SET ZAN = 2000 WHERE TSCD = 1;");
            Nyukin_Rec.Done = -1;
        });
        Set_Motocho_Data_Create([this](std::int64_t code) {
            ledger_sql("INSERT INTO W_MOTOCHO (Id, HIDUKE, RKBN, Meisai, KIN6, KIN4) VALUES (" + std::to_string(code) +
                       ", '2010-01-15', 22, '[入金]', '1,000', '2,000');");
        });
        ledger_sql("DELETE FROM W_MOTOCHO;");
        Set_Motocho_Data_Create({});
        open(1, 0);
        Set_Motocho_Data_Create([this](std::int64_t code) {
            ledger_sql("INSERT INTO W_MOTOCHO (Id, HIDUKE, RKBN, Meisai, KIN6, KIN4) VALUES (" + std::to_string(code) +
                       ", '2010-01-15', 22, '[入金]', '1,000', '2,000');");
        });
        click("B4");
        settle();
        EXPECT_EQ(text("In_Zan"), saved ? "2,000" : "3,000");
        EXPECT_EQ(screen_->Data1()->Caption(), saved ? "1件" : "0件");
        EXPECT_EQ(screen_->vaSpread1()->MaxRows(), saved ? 1 : 0);
    }
}

TEST_F(BTokuisakiMentTest, APostalCodeFillsTheAddressAndAnOfficesNameAndTheBalanceButtonShowsTheComputedOne) {
    add_credit_customer(1, "山田", 0, "INITZAN", "500");
    data_sql(credit_slip(31, 1, 2500));
    open(1, 1);
    focus(box("In_TSZIP"));
    box("In_TSZIP")->Set_Text("");
    type("163-8001");
    focus(box("In_Comment"));
    EXPECT_EQ(text("In_TSADDR"), "東京都新宿区西新宿２丁目８－１");
    EXPECT_EQ(text("In_TSNAME"), "東京都庁");

    focus(box("In_TSZIP"));
    box("In_TSZIP")->Set_Text("");
    type("1600022");
    focus(box("In_Comment"));
    EXPECT_EQ(text("In_TSADDR"), "東京都新宿区西新宿２丁目８－１") << "a code without its hyphen finds nothing";
    EXPECT_EQ(text("In_TSNAME"), "東京都庁");

    EXPECT_EQ(text("In_Zan"), "0");
    click("B_Zancalc");
    EXPECT_EQ(text("In_Zan"), "3,000");
    EXPECT_EQ(focused(screen_), "In_TSNAME");
    EXPECT_EQ(data_rows("SELECT ZAN FROM M_TOKUISAKI;"), std::vector<std::string>{"0"}) << "nothing stored";
}

TEST_F(BTokuisakiMentTest, TheCodeListOfACodeFieldPicksCodeAndName) {
    add_credit_customer(1, "山田");
    open(1, 1);
    focus(box("In_SKHOHO"));
    auto* list = screen_->control_as<pf::Grid>("vaSpread3");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    emit list->RowPick(1, 1);
    EXPECT_EQ(text("In_SKHOHO"), "0");
    EXPECT_EQ(screen_->control_as<QLabel>("L_SKHOHO")->text().toStdString(), "繰越請求");
    focus(box("In_KOZA"));
    EXPECT_FALSE(list->isVisible());
}

TEST_F(BTokuisakiMentTest, TheLedgerIsExportedAndTheLabelButtonOpensThePickerWithTheFocusMoved) {
    const fs::path log = root.path() / "opened.txt";
    const fs::path recorder = root.path() / "opener.sh";
    testsupport::write_file(recorder, "#!/bin/sh\n" + testsupport::shell_write_whole("'%s' \"$1\"", log) + "\n");
    fs::permissions(recorder, fs::perms::owner_all);
    testsupport::ScopedEnv opener("ORVANE_FILE_OPENER", recorder.string());
    add_credit_customer(1, "山田");
    ledger_sql(
        "INSERT INTO W_MOTOCHO (Id, HIDUKE, RKBN, NO, Meisai, KIN12, KIN4) VALUES "
        "(1, '2009-12-01', 12, 101, '[自]ﾊﾞﾗ ﾔﾏﾀﾞ', '2,000', '2,000');");
    open(1, 0);
    EXPECT_EQ(question_of("B5", 0), "EXCELﾌｧｲﾙを出力します。");
    const fs::path book = fs::path(Temp_Folder) / "得意先元帳.xlsx";
    ASSERT_TRUE(testsupport::wait_for([&] { return fs::exists(log); }));
    EXPECT_EQ(testsupport::read_file(log), book.string());
    const auto read = testsupport::run_python(
        "import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "print(ws.title, ws.max_row, ws.cell(2, 5).value)\n",
        {book.string()});
    EXPECT_EQ(read.out, "得意先元帳 2 [自]ﾊﾞﾗ ﾔﾏﾀﾞ\n");

    pf::DialogScript script;
    std::string focus_at_open;
    script.act([&](QWidget& picker) {
        const QWidget* at = screen_->focusWidget();
        focus_at_open = at ? at->objectName().toStdString() : "";
        EXPECT_EQ(picker.objectName(), "F_Label");
        pf::click_control(picker, "CancelBtn");
    });
    click("B3");
    EXPECT_EQ(script.unanswered(), 0u);
    EXPECT_EQ(focus_at_open, "EXIT") << "view only: the name field is disabled";
}

// The ledger's No column shows a nine-digit invoice number (as the commit
// makes them) and one of the column's ten-digit range whole.
TEST_F(BTokuisakiMentTest, TheLedgerShowsLongNumbersWhole) {
    add_credit_customer(1, "山田", 0, "INITZAN", "5000");
    ledger_sql(
        "INSERT INTO W_MOTOCHO (Id, HIDUKE, RKBN, NO, Meisai, KIN6, KIN4) VALUES (1, '2009-10-31', 31, 126110023, "
        "'[請求]', '6,000', '6,000');"
        "INSERT INTO W_MOTOCHO (Id, HIDUKE, RKBN, NO, Meisai, KIN12, KIN4) VALUES (2, '2009-11-02', 11, 2147483647, "
        "'[自]', '1,000', '7,000');");
    open(1, 0);
    pf::Grid* grid = screen_->vaSpread1();
    ASSERT_EQ(grid->MaxRows(), 2);
    for (int row = 1; row <= 2; ++row)
        EXPECT_TRUE(cell_shown_whole(grid, 4, row)) << grid->GetText(4, row).value_or("");
    EXPECT_EQ(grid->GetText(4, 1).value_or(""), "126110023");
    EXPECT_EQ(grid->GetText(4, 2).value_or(""), "2147483647");
    const fs::path shots = fs::path(ORVANE_BIN_DIR).parent_path() / "test-output";
    fs::create_directories(shots);
    EXPECT_TRUE(screen_->grab().save(QString::fromStdString((shots / "B_Tokuisaki_Ment_ledger.png").string())));
}

}  // namespace

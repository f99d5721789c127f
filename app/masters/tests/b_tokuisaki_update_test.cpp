// The customer registration screen on a fixture DATA.mdb and Zip.mdb: the
// new code, the checks in their order, the saved row read back with the
// sqlite3 program, the postal lookups of its fields, and the customer
// list's new-customer button.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <filesystem>

#include "app/core/data/database_paths.h"
#include "app/core/records/customer_records.h"
#include "app/core/records/screen_state.h"
#include "app/core/records/system_records.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/masters/b_tokuisaki_list.h"
#include "app/masters/b_tokuisaki_update.h"
#include "app/masters/master_refused.h"
#include "app/masters/masters_menu.h"
#include "app/masters/tests/screen_helpers.h"
#include "app/masters/tests/zip_fixture.h"
#include "app/masters/tokuisaki_insert.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/twips.h"
#include "platform/log/log.h"
#include "testsupport/shop/other_terminal.h"
#include "testsupport/testsupport.h"

using namespace orvane;
using namespace masters_test::screen;

namespace {

// Each test runs on the fixture databases that ZipTest provides. SetUp fills the settings the
// screen reads when it opens: collection, billing and the third method all default to 1 with their
// names. NOHINSHO = -1 keeps the layout pattern row shown.
class BTokuisakiUpdateTest : public masters_test::ZipTest {
protected:
    void SetUp() override {
        ZipTest::SetUp();
        System_Rec.Kshoho = 1;
        System_Rec.KshohoNm = "売掛";
        System_Rec.Skhoho = 1;
        System_Rec.SkhohoNm = "単発請求";
        System_Rec.Kzhoho = 1;
        System_Rec.KzhohoNm = "請求単位";
        System_Rec.NOHINSHO = -1;
    }
    void TearDown() override {
        // Clears the customer record and the active code field and label after each test. Without
        // this, a Found of -1 or a TSCD left by one test's save would be read by the next test.
        Tokuisaki_Rec_Clear();
        Active_Code_Field = nullptr;
        Active_Code_Label = nullptr;
        ZipTest::TearDown();
    }

    // Opens a fresh registration screen. Tests write rows with data_sql and then call open()
    // again, and the new screen must see those rows, so the connections are closed first.
    B_Tokuisaki_Update* open() {
        Close_Databases();
        // Found is reset to 0 so that each test can tell a save, which sets -1, from no save,
        // which leaves 0.
        Tokuisaki_Rec.Found = 0;
        // The screen from an earlier open() is no longer tracked once screen_ is overwritten.
        screen_ = new B_Tokuisaki_Update;
        screen_->show_modeless();
        // Waits until the screen is active and settled, so that checks such as the initial focus
        // on In_Tscd see the screen's opening state.
        EXPECT_TRUE(sim::wait_active(screen_));
        settle();
        return screen_;
    }

    pf::BoxControl* box(const char* name) const { return screen_->control_as<pf::BoxControl>(name); }
    // set() writes the text directly, without focusing the field or leaving it. That runs none of
    // the leave handling that enter_field below triggers.
    std::string text(const char* name) const { return box(name)->Text(); }
    void set(const char* name, std::string_view value) const { box(name)->Set_Text(value); }
    // A field typed and left, as the user would.
    void enter_field(const char* name, std::string_view value) {
        focus(box(name));
        type(value);
        focus(screen_->control("In_Comment"));
    }
    // B1 is the screen's save button; B4 leaves without saving.
    void click_save() { sim::mouse_click(screen_->control("B1")); }

    // Presses B1 with the confirmation answered "はい"; the saved row as the
    // sqlite3 program reads it.
    std::string save_and_read(std::int64_t code) {
        pf::DialogScript script;
        std::string question;
        answer(script, 0, &question);
        click_save();
        EXPECT_EQ(question, "得意先を登録します。\nよろしいですか？");
        EXPECT_EQ(script.unanswered(), 0u);
        return data_sql(
            "SELECT TSCD, TSNAME, ifnull(TSZIP,'-'), ifnull(TSADDR,'-'), TSTEL1 || '/' || TSTEL2 || '/' || "
            "TSTEL3, KSHOHO, SKHOHO, KZHOHO, SIME, InitZan, ZAN, PTNNO, ifnull(COMMENT, 'NULL'), KSITE, "
            "INITZANFLG, ifnull(Mail,'-'), ifnull(KOZA,'-') FROM M_TOKUISAKI WHERE TSCD = " +
            std::to_string(code) + ";");
    }

    // Presses B1 expecting a refusal; its message.
    std::string refusal() {
        pf::DialogScript script;
        std::string message;
        balloon(script, &message);
        click_save();
        EXPECT_EQ(script.shown().size(), 1u);
        settle();
        return message;
    }

    B_Tokuisaki_Update* screen_ = nullptr;
};

// The defaults come from SetUp's settings. The third method's box is hidden, and focus starts on
// the code field.
TEST_F(BTokuisakiUpdateTest, OpensWithTheSettingsDefaults) {
    open();
    EXPECT_EQ(screen_->windowTitle().toStdString(), " 得意先登録");
    EXPECT_EQ(text("In_KSHOHO"), "1");
    EXPECT_EQ(screen_->control_as<QLabel>("L_KSHOHO")->text().toStdString(), "売掛");
    EXPECT_EQ(text("In_SKHOHO"), "1");
    EXPECT_EQ(text("In_KZHOHO"), "1");
    EXPECT_FALSE(screen_->control("In_KZHOHO")->isVisible());
    EXPECT_EQ(text("In_SIME"), "99");
    EXPECT_EQ(screen_->control_as<QLabel>("L_SIME")->text().toStdString(), "末日");
    EXPECT_EQ(text("In_NOHINSHO"), "1");
    EXPECT_EQ(screen_->control_as<QLabel>("L_NOHINSHO")->text().toStdString(), "標準１頁伝票");
    EXPECT_TRUE(screen_->control("In_NOHINSHO")->isVisible());
    EXPECT_TRUE(screen_->control("In_SIME")->isEnabled());
    EXPECT_EQ(focused(screen_), "In_Tscd");
}

// With the pattern-name table dropped, the screen still opens: the code box keeps 1, the name
// label stays empty, and the sqlite error is written to the log opened before open().
TEST_F(BTokuisakiUpdateTest, APatternNameThatCannotBeReadLeavesItsBoxEmptyAndIsLogged) {
    data_sql("DROP TABLE M_SYSTEM_NOHINSHO_N;");
    ASSERT_TRUE(platform::log::open(pf / "Orvane.log"));
    open();
    const std::string log = testsupport::read_file(pf / "Orvane.log");
    platform::log::close();
    EXPECT_EQ(text("In_NOHINSHO"), "1");
    EXPECT_EQ(screen_->control_as<QLabel>("L_NOHINSHO")->text().toStdString(), "");
    EXPECT_NE(log.find("no such table: M_SYSTEM_NOHINSHO_N"), std::string::npos) << log;
}

// The sizes are given in twips: 9030 by 6240, converted to pixels. Focusing In_SIME puts the
// closing-day list on the picture. The PNG is only written out, and nothing is checked against it.
TEST_F(BTokuisakiUpdateTest, TheScreenRendersAtItsRealSizeWithTheCodeList) {
    open();
    focus(screen_->control("In_SIME"));  // the closing days listed beside
    const QImage shot = screen_->grab().toImage();
    EXPECT_EQ(shot.width(), pf::twips_to_pixels(9030));
    EXPECT_EQ(shot.height(), pf::twips_to_pixels(6240));
    // A picture for a person to look at.
    const std::filesystem::path out = std::filesystem::path(ORVANE_BIN_DIR).parent_path() / "test-output";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(shot.save(QString::fromStdString((out / "customer_registration_screen.png").string())));
}

// With an empty master, a blank code gives 1, and the name's outer spaces are trimmed while its
// inner space is kept. With customers 5 and 12, a blank code gives 13, not 1 or 6.
TEST_F(BTokuisakiUpdateTest, BlankCodeTakesTheLargestCodePlusOne) {
    open();
    set("In_TSNAME", "  山田 花子  ");
    EXPECT_EQ(save_and_read(1), "1|山田 花子|||//|1|1|1|99|0|0|1|NULL|0|||\n") << "an empty master gives 1";
    EXPECT_EQ(Tokuisaki_Rec.Found, -1);
    EXPECT_EQ(Tokuisaki_Rec.TSCD, 1);

    data_sql("DELETE FROM M_TOKUISAKI; INSERT INTO M_TOKUISAKI (TSCD, TSNAME) VALUES (5, 'A'), (12, 'B');");
    open();
    set("In_TSNAME", "佐藤");
    save_and_read(13);
    EXPECT_EQ(Tokuisaki_Rec.TSCD, 13) << "the largest plus one, not the first gap";
}

// A typed 7 that already exists is refused, focus returns to the code field and nothing is saved.
// "0020" is then saved as 20. A typed 0 is treated like a blank: with 20 as the largest code it
// becomes 21, and no row with TSCD 0 appears.
TEST_F(BTokuisakiUpdateTest, TypedCodeIsTakenUnlessItExists) {
    add_customer(7, "既存");
    open();
    set("In_TSNAME", "新規");
    set("In_Tscd", "7");
    EXPECT_EQ(refusal(), "コードが重複しています。");
    EXPECT_EQ(focused(screen_), "In_Tscd");
    EXPECT_EQ(Tokuisaki_Rec.Found, 0);

    set("In_Tscd", "0020");
    EXPECT_EQ(save_and_read(20).rfind("20|新規|", 0), 0u);

    // Code 0 would mean "no customer" on the slips: it takes the next code.
    open();
    set("In_TSNAME", "ゼロ");
    set("In_Tscd", "0");
    save_and_read(21);
    EXPECT_EQ(Tokuisaki_Rec.TSCD, 21);
    EXPECT_EQ(data_rows("SELECT count(*) FROM M_TOKUISAKI WHERE TSCD = 0;"), std::vector<std::string>{"0"});
}

// A code that rows of either file still name, with no customer of it (a
// purge of cash customers leaves a former credit customer's payments,
// invoices and month rows; an older installation's files may hold slips of
// a code no longer in the master): typed, it is refused and told, nothing
// registered; a blank code takes one past it, so that the new customer's
// balance, ledger and opening balance start clean. Rows below the highest
// customer leave the next code as it was.
TEST_F(BTokuisakiUpdateTest, ACodeAFormerCustomersRowsStillNameIsNeverGivenToANewCustomer) {
    // archive chooses which file the row goes into, through old_sql or data_sql. code is typed and
    // refused, and next is what a blank code then gets. For example, with customers 5 and 12 and a
    // payment naming 13, a typed 13 is refused and a blank gives 14. In the last case, a row
    // naming 8 sits below 12, so the blank still gives 13.
    struct Case {
        const char* what;
        bool archive;     // the row in OldDATA.mdb, else in DATA.mdb
        const char* row;  // naming code `code`
        std::int64_t code, next;
    };
    const Case cases[] = {
        {"a payment", false, "INSERT INTO T_NYUKIN (TSCD, NYDATE, KIN) VALUES (13, '2009-11-10', 5000)", 13, 14},
        {"an archived payment", true,
         "INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, KIN) VALUES (1, 13, '2009-11-10', 5000)", 13, 14},
        {"an invoice", false, "INSERT INTO T_SEIKYU (SNO, TSCD) VALUES (1, 20)", 20, 21},
        {"an archived invoice", true, "INSERT INTO T_SEIKYU (SNO, TSCD) VALUES (1, 20)", 20, 21},
        {"a month row", false, "INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, TOZAN) VALUES (13, '2009-11-01', 0, 0)",
         13, 14},
        {"an archived month row", true,
         "INSERT INTO T_URIKAKE (TSCD, GTDATE, ZENZAN, TOZAN) VALUES (13, '2009-10-01', 5000, 5000)", 13, 14},
        {"a slip", false, "INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, TOTAL) VALUES (1, 13, 1, 1000)", 13, 14},
        {"an archived slip", true, "INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, TOTAL) VALUES (1, 300, 1, 1000)", 300,
         301},
        {"a standing order", false, "INSERT INTO T_TEIKI (CNCD) VALUES (13)", 13, 14},
        {"rows below the highest customer", true, "INSERT INTO T_NYUKIN (NNO, TSCD, KIN) VALUES (1, 8, 500)", 8, 13},
    };
    // Both files are cleared on each pass, so one case's row cannot raise the next code of a later
    // case. M_TOKUISAKI and T_TEIKI are reset only in DATA.mdb.
    const char* clear = "DELETE FROM T_URIAGE; DELETE FROM T_NYUKIN; DELETE FROM T_SEIKYU; DELETE FROM T_URIKAKE;";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data_sql(std::string(clear) +
                 "DELETE FROM T_TEIKI; DELETE FROM M_TOKUISAKI; "
                 "INSERT INTO M_TOKUISAKI (TSCD, TSNAME) VALUES (5, 'A'), (12, 'B');");
        old_sql(clear);
        if (c.archive) {
            old_sql(c.row);
        } else {
            data_sql(c.row);
        }

        open();
        set("In_TSNAME", "新しい客");
        set("In_Tscd", std::to_string(c.code));
        std::string told = refusal();
        // Line breaks are removed before comparing.
        std::erase(told, '\n');  // the balloon breaks its lines where it likes
        EXPECT_EQ(told, "得意先コード " + std::to_string(c.code) +
                            " には以前の得意先の売上・入金・請求・月締めの記録が残っているため、新しい得意先には使え"
                            "ません。コードを空欄にすると、新しいコードで登録します。");
        EXPECT_EQ(focused(screen_), "In_Tscd");
        // The count of 2 shows that the refused code registered nothing.
        EXPECT_EQ(data_rows("SELECT count(*) FROM M_TOKUISAKI;"), std::vector<std::string>{"2"});

        set("In_Tscd", "");
        EXPECT_EQ(save_and_read(c.next).rfind(std::to_string(c.next) + "|新しい客|", 0), 0u);
        EXPECT_EQ(Tokuisaki_Rec.TSCD, c.next);
    }

    // The insert decides again as it writes: a typed code such rows name is
    // refused there too, whatever the screen checked.
    Tokuisaki_New typed;
    // The last case left a payment naming 8 in OldDATA.mdb. Calling Tokuisaki_Insert directly with
    // code 8 must therefore throw Master_Refused naming In_Tscd, even without the screen's own
    // check.
    typed.TSCD = 8;
    typed.TSNAME = "新しい客";
    try {
        Tokuisaki_Insert(typed);
        ADD_FAILURE() << "registered over a former customer's rows";
    } catch (const Master_Refused& refused) {
        EXPECT_EQ(refused.field(), "In_Tscd");
    }
    EXPECT_EQ(data_rows("SELECT count(*) FROM M_TOKUISAKI WHERE TSCD = 8;"), std::vector<std::string>{"0"});
}

// Two terminals register code 7 at once: the other terminal (a forked
// process) stores it while this one's question is open, after this one's
// check found the code free. This one is told as if the check had found it,
// the screen stays, and the other's customer stays as it was stored.
TEST_F(BTokuisakiUpdateTest, ACodeAnotherTerminalRegisteredWhileTheQuestionWasOpenIsRefusedNotFatal) {
    open();
    set("In_TSNAME", "こちらの客");
    set("In_Tscd", "7");
    // answer_after runs the lambda before the confirmation is answered, so the other terminal
    // writes code 7 while the question is still open. other_terminal_run returning 0 means that
    // terminal's insert finished.
    testsupport::TempDir other{"other-terminal"};
    pf::DialogScript script;
    std::string told;
    answer_after(script, [&] {
        EXPECT_EQ(0, testsupport::other_terminal_run(other.path(), [] {
                      Tokuisaki_New c;
                      c.TSCD = 7;
                      c.TSNAME = "あちらの客";
                      Tokuisaki_Insert(c);
                  }));
    });
    balloon(script, &told);
    click_save();
    settle();
    EXPECT_EQ(script.unanswered(), 0u);
    // The refusal uses the same wording as a duplicate found by the screen's own check. The typed
    // name is kept, Found stays 0, and only the other terminal's row exists.
    EXPECT_EQ(told, "コードが重複しています。");
    EXPECT_EQ(focused(screen_), "In_Tscd");
    EXPECT_EQ(Tokuisaki_Rec.Found, 0);
    EXPECT_EQ(text("In_TSNAME"), "こちらの客");
    EXPECT_EQ(data_rows("SELECT TSCD, TSNAME FROM M_TOKUISAKI;"), std::vector<std::string>{"7|あちらの客"});
}

// Two terminals: while the question is open, the other terminal deletes the
// layout pattern the new customer names, or stops offering its closing
// day. Nothing is registered, the clerk is told which, and the screen stays
// at that field; a day the customer does not name may go.
TEST_F(BTokuisakiUpdateTest, NoCustomerIsRegisteredWithACodeAnotherTerminalRemovedWhileTheQuestionWasOpen) {
    // field and value are what this terminal types, and other is the statement the other terminal
    // runs. In the third case the other terminal turns off day 25 while the customer names 20, so
    // the registration goes through.
    struct Case {
        const char* what;
        const char* field;
        const char* value;
        const char* other;  // the other terminal's statement
        const char* told;   // "" when the customer is registered
    };
    const Case cases[] = {
        {"its pattern deleted", "In_NOHINSHO", "3", "DELETE FROM M_SYSTEM_NOHINSHO_N WHERE PTNNO = 3",
         "納品書パターン（ｺｰﾄﾞ 3）は、画面に表示した後に他の端末で削除されました。登録していません。もう一度確かめてから"
         "登録してください。"},
        {"its closing day no longer offered", "In_SIME", "20", R"(UPDATE M_SIME SET "CHECK" = 0 WHERE SIME = 20)",
         "締日（ｺｰﾄﾞ 20）は、画面に表示した後に他の端末で変更されました。登録していません。もう一度確かめてから登録して"
         "ください。"},
        {"another closing day no longer offered", "In_SIME", "20", R"(UPDATE M_SIME SET "CHECK" = 0 WHERE SIME = 25)",
         ""},
    };
    testsupport::TempDir other{"other-terminal"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass offers every closing day again and recreates pattern 3, undoing whatever the
        // previous case's other terminal changed.
        data_sql(R"(DELETE FROM M_TOKUISAKI; UPDATE M_SIME SET "CHECK" = -1; )"
                 "DELETE FROM M_SYSTEM_NOHINSHO_N WHERE PTNNO = 3; "
                 "INSERT INTO M_SYSTEM_NOHINSHO_N (PTNNO, PTNNAME, SEQNO, DENSHU, TD_PRINT, CN_PRINT, KZ_PRINT, "
                 "PR_COLOR) VALUES (3, '配達用', 0, 3, 1, 1, 0, 12);");
        open();
        set("In_TSNAME", "こちらの客");
        set(c.field, c.value);
        pf::DialogScript script;
        std::string told;
        answer_after(script, [&] {
            EXPECT_EQ(0, testsupport::other_terminal_run(other.path(), [&c] { Data_Db().execute(c.other); }));
        });
        // A balloon is scripted only when a refusal is expected. Otherwise the script holds only
        // the confirmation answer.
        if (*c.told) balloon(script, &told);
        click_save();
        settle();
        EXPECT_EQ(script.unanswered(), 0u);
        std::erase(told, '\n');
        EXPECT_EQ(told, c.told);
        // The screen is still registered only when the save was refused. A saved customer closes
        // it and leaves Found at -1.
        const bool stays = pf::Screen::find_screen("B_Tokuisaki_Update") == screen_;
        EXPECT_EQ(stays, *c.told != '\0') << "a refused registration leaves the screen with what the clerk typed";
        if (!stays) {
            EXPECT_EQ(Tokuisaki_Rec.Found, -1);
            EXPECT_EQ(data_rows("SELECT TSNAME, SIME FROM M_TOKUISAKI;"), std::vector<std::string>{"こちらの客|20"});
            continue;
        }
        EXPECT_EQ(Tokuisaki_Rec.Found, 0);
        EXPECT_EQ(focused(screen_), c.field);
        EXPECT_EQ(text(c.field), c.value);
        EXPECT_EQ(text("In_TSNAME"), "こちらの客");
        EXPECT_EQ(data_rows("SELECT count(*) FROM M_TOKUISAKI;"), std::vector<std::string>{"0"});
        // The refused screen is closed, so the next pass's open() is the only B_Tokuisaki_Update
        // that find_screen can return.
        screen_->unload();
        settle();
    }
}

// Each step fixes the previous failure so that the next check is reached. The order is name, then
// collection method (required, then valid), then billing method, then closing day. Billing 0
// passes.
TEST_F(BTokuisakiUpdateTest, ChecksRunInOrderAndTheFirstFailureIsShown) {
    open();
    set("In_TSNAME", "   ");
    EXPECT_EQ(refusal(), "ご注文主氏名は必須です。");
    EXPECT_EQ(focused(screen_), "In_TSNAME");

    set("In_TSNAME", "山田");
    set("In_KSHOHO", "");
    EXPECT_EQ(refusal(), "回収方法は必須です。");
    EXPECT_EQ(focused(screen_), "In_KSHOHO");
    set("In_KSHOHO", "7");
    EXPECT_EQ(refusal(), "回収方法がｴﾗｰです。");

    set("In_KSHOHO", "1");
    set("In_SKHOHO", "");
    EXPECT_EQ(refusal(), "請求方法は必須です。");
    set("In_SKHOHO", "4");
    EXPECT_EQ(refusal(), "請求方法がｴﾗｰです。");
    EXPECT_EQ(focused(screen_), "In_SKHOHO");

    set("In_SKHOHO", "0");
    set("In_SIME", "");
    EXPECT_EQ(refusal(), "締日は必須です。");
    set("In_SIME", "31");
    EXPECT_EQ(refusal(), "締日がｴﾗｰです。");
    EXPECT_EQ(focused(screen_), "In_SIME");
    // None of the refused saves above wrote a row.
    EXPECT_EQ(data_rows("SELECT count(*) FROM M_TOKUISAKI;"), std::vector<std::string>{"0"}) << "nothing written";

    // A wrong closing day of a cash customer is opened to be put right.
    set("In_KSHOHO", "0");
    // Collection 0 disables the closing day. The refused save below enables it again, so that
    // focus can land on it.
    EXPECT_FALSE(screen_->control("In_SIME")->isEnabled());
    set("In_SIME", "31");
    EXPECT_EQ(refusal(), "締日がｴﾗｰです。");
    EXPECT_TRUE(screen_->control("In_SIME")->isEnabled());
    EXPECT_EQ(focused(screen_), "In_SIME");

    // Back without saving: nothing for the opener.
    sim::mouse_click(screen_->control("B4"));
    settle();
    EXPECT_EQ(Tokuisaki_Rec.Found, 0);
    EXPECT_EQ(pf::Screen::find_screen("B_Tokuisaki_Update"), nullptr);
}

TEST_F(BTokuisakiUpdateTest, UnknownDefaultCollectionMethodIsReportedAtTheSave) {
    System_Rec.Kshoho = 7;  // the settings name a method the master lacks
    open();
    set("In_TSNAME", "山田");
    // Leaving the field replaces the typed 9 with the settings' 7. That 7 is then refused at the
    // save.
    enter_field("In_KSHOHO", "9");
    EXPECT_EQ(text("In_KSHOHO"), "7") << "leaving replaced the code by the default";
    EXPECT_EQ(refusal(), "回収方法がｴﾗｰです。");
}

TEST_F(BTokuisakiUpdateTest, CashCollectionDisablesBillingAndClosingDay) {
    System_Rec.Kshoho = 0;
    System_Rec.KshohoNm = "現金";
    open();
    // Collection 0 at open disables billing and the closing day. Typing 1 enables them at once,
    // without leaving the field.
    EXPECT_FALSE(screen_->control("In_SKHOHO")->isEnabled());
    EXPECT_FALSE(screen_->control("In_SIME")->isEnabled());
    focus(box("In_KSHOHO"));
    type("1");
    EXPECT_TRUE(screen_->control("In_SKHOHO")->isEnabled());
    EXPECT_TRUE(screen_->control("In_SIME")->isEnabled());
}

TEST_F(BTokuisakiUpdateTest, EverythingTypedIsSavedWithTheOpeningBalanceAsTheBalance) {
    // The name's CR/LF is saved as it is.
    open();
    set("In_TSNAME", "山田\r\n花子");
    set("In_TSTEL1", "03");
    set("In_TSTEL2", "1234");
    set("In_TSTEL3", "5678");
    set("In_SIME", "20");
    set("In_Ksite", "30");
    enter_field("In_Initzan", "12345");
    // After leaving, the opening balance shows "12,345". It is saved as both InitZan and ZAN.
    EXPECT_EQ(text("In_Initzan"), "12,345");
    focus(box("In_Initzan"));
    EXPECT_EQ(text("In_Initzan"), "12345") << "edited as a plain number";
    set("In_KOZA", " ﾔﾏﾀﾞ ");
    set("In_MAIL", "a@example.jp");
    set("In_NOHINSHO", "2");
    set("In_Comment", " 午前中 ");
    EXPECT_EQ(save_and_read(1),
              "1|山田\r\n花子|||03/1234/5678|1|1|1|20|12345|12345|2| 午前中 |30||a@example.jp|ﾔﾏﾀﾞ\n");
}

TEST_F(BTokuisakiUpdateTest, ZeroOpeningBalanceShowsEmptyAndPatternRowHiddenSavesPatternOne) {
    // A NOHINSHO setting of 0 hides the pattern box and its label, and the saved row still gets
    // pattern 1.
    System_Rec.NOHINSHO = 0;
    open();
    EXPECT_FALSE(screen_->control("In_NOHINSHO")->isVisible());
    EXPECT_FALSE(screen_->control("L_NOHIN")->isVisible());
    // An opening balance of 0 is shown empty after leaving and is saved as 0.
    enter_field("In_Initzan", "0");
    EXPECT_EQ(text("In_Initzan"), "");
    set("In_TSNAME", "山田");
    const std::string row = save_and_read(1);
    EXPECT_NE(row.find("|99|0|0|1|NULL|0|"), std::string::npos) << row;
}

TEST_F(BTokuisakiUpdateTest, NoToTheConfirmationKeepsTheScreenAndItsEntries) {
    open();
    set("In_TSNAME", "山田");
    pf::DialogScript script;
    // Answer 1 is the "no" button: the screen stays with its entries and no row is written.
    answer(script, 1);
    click_save();
    settle();
    EXPECT_EQ(pf::Screen::find_screen("B_Tokuisaki_Update"), screen_);
    EXPECT_EQ(text("In_TSNAME"), "山田");
    EXPECT_EQ(data_rows("SELECT count(*) FROM M_TOKUISAKI;"), std::vector<std::string>{"0"});
}

TEST_F(BTokuisakiUpdateTest, PostalCodeFillsTheAddressAndTheAddressFindsThePostalCode) {
    open();
    enter_field("In_TSZIP", "160-0022");
    EXPECT_EQ(text("In_TSADDR"), "東京都新宿区新宿");

    // Focusing the zip and then the address without changing anything runs no lookup.
    focus(box("In_TSZIP"));
    focus(box("In_TSADDR"));  // left unchanged: no lookup
    EXPECT_EQ(text("In_TSADDR"), "東京都新宿区新宿");

    set("In_TSNAME", "山田");
    // This code's lookup also overwrites the name typed just before with the office name. The
    // later save keeps 東京都庁.
    enter_field("In_TSZIP", "163-8001");
    EXPECT_EQ(text("In_TSADDR"), "東京都新宿区西新宿２丁目８－１");
    EXPECT_EQ(text("In_TSNAME"), "東京都庁") << "a large office's name";

    focus(box("In_TSADDR"));
    // An address typed and left fills in its postal code.
    type("神奈川県横浜市中区元町3");
    focus(screen_->control("In_Comment"));
    EXPECT_EQ(text("In_TSZIP"), "231-0861");

    // The same code without its hyphen leaves the address unchanged.
    enter_field("In_TSZIP", "1600022");
    EXPECT_EQ(text("In_TSADDR"), "神奈川県横浜市中区元町3") << "a code of 7 characters finds nothing";

    pf::DialogScript script;  // three town areas under one code: the user picks the second
    // The act runs on the lookup popup and picks row 2 of its vaSpread1 grid.
    script.act([](QWidget& popup) { emit popup.findChild<pf::Grid*>(QStringLiteral("vaSpread1"))->RowPick(1, 2); });
    enter_field("In_TSZIP", "990-0301");
    EXPECT_EQ(script.unanswered(), 0u);
    EXPECT_EQ(text("In_TSADDR"), "山形県東村山郡山辺町北山");
    const std::string row = save_and_read(1);
    EXPECT_EQ(row.rfind("1|東京都庁|990-0301|山形県東村山郡山辺町北山|", 0), 0u) << row;
}

// MECD "14" opens the browser on 神奈川県. The act searches column 2 of the town grid for 雪ノ下 and
// picks that row. The screen takes the zip and address, and focus moves to the address.
TEST_F(BTokuisakiUpdateTest, SearchButtonTakesThePickFromTheBrowser) {
    System_Rec.MECD = "14";
    open();
    pf::DialogScript script;
    script.act([](QWidget& browser) {
        auto* towns = browser.findChild<pf::Grid*>(QStringLiteral("vaSpread3"));
        const int row = towns->SearchCol(2, 1, towns->MaxRows(), "雪ノ下");
        emit towns->RowPick(1, row);
    });
    sim::mouse_click(screen_->control("TZsrc"));
    settle();
    EXPECT_EQ(script.unanswered(), 0u);
    EXPECT_EQ(text("In_TSZIP"), "248-0005");
    EXPECT_EQ(text("In_TSADDR"), "神奈川県鎌倉市雪ノ下");
    EXPECT_EQ(focused(screen_), "In_TSADDR");
}

TEST_F(BTokuisakiUpdateTest, TheCustomerListsNewButtonRegistersAndShowsTheNewCustomer) {
    add_customer(3, "既存");
    // Closed as in open(), so the list reads the customer just added.
    Close_Databases();
    Masters_Menu_Install();
    B_Tokuisaki_List_Show();
    auto* list = dynamic_cast<B_Tokuisaki_List*>(pf::Screen::find_screen("B_Tokuisaki_List"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->vaSpread1()->MaxRows(), 1);

    pf::DialogScript script;
    // The act fills the name on the registration screen that B1 opened and presses its B1.
    // answer(script, 0) then confirms, and the list's code 3 makes the new code 4.
    script.act([](QWidget& dialog) {
        auto& update = dynamic_cast<B_Tokuisaki_Update&>(dialog);
        update.control_as<pf::BoxControl>("In_TSNAME")->Set_Text("新しい客");
        sim::mouse_click(update.control("B1"));
    });
    answer(script, 0);
    sim::mouse_click(list->control("B1"));
    settle();
    EXPECT_EQ(script.unanswered(), 0u);
    EXPECT_EQ(Tokuisaki_Rec.Found, -1);
    EXPECT_EQ(Tokuisaki_Rec.TSCD, 4);
    // The list shows 2 rows and a count caption of "2件", because it queried again after the new
    // customer was saved.
    EXPECT_EQ(list->vaSpread1()->MaxRows(), 2) << "the list ran its query again";
    EXPECT_EQ(list->Data1()->Caption(), "2件");
    EXPECT_EQ(data_rows("SELECT TSNAME FROM M_TOKUISAKI WHERE TSCD = 4;"), std::vector<std::string>{"新しい客"});
}

}  // namespace

// The delivery-destination master screen on fixture files: registration
// with the next or a typed code, correction, the checks, the postal lookups
// of its fields, and the delete that unlinks the slips in DATA.mdb and
// OldDATA.mdb in one transaction, read back with the sqlite3 program.
#include <gtest/gtest.h>

#include <functional>

#include <QTimer>

#include "app/core/records/customer_records.h"
#include "app/masters/b_todoke_ment.h"
#include "app/masters/tests/screen_helpers.h"
#include "app/masters/tests/zip_fixture.h"
#include "app/masters/todoke_save.h"
#include "testsupport/shop/other_terminal.h"

using namespace orvane;
using namespace masters_test::screen;

namespace {

class BTodokeMentTest : public masters_test::ZipTest {
protected:
    void TearDown() override {
        Todoke_Rec_Clear();
        ZipTest::TearDown();
    }

    B_Todoke_Ment* open(int mode, std::int64_t code = 0) {
        Close_Databases();
        Todoke_Rec_Clear();
        Todoke_Rec.Edit_Mode = mode;
        Todoke_Rec.TDCD = code;
        screen_ = new B_Todoke_Ment;
        screen_->show_modeless();
        EXPECT_TRUE(sim::wait_active(screen_));
        settle();
        return screen_;
    }

    pf::BoxControl* box(const char* name) const { return screen_->control_as<pf::BoxControl>(name); }
    std::string text(const char* name) const { return box(name)->Text(); }
    void set(const char* name, std::string_view value) const { box(name)->Set_Text(value); }
    // Moving focus on to In_TDBIKO makes the field's leave handling run on the typed value.
    void enter_field(const char* name, std::string_view value) {
        focus(box(name));
        type(value);
        focus(box("In_TDBIKO"));
    }

    // Presses the button with the question answered (0 "はい", 1 "いいえ").
    std::string press_button(const char* button, int answer_with) {
        pf::DialogScript script;
        std::string question;
        answer(script, answer_with, &question);
        sim::mouse_click(screen_->control(button));
        settle();
        // Every question the click raised must have been answered.
        EXPECT_EQ(script.unanswered(), 0u);
        return question;
    }
    // Clicks B1 expecting exactly one dialog, a refusal, and returns its text.
    std::string refusal() {
        pf::DialogScript script;
        std::string message;
        balloon(script, &message);
        sim::mouse_click(screen_->control("B1"));
        settle();
        EXPECT_EQ(script.shown().size(), 1u);
        return message;
    }
    // The screen counts as closed once no screen of that name is found.
    bool closed() const { return pf::Screen::find_screen("B_Todoke_Ment") == nullptr; }

    // Slips 101 and 103 point to destination 5 with different texts, and 102 points to 6. In the
    // old file, slip 91 points to 5 and slip 92 to none (code 0).
    void add_slips() {
        const char* slips =
            "INSERT INTO T_URIAGE (DNO, TDCD, TDNAME, TDADDR) VALUES "
            "(101, 5, '田中', '東京都新宿区新宿1'), (102, 6, '鈴木', '横浜'), (103, 5, '田中', '旧住所');";
        data_sql(slips);
        old_sql("INSERT INTO T_URIAGE (DNO, TDCD, TDNAME) VALUES (91, 5, '田中'), (92, 0, '無し');");
    }

    B_Todoke_Ment* screen_ = nullptr;
};

TEST_F(BTodokeMentTest, RegistrationWithoutACodeTakesTheLargestPlusOne) {
    open(0);
    EXPECT_EQ(screen_->windowTitle().toStdString(), " 届け先登録");
    EXPECT_FALSE(screen_->control("B2")->isVisible());
    EXPECT_TRUE(screen_->control("L_Tdcd")->isVisible());
    set("In_TDNAME", " 田中 ");
    set("In_TDTEL1", "03");
    // The name " 田中 " is stored trimmed, and empty fields are stored as empty texts, not NULL.
    EXPECT_EQ(press_button("B1", 0), "登録します。よろしいですか？");
    EXPECT_TRUE(closed());
    // Found -1 after a save; the later tests use that value to make the list show its rows anew.
    EXPECT_EQ(Todoke_Rec.Found, -1);
    EXPECT_EQ(Todoke_Rec.TDCD, 1) << "an empty master gives 1";
    EXPECT_EQ(data_rows("SELECT TDCD, TDNAME, quote(TDZIP), quote(TDADDR), TDTEL1, quote(TDTEL2), quote(TDBIKO) "
                        "FROM M_TODOKE;"),
              std::vector<std::string>{"1|田中|''|''|03|''|''"})
        << "trimmed, blanks stored as empty texts";

    data_sql("INSERT INTO M_TODOKE (TDCD, TDNAME) VALUES (2, 'B'), (7, 'C');");
    open(0);
    set("In_TDNAME", "次");
    press_button("B1", 0);
    // With codes 2 and 7 present the next code is 8: the largest plus one, so the gap at 3 to 6 is
    // not filled.
    EXPECT_EQ(Todoke_Rec.TDCD, 8);
}

TEST_F(BTodokeMentTest, RegistrationRefusesAnExistingCodeAndABlankName) {
    data_sql("INSERT INTO M_TODOKE (TDCD, TDNAME) VALUES (3, '既存');");
    open(0);
    set("In_TDCD", "3");
    set("In_TDNAME", "新");
    // Focus returns to the field each refusal names.
    EXPECT_EQ(refusal(), "コードが重複しています。");
    ASSERT_FALSE(closed());
    EXPECT_EQ(focused(screen_), "In_TDCD");

    set("In_TDCD", "4");
    set("In_TDNAME", "   ");
    EXPECT_EQ(refusal(), "氏名は必須です。");
    EXPECT_EQ(focused(screen_), "In_TDNAME");

    set("In_TDNAME", "新");
    // Answering No writes nothing and keeps the screen open; the count of 1 is the destination
    // that was already there.
    press_button("B1", 1);  // "いいえ"
    ASSERT_FALSE(closed());
    EXPECT_EQ(data_rows("SELECT count(*) FROM M_TODOKE;"), std::vector<std::string>{"1"});
    press_button("B1", 0);
    EXPECT_EQ(Todoke_Rec.TDCD, 4);
    EXPECT_EQ(data_rows("SELECT TDNAME FROM M_TODOKE WHERE TDCD = 4;"), std::vector<std::string>{"新"});
}

TEST_F(BTodokeMentTest, CorrectionKeepsTheCodeAndWritesTheTexts) {
    data_sql(
        "INSERT INTO M_TODOKE (TDCD, TDNAME, TDZIP, TDADDR, TDTEL1) VALUES (5, '田中', '160-0022', "
        "'東京都新宿区新宿1', '03');");
    open(1, 5);
    EXPECT_EQ(screen_->windowTitle().toStdString(), " 届け先訂正・削除");
    EXPECT_FALSE(screen_->control("In_TDCD")->isEnabled());
    EXPECT_TRUE(screen_->control("B2")->isVisible());
    EXPECT_EQ(text("In_TDCD"), "5");
    EXPECT_EQ(text("In_TDADDR"), "東京都新宿区新宿1");
    set("In_TDNAME", "田中商店");
    set("In_TDBIKO", "裏口");
    // In correction mode the code box is locked, and saving does not treat the screen's own code
    // as a duplicate.
    EXPECT_EQ(press_button("B1", 0), "登録します。よろしいですか？") << "the existing code is not looked up";
    EXPECT_TRUE(closed());
    EXPECT_EQ(Todoke_Rec.Found, -1);
    // TDZIP keeps its stored value, since the screen was only given a new name and remark.
    EXPECT_EQ(data_rows("SELECT TDCD, TDNAME, TDZIP, TDBIKO FROM M_TODOKE;"),
              std::vector<std::string>{"5|田中商店|160-0022|裏口"});
}

// Two terminals on one shop: while this screen shows destination 5 (or
// registers code 8) and its question is open, another terminal (a forked
// process) corrects, deletes or registers it. Nothing is written over that,
// nothing deleted is brought back, the clerk reads why and the screen stays.
TEST_F(BTodokeMentTest, WhatAnotherTerminalDidWhileTheScreenShowedTheDestinationIsNotWrittenOver) {
    struct Case {
        const char* what;
        int mode;
        const char* button;
        std::function<void()> other;
        std::string told;
        std::vector<std::string> stored;  // the master afterwards
    };
    // Each of these runs in a forked process through other_terminal_run, which must exit with 0.
    const auto corrects = [] { Todoke_Update(5, {"田中商店", "", "", "", "", "", ""}); };
    const auto deletes = [] { Todoke_Delete(5); };
    const auto registers = [] { Todoke_Insert(8, {"鈴木", "", "", "", "", "", ""}); };
    // Deleted, and its code given to another destination.
    const auto replaces = [] {
        Todoke_Delete(5);
        Todoke_Insert(5, {"別人", "", "", "", "", "", ""});
    };
    // A row deleted and then registered again under code 5 is reported as changed, not gone. A
    // registration whose code another terminal took meanwhile is refused as a duplicate, and both
    // rows stay.
    const Case cases[] = {
        {"corrected, then saved", 1, "B1", corrects, Todoke_Changed_Message, {"5|田中商店"}},
        {"deleted, then saved", 1, "B1", deletes, Todoke_Gone_Message, {}},
        {"replaced, then saved", 1, "B1", replaces, Todoke_Changed_Message, {"5|別人"}},
        {"corrected, then deleted", 1, "B2", corrects, Todoke_Delete_Changed_Message, {"5|田中商店"}},
        {"deleted, then deleted", 1, "B2", deletes, Todoke_Delete_Gone_Message, {}},
        {"replaced, then deleted", 1, "B2", replaces, Todoke_Delete_Changed_Message, {"5|別人"}},
        {"its code registered", 0, "B1", registers, "コードが重複しています。", {"5|田中", "8|鈴木"}},
    };
    testsupport::TempDir other{"other-terminal"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from destination 5 alone.
        data_sql("DELETE FROM M_TODOKE; INSERT INTO M_TODOKE (TDCD, TDNAME) VALUES (5, '田中');");
        open(c.mode, c.mode == 1 ? 5 : 0);
        if (c.mode == 0) set("In_TDCD", "8");
        set("In_TDNAME", "田中花子");

        pf::DialogScript script;
        std::string told;
        // The other terminal acts only once the confirmation is up, so its change falls between
        // the screen's read and its write. The message shown after that is captured in told.
        answer_after(script, [&] { EXPECT_EQ(0, testsupport::other_terminal_run(other.path(), c.other)); });
        balloon(script, &told);
        sim::mouse_click(screen_->control(c.button));
        settle();
        EXPECT_EQ(script.unanswered(), 0u);
        std::string expected = c.told;
        // Line breaks are dropped from both texts, so only the wording is compared.
        for (std::string* t : {&told, &expected}) {
            std::erase(*t, '\r');
            std::erase(*t, '\n');
        }
        EXPECT_EQ(told, expected);
        // Found stays 0 and the screen stays open; it is unloaded by hand before the next case.
        EXPECT_EQ(Todoke_Rec.Found, 0);
        EXPECT_EQ(data_rows("SELECT TDCD, TDNAME FROM M_TODOKE ORDER BY TDCD;"), c.stored);
        ASSERT_FALSE(closed());
        screen_->unload();
        settle();
    }
}

// Deleted on the other terminal before the correction opens: the list's
// pick is told and opens nothing, and the list shows its rows anew. Should
// the screen still open on it (deleted between the pick and the screen's
// read), its save says that nothing was stored and the screen stays.
// (Before, the screen opened empty and its save closed it as if saved.)
TEST_F(BTodokeMentTest, ADestinationDeletedBeforeItsCorrectionOpensIsToldNeverReportedSaved) {
    data_sql("DELETE FROM M_TODOKE; INSERT INTO M_TODOKE (TDCD, TDNAME) VALUES (5, '田中');");
    testsupport::TempDir other{"other-terminal"};
    ASSERT_EQ(0, testsupport::other_terminal_run(other.path(), [] { Todoke_Delete(5); }));

    Close_Databases();
    Todoke_Rec_Clear();
    Todoke_Rec.Edit_Mode = 1;
    Todoke_Rec.TDCD = 5;
    bool opened = false;
    // Runs in the screen's own modal loop when it opens; later when it does not.
    QTimer::singleShot(0, [&opened] {
        if (pf::Screen* s = pf::Screen::find_screen("B_Todoke_Ment")) {
            opened = true;
            s->unload();
        }
    });
    {
        pf::DialogScript script;
        // Answers the one notice that the pick shows with Ok.
        script.answer(pf::MsgResult::Ok);
        B_Todoke_Ment_Show();
        settle();
        EXPECT_FALSE(opened);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, "この届け先は、画面に表示した後に他の端末で削除されています。");
        // The pick leaves Found -1 and code 0, as a finished save or delete does.
        EXPECT_EQ(Todoke_Rec.Found, -1) << "the list shows its rows anew";
        EXPECT_EQ(Todoke_Rec.TDCD, 0);
    }

    // open builds the screen directly on the row that no longer exists, which covers a delete made
    // after the pick. Its save must refuse and keep the screen.
    open(1, 5);
    set("In_TDNAME", "田中花子");
    pf::DialogScript script;
    std::string told;
    answer(script, 0);
    balloon(script, &told);
    sim::mouse_click(screen_->control("B1"));
    settle();
    EXPECT_EQ(script.unanswered(), 0u);
    std::erase(told, '\r');
    std::erase(told, '\n');
    EXPECT_EQ(told, "この届け先は、画面に表示した後に他の端末で削除されたため、登録できません。");
    EXPECT_EQ(Todoke_Rec.Found, 0);
    EXPECT_EQ(data_rows("SELECT count(*) FROM M_TODOKE;"), std::vector<std::string>{"0"});
    ASSERT_FALSE(closed());
    screen_->unload();
    settle();
}

// Whatever of the destination prints (its name, postal code, address and
// phones on the slips) and holds characters the forms print as stand-ins
// is told as the screen opens, named as the boxes name what they refuse;
// the text is shown as stored. A non-breaking hyphen prints as "-" and an
// ordinary destination opens without a word.
TEST_F(BTodokeMentTest, WhatPrintsWithStandInsIsToldAsTheScreenOpens) {
    const std::string why = "は印刷できない文字のため、「?」で印刷されます。";
    struct Case {
        const char* what;
        const char* values;  // TDNAME, TDZIP, TDADDR, TDTEL1, TDTEL2, TDTEL3
        std::vector<std::string> told;
    };
    // Each character that cannot print is listed with its U+ code in field order, and all of them
    // go into a single message. The U+2011 hyphens and plain text give no message at all.
    const Case cases[] = {
        {"name and address",
         "'\U00020BB7田花子', '', '東京都\U0001F338区', '', '', ''",
         {"「\U00020BB7」(U+20BB7)「\U0001F338」(U+1F338)" + why}},
        {"postal code and phones",
         "'田中', '812\uFE630011', '福岡市', '\u260E092', '', '45\U0001F4DE'",
         {"「\uFE63」(U+FE63)「\u260E」(U+260E)「\U0001F4DE」(U+1F4DE)" + why}},
        {"non-breaking hyphens", "'田中', '812\u20110011', '福岡市', '092\u2011', '', ''", {}},
        {"ordinary", "'田中', '812-0011', '福岡市', '092', '123', '4567'", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Destination 5 is replaced with the case's values before each open.
        data_sql(std::string("DELETE FROM M_TODOKE; INSERT INTO M_TODOKE (TDCD, TDNAME, TDZIP, TDADDR, TDTEL1, "
                             "TDTEL2, TDTEL3) VALUES (5, ") +
                 c.values + ");");
        pf::DialogScript script;
        script.answer(pf::MsgResult::Ok);
        open(1, 5);
        std::vector<std::string> shown;
        for (const auto& dialog : script.shown()) shown.push_back(dialog.text);
        EXPECT_EQ(shown, c.told);
        EXPECT_EQ(text("In_TDZIP"), data_rows("SELECT TDZIP FROM M_TODOKE;").at(0)) << "the stored text as it is";
        ASSERT_FALSE(closed());
        screen_->unload();
        settle();
    }
}

TEST_F(BTodokeMentTest, PostalCodeOfALargeOfficeFillsAddressAndNameAndAnUnchangedOneIsNotLookedUpAgain) {
    open(0);
    set("In_TDNAME", "山田");
    enter_field("In_TDZIP", "163-8001");
    // The large-office postal code fills the address and also writes over the typed name.
    EXPECT_EQ(text("In_TDADDR"), "東京都新宿区西新宿２丁目８－１");
    EXPECT_EQ(text("In_TDNAME"), "東京都庁");

    set("In_TDADDR", "手で直した住所");
    // Entering and leaving the postal code without changing it leaves the hand-edited address
    // alone.
    focus(box("In_TDZIP"));
    focus(box("In_TDBIKO"));
    EXPECT_EQ(text("In_TDADDR"), "手で直した住所") << "the postal code was not changed";

    focus(box("In_TDADDR"));
    // Leaving a changed address looks it up the other way and fills in the postal code.
    box("In_TDADDR")->Set_Text("東京都新宿区新宿5");
    focus(box("In_TDBIKO"));
    EXPECT_EQ(text("In_TDZIP"), "160-0022");
}

TEST_F(BTodokeMentTest, DeleteUnlinksTheSlipsInBothFilesAndKeepsTheirTexts) {
    data_sql("INSERT INTO M_TODOKE (TDCD, TDNAME) VALUES (5, '田中'), (6, '鈴木');");
    add_slips();
    open(1, 5);
    // Answering No to the delete question keeps the screen and the data.
    EXPECT_EQ(press_button("B2", 1), "削除します。よろしいですか？");
    ASSERT_FALSE(closed());
    press_button("B2", 0);
    EXPECT_TRUE(closed());
    EXPECT_EQ(Todoke_Rec.Found, -1);
    EXPECT_EQ(Todoke_Rec.TDCD, 0);
    EXPECT_EQ(data_rows("SELECT TDCD FROM M_TODOKE;"), std::vector<std::string>{"6"});
    // Slips on destination 5 drop to code 0 in both files but keep their own names and addresses;
    // slip 102 on 6 is untouched.
    EXPECT_EQ(data_rows("SELECT DNO, TDCD, TDNAME, TDADDR FROM T_URIAGE ORDER BY DNO;"),
              (std::vector<std::string>{"101|0|田中|東京都新宿区新宿1", "102|6|鈴木|横浜", "103|0|田中|旧住所"}));
    EXPECT_EQ(old_rows("SELECT DNO, TDCD, TDNAME FROM T_URIAGE ORDER BY DNO;"),
              (std::vector<std::string>{"91|0|田中", "92|0|無し"}));
}

TEST_F(BTodokeMentTest, ADeleteThatFailsInTheArchiveChangesNeitherFileAndTheScreenStays) {
    data_sql("INSERT INTO M_TODOKE (TDCD, TDNAME) VALUES (5, '田中');");
    add_slips();
    // The trigger makes any update of the old file's T_URIAGE fail. The test then checks that the
    // master and DATA.mdb updates were rolled back with it.
    old_sql("CREATE TRIGGER refuse BEFORE UPDATE ON T_URIAGE BEGIN SELECT RAISE(ABORT, 'archive refused'); END;");
    open(1, 5);
    pf::DialogScript script;
    std::string message;
    answer(script, 0);
    balloon(script, &message);
    sim::mouse_click(screen_->control("B2"));
    settle();
    EXPECT_EQ(message, "届け先を削除できませんでした。しばらくしてからやり直して下さい。");
    EXPECT_FALSE(closed());
    // Found 0, and the screen stays open with the failure message.
    EXPECT_EQ(Todoke_Rec.Found, 0);
    EXPECT_EQ(data_rows("SELECT TDCD FROM M_TODOKE;"), std::vector<std::string>{"5"});
    EXPECT_EQ(data_rows("SELECT DNO, TDCD FROM T_URIAGE ORDER BY DNO;"),
              (std::vector<std::string>{"101|5", "102|6", "103|5"}));
    EXPECT_EQ(old_rows("SELECT DNO, TDCD FROM T_URIAGE ORDER BY DNO;"), (std::vector<std::string>{"91|5", "92|0"}));
}

TEST_F(BTodokeMentTest, DeleteOfCodeZeroLeavesTheSlipsWithoutADestinationAlone) {
    add_slips();
    // Called directly with no screen. Slip 91 keeps code 5, and slip 92's code 0 is left as it
    // was.
    Todoke_Delete(0);
    EXPECT_EQ(old_rows("SELECT DNO, TDCD FROM T_URIAGE ORDER BY DNO;"), (std::vector<std::string>{"91|5", "92|0"}));
}

TEST_F(BTodokeMentTest, BackClosesWithoutWriting) {
    open(0);
    set("In_TDNAME", "田中");
    // B4 closes without a question, and Found stays 0.
    sim::mouse_click(screen_->control("B4"));
    settle();
    EXPECT_TRUE(closed());
    EXPECT_EQ(Todoke_Rec.Found, 0);
    EXPECT_EQ(data_rows("SELECT count(*) FROM M_TODOKE;"), std::vector<std::string>{"0"});
}

}  // namespace

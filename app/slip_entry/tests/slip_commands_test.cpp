// The save-options dialog and the save, clear and copy commands on the
// real screen and a real DATA.mdb.

#include <filesystem>
#include <functional>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "app/core/accounting/money_range.h"
#include "app/core/data/database_paths.h"
#include "app/core/records/slip_records.h"
#include "app/core/records/system_records.h"
#include "app/core/tests/question_answers.h"
#include "app/masters/todoke_save.h"
#include "app/slip_entry/b_slip_popup.h"
#include "app/slip_entry/slip_check_rules.h"
#include "app/slip_entry/slip_insert.h"
#include "app/slip_entry/slip_services.h"
#include "platform/db/busy_wait.h"
#include "platform/forms/application.h"
#include "platform/forms/control_names.h"
#include "platform/forms/control_text.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/grid.h"
#include "platform/forms/simulate.h"
#include "slip_fixture.h"
#include "testsupport/database_lock.h"
#include "testsupport/shop/other_terminal.h"
#include "testsupport/sqlite_cli.h"

namespace {

using namespace orvane;
namespace pf = platform::forms;
namespace sim = platform::forms::simulate;

QRadioButton* option(QWidget& dialog, const char* name, int index) {
    return pf::find_control_as<QRadioButton>(&dialog, name, index);
}

// ---- save options -----------------------------------------------------------

struct Popup_Case {
    const char* what;
    int todoke, tokuisaki, uchiwake, urkbn;
    bool td_row, cn_row, uc_row;
    std::vector<int> td_hidden, cn_hidden, pr_hidden;
    int td, cn, pr;  // preselected
};

class Popup : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pf::ensure_application(); }
};

TEST_F(Popup, RowsAndPreselectionFollowTheCheckResults) {
    const Popup_Case cases[] = {
        {"own shop, no codes", 0, 0, 0, 0, true, true, false, {1}, {1}, {1, 3}, 2, 2, 0},
        {"equal masters", 1, 1, 0, 0, false, false, false, {}, {}, {1, 3}, 2, 2, 0},
        {"differs / credit without customer", 2, 4, 0, 0, true, true, false, {0}, {1, 2}, {1, 3}, 2, 0, 0},
        {"not in masters, relay", 3, 3, 0, 1, true, true, false, {1}, {1}, {}, 0, 0, 3},
        {"first of a one-case group", 0, 0, 1, 2, true, true, true, {1}, {1}, {}, 2, 2, 2},
        {"child of a group", 0, 0, 2, 2, true, true, true, {1}, {1}, {}, 2, 2, 3},
    };
    for (const Popup_Case& c : cases) {
        SCOPED_TRACE(c.what);
        Slip_Save_Rec_Clear();
        Slip_Save_Rec.Todoke_Mode = c.todoke;
        Slip_Save_Rec.Tokuisaki_Mode = c.tokuisaki;
        Slip_Save_Rec.Uchiwake_Mode = c.uchiwake;
        Slip_Save_Rec.URKBN = c.urkbn;
        auto* popup = new B_Slip_Popup;
        popup->load();
        EXPECT_EQ(!popup->control("F_TD")->isHidden(), c.td_row);
        EXPECT_EQ(!popup->control("F_CN")->isHidden(), c.cn_row);
        EXPECT_EQ(!popup->control("F_UC")->isHidden(), c.uc_row);
        for (int i : c.td_hidden) EXPECT_TRUE(option(*popup, "In_Td", i)->isHidden()) << i;
        for (int i : c.cn_hidden) EXPECT_TRUE(option(*popup, "In_Cn", i)->isHidden()) << i;
        for (int i : c.pr_hidden) EXPECT_TRUE(option(*popup, "In_Pr", i)->isHidden()) << i;
        EXPECT_TRUE(option(*popup, "In_Td", c.td)->isChecked());
        EXPECT_TRUE(option(*popup, "In_Cn", c.cn)->isChecked());
        EXPECT_TRUE(option(*popup, "In_Pr", c.pr)->isChecked());
        for (int i = 0; i < 4; ++i) {
            QRadioButton* o = option(*popup, "In_Pr", i);
            EXPECT_EQ(o->palette().color(QPalette::WindowText),
                      o->isChecked() ? B_Slip_Popup::Selected_Colour() : B_Slip_Popup::Normal_Colour())
                << i;
        }
        // Confirming answers from every row, hidden ones with their initial choice.
        pf::find_control_as<QPushButton>(popup, "B1")->click();
        EXPECT_EQ(Slip_Save_Rec.Confirmed, -1);
        EXPECT_EQ(Slip_Save_Rec.Todoke_Mode, c.td);
        EXPECT_EQ(Slip_Save_Rec.Tokuisaki_Mode, c.cn);
        EXPECT_EQ(Slip_Save_Rec.Print_Kind, c.pr);
        EXPECT_EQ(Slip_Save_Rec.Uchiwake_Mode, c.uchiwake == 1 ? 1 : 2);
    }
}

TEST_F(Popup, OneCaseChoiceMovesThePrintChoiceAndBackLeavesUnconfirmed) {
    Slip_Save_Rec_Clear();
    Slip_Save_Rec.Uchiwake_Mode = 1;
    Slip_Save_Rec.URKBN = 2;
    auto* popup = new B_Slip_Popup;
    popup->load();
    option(*popup, "In_Uc", 2)->click();
    EXPECT_TRUE(option(*popup, "In_Pr", 3)->isChecked());
    option(*popup, "In_Uc", 1)->click();
    EXPECT_TRUE(option(*popup, "In_Pr", 2)->isChecked());
    EXPECT_EQ(option(*popup, "In_Pr", 3)->palette().color(QPalette::WindowText), B_Slip_Popup::Normal_Colour());
    pf::find_control_as<QPushButton>(popup, "B2")->click();
    EXPECT_EQ(Slip_Save_Rec.Confirmed, 0);
}

// ---- the commands -------------------------------------------------------------

class Slip_Commands : public slip_fixture::Slip_Screen {
protected:
    void fill(std::string_view name, std::string text, int index = -1) {
        pf::set_control_text(control(name, index), text);
    }
    // A relay slip of kind 2 that passes the checks.
    void Fill_One_Case_Slip() {
        fill("In_DENKBN", "2");
        fill("In_HTDATE", "20", 2);
        fill("In_TDNAME", "山田花子");
        fill("In_TDZIP", "060-0001");
        fill("In_TDADDR", "札幌市北区1-1");
        fill("In_CNNAME", "鈴木一郎");
        fill("In_HINSHU", "1");
        fill("In_YOTO", "1");
        fill("In_HINMEI", "アレンジメント");
        fill("In_JSU", "1");
        fill("In_JTANI", "1");
        fill("In_JKIN", "5,000");
        fill("In_JTOTAL", "5,525");
    }
    // The save dialog confirmed as preselected.
    static void Confirm(pf::DialogScript& script) {
        script.act([](QWidget& dialog) { pf::click_control(dialog, "B1"); });
    }
    std::string sql(const std::string& statement) {
        return testsupport::without_last_line_break(testsupport::sqlite3(Data_Mdb_Path, statement).out);
    }
    static void jftd_sql(const std::string& statement) {
        EXPECT_EQ(testsupport::sqlite3(Jftd_Mdb_Path, statement).exit_code, 0);
    }
    // The member list as a member-list update leaves it: replaced whole.
    static constexpr const char* Member_List_With_The_Shop =
        "DELETE FROM M_JFTD_MEIBO; INSERT INTO M_JFTD_MEIBO (会員店コード, 会員店名) VALUES "
        "('12345678', '花のアトリエ'), ('23456789', '花の店みどり');";
    static constexpr const char* Member_List_Without_The_Shop =
        "DELETE FROM M_JFTD_MEIBO; INSERT INTO M_JFTD_MEIBO (会員店コード, 会員店名) VALUES "
        "('23456789', '花の店みどり');";
};

TEST_F(Slip_Commands, OneCaseGroupContinuesWithTheParentNumberThenEnds) {
    Fill_One_Case_Slip();
    {
        pf::DialogScript script;
        Confirm(script);  // continue the group, print nothing
        pf::click_control(*slip, "B1");
        settle();
        EXPECT_EQ(script.unanswered(), 0u);
    }
    const std::string parent = sql("SELECT MAX(DNO) FROM T_URIAGE");
    EXPECT_EQ(text("In_UCHINO"), parent);
    EXPECT_FALSE(control("L_Uchiwake")->isHidden());
    EXPECT_EQ(text("L_Uchiwake"), "※　1件扱い継続中です");
    EXPECT_EQ(text("In_TDNAME"), "山田花子");  // the next child starts as a copy

    {
        // The child: the dialog preselects ending the group and sending; the
        // relay client is not there yet, which the user is told.
        pf::DialogScript script;
        Confirm(script);
        pf::click_control(*slip, "B1");
        settle();
        ASSERT_EQ(script.shown().size(), 2u);
        EXPECT_EQ(script.shown()[1].kind, pf::DialogKind::Window);
    }
    EXPECT_EQ(sql("SELECT COUNT(*), MIN(UCHINO), MAX(UCHINO) FROM T_URIAGE"), "2|" + parent + "|" + parent);
    EXPECT_EQ(text("In_UCHINO"), "");  // cleared after the group ended
    EXPECT_EQ(text("In_TDNAME"), "");
    EXPECT_TRUE(control("L_Uchiwake")->isHidden());
}

TEST_F(Slip_Commands, FailedCheckStoresNothingAndFocusesTheField) {
    Fill_One_Case_Slip();
    fill("In_TDNAME", "");
    pf::DialogScript script;  // the error balloon closes unanswered
    pf::click_control(*slip, "B1");
    settle();
    EXPECT_EQ(sql("SELECT COUNT(*) FROM T_URIAGE"), "0");
    EXPECT_EQ(focused(), "In_TDNAME");
    EXPECT_EQ(text("In_HINMEI"), "アレンジメント");
}

// The balance of the slip's customer cannot be computed (the archive file
// is broken) while the slip is saved: the message waits until the save's
// transaction has ended, so that another station can write DATA.mdb while
// the user reads it, and the slip is stored all the same.
TEST_F(Slip_Commands, TheBalanceMessageWaitsUntilTheSaveHasEnded) {
    sql("INSERT INTO M_TOKUISAKI (TSCD, TSNAME, TSADDR, TSTEL1, TSTEL2, TSTEL3) VALUES (1, '鈴木一郎', '', '', '', '')");
    Fill_One_Case_Slip();
    fill("In_CNCD", "1");  // the customer as in the master: no master change
    testsupport::write_file(dir / "OldDATA.mdb", "not a database file, only text standing in for a broken one");
    OldData_Mdb_Path = (dir / "OldDATA.mdb").string();

    testsupport::ProcessResult other;
    {
        pf::DialogScript script;
        Confirm(script);
        script.act([&](QWidget& box) {
            // Another station stores a goods kind; the shell waits for no lock.
            other = testsupport::sqlite3(Data_Mdb_Path,
                                         "INSERT INTO M_HINSHU (HINSHU, HINSHUNM) VALUES (77, '他の端末'); "
                                         "SELECT COUNT(*) FROM T_URIAGE");
            pf::click_button_with_text(box, "OK");
        });
        pf::click_control(*slip, "B1");
        settle();
        ASSERT_EQ(script.shown().size(), 2u);
        EXPECT_EQ(script.shown()[1].title, "売掛残");
        EXPECT_EQ(script.unanswered(), 0u);
    }
    OldData_Mdb_Path.clear();
    EXPECT_EQ(other.exit_code, 0) << "DATA.mdb was still locked while the message was up";
    EXPECT_EQ(other.out, "1\n") << "the slip was already stored";
    EXPECT_EQ(sql("SELECT CNCD FROM T_URIAGE"), "1");
    EXPECT_EQ(sql("SELECT HINSHUNM FROM M_HINSHU WHERE HINSHU = 77"), "他の端末");
}

// Another clerk's program holds DATA.mdb while the slip is saved: the save
// waits its while, once, then the clerk is told in Japanese, the program
// goes on and the slip stays as typed, to be saved once the other clerk is
// done. The code list, which cannot be read meanwhile, keeps its rows.
TEST_F(Slip_Commands, AnotherClerksLockIsAMessageAndTheSlipStays) {
    Fill_One_Case_Slip();
    auto* list = slip->control_as<pf::Grid>("vaSpread1");
    auto rows = [&] {
        std::vector<std::string> out;
        for (int r = 1; r <= list->MaxRows(); ++r)
            out.push_back(list->GetText(1, r).value_or("?") + "|" + list->GetText(2, r).value_or("?"));
        return out;
    };
    const std::vector<std::string> urkbn = {"0|自店", "1|J発注", "2|J発注1件扱"};
    {
        testsupport::HeldDatabaseLock other_clerk(Data_Mdb_Path);
        pf::DialogScript script;
        Confirm(script);
        script.answer(pf::MsgResult::Ok);
        const std::uint64_t waits = platform::db::busy_waits_given_up();
        pf::click_control(*slip, "B1");
        settle();
        EXPECT_EQ(platform::db::busy_waits_given_up() - waits, 1u);
        ASSERT_EQ(script.shown().size(), 2u);
        EXPECT_EQ(script.shown()[1].kind, pf::DialogKind::MessageBox);
        EXPECT_NE(script.shown()[1].text.find("他の端末がデータを使用中です。"), std::string::npos)
            << script.shown()[1].text;
        EXPECT_EQ(script.shown()[1].text.find("locked"), std::string::npos) << "no SQLite text";
        EXPECT_TRUE(slip->isEnabled());
        EXPECT_EQ(text("In_TDNAME"), "山田花子");
        EXPECT_EQ(text("In_HINMEI"), "アレンジメント");
    }
    EXPECT_EQ(sql("SELECT COUNT(*) FROM T_URIAGE"), "0");
    {
        // Held so that not even the checks can read the masters: the same
        // words in the check's balloon, and the slip stays too.
        testsupport::HeldDatabaseLock other_clerk(Data_Mdb_Path, testsupport::HeldDatabaseLock::Kind::Exclusive);
        pf::DialogScript script;
        std::string balloon;
        script.act([&](QWidget& dialog) {
            balloon = pf::control_text(pf::find_control(&dialog, "lblMessageCaption"));
            pf::click_control(dialog, "cmdButtons");
        });
        const std::uint64_t waits = platform::db::busy_waits_given_up();
        pf::click_control(*slip, "B1");
        settle();
        // One wait for the click's check, not one a read; the kinds list the
        // balloon's button opens reads in that action of the clerk's own,
        // which waits once more.
        EXPECT_EQ(platform::db::busy_waits_given_up() - waits, 2u);
        EXPECT_EQ(focused(), "In_DENKBN");
        EXPECT_TRUE(list->isVisible());
        EXPECT_EQ(rows(), urkbn) << "the slip kinds as last read";
        // For a person to look at: the slip and its list under the lock.
        const std::filesystem::path shots = std::filesystem::path(ORVANE_BIN_DIR).parent_path() / "test-output";
        std::filesystem::create_directories(shots);
        EXPECT_TRUE(slip->grab().save(QString::fromStdString((shots / "B_Slip_Main_locked.png").string())));
        std::erase(balloon, '\r');
        std::erase(balloon, '\n');
        EXPECT_NE(balloon.find("他の端末がデータを使用中です。"), std::string::npos) << balloon;
        EXPECT_EQ(balloon.find("locked"), std::string::npos) << balloon;
        EXPECT_TRUE(slip->isEnabled());
        EXPECT_EQ(text("In_HINMEI"), "アレンジメント");
    }

    pf::DialogScript script;
    Confirm(script);
    pf::click_control(*slip, "B1");
    settle();
    EXPECT_EQ(sql("SELECT COUNT(*), MAX(TDNAME) FROM T_URIAGE"), "1|山田花子");
}

// While a credit slip of March is typed, another terminal closes March (its
// month-end close leaves the closed month in the settings row). The check,
// which knows the month this terminal last loaded, lets the slip pass; the
// save, which reads the settings row as it stores, stores nothing and says
// why, and the slip stays on the screen to be put right.
TEST_F(Slip_Commands, ACreditSlipOfAMonthAnotherTerminalClosedMeanwhileIsNotStored) {
    System_Rec.GTDATE = std::chrono::year{2010} / 2 / 1;
    Fill_One_Case_Slip();
    fill("In_KSHOHO", "1");
    fill("In_SKHOHO", "0");
    fill("In_SIME", "99");
    sql("INSERT INTO M_SYSTEM (GTDATE) VALUES ('2010-03-01')");  // the other terminal's close of March
    std::string message;
    {
        pf::DialogScript script;
        Confirm(script);
        script.act([&message](QWidget& dialog) {
            message = pf::control_text(pf::find_control(&dialog, "lblMessageCaption"));
            pf::click_control(dialog, "cmdButtons");
        });
        pf::click_control(*slip, "B1");
        settle();
        EXPECT_EQ(script.unanswered(), 0u);
    }
    EXPECT_EQ(message, Closed_Month_Message);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM T_URIAGE"), "0");
    EXPECT_TRUE(slip->isEnabled());
    EXPECT_EQ(text("In_HINMEI"), "アレンジメント");
    EXPECT_EQ(System_Rec.GTDATE, std::chrono::year{2010} / 3 / 1) << "the check now knows the month closed";
}

// Two terminals: the slip names destination 7 (its block differs from the
// master) or a new code 8, and the clerk chooses to change or register the
// master. While the save options are open, the other terminal (a forked
// process) corrects destination 7 or registers code 8. The save stores
// neither the slip nor the master over that, says why, and the slip stays;
// the next save checks and asks again.
TEST_F(Slip_Commands, AMasterChangedByAnotherTerminalWhileTheSaveOptionsWereOpenIsNotWrittenOver) {
    struct Case {
        const char* what;
        const char* code;
        int option;  // In_Td: 0 register, 1 change the master
        std::function<void()> other;
        const char* told;
        std::vector<std::string> masters_after;
    };
    const Case cases[] = {
        {"changed",
         "7",
         1,
         [] {
             Todoke_Update(7, {"田中商店", "", "", "", "", "", ""});
         },
         "届け先ﾏｽﾀ（ｺｰﾄﾞ 7）は、画面に表示した後に他の端末で変更されました。登録していません。もう一度確かめてから登録"
         "してください。",
         {"7|田中商店"}},
        {"registered",
         "8",
         0,
         [] {
             Todoke_Insert(8, {"鈴木", "", "", "", "", "", ""});
         },
         "届け先ﾏｽﾀ（ｺｰﾄﾞ 8）は、画面に表示した後に他の端末で登録されました。登録していません。もう一度確かめてから登録"
         "してください。",
         {"7|田中", "8|鈴木"}},
    };
    testsupport::TempDir other{"other-terminal"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sql("DELETE FROM M_TODOKE; INSERT INTO M_TODOKE (TDCD, TDNAME) VALUES (7, '田中');");
        Fill_One_Case_Slip();
        fill("In_TDCD", c.code);
        std::string told;
        {
            pf::DialogScript script;
            script.act([&](QWidget& options) {
                EXPECT_EQ(0, testsupport::other_terminal_run(other.path(), c.other));
                option(options, "In_Td", c.option)->click();
                pf::click_control(options, "B1");
            });
            script.act([&told](QWidget& dialog) {
                told = pf::control_text(pf::find_control(&dialog, "lblMessageCaption"));
                pf::click_control(dialog, "cmdButtons");
            });
            pf::click_control(*slip, "B1");
            settle();
            EXPECT_EQ(script.unanswered(), 0u);
        }
        std::erase(told, '\n');
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM T_URIAGE"), "0");
        EXPECT_EQ(testsupport::output_lines(testsupport::sqlite3(Data_Mdb_Path,
                                                                 "SELECT TDCD || '|' || TDNAME FROM M_TODOKE ORDER "
                                                                 "BY TDCD")
                                                .out),
                  c.masters_after);
        EXPECT_EQ(text("In_TDNAME"), "山田花子") << "the slip stays as typed";
    }
}

// Two terminals: the slip carries a code whose master the check found, and
// the save options leave that master as it is. While they are open, the
// other terminal (a forked process) deletes the customer of a credit slip,
// replaces it (deleted, and its code registered again as someone else),
// deletes the destination, deletes the kind of goods or the unit in the
// code-master screen, or replaces the member list without the relay slip's
// partner shop. The save stores no slip whose code names nobody, or
// someone the clerk did not see; it says which, and the slip stays to be
// saved again. (Before, the credit slip was stored with customer 0, a sale
// no invoice and no balance ever counts; the relay slip with a partner shop
// no longer in the directory.)
TEST_F(Slip_Commands, NoSlipIsStoredWithACodeWhoseRowAnotherTerminalDeletedOrReplacedMeanwhile) {
    struct Case {
        const char* what;
        std::function<void()> slip;  // what this clerk types beyond the relay slip
        const char* other;           // the other terminal's statements on DATA.mdb
        const char* told;
        const char* other_jftd = "";  // and on JFTD.mdb
    };
    const auto credit_customer = [this] {
        fill("In_CNCD", "5");
        fill("In_KSHOHO", "1");
        fill("In_SKHOHO", "0");
        fill("In_SIME", "99");
    };
    const auto destination = [this] { fill("In_TDCD", "7"); };
    const auto partner_shop = [this] { fill("In_Youcd", "12345678"); };
    const Case cases[] = {
        {"a credit slip's customer deleted", credit_customer, "DELETE FROM M_TOKUISAKI WHERE TSCD = 5",
         "得意先ﾏｽﾀ（ｺｰﾄﾞ 5）は、画面に表示した後に他の端末で削除されました。登録していません。もう一度確かめてから登録"
         "してください。"},
        {"a credit slip's customer replaced", credit_customer,
         "DELETE FROM M_TOKUISAKI WHERE TSCD = 5; "
         "INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO) VALUES (5, '別の得意先', 1)",
         "得意先ﾏｽﾀ（ｺｰﾄﾞ 5）は、画面に表示した後に他の端末で変更されました。登録していません。もう一度確かめてから登録"
         "してください。"},
        {"the destination deleted", destination, "DELETE FROM M_TODOKE WHERE TDCD = 7",
         "届け先ﾏｽﾀ（ｺｰﾄﾞ 7）は、画面に表示した後に他の端末で削除されました。登録していません。もう一度確かめてから登録"
         "してください。"},
        {"the kind of goods deleted", [] {}, "DELETE FROM M_HINSHU WHERE HINSHU = 1",
         "品種（ｺｰﾄﾞ 1）は、画面に表示した後に他の端末で削除されました。登録していません。もう一度確かめてから登録して"
         "ください。"},
        {"the unit deleted", [] {}, "DELETE FROM M_TANI WHERE TANI = 1",
         "単位（ｺｰﾄﾞ 1）は、画面に表示した後に他の端末で削除されました。登録していません。もう一度確かめてから登録して"
         "ください。"},
        {"the member list replaced without the partner shop", partner_shop, "",
         "相手店（ｺｰﾄﾞ 12345678）は、画面に表示した後に他の端末で会員名簿から削除されました。登録していません。もう一度"
         "確かめてから登録してください。",
         Member_List_Without_The_Shop},
        // A control, last since it stores the slip: the shop is still in the list.
        {"the member list replaced with the partner shop in it", partner_shop, "", "", Member_List_With_The_Shop},
    };
    System_Rec.GTDATE = std::chrono::year{2010} / 2 / 1;
    const std::string kinds = sql("SELECT HINSHU || ',' || quote(HINSHUNM) FROM M_HINSHU WHERE HINSHU = 1");
    const std::string units = sql("SELECT TANI || ',' || quote(TANINM) FROM M_TANI WHERE TANI = 1");
    ASSERT_FALSE(kinds.empty());
    ASSERT_FALSE(units.empty());
    testsupport::TempDir other{"other-terminal"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sql("DELETE FROM M_TODOKE; INSERT INTO M_TODOKE (TDCD, TDNAME) VALUES (7, '田中'); "
            "DELETE FROM M_TOKUISAKI; INSERT INTO M_TOKUISAKI (TSCD, TSNAME, KSHOHO, SKHOHO, SIME) "
            "VALUES (5, '鈴木一郎', 1, 0, 99); "
            "DELETE FROM M_HINSHU WHERE HINSHU = 1; INSERT INTO M_HINSHU (HINSHU, HINSHUNM) VALUES (" +
            kinds +
            "); "
            "DELETE FROM M_TANI WHERE TANI = 1; INSERT INTO M_TANI (TANI, TANINM) VALUES (" +
            units + ");");
        jftd_sql(Member_List_With_The_Shop);
        Fill_One_Case_Slip();
        fill("In_TDCD", "");
        fill("In_CNCD", "");
        fill("In_KSHOHO", "0");
        c.slip();
        std::string told;
        {
            pf::DialogScript script;
            script.act([&](QWidget& options) {
                EXPECT_EQ(0, testsupport::other_terminal_run(other.path(), [&c] {
                              Data_Db().execute_script(c.other);
                              Jftd_Db().execute_script(c.other_jftd);
                          }));
                pf::click_control(options, "B1");  // as preselected: the masters are left as they are
            });
            if (*c.told)
                script.act([&told](QWidget& dialog) {
                    told = pf::control_text(pf::find_control(&dialog, "lblMessageCaption"));
                    pf::click_control(dialog, "cmdButtons");
                });
            pf::click_control(*slip, "B1");
            settle();
            EXPECT_EQ(script.unanswered(), 0u);
        }
        std::erase(told, '\r');
        std::erase(told, '\n');
        EXPECT_EQ(told, c.told);
        if (!*c.told) {
            EXPECT_EQ(sql("SELECT COUNT(*), YOUCD FROM T_URIAGE"), "1|12345678");
            continue;
        }
        EXPECT_EQ(sql("SELECT COUNT(*) FROM T_URIAGE"), "0");
        EXPECT_EQ(text("In_TDNAME"), "山田花子") << "the slip stays as typed";
    }
}

// The save leaves the field being edited first; when that field refuses an
// amount beyond the money range, the user is told and nothing is saved.
TEST_F(Slip_Commands, AnAmountRefusedOnTheWayToSavingStopsTheSave) {
    Fill_One_Case_Slip();
    type("In_JKIN", "99999999999");
    pf::DialogScript script;
    script.act([](QWidget& dialog) { pf::click_control(dialog, "cmdButtons"); });
    pf::click_control(*slip, "B1");
    settle();
    ASSERT_EQ(script.shown().size(), 1u) << "the balloon, no save options";
    EXPECT_EQ(script.shown()[0].text, "MSG_Err_Dialog");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM T_URIAGE"), "0");
    EXPECT_EQ(focused(), "In_JKIN");
    EXPECT_EQ(text("In_JKIN"), "5000");
}

// A slip stored before amounts were held to the money range: copied, its
// amounts show from their leading digits with the cut mark, and it cannot
// be saved again with them.
TEST_F(Slip_Commands, AnOldSlipBeyondTheMoneyRangeShowsCutAndIsNotSavedAgain) {
    sql("INSERT INTO T_URIAGE (DNO, URKBN, TDNAME, CNNAME, KSHOHO, HINSHU, YOTO, HINMEI, SHOKEI, TAX, TOTAL) "
        "VALUES (110030001, 0, '山田花子', '鈴木一郎', 0, 1, 1, 'アレンジメント', 99999999999, 4999999999, "
        "104999999998); "
        "INSERT INTO T_URIAGES (DNO, EDA, SHCD, SHNAME, SU, TANI, TANKA, KIN, KZKBN) "
        "VALUES (110030001, 1, 0, '花束', 1, 0, 99999999999, 99999999999, 2)");
    {
        pf::DialogScript script;
        script.act([](QWidget& dialog) { pf::click_control(dialog, "cmdButtons(0)"); });  // はい
        pf::click_control(*slip, "B4");
        settle();
    }
    ASSERT_EQ(text("In_TOTAL"), "104,999,999,998");
    const std::pair<const char*, int> amounts[] = {{"In_TOTAL", -1}, {"In_TANKA", 0}, {"In_KIN", 0}};
    for (const auto& [name, index] : amounts) {
        In_Numeric* field = numeric(name, index);
        EXPECT_TRUE(field->Text_Cut()) << name;
        EXPECT_TRUE(field->findChild<QLabel*>(QStringLiteral("Cut_Mark"))->isVisible()) << name;
    }

    fill("In_HTDATE", "20", 2);
    std::string message;
    {
        pf::DialogScript script;
        script.act([&message](QWidget& dialog) {
            message = pf::control_text(pf::find_control(&dialog, "lblMessageCaption"));
            pf::click_control(dialog, "cmdButtons");
        });
        pf::click_control(*slip, "B1");
        settle();
        EXPECT_EQ(script.shown().size(), 1u) << "refused by the checks, no save options";
    }
    EXPECT_EQ(message, Money_Range_Message);
    EXPECT_EQ(focused(), "In_TOTAL");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM T_URIAGE"), "1");
}

TEST_F(Slip_Commands, CopyNewestSlipLoadsItsFieldsAndLines) {
    Slip_Save_Rec.Todoke_Mode = 2;
    Slip_Save_Rec.Tokuisaki_Mode = 2;
    Slip_Fields older, newer;
    for (Slip_Fields* f : {&older, &newer}) {
        f->set("In_DENKBN", "0");
        f->set("In_HTDATE", 0, "10");
        f->set("In_HTDATE", 1, "3");
        f->set("In_HTDATE", 2, "1");
        f->set("In_KSHOHO", "0");
        f->set("In_HINSHU", "2");
        f->set("In_TOTAL", "3,150");
    }
    older.set("In_TDNAME", "古い届け先");
    newer.set("In_TDNAME", "新しい届け先");
    newer.set("In_BIKO", "備考です");
    Meisai_Array goods(7);
    for (std::size_t i = 0; i < goods.size(); ++i) {
        goods[i].SHNAME = "品" + std::to_string(i + 1);
        goods[i].SU = 1;
        goods[i].TANKA = 100;
        goods[i].KIN = 100;
        goods[i].KZKBN = "1";
        goods[i].TANI = "2";
    }
    Slip_Insert(older, {});
    Slip_Insert(newer, goods);

    fill("In_HTDATE", "9", 2);
    {
        pf::DialogScript script;
        script.act([](QWidget& dialog) { pf::click_control(dialog, "cmdButtons(0)"); });  // はい
        pf::click_control(*slip, "B4");
        settle();
    }
    EXPECT_EQ(text("In_TDNAME"), "新しい届け先");
    EXPECT_EQ(text("In_BIKO"), "備考です");
    EXPECT_EQ(text("In_HINSHU"), "2");
    EXPECT_EQ(text("L_HINSHU"), "花束");
    EXPECT_EQ(text("In_HTDATE", 2), "9");  // the delivery date is not taken over
    EXPECT_EQ(lines().size(), 7u);
    EXPECT_EQ(text("In_SHNAME", 0), "品1");
    EXPECT_EQ(text("L_TANI", 4), "束");
    EXPECT_EQ(text("In_TOTAL"), "700");
    EXPECT_EQ(control("VScroll") != nullptr, true);
}

TEST_F(Slip_Commands, CopyNewestAnsweredNoAndClearAnsweredYes) {
    Slip_Save_Rec.Todoke_Mode = 2;
    Slip_Save_Rec.Tokuisaki_Mode = 2;
    Slip_Fields f;
    f.set("In_DENKBN", "0");
    f.set("In_TDNAME", "届け先");
    Slip_Insert(f, {});
    {
        pf::DialogScript script;
        script.act([](QWidget& dialog) { pf::click_control(dialog, "cmdButtons(1)"); });  // いいえ
        pf::click_control(*slip, "B4");
        settle();
    }
    EXPECT_EQ(text("In_TDNAME"), "");
    fill("In_TDNAME", "入力中");
    {
        pf::DialogScript script;
        script.act([](QWidget& dialog) { pf::click_control(dialog, "cmdButtons(0)"); });
        pf::click_control(*slip, "B2");
        settle();
    }
    EXPECT_EQ(text("In_TDNAME"), "");
    EXPECT_EQ(text("In_JTESU"), "525");
}

// The typed slip, not saved yet, stays on the screen when the question of
// the clear or of the copy of the newest slip is closed, or answered with
// Enter or Space: both open on いいえ.
TEST_F(Slip_Commands, TheTypedSlipStaysUnlessTheClearOrCopyIsAnsweredYes) {
    Slip_Save_Rec.Todoke_Mode = 2;
    Slip_Save_Rec.Tokuisaki_Mode = 2;
    Slip_Fields stored;
    stored.set("In_DENKBN", "0");
    stored.set("In_TDNAME", "保存済");
    Slip_Insert(stored, {});
    fill("In_TDNAME", "入力中");
    fill("In_BIKO", "午前中に");
    fill("In_HINSHU", "2");
    const auto typed = [this] { return text("In_TDNAME") + "|" + text("In_BIKO") + "|" + text("In_HINSHU"); };
    ASSERT_EQ(typed(), "入力中|午前中に|2");
    using question_test::Question;
    question_test::expect_every_question_stops({
        Question{"売上入力 B2", "初期化確認", true, {}, [this] { pf::click_control(*slip, "B2"); }, typed},
        Question{"売上入力 B4", "複写確認", true, {}, [this] { pf::click_control(*slip, "B4"); }, typed},
    });
}

TEST_F(Slip_Commands, CopyListWithoutPickerTellsTheUserAndChangesNothing) {
    fill("In_TDNAME", "入力中");
    pf::DialogScript script;
    pf::click_control(*slip, "B3");
    settle();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(Copy_Dno, 0);
    EXPECT_EQ(text("In_TDNAME"), "入力中");
}

}  // namespace

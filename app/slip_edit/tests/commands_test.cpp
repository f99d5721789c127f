// A slip stored by the slip entry, opened on the correction screen,
// corrected and saved through the check, the save options and the update,
// then deleted: the screen's buttons end to end, read back with the
// sqlite3 shell.

#include <QApplication>
#include <QRadioButton>
#include <QScrollBar>

#include "app/core/data/database_paths.h"
#include "app/core/records/slip_records.h"
#include "app/core/tests/question_answers.h"
#include "app/slip_edit/slip_update.h"
#include "app/slip_entry/slip_services.h"
#include "platform/forms/application.h"
#include "platform/forms/box_control.h"
#include "platform/forms/control_names.h"
#include "platform/forms/control_text.h"
#include "platform/forms/dialog_script.h"
#include "slip_edit_fixture.h"
#include "testsupport/database_lock.h"

namespace {

using namespace orvane;
using slip_edit_fixture::Slip_Edit;
namespace pf = platform::forms;

class Commands_Test : public Slip_Edit {
protected:
    void TearDown() override {
        Installed_Slip_Services().Print_Slip = {};
        Set_Slip_List_Refresh({});
        Slip_Edit::TearDown();
    }
    std::string focused() const {
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (qobject_cast<pf::BoxControl*>(w)) return w->objectName().toStdString();
        return {};
    }
};

TEST_F(Commands_Test, StoredSlipCorrectedAndSavedThenTheScreenCloses) {
    const std::int64_t dno = Store(Own_Shop_Slip(), Lines(3));
    ASSERT_NE(Open(dno), nullptr);
    int refreshed = 0;
    Set_Slip_List_Refresh([&refreshed] { ++refreshed; });
    set("In_HTTIME", "夕方");
    screen()->Meisai_Lines()[1].SHNAME = "";  // the middle line emptied: line 3 moves up
    screen()->Meisai_Lines()[1].KIN = 0;
    set("In_TOTAL", "1,000");
    {
        pf::DialogScript script;
        Confirm(script);  // 不要: no print
        Click("B1");
        EXPECT_EQ(script.unanswered(), 0u);
        ASSERT_EQ(script.shown().size(), 1u);
    }
    settle();
    EXPECT_EQ(B_Slip_Ment::Loaded(), nullptr) << "closed after a save without print";
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(sql("SELECT HTTIME, TOTAL, KSDATE FROM T_URIAGE WHERE DNO = " + std::to_string(dno)),
              "夕方|1000|2010-03-15");
    EXPECT_EQ(sql("SELECT group_concat(EDA || ':' || SHNAME, ' ') FROM (SELECT * FROM T_URIAGES ORDER BY EDA)"),
              "1:品1 2:品3");
    // Neither block was changed: the save options asked about no master and
    // none was written (not even a new destination for the codeless one).
    EXPECT_EQ(sql("SELECT (SELECT COUNT(*) FROM M_TODOKE) || '/' || (SELECT COUNT(*) FROM M_TOKUISAKI)"), "1/2");
}

TEST_F(Commands_Test, PrintChoiceAfterTheSave) {
    const std::int64_t dno = Store(Own_Shop_Slip(), Lines(1));
    std::vector<std::int64_t> printed;
    std::string answer = "印刷対象がありません。";
    Installed_Slip_Services().Print_Slip = [&] {
        printed.push_back(Slip_Save_Rec.DNO * 10 + Slip_Save_Rec.Print_Kind);
        return answer;
    };
    ASSERT_NE(Open(dno), nullptr);
    std::string message;
    {
        pf::DialogScript script;
        Confirm(script, 0);  // the delivery slip
        Balloon(script, message);
        Click("B1");
        EXPECT_EQ(script.unanswered(), 0u);
    }
    EXPECT_EQ(printed, std::vector<std::int64_t>{dno * 10});
    EXPECT_EQ(message, "印刷対象がありません。");
    ASSERT_NE(B_Slip_Ment::Loaded(), nullptr) << "a print error keeps the screen";
    EXPECT_TRUE(screen()->isEnabled());
    EXPECT_EQ(sql("SELECT KSDATE FROM T_URIAGE"), "2010-03-15") << "saved all the same";

    answer.clear();
    {
        pf::DialogScript script;
        Confirm(script, 0);
        Click("B1");
    }
    settle();
    EXPECT_EQ(printed.size(), 2u);
    EXPECT_EQ(B_Slip_Ment::Loaded(), nullptr);
}

TEST_F(Commands_Test, ARefusedCheckTellsAndKeepsTheUserOnTheField) {
    const std::int64_t dno = Store(Own_Shop_Slip(), Lines(12));
    ASSERT_NE(Open(dno), nullptr);
    screen()->Meisai_Lines()[6].TANI = "99";
    std::string message;
    {
        pf::DialogScript script;
        Balloon(script, message);
        Click("B1");
        EXPECT_EQ(script.shown().size(), 1u) << "the balloon, no save options";
    }
    settle();
    EXPECT_EQ(message, "単位がｴﾗｰです。");
    EXPECT_EQ(qobject_cast<QScrollBar*>(control("VScroll"))->value(), 6);
    EXPECT_EQ(text("In_SHNAME", 0), "品7");
    EXPECT_EQ(text("L_Seq", 0), "7");
    EXPECT_EQ(focused(), "In_TANI(0)");
    EXPECT_EQ(sql("SELECT KSDATE IS NULL FROM T_URIAGE"), "1");
}

// The destination master cannot be read while the check compares with it:
// the user sees why, stays on the screen, and nothing is saved.
TEST_F(Commands_Test, ADatabaseFailureInTheCheckIsToldNotFatal) {
    const std::int64_t dno = Store(Own_Shop_Slip(), Lines(1));
    ASSERT_NE(Open(dno), nullptr);
    set("In_TDCD", "9");
    sql("DROP TABLE M_TODOKE");
    Close_Databases();
    std::string message;
    {
        pf::DialogScript script;
        Balloon(script, message);
        Click("B1");
        EXPECT_EQ(script.shown().size(), 1u);
    }
    // Japanese for the clerk; SQLite's words stay in the log.
    EXPECT_NE(message.find("データベースの処理に失敗しました。"), std::string::npos) << message;
    EXPECT_EQ(message.find("M_TODOKE"), std::string::npos) << message;
    ASSERT_NE(B_Slip_Ment::Loaded(), nullptr);
    EXPECT_TRUE(screen()->isEnabled());
    EXPECT_EQ(sql("SELECT KSDATE IS NULL FROM T_URIAGE"), "1");
}

TEST_F(Commands_Test, DeleteAsksAndRemovesTheSlipWithItsBalance) {
    sql("UPDATE M_TOKUISAKI SET INITZAN = 100 WHERE TSCD = 1");
    Slip_Fields f = Own_Shop_Slip();
    f.set("In_CNCD", "1");
    f.set("In_KSHOHO", "1");
    const std::int64_t dno = Store(f, Lines(3));
    const std::int64_t other = Store(Own_Shop_Slip(), Lines(1));
    EXPECT_EQ(sql("SELECT ZAN FROM M_TOKUISAKI WHERE TSCD = 1"), "1675");
    ASSERT_NE(Open(dno), nullptr);
    int refreshed = 0;
    Set_Slip_List_Refresh([&refreshed] { ++refreshed; });
    for (const char* answer : {"cmdButtons(1)", ""}) {  // いいえ, then closed without an answer
        pf::DialogScript script;
        if (*answer) script.act([answer](QWidget& dialog) { pf::click_control(dialog, answer); });
        Click("B2");
        ASSERT_NE(B_Slip_Ment::Loaded(), nullptr) << answer;
    }
    EXPECT_EQ(sql("SELECT COUNT(*) FROM T_URIAGES"), "4");
    {
        pf::DialogScript script;
        script.act([](QWidget& dialog) { pf::click_control(dialog, "cmdButtons(0)"); });  // はい
        Click("B2");
    }
    settle();
    EXPECT_EQ(B_Slip_Ment::Loaded(), nullptr);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(
        sql("SELECT group_concat(DNO) FROM T_URIAGE") + "/" + sql("SELECT group_concat(DISTINCT DNO) FROM T_URIAGES"),
        std::to_string(other) + "/" + std::to_string(other));
    EXPECT_EQ(sql("SELECT ZAN FROM M_TOKUISAKI WHERE TSCD = 1"), "100");
}

// Closing the delete question, or answering it with Enter or Space (it
// opens on いいえ), keeps the slip and its lines in both files.
TEST_F(Commands_Test, ClosingTheDeleteQuestionOrEnterKeepsTheSlip) {
    const std::int64_t dno = Store(Own_Shop_Slip(), Lines(3));
    ASSERT_NE(Open(dno), nullptr);
    const auto held = [this] {
        return sql("SELECT group_concat(DNO) FROM T_URIAGE") + "/" + sql("SELECT count(*) FROM T_URIAGES") + "/" +
               sql_old("SELECT count(*) FROM T_URIAGE");
    };
    question_test::expect_every_question_stops({
        question_test::Question{"売上訂正 B2", "削除確認", true, {}, [this] { Click("B2"); }, held},
    });
    EXPECT_NE(B_Slip_Ment::Loaded(), nullptr);
}

// Another clerk's program holds DATA.mdb: the correction's save and its
// delete each tell the clerk in Japanese and keep the screen with the
// correction on it; once the other clerk is done, the save goes through.
TEST_F(Commands_Test, AnotherClerksLockKeepsTheCorrectionOnTheScreen) {
    const std::int64_t dno = Store(Own_Shop_Slip(), Lines(1));
    ASSERT_NE(Open(dno), nullptr);
    set("In_HTTIME", "夕方");
    {
        testsupport::HeldDatabaseLock other_clerk(Data_Mdb_Path);
        for (const char* button : {"B1", "B2"}) {
            SCOPED_TRACE(button);
            pf::DialogScript script;
            if (button == std::string("B1"))
                Confirm(script);
            else
                script.act([](QWidget& dialog) { pf::click_control(dialog, "cmdButtons(0)"); });  // はい
            script.answer(pf::MsgResult::Ok);
            Click(button);
            ASSERT_EQ(script.shown().size(), 2u);
            EXPECT_EQ(script.shown()[1].kind, pf::DialogKind::MessageBox);
            EXPECT_EQ(script.shown()[1].text.rfind("他の端末がデータを使用中です。", 0), 0u) << script.shown()[1].text;
            ASSERT_NE(B_Slip_Ment::Loaded(), nullptr);
            EXPECT_TRUE(screen()->isEnabled());
            EXPECT_EQ(pf::control_text(control("In_HTTIME")), "夕方");
        }
    }
    EXPECT_NE(sql("SELECT HTTIME FROM T_URIAGE WHERE DNO = " + std::to_string(dno)), "夕方");
    {
        pf::DialogScript script;
        Confirm(script);
        Click("B1");
    }
    EXPECT_EQ(sql("SELECT HTTIME FROM T_URIAGE WHERE DNO = " + std::to_string(dno)), "夕方");
}

}  // namespace

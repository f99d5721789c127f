// The payment dialog offscreen on a fixture DATA.mdb: opening for a new
// payment and for a correction, amount, fee and total kept consistent, the
// method list searched as the code is typed, the checks in their order,
// the confirmed writes read back with sqlite3, and payments that may no
// longer change opened read-only.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>

#include "app/core/records/customer_records.h"
#include "app/core/records/payment_records.h"
#include "app/core/records/screen_state.h"
#include "app/core/screens/code_list.h"
#include "app/core/tests/question_answers.h"
#include "app/masters/tests/screen_helpers.h"
#include "app/masters/tokuisaki_delete.h"
#include "app/receivables/b_nyukin_ment.h"
#include "app/receivables/nyukin_show.h"
#include "app/receivables/tests/screen_fixture.h"
#include "app/receivables/urikake_close.h"
#include "platform/forms/grid.h"
#include "platform/forms/picture_button.h"
#include "testsupport/shop/other_terminal.h"

using namespace orvane;
using namespace masters_test::screen;

namespace {

Date january_10() { return Date{std::chrono::year(2010), std::chrono::January, std::chrono::day(10)}; }

class BNyukinMent : public receivables_test::Screens {
protected:
    void SetUp() override {
        Screens::SetUp();
        data(
            "INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, NYHOHO, KIN, NEBIKI, BIKO) VALUES "
            "(5, 1, '2010-01-10', 2, 10000, 500, ' 振込分 '), (6, 2, '2009-12-10', 1, 3000, 0, '');");
    }
    void TearDown() override {
        Active_Code_Field = nullptr;
        Active_Code_Label = nullptr;
        Screens::TearDown();
    }

    // The dialog as Nyukin_Show opens it, but shown without waiting, so
    // that the test can drive it.
    B_Nyukin_Ment* open(int mode, std::int64_t tscd, std::int64_t nno = 0,
                        Nyukin_Source source = Nyukin_Source::Current) {
        Nyukin_Rec_Clear();
        Nyukin_Rec.Mode = mode;
        Nyukin_Rec.TSCD = tscd;
        Nyukin_Rec.NNO = nno;
        dialog_ = new B_Nyukin_Ment(source);
        dialog_->show_modeless();
        EXPECT_TRUE(sim::wait_active(dialog_));
        settle();
        return dialog_;
    }

    pf::BoxControl* box(const char* name, int index = -1) const {
        return index < 0 ? dialog_->control_as<pf::BoxControl>(name) : dialog_->control_as<pf::BoxControl>(name, index);
    }
    std::string text(const char* name, int index = -1) const { return box(name, index)->Text(); }
    std::string label(const char* name) const { return dialog_->control_as<QLabel>(name)->text().toStdString(); }
    bool shown(const char* name) const { return dialog_->control(name)->isVisible(); }
    // A field typed and left for the note (or from the note for the date),
    // as the user does.
    void enter(const char* name, std::string_view value) {
        focus(box(name));
        type(value);
        focus(std::string_view(name) == "In_BIKO" ? box("In_Nydate", 0) : box("In_BIKO"));
    }
    std::string zan(int code) { return data("SELECT ZAN FROM M_TOKUISAKI WHERE TSCD = " + std::to_string(code)); }

    // Presses a button expecting a refusal: its message (line breaks of the
    // balloon's wrapping removed).
    std::string refusal(const char* button = "B1") {
        pf::DialogScript script;
        std::string message;
        balloon(script, &message);
        sim::mouse_click(dialog_->control(button));
        settle();
        EXPECT_EQ(script.shown().size(), 1u);
        std::erase(message, '\r');
        std::erase(message, '\n');
        return message;
    }

    B_Nyukin_Ment* dialog_ = nullptr;
};

TEST_F(BNyukinMent, ANewPaymentOpensOnTodayWithTheCustomersBalanceAndLatestInvoice) {
    open(1, 1);
    EXPECT_EQ(dialog_->windowTitle().toStdString(), " 入金入力");
    EXPECT_EQ(text("In_Nydate", 0) + "/" + text("In_Nydate", 1) + "/" + text("In_Nydate", 2), "10/1/15");
    EXPECT_EQ(focused(dialog_), "In_Nydate(0)");
    EXPECT_EQ(label("o_Tscd"), "1");
    EXPECT_EQ(label("o_Tsname"), "山田花店");
    EXPECT_EQ(label("o_Zan"), "50,000");
    EXPECT_EQ(label("o_Skdate"), "09/12/25");
    EXPECT_EQ(label("o_Skkin"), "32,400");
    EXPECT_TRUE(shown("B1") && shown("B4") && shown("Sgk") && shown("Ugk"));
    EXPECT_FALSE(shown("B2") || shown("B3"));
    auto* methods = dialog_->control_as<pf::Grid>("vaSpread2");
    ASSERT_NE(methods, nullptr);
    EXPECT_TRUE(methods->isVisible());
    EXPECT_EQ(column(methods, 2), (std::vector<std::string>{"現金", "振込", "手形振込"}));
    EXPECT_FALSE(dialog_->control("Data2")->isVisible());

    // Without an invoice the copy of the invoice total only moves on.
    sim::mouse_click(dialog_->control("B4"));
    settle();
    open(1, 2);
    EXPECT_EQ(label("o_Skdate"), "");
    sim::mouse_click(dialog_->control("Sgk"));
    settle();
    EXPECT_EQ(text("In_KIN"), "");
    EXPECT_EQ(focused(dialog_), "In_KIN");
}

TEST_F(BNyukinMent, AmountFeeAndTotalStayConsistentAsTheFieldsAreLeft) {
    open(1, 1);
    enter("In_KIN", "10000");
    enter("In_Nebiki", "500");
    EXPECT_EQ(text("In_KIN") + " " + text("In_Nebiki") + " " + text("In_TOTAL"), "10,000 500 10,500");
    focus(box("In_KIN"));
    EXPECT_EQ(text("In_KIN"), "10000") << "a plain number to edit";

    enter("In_Nebiki", "300");
    enter("In_TOTAL", "10000");
    EXPECT_EQ(text("In_KIN") + " " + text("In_Nebiki") + " " + text("In_TOTAL"), "9,700 300 10,000");

    enter("In_KIN", "0");
    EXPECT_EQ(text("In_KIN"), "") << "nothing received shows empty";
    sim::mouse_click(dialog_->control("Ugk"));
    settle();
    EXPECT_EQ(focused(dialog_), "In_KIN");
    EXPECT_EQ(text("In_KIN"), "50000") << "the balance, taken as the amount to edit";
    focus(box("In_BIKO"));
    EXPECT_EQ(text("In_KIN") + " " + text("In_TOTAL"), "50,000 50,300");
}

TEST_F(BNyukinMent, TheMethodListFollowsTheTypedCodeAndEnterTakesIt) {
    open(1, 1);
    Code_List* list = dialog_->Method_List();
    focus(box("In_Nyhoho"));
    type("1");
    EXPECT_EQ(list->Current_Row(), 1);
    EXPECT_TRUE(list->Is_Highlighted(1));
    type("2");
    EXPECT_EQ(list->Current_Row(), 3);
    EXPECT_TRUE(list->Is_Highlighted(3));
    EXPECT_FALSE(list->Is_Highlighted(1));
    press(Qt::Key_Return);
    EXPECT_EQ(text("In_Nyhoho"), "12");
    EXPECT_EQ(label("L_Nyhoho"), "手形振込");
    EXPECT_EQ(focused(dialog_), "In_KIN");

    focus(box("In_Nyhoho"));
    press(Qt::Key_Up);
    press(Qt::Key_Return);
    EXPECT_EQ(text("In_Nyhoho"), "2");
    EXPECT_EQ(label("L_Nyhoho"), "振込");

    // A row picked with the mouse, while another field has the focus.
    emit list->Grid()->RowPick(2, 1);
    settle();
    EXPECT_EQ(text("In_Nyhoho"), "1");
    EXPECT_EQ(label("L_Nyhoho"), "現金");
    EXPECT_EQ(focused(dialog_), "In_Nyhoho");

    focus(box("In_Nyhoho"));
    box("In_Nyhoho")->Set_Text("7");
    press(Qt::Key_Tab);
    EXPECT_EQ(label("L_Nyhoho"), "") << "an unknown method names nothing";
}

TEST_F(BNyukinMent, TheChecksRefuseInTheirOrderWithTheFocusOnTheField) {
    open(1, 1);
    struct Case {
        const char* date[3];
        const char* method;
        const char* amount;
        const char* message;
        const char* focus;
    };
    const Case cases[] = {
        {{"", "", ""}, "2", "100", "日付がｴﾗｰです。", "In_Nydate(0)"},
        {{"10", "4", "31"}, "2", "100", "日付がｴﾗｰです。", "In_Nydate(0)"},
        {{"09", "12", "31"}, "2", "100", B_Nyukin_Ment::Closed_Month_Message, "In_Nydate(0)"},
        {{"10", "1", "15"}, "", "100", "入金方法がｴﾗｰです。", "In_Nyhoho"},
        {{"10", "1", "15"}, "7", "100", "入金方法がｴﾗｰです。", "In_Nyhoho"},
        {{"10", "1", "15"}, "2", "", "入金額がｴﾗｰです。", "In_KIN"},
        {{"10", "1", "15"}, "2", "3,000,000,000", "金額が大きすぎます。±2,147,483,647円以内にして下さい。", "In_KIN"},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) box("In_Nydate", i)->Set_Text(c.date[i]);
        box("In_Nyhoho")->Set_Text(c.method);
        box("In_KIN")->Set_Text(c.amount);
        EXPECT_EQ(refusal(), c.message) << c.date[1] << "/" << c.date[2] << " " << c.method << " " << c.amount;
        EXPECT_EQ(focused(dialog_), c.focus) << c.message;
    }
    EXPECT_EQ(data("SELECT COUNT(*) FROM T_NYUKIN;"), "2");
    EXPECT_EQ(Nyukin_Rec.Done, 0);
}

TEST_F(BNyukinMent, RegisteringAsksAndStoresThePaymentAndTheBalanceTogether) {
    open(1, 1);
    box("In_Nyhoho")->Set_Text("2");
    enter("In_KIN", "10000");
    enter("In_Nebiki", "500");
    enter("In_BIKO", "1月分");
    {
        pf::DialogScript script;
        std::string question;
        answer(script, 1, &question);  // いいえ
        sim::mouse_click(dialog_->control("B1"));
        settle();
        EXPECT_EQ(question, "登録します。");
        EXPECT_FALSE(dialog_->is_unloaded()) << "the user stays with what was entered";
        EXPECT_EQ(text("In_KIN"), "10,000");
        EXPECT_EQ(zan(1), "50000");
    }
    pf::DialogScript script;
    answer(script, 0);
    sim::mouse_click(dialog_->control("B1"));
    settle();
    EXPECT_TRUE(dialog_->is_unloaded());
    EXPECT_EQ(Nyukin_Rec.Done, -1);
    EXPECT_EQ(zan(1), "39500");
    EXPECT_EQ(data("SELECT TSCD, NYDATE, NYHOHO, KIN, NEBIKI, BIKO, SNO FROM T_NYUKIN WHERE NNO = 7;"),
              "1|2010-01-15|2|10000|500|1月分|0");
}

TEST_F(BNyukinMent, ACorrectionLoadsThePaymentAndUpdateAndDeleteMoveTheBalance) {
    open(2, 1, 5);
    EXPECT_EQ(dialog_->windowTitle().toStdString(), " 入金訂正");
    EXPECT_EQ(text("In_Nydate", 0) + "/" + text("In_Nydate", 1) + "/" + text("In_Nydate", 2), "10/1/10");
    EXPECT_EQ(text("In_Nyhoho"), "2");
    EXPECT_EQ(label("L_Nyhoho"), "振込");
    EXPECT_TRUE(dialog_->Method_List()->Is_Highlighted(2)) << "the stored method is marked";
    EXPECT_EQ(text("In_KIN") + " " + text("In_Nebiki") + " " + text("In_TOTAL"), "10,000 500 10,500");
    EXPECT_EQ(text("In_BIKO"), "振込分");
    EXPECT_TRUE(shown("B2") && shown("B3"));
    EXPECT_FALSE(shown("B1") || shown("Sgk") || shown("Ugk"));

    enter("In_KIN", "8000");
    {
        pf::DialogScript script;
        std::string question;
        answer(script, 0, &question);
        sim::mouse_click(dialog_->control("B2"));
        settle();
        EXPECT_EQ(question, "更新します。");
    }
    EXPECT_EQ(Nyukin_Rec.Done, -1);
    EXPECT_EQ(zan(1), "52000");
    EXPECT_EQ(data("SELECT KIN, NEBIKI, BIKO FROM T_NYUKIN WHERE NNO = 5;"), "8000|500|振込分");

    // Closing after a change writes nothing.
    open(2, 1, 5);
    enter("In_KIN", "1");
    sim::mouse_click(dialog_->control("B4"));
    settle();
    EXPECT_EQ(Nyukin_Rec.Done, 0);
    EXPECT_EQ(data("SELECT KIN FROM T_NYUKIN WHERE NNO = 5;"), "8000");

    // The deletion restores what the stored payment took, whatever the
    // fields show.
    open(2, 1, 5);
    box("In_KIN")->Set_Text("99");
    pf::DialogScript script;
    std::string question;
    answer(script, 0, &question);
    sim::mouse_click(dialog_->control("B3"));
    settle();
    EXPECT_EQ(question, "削除します。");
    EXPECT_EQ(zan(1), "60500");
    EXPECT_EQ(data("SELECT COUNT(*) FROM T_NYUKIN WHERE NNO = 5;"), "0");
}

// Closing any question of the dialog writes nothing; the delete opens on
// いいえ, so that Enter and Space keep the payment too.
TEST_F(BNyukinMent, ClosingAQuestionWritesNothingAndTheDeleteOpensOnNo) {
    const auto held = [this] { return data("SELECT * FROM T_NYUKIN; SELECT TSCD, ZAN FROM M_TOKUISAKI;"); };
    // The dialog a question left open goes first.
    const auto reopen = [this](int mode, std::int64_t nno) {
        if (pf::Screen* left = pf::Screen::find_screen("B_Nyukin_Ment")) left->unload();
        settle();
        open(mode, 1, nno);
    };
    const auto typed_new = [&] {
        reopen(1, 0);
        box("In_Nyhoho")->Set_Text("2");
        enter("In_KIN", "10000");
    };
    const auto press = [this](const char* button) {
        sim::mouse_click(dialog_->control(button));
        settle();
    };
    using question_test::Question;
    question_test::expect_every_question_stops({
        Question{"入金入力 B1",
                 "登録確認",
                 false,
                 {},
                 [&] {
                     typed_new();
                     press("B1");
                 },
                 held},
        Question{"入金訂正 B2",
                 "更新確認",
                 false,
                 {},
                 [&] {
                     reopen(2, 5);
                     enter("In_KIN", "8000");
                     press("B2");
                 },
                 held},
        Question{"入金訂正 B3",
                 "削除確認",
                 true,
                 {},
                 [&] {
                     reopen(2, 5);
                     press("B3");
                 },
                 held},
    });
}

TEST_F(BNyukinMent, APaymentOfAClosedMonthOrOfTheArchiveOpensReadOnly) {
    open(2, 2, 6);  // December 2009, the last closed month
    EXPECT_TRUE(dialog_->Read_Only());
    EXPECT_EQ(dialog_->windowTitle().toStdString(), " 入金照会");
    EXPECT_FALSE(shown("B1") || shown("B2") || shown("B3"));
    EXPECT_FALSE(box("In_KIN")->isEnabled());
    EXPECT_NE(label("L_ReadOnly").find("月締め"), std::string::npos);
    sim::mouse_click(dialog_->control("B4"));
    settle();

    // An invoiced payment bearing the number of an open one.
    old("INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, NYHOHO, KIN, NEBIKI, SNO) VALUES (5, 1, '2009-11-20', 2, 7777, 0, 3);");
    open(2, 1, 5, Nyukin_Source::Archive);
    EXPECT_TRUE(dialog_->Read_Only());
    EXPECT_EQ(text("In_KIN"), "7,777");
    EXPECT_NE(label("L_ReadOnly").find("請求済み"), std::string::npos);
}

// The screen under the dialog showed a customer or payment that another
// terminal has since deleted, invoiced or given back: nothing opens, the
// clerk is told, and the screen is asked to show its rows anew.
TEST_F(BNyukinMent, NyukinShowTellsOfACustomerOrPaymentGoneSinceItWasShown) {
    pf::DialogScript script;
    script.answer(pf::MsgResult::Ok).answer(pf::MsgResult::Ok).answer(pf::MsgResult::Ok);
    Nyukin_Show(1, 404, 0);
    EXPECT_EQ(Nyukin_Rec.Done, -1);
    Nyukin_Show(2, 1, 99);
    Nyukin_Show(2, 1, 6, Nyukin_Source::Archive);  // 6 is an open payment, not an archived one
    EXPECT_EQ(Nyukin_Rec.Done, -1);
    EXPECT_EQ(Nyukin_Rec.Mode, 0) << "no dialog";
    ASSERT_EQ(script.shown().size(), 3u);
    EXPECT_EQ(script.shown()[0].text, "この得意先は、画面に表示した後に他の端末で削除されています。");
    for (std::size_t i : {1u, 2u})
        EXPECT_EQ(script.shown()[i].text,
                  "この入金は、画面に表示した後に他の端末で削除されたか、請求締めまたはその取消しで移されています。");
}

// While the clerk confirms a correction or a deletion, the other terminal (a
// forked process with its own Temp.Mdb) corrects the same payment, deletes
// it or closes its month. The write is not made over that: the clerk is
// told, the other terminal's payment and balance stand, and a dialog left
// with nothing to write closes so that the list shows the payment anew.
// (Before, the correction overwrote the other terminal's, a deletion or
// correction of a payment gone meanwhile closed as if done, and a payment
// of a month closed meanwhile was changed.)
TEST_F(BNyukinMent, AChangeMadeOnAnotherTerminalWhileTheDialogIsOpenIsNotOverwritten) {
    struct Other {
        const char* what;
        std::function<void()> work;
        const char* after;  // KIN|ZAN as the other terminal left them
        const char* told;   // with "{}" for the command's verb
        bool closes;
    };
    const Other others[] = {
        {"corrects it to 8,000",
         [] {
             Nyukin_Update(*Nyukin_Shown_Read(5), {january_10(), 2, 8000, 500, ""});
         },
         "8000|52000",
         "この入金は、画面に表示した後に他の端末で修正されました。{}していません。入金を開き直して確かめてから{}してくだ"
         "さい。",
         true},
        {"deletes it", [] { Nyukin_Delete(*Nyukin_Shown_Read(5)); }, "|60500",
         "この入金は、画面に表示した後に他の端末で削除されたか、請求締めされたため、{}できません。", true},
        {"closes January", [] { Urikake_Close(); }, "10000|50000", Nyukin_Closed_Month_Message, false},
        // Only the update writes the method: the delete does not refer to it.
        {"deletes the payment method in the code masters",
         [] { Data_Db().execute("DELETE FROM M_NYHOHO WHERE NYHOHO = 2"); }, "10000|50000",
         "この入金方法は、画面に表示した後に他の端末で削除されました。{}していません。もう一度確かめてから{}してくだ"
         "さい。",
         false},
    };
    const std::string method = data("SELECT NYHOHO || ',' || quote(NYHOHONM) FROM M_NYHOHO WHERE NYHOHO = 2;");
    ASSERT_FALSE(method.empty());
    const std::pair<const char*, const char*> commands[] = {{"B2", "更新"}, {"B3", "削除"}};
    for (const auto& [button, verb] : commands) {
        for (const Other& other : others) {
            if (std::string(button) == "B3" && std::string(other.what).find("method") != std::string::npos) continue;
            SCOPED_TRACE(std::string(button) + ": the other terminal " + other.what);
            data("DELETE FROM M_NYHOHO WHERE NYHOHO = 2; INSERT INTO M_NYHOHO (NYHOHO, NYHOHONM) VALUES (" + method +
                 "); "
                 "DELETE FROM T_NYUKIN; DELETE FROM T_URIKAKE; UPDATE M_TOKUISAKI SET ZAN = 50000 WHERE TSCD = 1; "
                 "INSERT INTO T_NYUKIN (NNO, TSCD, NYDATE, NYHOHO, KIN, NEBIKI, BIKO) VALUES "
                 "(5, 1, '2010-01-10', 2, 10000, 500, ' 振込分 ');");
            set_closed_month("2009-12-01");
            open(2, 1, 5);
            enter("In_KIN", "9000");
            const QPointer<B_Nyukin_Ment> alive(dialog_);

            pf::DialogScript script;
            int other_status = -1;
            script.act([&](QWidget& question) {
                other_status = testsupport::other_terminal_run(pf / "other", other.work);
                pf::click_control(question, "cmdButtons(0)");
            });
            std::string told;
            balloon(script, &told);
            sim::mouse_click(dialog_->control(button));
            settle();
            EXPECT_EQ(other_status, 0);
            std::erase(told, '\r');
            std::erase(told, '\n');
            std::string expected = other.told;
            for (auto at = expected.find("{}"); at != std::string::npos; at = expected.find("{}"))
                expected.replace(at, 2, verb);
            EXPECT_EQ(told, expected);
            EXPECT_EQ(data("SELECT IFNULL((SELECT KIN FROM T_NYUKIN WHERE NNO = 5), '') || '|' || ZAN FROM M_TOKUISAKI "
                           "WHERE TSCD = 1;"),
                      other.after);
            EXPECT_EQ(Nyukin_Rec.Done, other.closes ? -1 : 0);
            ASSERT_EQ(alive.isNull(), other.closes);
            if (!other.closes) {
                sim::mouse_click(dialog_->control("B4"));
                settle();
            }
        }
    }
}

// The same for a new payment: registered while the other terminal deletes
// the customer, deletes the payment method in the code masters or closes
// the month of the payment's date, it is not stored (before, it was stored
// for a customer or method no longer there, or into the closed month).
TEST_F(BNyukinMent, ANewPaymentIsNotStoredForACustomerOrMonthGoneOnAnotherTerminal) {
    struct Other {
        const char* what;
        std::int64_t customer;
        std::function<void()> work;
        const char* told;
        bool closes;
    };
    const Other others[] = {
        {"deletes the customer", 2,
         [] {
             Tokuisaki_Rec.TSCD = 2;
             if (!Tokuisaki_Delete()) throw std::runtime_error("not deleted");
         },
         "この得意先は他の端末で削除されたため、入金を登録できませんでした。", true},
        {"deletes the payment method in the code masters", 4,
         [] { Data_Db().execute("DELETE FROM M_NYHOHO WHERE NYHOHO = 1"); },
         "この入金方法は、画面に表示した後に他の端末で削除されました。登録していません。もう一度確かめてから登録してくだ"
         "さい。",
         false},
        {"closes January", 4, [] { Urikake_Close(); }, Nyukin_Closed_Month_Message, false},
    };
    const std::string method = data("SELECT NYHOHO || ',' || quote(NYHOHONM) FROM M_NYHOHO WHERE NYHOHO = 1;");
    ASSERT_FALSE(method.empty());
    for (const Other& other : others) {
        SCOPED_TRACE(other.what);
        data("DELETE FROM M_NYHOHO WHERE NYHOHO = 1; INSERT INTO M_NYHOHO (NYHOHO, NYHOHONM) VALUES (" + method + ");");
        open(1, other.customer);
        enter("In_Nyhoho", "1");
        enter("In_KIN", "3000");
        const QPointer<B_Nyukin_Ment> alive(dialog_);
        pf::DialogScript script;
        script.act([&](QWidget& question) {
            EXPECT_EQ(testsupport::other_terminal_run(pf / "other", other.work), 0);
            pf::click_control(question, "cmdButtons(0)");
        });
        std::string told;
        balloon(script, &told);
        sim::mouse_click(dialog_->control("B1"));
        settle();
        std::erase(told, '\r');
        std::erase(told, '\n');
        EXPECT_EQ(told, other.told);
        EXPECT_EQ(data("SELECT COUNT(*) FROM T_NYUKIN WHERE KIN = 3000;"), "0");
        EXPECT_EQ(Nyukin_Rec.Done, other.closes ? -1 : 0);
        ASSERT_EQ(alive.isNull(), other.closes);
        if (!other.closes) {
            sim::mouse_click(dialog_->control("B4"));
            settle();
        }
    }
}

}  // namespace

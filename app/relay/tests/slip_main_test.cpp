// The relay order entry screen J_Slip_Main through its real controls: how
// it is opened and left, its fields (tab order, limits, input modes), the
// entry check rule by rule with its messages, focus and questions, the
// presets of every clear mode, the order form, the name labels, the amounts
// and the wished dates. Rows are put in and counted with the sqlite3
// program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <map>
#include <vector>

#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/core/screens/menu_entries.h"
#include "app/core/tests/question_answers.h"
#include "app/relay/j_hachu_upload.h"
#include "app/relay/j_list.h"
#include "app/relay/relay_menu.h"
#include "app/relay/tests/slip_main_fixture.h"
#include "platform/forms/box_control.h"
#include "platform/forms/colors.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/simulate.h"
#include "platform/forms/twips.h"

namespace relay_test {
namespace {

namespace pf = platform::forms;
namespace sim = platform::forms::simulate;
using namespace orvane;

const QColor Red(255, 0, 0);

// Reads the WindowText role of the button's palette, which is where the screen's red highlight of
// a checked choice is looked for.
QColor text_colour(const QRadioButton* b) { return b->palette().color(QPalette::WindowText); }

// Every test begins with the screen opened. The ASSERT in SetUp stops the test before its body can
// use a null screen.
class SlipMain : public SlipMainTest {
protected:
    void SetUp() override {
        SlipMainTest::SetUp();
        ASSERT_NE(open(), nullptr);
    }

    // An entry that passes every rule; each case of the check changes it.
    void valid_entry() {
        // Choice 0 comes first, so the parent slip number is not looked up. Case "1 not looked up"
        // passes with 7002 only under this choice.
        screen->Ckeitai_Click(0);
        // Each value sits where its rule accepts it. 3,000 is the lowest amount that rule 18 takes
        // (2,999 fails). 1899 is one below the 1900 delivery charge that asks a question.
        // From-date and to-date are equal, and rule 26 fails once the to-date is a day earlier.
        // Mail "1" needs no address, purpose 1 and kind 10 need no names, and 999 is taken for
        // age, message and receipt.
        const std::map<std::string, std::string> texts{{"In_UCHINO", ""},
                                                       {"In_TDZIP", "100-0001"},
                                                       {"In_TDADDR", "東京都千代田区千代田"},
                                                       {"In_TDNAME", "青木"},
                                                       {"In_TDKANA", "アオキ　ー"},
                                                       {"In_TDSEX", "4"},
                                                       {"In_TDOLD", "999"},
                                                       {"In_CNNAME", "馬場"},
                                                       {"In_CNKANA", ""},
                                                       {"In_Cmail", "1"},
                                                       {"In_MAIL", ""},
                                                       {"In_CNSEX", "1"},
                                                       {"In_CNOLD", "3"},
                                                       {"In_KSHOHO", "0"},
                                                       {"In_Hinshu(0)", "10"},
                                                       {"In_HinshuOther(0)", ""},
                                                       {"In_Hinmei(1)", ""},
                                                       {"In_YOTO", "1"},
                                                       {"In_Yotonm", ""},
                                                       {"In_JSU", "2"},
                                                       {"In_JTANI", "1"},
                                                       {"In_JKIN", "3,000"},
                                                       {"In_JHAITATU", "1899"},
                                                       {"In_Msgcd", "999"},
                                                       {"In_Youcd", ""},
                                                       {"In_HTDATEF", "10/01/20"},
                                                       {"In_HTDATET", "10/01/20"},
                                                       {"In_JURYO", "999"}};
        // std::map yields its pairs in key order, so the fields are set in byte order of their
        // names, not in the order listed above.
        for (const auto& [name, value] : texts) set(name, value);
    }
};

// ---- opening, fields -----------------------------------------------------------

TEST_F(SlipMain, OpensFromTheRelayScreensLeadsBackAndTheMenuClosesIt) {
    // The menu calls further down work on entry 3, so the relay menu is installed before them.
    Relay_Menu_Install();
    // Placed in whole pixels.
    const auto px = [](int twips) { return pf::pixels_to_twips(pf::twips_to_pixels(twips)); };
    EXPECT_EQ(screen->window_twips().left, 0);
    EXPECT_EQ(screen->window_twips().top, px(490));
    EXPECT_EQ(screen->window_twips().width, px(15175));
    EXPECT_EQ(screen->window_twips().height, px(9975));
    // To the batch send: the one already loaded comes to the front.
    screen->B6->click();
    settle();
    EXPECT_EQ(J_Slip_Main::Loaded(), nullptr);
    // Counting by name, rather than looking one up with find_screen, would catch a second batch
    // screen opened beside the first.
    int batches = 0;
    for (pf::Screen* s : pf::Screen::loaded_screens()) batches += s->name() == "J_Hachu_Upload";
    EXPECT_EQ(batches, 1);
    // From the monthly status's hidden button, and back to it with B7.
    pf::Screen::find_screen("J_Hachu_Upload")->unload();
    // Menu entry 3 opens the monthly status list J_List, whose hidden B7 leads to the entry
    // screen.
    Menu_Screen_Open(3);
    settle();
    // find_screen returns a plain pf::Screen, so it is cast to reach J_List's own B7.
    qobject_cast<J_List*>(pf::Screen::find_screen("J_List"))->B7->click();
    settle();
    ASSERT_NE(J_Slip_Main::Loaded(), nullptr);
    // Opening the entry screen from the list unloads the list. The entry screen's B7 then loads
    // the list again.
    EXPECT_EQ(pf::Screen::find_screen("J_List"), nullptr);
    J_Slip_Main::Loaded()->B7->click();
    settle();
    EXPECT_EQ(J_Slip_Main::Loaded(), nullptr);
    EXPECT_NE(pf::Screen::find_screen("J_List"), nullptr);
    // Leaving the relay entry of the menu closes the relay screens.
    J_Slip_Main_Show();
    settle();
    Menu_Screens_Close(3);
    settle();
    EXPECT_EQ(J_Slip_Main::Loaded(), nullptr);
}

TEST_F(SlipMain, TheFieldsInTabOrderWithTheirLimitsAndInputModes) {
    // Chooses which cast is checked. Multi is the multi-line text control, which has an IME mode
    // like the single-line one.
    enum Kind { Num, Text, Multi };
    struct Field {
        const char* name;
        Kind kind;
        int max;
        int ime;  // text fields only
    };
    // Listed in tab order. There are 58 fields, and the index into Tab_Order follows this array.
    const Field fields[] = {
        {"In_UCHINO", Num, 8, 0},      {"In_TDCD", Num, 6, 0},
        {"In_TDTEL1", Num, 5, 0},      {"In_TDTEL2", Num, 5, 0},
        {"In_TDTEL3", Num, 5, 0},      {"In_TDOTHERTEL", Text, 20, 3},
        {"In_TDZIP", Text, 8, 3},      {"In_TDADDR", Text, 240, 4},
        {"In_TDNAME", Text, 8, 4},     {"In_TDKANA", Text, 100, 5},
        {"In_TDSETAI", Text, 8, 4},    {"In_TDSEX", Num, 1, 0},
        {"In_TDOLD", Num, 3, 0},       {"In_CNCD", Num, 6, 0},
        {"In_CNTEL1", Num, 5, 0},      {"In_CNTEL2", Num, 5, 0},
        {"In_CNTEL3", Num, 5, 0},      {"In_CNOTHERTEL", Text, 20, 3},
        {"In_CNZIP", Text, 8, 3},      {"In_CNADDR", Text, 240, 4},
        {"In_CNNAME", Text, 8, 4},     {"In_CNKANA", Text, 100, 5},
        {"In_Cmail", Num, 1, 0},       {"In_MAIL", Text, 100, 3},
        {"In_CNSEX", Num, 1, 0},       {"In_CNOLD", Num, 3, 0},
        {"In_KSHOHO", Num, 1, 0},      {"In_Sgaido(0)", Num, 6, 0},
        {"In_Hinshu(0)", Num, 3, 0},   {"In_HinshuOther(0)", Text, 11, 4},
        {"In_Hinmei(0)", Text, 11, 4}, {"In_Sgaido(1)", Num, 6, 0},
        {"In_Hinshu(1)", Num, 3, 0},   {"In_HinshuOther(1)", Text, 11, 4},
        {"In_Hinmei(1)", Text, 11, 4}, {"In_Sgaido(2)", Num, 6, 0},
        {"In_Hinshu(2)", Num, 3, 0},   {"In_HinshuOther(2)", Text, 11, 4},
        {"In_Hinmei(2)", Text, 11, 4}, {"In_YOTO", Num, 3, 0},
        {"In_Yotonm", Text, 11, 4},    {"In_JSU", Num, 3, 0},
        {"In_JTANI", Num, 3, 0},       {"In_JKIN", Num, 11, 0},
        {"In_JHAITATU", Num, 11, 0},   {"In_JSHOKEIHI", Num, 11, 0},
        {"In_JTOTAL", Num, 11, 0},     {"In_BIKO", Multi, 120, 4},
        {"In_Msgcd", Num, 3, 0},       {"In_FDBUN", Multi, 120, 4},
        {"In_Youcd", Text, 8, 3},      {"In_HTDATEF", Text, 10, 3},
        {"In_HTDATET", Text, 10, 3},   {"In_HTTIME", Text, 8, 4},
        {"In_JURYO", Num, 3, 0},       {"In_TANTO", Text, 13, 4},
        {"In_ONO", Num, 10, 0},        {"In_TOKI", Text, 100, 4},
    };
    // An ASSERT rather than an EXPECT, because the loop below indexes Tab_Order by the array's
    // position.
    ASSERT_EQ(screen->Tab_Order().size(), std::size(fields));
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const Field& f = fields[i];
        SCOPED_TRACE(f.name);
        QWidget* w = screen->Tab_Order()[i];
        EXPECT_EQ(w->objectName().toStdString(), f.name) << "tab " << i;
        // Every control in the tab order is taken as a BoxControl so that its MaxLength can be
        // read.
        EXPECT_EQ(static_cast<pf::BoxControl*>(w)->MaxLength(), f.max);
        if (f.kind == Num) {
            // Numeric fields are only checked for their control class. Their ime value of 0 is
            // never compared.
            EXPECT_NE(qobject_cast<In_Numeric*>(w), nullptr);
        }
        if (f.kind == Text) {
            EXPECT_EQ(qobject_cast<InText*>(w)->IMEMode(), f.ime);
        }
        if (f.kind == Multi) {
            EXPECT_EQ(qobject_cast<InText_Multi*>(w)->IMEMode(), f.ime);
        }
    }
    // Alignment 0 means left alignment here, as the message says.
    EXPECT_EQ(qobject_cast<In_Numeric*>(control("In_TDTEL2"))->Alignment(), 0) << "phone parts are left-aligned";

    // Enter walks the shown fields in this order; the last one returns to
    // the destination's code. Hidden fields (parent slip, mail, purpose
    // name) are passed over, the unit field, no wider than nothing once
    // left, is not.
    focus("In_JTANI");
    focus("In_TDCD");
    ASSERT_EQ(pf::geometry_twips(control("In_JTANI")).width, 0);
    std::vector<std::string> walked{focused()};
    // Stops once focus is back on In_TDCD after at least one step. 55 shown fields need 55
    // presses, so the bound of 60 only ends a walk that never returns.
    for (int i = 0; i < 60 && (walked.size() == 1 || walked.back() != "In_TDCD"); ++i) {
        press(Qt::Key_Return);
        walked.push_back(focused());
    }
    std::vector<std::string> shown;
    // Built from the tab order without the three hidden fields. The expected walk therefore has 55
    // fields plus the closing In_TDCD, 56 entries in all, matching walked, which starts with
    // In_TDCD.
    for (const Field& f : fields)
        if (std::string(f.name) != "In_UCHINO" && std::string(f.name) != "In_MAIL" &&
            std::string(f.name) != "In_Yotonm")
            shown.push_back(f.name);
    shown.push_back("In_TDCD");
    EXPECT_EQ(walked, shown);
}

TEST_F(SlipMain, LoadsClearedWithTheChoicesInRedAndThePresetsOfTheMasters) {
    // A freshly loaded screen has choice 0 of each of the first two groups and choice 2 of the
    // print group checked. Only those three are red.
    EXPECT_TRUE(screen->Ckeitai[0]->isChecked());
    EXPECT_TRUE(screen->O1[0]->isChecked());
    EXPECT_TRUE(screen->O2[2]->isChecked());
    for (QRadioButton* b : {screen->Ckeitai[0], screen->O1[0], screen->O2[2]}) EXPECT_EQ(text_colour(b), Red);
    for (QRadioButton* b : {screen->Ckeitai[1], screen->O1[1], screen->O2[0]}) EXPECT_NE(text_colour(b), Red);
    for (const char* hidden : {"L_UCHINO", "In_UCHINO", "UCsrc", "In_MAIL", "In_Yotonm"})
        EXPECT_TRUE(control(hidden)->isHidden()) << hidden;
    // These labels come from the masters at load. Deleting kind 10 from M_HINSHU empties the first
    // one, as the clear test shows.
    EXPECT_EQ(text("L_Hinshu(0)"), "生花");
    EXPECT_EQ(text("L_KSHOHO"), "売掛");
    EXPECT_EQ(text("L_Tesu"), "525");
    EXPECT_TRUE(screen->B1->isEnabled());
    // Only B5 of the buttons checked here starts disabled.
    EXPECT_FALSE(screen->B5->isEnabled());
    EXPECT_EQ(screen->B3->toolTip().toStdString(), "過去の売上を検索・ｺﾋﾟｰします");
    EXPECT_EQ(screen->B4->toolTip().toStdString(), "直前に登録した売上をｺﾋﾟｰします");
}

// ---- the entry check -------------------------------------------------------------

TEST_F(SlipMain, TheCheckRuleByRule) {
    // One case per rule of J_Slip_Check. A non-zero ckeitai is clicked before the change is
    // applied, so the parent slip rules come into play. An answer of 1 takes はい and 2 takes いいえ,
    // as the pair of cases for rules 19 and 25 shows.
    struct Case {
        const char* rule;
        std::map<std::string, std::string> change;
        int ckeitai;
        std::vector<int> answers;  // the buttons of the questions asked, in order
        bool passed;
        const char* message;  // "" for none
        const char* focus;    // "" when the focus stays (on In_TOKI)
    };
    // Shared by several rules. Rule 13.2 takes a non-numeric code, while rules 13.3, 14.3, 15.3
    // and 20 take a code that no master holds.
    const char* kNumber = "数字で指定して下さい。";
    const char* kUnknown = "このｺｰﾄﾞは登録されていません。";
    // Some cases pass with no message. Rule 16 passes with a count of 0, and an empty to-date
    // (rule 23) fails silently and keeps the focus. Rule 25 asks for 09/12/15 but not for
    // 09/12/16, while rule 26 rejects a to-date before the from-date. A line-1 name without a kind
    // sends the focus to In_Hinshu(1). Kind or purpose 60 needs its name field, and any other kind
    // refuses one.
    const Case cases[] = {
        {"valid", {}, 0, {}, true, "", ""},
        {"1.1", {{"In_UCHINO", ""}}, 2, {}, false, "親伝票番号が必要です。", "In_UCHINO"},
        {"1.2 own-shop slip",
         {{"In_UCHINO", "7002"}},
         2,
         {},
         false,
         "親伝票番号に該当するﾃﾞｰﾀがありません。",
         "In_UCHINO"},
        {"1.2 archived", {{"In_UCHINO", "7003"}}, 2, {}, false, "親伝票番号に該当するﾃﾞｰﾀがありません。", "In_UCHINO"},
        {"1 relay parent", {{"In_UCHINO", "7001"}}, 2, {}, true, "", ""},
        {"1 not looked up", {{"In_UCHINO", "7002"}}, 0, {}, true, "", ""},
        {"2", {{"In_TDZIP", " "}}, 0, {}, false, "届け先の郵便番号が必要です。", "In_TDZIP"},
        {"3", {{"In_TDADDR", ""}}, 0, {}, false, "届け先の住所が必要です。", "In_TDADDR"},
        {"4", {{"In_TDNAME", ""}}, 0, {}, false, "届け先の氏名が必要です。", "In_TDNAME"},
        {"5", {{"In_TDKANA", "ｱｵｷ"}}, 0, {}, false, "届け先のフリガナにはカタカナしか使用できません。", "In_TDKANA"},
        {"6 zero", {{"In_TDSEX", "0"}}, 0, {}, false, "性別に誤りがあります。", "In_TDSEX"},
        {"6 five", {{"In_TDSEX", "5"}}, 0, {}, false, "性別に誤りがあります。", "In_TDSEX"},
        {"7", {{"In_TDOLD", "7"}}, 0, {}, false, "年代に誤りがあります。", "In_TDOLD"},
        {"8", {{"In_CNNAME", ""}}, 0, {}, false, "注文主の氏名が必要です。", "In_CNNAME"},
        {"9", {{"In_CNKANA", "ﾊﾞﾊﾞ"}}, 0, {}, false, "注文主のフリガナにはカタカナしか使用できません。", "In_CNKANA"},
        {"10.1", {{"In_Cmail", ""}}, 0, {}, false, "完了ﾒｰﾙが必要です。", "In_Cmail"},
        {"10.2", {{"In_Cmail", "0"}}, 0, {}, false, "メールアドレスが必要です。", "In_MAIL"},
        {"10 mail given", {{"In_Cmail", "0"}, {"In_MAIL", "a@example.jp"}}, 0, {}, true, "", ""},
        {"10.3", {{"In_Cmail", "2"}}, 0, {}, false, "完了ﾒｰﾙに誤りがあります。", "In_Cmail"},
        {"11", {{"In_CNSEX", "5"}}, 0, {}, false, "性別に誤りがあります。", "In_CNSEX"},
        {"12", {{"In_CNOLD", "0"}}, 0, {}, false, "年代に誤りがあります。", "In_CNOLD"},
        {"13.1", {{"In_KSHOHO", ""}}, 0, {}, false, "回収方法が必要です。", "In_KSHOHO"},
        {"13.2", {{"In_KSHOHO", "-"}}, 0, {}, false, kNumber, "In_KSHOHO"},
        {"13.3", {{"In_KSHOHO", "5"}}, 0, {}, false, kUnknown, "In_KSHOHO"},
        {"14.1 line 0", {{"In_Hinshu(0)", ""}}, 0, {}, false, "品種が必要です。", "In_Hinshu(0)"},
        {"14.1 line 1", {{"In_Hinmei(1)", "バラ"}}, 0, {}, false, "品種が必要です。", "In_Hinshu(1)"},
        {"14.3", {{"In_Hinshu(0)", "55"}}, 0, {}, false, kUnknown, "In_Hinshu(0)"},
        {"14.4", {{"In_Hinshu(0)", "60"}}, 0, {}, false, "品種名が必要です。", "In_HinshuOther(0)"},
        {"14.5",
         {{"In_HinshuOther(0)", "薔薇"}},
         0,
         {},
         false,
         "品種がその他以外の場合は品種名は指定できません。",
         "In_HinshuOther(0)"},
        {"15.1", {{"In_YOTO", ""}}, 0, {}, false, "用途が必要です。", "In_YOTO"},
        {"15.3", {{"In_YOTO", "55"}}, 0, {}, false, kUnknown, "In_YOTO"},
        {"15.4", {{"In_YOTO", "60"}}, 0, {}, false, "用途名が必要です。", "In_Yotonm"},
        {"16", {{"In_JSU", "0"}}, 0, {}, true, "", ""},
        {"17.1", {{"In_JTANI", ""}}, 0, {}, false, "単位が必要です。", "In_JTANI"},
        {"17.3", {{"In_JTANI", "8"}}, 0, {}, false, "この単位は使用できません。", "In_JTANI"},
        {"18", {{"In_JKIN", "2,999"}}, 0, {}, false, "金額は３０００円以上を指定して下さい。", "In_JKIN"},
        {"19 いいえ", {{"In_JHAITATU", "1900"}}, 0, {2}, false, "", "In_JHAITATU"},
        {"19 はい", {{"In_JHAITATU", "1900"}}, 0, {1}, true, "", ""},
        {"20", {{"In_Msgcd", "6"}}, 0, {}, false, kUnknown, "In_Msgcd"},
        {"21", {{"In_Youcd", "99999"}}, 0, {}, false, "この配達店は登録されていません。", "In_Youcd"},
        {"21 member", {{"In_Youcd", "12345"}}, 0, {}, true, "", ""},
        {"22.1", {{"In_HTDATEF", ""}}, 0, {}, false, "希望日は必須です。", "In_HTDATEF"},
        {"22.2", {{"In_HTDATEF", "10/02/30"}}, 0, {}, false, "日付がｴﾗｰです。", "In_HTDATEF"},
        {"23", {{"In_HTDATET", ""}}, 0, {}, false, "", ""},
        {"24", {{"In_HTDATET", "x"}}, 0, {}, false, "日付がｴﾗｰです。", "In_HTDATET"},
        {"25 いいえ", {{"In_HTDATEF", "09/12/15"}}, 0, {2}, false, "", "In_HTDATEF"},
        {"25 a day later", {{"In_HTDATEF", "09/12/16"}, {"In_HTDATET", "09/12/16"}}, 0, {}, true, "", ""},
        {"26", {{"In_HTDATET", "10/01/19"}}, 0, {}, false, "日付の範囲が不正です。", "In_HTDATET"},
        {"27", {{"In_JURYO", "3"}}, 0, {}, false, "受領票返送に誤りがあります。", "In_JURYO"},
        {"27 post", {{"In_JURYO", "1"}}, 0, {}, true, "", ""},
    };
    // Keyed by rule number. The loop only checks that each asked text is one of these two, not
    // which question came in which case.
    const std::map<int, std::string> questions{{19, "注文店負担配達料が１９００円以上ですが宜しいですか。"},
                                               {25, "希望日が１ヶ月以上過去ですが、このまま登録して宜しいですか"}};
    // The row count is taken before the loop and compared at the end, so no case may store a sale.
    const std::string rows_before = data_sql("SELECT count(*) FROM T_URIAGE;");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // The valid entry is restored on every pass, so one case's change never carries into the
        // next.
        valid_entry();
        if (c.ckeitai != 0) screen->Ckeitai_Click(c.ckeitai);
        for (const auto& [name, value] : c.change) set(name, value);
        // Focus starts on a field that no rule points at, so an empty expected focus means the
        // check left it there.
        focus("In_TOKI");

        pf::DialogScript script;
        // Sized before any pointer into it is handed out, so no later growth can move the strings
        // that question() writes to.
        std::vector<std::string> asked(c.answers.size());
        for (std::size_t q = 0; q < c.answers.size(); ++q) question(script, c.answers[q], &asked[q]);
        std::string message;
        QRect box;
        // An error box is scripted only when a message is expected. With unanswered() at 0 and
        // steps_left() at 0, each scripted dialog appeared, and any box beyond them would show as
        // unanswered.
        if (*c.message) error_box(script, &message, &box);
        // Called directly rather than through B1, so that its result can be compared.
        const bool passed = screen->J_Slip_Check();
        // Lets the focus changes that the check queued take effect before focused() is read.
        settle();

        EXPECT_EQ(passed, c.passed);
        EXPECT_EQ(script.unanswered(), 0u);
        EXPECT_EQ(script.steps_left(), 0u);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(focused(), *c.focus ? c.focus : "In_TOKI");
        for (const std::string& q : asked) EXPECT_TRUE(q == questions.at(19) || q == questions.at(25)) << q;
        if (*c.message) {
            // The box stands directly above the register button.
            const QRect b1(screen->B1->mapToGlobal(QPoint(0, 0)), screen->B1->size());
            EXPECT_EQ(box.bottom() + 1, b1.top());
            EXPECT_EQ(box.left(), b1.left());
        }
    }
    // J_Slip_Check on its own, over every case, adds no row to T_URIAGE.
    EXPECT_EQ(data_sql("SELECT count(*) FROM T_URIAGE;"), rows_before) << "the check stores nothing";
}

TEST_F(SlipMain, TheCheckAdjustsQuietlyAndAFilledToDateLetsTheNextRunOn) {
    valid_entry();
    set("In_JSU", "");
    set("In_HTDATET", "");
    focus("In_TOKI");
    // With the count and the to-date empty, the first run sets the count to 1 and copies the
    // from-date 10/01/20 into the to-date. It then returns false with no box and the focus
    // unchanged.
    EXPECT_FALSE(screen->J_Slip_Check()) << "the first run fills the to-date and stops";
    EXPECT_EQ(text("In_JSU"), "1");
    EXPECT_EQ(text("In_HTDATET"), "10/01/20");
    EXPECT_EQ(focused(), "In_TOKI");
    // The register button's next press goes on to the end.
    pf::DialogScript script;
    sim::mouse_click(screen->B1);
    settle();
    EXPECT_TRUE(script.shown().empty());
    EXPECT_TRUE(screen->J_Slip_Check());
    // The cleared screen stops at the postal code; its presets pass the
    // rules before it.
    screen->J_Slip_Clear(0);
    std::string message;
    // The error box is scripted before the click, because B1's check reports through it.
    error_box(script, &message);
    sim::mouse_click(screen->B1);
    settle();
    EXPECT_EQ(message, "届け先の郵便番号が必要です。");
    EXPECT_EQ(focused(), "In_TDZIP");
}

TEST_F(SlipMain, AnUnreadableDatabaseIsReportedAndTheEntryStays) {
    valid_entry();
    set("In_YOTO", "60");
    set("In_Yotonm", "花祭り");
    // Dropping M_TANI makes a read during the check fail. The purpose name and unit typed before
    // are then expected to be left as they were.
    data_sql("DROP TABLE M_TANI;");
    pf::DialogScript script;
    std::string message;
    error_box(script, &message);
    EXPECT_FALSE(screen->J_Slip_Check());
    EXPECT_EQ(message, "データベースを読めないため確認できませんでした。");
    EXPECT_EQ(text("In_Yotonm"), "花祭り");
    EXPECT_EQ(text("In_JTANI"), "1");
}

// ---- the clears ----------------------------------------------------------------

TEST_F(SlipMain, ThePresetsOfEveryClearMode) {
    // Each field's text after modes 0, 1 and 2; "=" keeps what was typed.
    struct Preset {
        const char* name;
        // Expected text after modes 0, 1 and 2. Mode 3 is checked as keeping every field's text.
        const char* after[3];
    };
    // Read down the columns: mode 0 empties all three parts with the master presets. Mode 1
    // empties only the destination. Mode 2 empties only the orderer and restores its mail, sex,
    // age and collection presets. In_UCHINO, In_MAIL, L_Tax and In_ONO keep what was typed in
    // every mode.
    const Preset presets[] = {
        {"In_UCHINO", {"=", "=", "="}},
        {"In_TDCD", {"", "", "="}},
        {"In_TDTEL1", {"", "", "="}},
        {"In_TDTEL2", {"", "", "="}},
        {"In_TDTEL3", {"", "", "="}},
        {"In_TDOTHERTEL", {"", "", "="}},
        {"In_TDZIP", {"", "", "="}},
        {"In_TDADDR", {"", "", "="}},
        {"In_TDNAME", {"", "", "="}},
        {"In_TDKANA", {"", "", "="}},
        {"In_TDSETAI", {"", "", "="}},
        {"In_TDSEX", {"4", "4", "="}},
        {"L_TDSEX", {"その他", "その他", "="}},
        {"In_TDOLD", {"999", "999", "="}},
        {"L_TDOLD", {"不明", "不明", "="}},
        {"In_CNCD", {"", "=", ""}},
        {"In_CNTEL1", {"", "=", ""}},
        {"In_CNTEL3", {"", "=", ""}},
        {"In_CNOTHERTEL", {"", "=", ""}},
        {"In_CNZIP", {"", "=", ""}},
        {"In_CNADDR", {"", "=", ""}},
        {"In_CNNAME", {"", "=", ""}},
        {"In_CNKANA", {"", "=", ""}},
        {"In_Cmail", {"1", "=", "1"}},
        {"L_Cmail", {"不要", "=", "不要"}},
        {"In_MAIL", {"=", "=", "="}},
        {"In_CNSEX", {"4", "=", "4"}},
        {"L_CNSEX", {"その他", "=", "その他"}},
        {"In_CNOLD", {"999", "=", "999"}},
        {"L_CNOLD", {"不明", "=", "不明"}},
        {"In_KSHOHO", {"1", "=", "1"}},
        {"L_KSHOHO", {"売掛", "=", "売掛"}},
        {"In_Sgaido(0)", {"", "=", "="}},
        {"In_Hinshu(0)", {"10", "=", "="}},
        {"L_Hinshu(0)", {"生花", "=", "="}},
        {"In_HinshuOther(2)", {"", "=", "="}},
        {"In_Hinshu(1)", {"", "=", "="}},
        {"L_Hinshu(1)", {"", "=", "="}},
        {"In_Hinmei(2)", {"", "=", "="}},
        {"In_YOTO", {"60", "=", "="}},
        {"L_Yoto", {"その他", "=", "="}},
        {"In_Yotonm", {"", "=", "="}},
        {"In_JSU", {"1", "=", "="}},
        {"In_JTANI", {"1", "=", "="}},
        {"L_JTANI", {"個", "=", "="}},
        {"In_JKIN", {"", "=", "="}},
        {"In_JHAITATU", {"", "=", "="}},
        {"L_Tax", {"=", "=", "="}},
        {"L_Tesu", {"525", "=", "="}},
        {"In_JSHOKEIHI", {"", "=", "="}},
        {"In_JTOTAL", {"", "=", "="}},
        {"In_BIKO", {"", "=", "="}},
        {"In_Msgcd", {"999", "=", "="}},
        {"L_MSGCD", {"その他", "=", "="}},
        {"In_FDBUN", {"", "=", "="}},
        {"In_Youcd", {"", "=", "="}},
        {"o_Younm", {"", "=", "="}},
        {"o_Youfax", {"", "=", "="}},
        {"In_HTDATEF", {"", "=", "="}},
        {"In_HTDATET", {"", "=", "="}},
        {"In_HTTIME", {"", "=", "="}},
        {"In_JURYO", {"999", "=", "="}},
        {"L_JURYO", {"不要", "=", "="}},
        {"In_TANTO", {"", "=", "="}},
        {"In_ONO", {"=", "=", "="}},
        {"In_TOKI", {"", "=", "="}},
    };
    // Index 3 is the mode that changes nothing, and it leaves the focus where it was.
    const char* focus_after[] = {"In_TDCD", "In_TDCD", "In_CNCD", "In_TOKI"};
    for (int mode = 0; mode <= 3; ++mode) {
        SCOPED_TRACE(mode);
        focus("In_TOKI");  // so that no code typed is left and looked up
        // Labels get "7" as well, so any field or label that a mode does not touch reads back as
        // "7".
        for (const Preset& p : presets) set(p.name, "7");
        // The order form and print choice 0 are set before each clear, so it shows which of them
        // the mode resets.
        screen->Ckeitai_Click(2);
        screen->O2_Click(0);
        // Choosing the order form can move the focus into the parent slip field, as the order form
        // test shows, so the focus is put back before clearing.
        focus("In_TOKI");
        screen->J_Slip_Clear(mode);
        settle();
        for (const Preset& p : presets) {
            // Mode 3 and every "=" expect the typed "7". Otherwise the listed preset applies.
            const std::string want = mode == 3 || std::string(p.after[mode]) == "=" ? "7" : p.after[mode];
            EXPECT_EQ(text(p.name), want) << p.name;
        }
        EXPECT_EQ(focused(), focus_after[mode]);
        // Only the whole clear brings back the single order and its sending.
        EXPECT_EQ(screen->Ckeitai_Index(), mode == 0 ? 0 : 2);
        EXPECT_EQ(screen->O1[0]->isChecked(), mode == 0);
        // The parent slip field hides again only because mode 0 brings back choice 0.
        EXPECT_EQ(control("In_UCHINO")->isHidden(), mode == 0);
        EXPECT_TRUE(screen->O2[0]->isChecked()) << "the print choice is never cleared";
    }
    // Without kind 10 the first row's kind stays empty.
    data_sql("DELETE FROM M_HINSHU WHERE HINSHU = 10;");
    screen->J_Slip_Clear(0);
    EXPECT_EQ(text("In_Hinshu(0)"), "");
    EXPECT_EQ(text("L_Hinshu(0)"), "");
}

TEST_F(SlipMain, TheInitialiseButtonAsksAboveItselfAndClearsOnYes) {
    set("In_TDNAME", "青木");
    set("In_ONO", "123");
    // いいえ (2) first, then はい (1), so one pass shows the clear refused and the next shows it done.
    for (int button : {2, 1}) {
        pf::DialogScript script;
        std::string asked;
        QRect box;
        // Records the dialog's place and caption, then clicks its button. Button names count from
        // 0 while answers count from 1, hence button − 1.
        script.act([&](QWidget& dialog) {
            box = dialog.geometry();
            asked = dialog.findChild<QLabel*>(QStringLiteral("lblMessageCaption"))->text().toStdString();
            EXPECT_EQ(dialog.windowTitle().toStdString(), "初期化確認");
            pf::click_control(dialog, "cmdButtons(" + std::to_string(button - 1) + ")");
        });
        sim::mouse_click(screen->B2);
        settle();
        EXPECT_EQ(asked, "画面を初期化します。\nよろしいですか？");
        const QRect b2(screen->B2->mapToGlobal(QPoint(0, 0)), screen->B2->size());
        // The box is placed directly above B2, as error boxes are above B1.
        EXPECT_EQ(box.bottom() + 1, b2.top());
        EXPECT_EQ(box.left(), b2.left());
        EXPECT_EQ(text("In_TDNAME"), button == 2 ? "青木" : "");
        // The order number is kept on either answer, like In_ONO in every clear mode.
        EXPECT_EQ(text("In_ONO"), "123");
    }
}

// The screen's questions closed, and the clear's answered with Enter or
// Space (it opens on いいえ): the typed order stays and the check does not
// pass on a question nobody answered はい.
TEST_F(SlipMain, ClosingAQuestionStopsAndTheClearOpensOnNo) {
    set("In_TDNAME", "青木");
    // Reads back the name, so the harness can see whether the clear ran.
    const auto typed = [&] { return text("In_TDNAME"); };
    // Whether the check of each question's entry passed, the last time.
    bool charge_passed = false, date_passed = false;
    // Builds an action that checks a fresh valid entry with one field changed and stores the
    // result through passed. The two flags outlive the harness call that runs these actions.
    const auto check_with = [this](const char* name, const char* value, bool* passed) {
        return [this, name, value, passed] {
            valid_entry();
            set(name, value);
            focus("In_TOKI");
            *passed = screen->J_Slip_Check();
            settle();
        };
    };
    // Reports the stored result of the last check as text for the harness to compare.
    const auto checked = [](const bool* passed) {
        return [passed] { return std::string(*passed ? "passed" : "stopped"); };
    };
    using question_test::Question;
    // Each entry names the question, the dialog title, an action that raises it and a readback of
    // its effect. Only the B2 entry sets the third member true.
    question_test::expect_every_question_stops({
        Question{"中継入力 B2",
                 "初期化確認",
                 true,
                 {},
                 [&] {
                     sim::mouse_click(screen->B2);
                     settle();
                 },
                 typed},
        Question{"中継入力 B1 (delivery charge)",
                 "確認",
                 false,
                 {},
                 check_with("In_JHAITATU", "1900", &charge_passed),
                 checked(&charge_passed)},
        Question{"中継入力 B1 (wished date)",
                 "確認",
                 false,
                 {},
                 check_with("In_HTDATEF", "09/12/15", &date_passed),
                 checked(&date_passed)},
    });
}

// ---- order form, name labels, amounts, dates --------------------------------------

TEST_F(SlipMain, TheOrderFormShowsTheParentSlipAndSwitchesTheSending) {
    set("In_UCHINO", "7001");
    // Choosing the order form shows the parent slip controls. It switches the sending to O1[1] in
    // red and puts the focus on the parent number.
    sim::mouse_click(screen->Ckeitai[2]);
    settle();
    for (const char* shown : {"L_UCHINO", "In_UCHINO", "UCsrc"}) EXPECT_FALSE(control(shown)->isHidden()) << shown;
    EXPECT_TRUE(screen->O1[1]->isChecked());
    EXPECT_EQ(text_colour(screen->O1[1]), Red);
    EXPECT_EQ(text_colour(screen->Ckeitai[2]), Red);
    EXPECT_NE(text_colour(screen->Ckeitai[0]), Red);
    EXPECT_EQ(focused(), "In_UCHINO");
    // Choice 1 hides the parent slip field again but keeps O1[1]. Only choice 0 brings back O1[0].
    sim::mouse_click(screen->Ckeitai[1]);
    settle();
    EXPECT_TRUE(control("In_UCHINO")->isHidden());
    EXPECT_TRUE(screen->O1[1]->isChecked());
    EXPECT_EQ(focused(), "In_TDCD");
    sim::mouse_click(screen->Ckeitai[0]);
    settle();
    EXPECT_TRUE(control("UCsrc")->isHidden());
    EXPECT_TRUE(screen->O1[0]->isChecked());
    EXPECT_EQ(text("In_UCHINO"), "7001") << "hiding keeps the parent number";
    // A print choice moves the red highlight to itself and returns the focus to the destination's
    // code.
    sim::mouse_click(screen->O2[1]);
    settle();
    EXPECT_EQ(text_colour(screen->O2[1]), Red);
    EXPECT_NE(text_colour(screen->O2[2]), Red);
    EXPECT_EQ(focused(), "In_TDCD");
}

TEST_F(SlipMain, NameLabelsFollowTheCodesLeft) {
    struct Case {
        const char* field;
        const char* typed;
        const char* label;
        const char* name;
    };
    // Codes with no master row (ages 20 and 7, collection 5) and empty codes leave their label
    // empty rather than keeping the old name.
    const Case cases[] = {
        {"In_TDOLD", "3", "L_TDOLD", "３０代"},
        {"In_TDOLD", "20", "L_TDOLD", ""},
        {"In_TDOLD", "7", "L_TDOLD", ""},
        {"In_CNOLD", "999", "L_CNOLD", "不明"},
        {"In_TDSEX", "3", "L_TDSEX", "法人"},
        {"In_Msgcd", "4", "L_MSGCD", "ｶｰﾄﾞ・名札"},
        {"In_JURYO", "2", "L_JURYO", "FAX"},
        {"In_JURYO", "", "L_JURYO", ""},
        {"In_KSHOHO", "0", "L_KSHOHO", "現金"},
        {"In_KSHOHO", "5", "L_KSHOHO", ""},
        {"In_Hinshu(1)", "99", "L_Hinshu(1)", "その他"},
        {"In_JTANI", "8", "L_JTANI", "ケース"},
        {"In_YOTO", "2", "L_Yoto", "お祝い"},
        {"In_YOTO", "", "L_Yoto", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        // Each code is entered with keys, so the label changes through the field's own handling as
        // a user's entry would cause it.
        focus(c.field);
        press(Qt::Key_Delete);
        type(c.typed);
        press(Qt::Key_Return);
        EXPECT_EQ(text(c.label), c.name);
    }
    // Leaving a field unchanged leaves its label as it is.
    set("L_TDOLD", "?");
    focus("In_TDOLD");
    press(Qt::Key_Return);
    EXPECT_EQ(text("L_TDOLD"), "?");

    // The completion mail shows the mail field for "0" only, keeping its text.
    enter_field("In_Cmail", "0");
    EXPECT_EQ(text("L_Cmail"), "希望");
    EXPECT_FALSE(control("In_MAIL")->isHidden());
    EXPECT_EQ(focused(), "In_MAIL");
    type("a@example.jp");
    enter_field("In_Cmail", "1");
    EXPECT_EQ(text("L_Cmail"), "不要");
    EXPECT_TRUE(control("In_MAIL")->isHidden());
    // Hiding the mail field keeps the address typed into it.
    EXPECT_EQ(text("In_MAIL"), "a@example.jp");

    // Purpose 60 opens its name field with "その他" and the focus in it.
    enter_field("In_YOTO", "60");
    EXPECT_TRUE(control("L_Yoto")->isHidden());
    EXPECT_FALSE(control("In_Yotonm")->isHidden());
    EXPECT_EQ(text("In_Yotonm"), "その他");
    EXPECT_EQ(focused(), "In_Yotonm");
    focus("In_YOTO");
    // Emptying the purpose code brings the label back and hides the name field.
    press(Qt::Key_Delete);
    press(Qt::Key_Return);
    EXPECT_FALSE(control("L_Yoto")->isHidden());
    EXPECT_TRUE(control("In_Yotonm")->isHidden());

    // The unit opens over its name while it has the focus; a click on the
    // name puts the focus in it.
    focus("In_TOKI");
    sim::mouse_click(control("L_JTANI"));
    settle();
    EXPECT_EQ(focused(), "In_JTANI");
    EXPECT_EQ(pf::geometry_twips(control("In_JTANI")).width, J_Slip_Main::Unit_Open_Width);
    press(Qt::Key_Return);
    EXPECT_EQ(pf::geometry_twips(control("In_JTANI")).width, 0);
    EXPECT_EQ(focused(), "In_JKIN");
}

TEST_F(SlipMain, AmountsForwardFromThePartsAndBackFromTheTotal) {
    struct Step {
        const char* field;
        const char* typed;
        const char* price;
        const char* delivery;
        const char* tax;
        const char* expenses;
        const char* total;
    };
    // Worked: price 10,000 gives tax 500 (5%) and total 10,000 + 500 + the 525 fee = 11,025.
    // Delivery 1,000 joins the taxed base, giving tax 550 and total 12,075. Expenses 300 add
    // untaxed: 12,375. Back from a total of 1,000: 1,000 − 300 − 525 leaves 175. That splits into
    // a taxed base of 167 and tax 8, so the price is 167 − 1,000 delivery = −833.
    const Step steps[] = {
        {"In_JKIN", "10000", "10,000", "", "500", "", "11,025"},
        {"In_JTOTAL", "11025", "10,000", "", "500", "", "11,025"},
        {"In_JHAITATU", "1000", "10,000", "1,000", "550", "", "12,075"},
        {"In_JSHOKEIHI", "300", "10,000", "1,000", "550", "300", "12,375"},
        {"In_JTOTAL", "12375", "10,000", "1,000", "550", "300", "12,375"},
        // Less than the expenses, the fee and the tax: a negative price.
        {"In_JTOTAL", "1000", "-833", "1,000", "8", "300", "1,000"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.field) + " " + s.typed);
        enter_field(s.field, s.typed);
        EXPECT_EQ(text("In_JKIN"), s.price);
        EXPECT_EQ(text("In_JHAITATU"), s.delivery);
        EXPECT_EQ(text("L_Tax"), s.tax);
        EXPECT_EQ(text("In_JSHOKEIHI"), s.expenses);
        EXPECT_EQ(text("In_JTOTAL"), s.total);
        // The fee stays 525 at every step, and entering the total never changes it.
        EXPECT_EQ(text("L_Tesu"), "525");
    }
}

TEST_F(SlipMain, WishedDatesAreShownAgainAsTwoDigitYearMonthDay) {
    // Years of four or two digits and "/" or "-" separators are shown as yy/mm/dd. A date that
    // does not exist, or text that is no date, empties the field.
    const std::pair<const char*, const char*> dates[] = {
        {"2010/1/20", "10/01/20"}, {"10-2-3", "10/02/03"}, {"2010/2/30", ""}, {"abc", ""}};
    for (const auto& [typed, shown] : dates) {
        SCOPED_TRACE(typed);
        enter_field("In_HTDATEF", typed);
        EXPECT_EQ(text("In_HTDATEF"), shown);
        // Both wished-date fields are checked with the same entries and give the same results.
        enter_field("In_HTDATET", typed);
        EXPECT_EQ(text("In_HTDATET"), shown);
    }
}

}  // namespace
}  // namespace relay_test

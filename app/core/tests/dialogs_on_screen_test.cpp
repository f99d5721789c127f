// The question dialog and the error balloon on a screen of the shop's size
// (1024 x 768, with a second screen of 1280 x 1024 to its right: this
// program runs with the offscreen platform's screens of those sizes):
// whatever their text and wherever their target, they lie wholly on the
// screen of their target with their buttons; Enter answers the button the
// caller made the default.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "app/core/messages/dialogs.h"
#include "app/core/tests/target_screen.h"
#include "platform/forms/application.h"
#include "platform/forms/control_names.h"
#include "platform/forms/control_text.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/screen.h"
#include "platform/forms/simulate.h"
#include "platform/forms/twips.h"

namespace pf = platform::forms;
namespace sim = platform::forms::simulate;

namespace {

const QRect kScreen(0, 0, 1024, 768);

// The target screen fills the shop's screen.
class DialogsOnScreen : public dialog_test::Target_Screen_Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), kScreen)
            << "run with QT_QPA_PLATFORM=offscreen:configfile=testsupport/screens/two-screens.json";
        Target_Screen_Test::SetUp();
        screen->setGeometry(kScreen);
    }
    // The dialog and the named buttons lie wholly on the screen.
    static void expect_on_screen(const QWidget& dialog, std::initializer_list<const char*> buttons,
                                 const QRect& room = kScreen) {
        EXPECT_TRUE(room.contains(dialog.frameGeometry()))
            << dialog.x() << "," << dialog.y() << " " << dialog.width() << "x" << dialog.height();
        for (const char* name : buttons) {
            const QWidget* b = pf::find_control(&dialog, name);
            ASSERT_NE(b, nullptr) << name;
            EXPECT_TRUE(b->isVisible()) << name;
            EXPECT_TRUE(room.contains(global_rect(b))) << name;
        }
    }
};

std::string numbers(int n) {
    std::string list;
    for (int i = 0; i < n; ++i) list += (i == 0 ? "" : "、") + std::to_string(20001 + i);
    return list;
}

}  // namespace

// Above a button at each corner of the screen, a question of a short text
// and one listing 2,000 slips: placed by its flags where that leaves it on
// the screen, moved onto it where it would not; the long list shortened to
// what fits ("ほか N 件"), the question at its end kept.
TEST_F(DialogsOnScreen, TheQuestionLiesOnTheScreenWhateverItsTextAndWhereverItsTarget) {
    const std::string question = "送信済ですが宜しいですか？";
    const QPoint corners[] = {{0, 0}, {941, 0}, {0, 728}, {941, 728}, {500, 400}};
    for (const std::string& listed : {std::string("3001"), numbers(2000)}) {
        for (const QPoint& at : corners) {
            SCOPED_TRACE(std::to_string(at.x()) + "," + std::to_string(at.y()));
            screen->B1->move(at);
            pf::DialogScript script;
            script.act([&](QWidget& dialog) {
                expect_on_screen(dialog, {"cmdButtons(0)", "cmdButtons(1)"});
                const std::string shown = pf::control_text(pf::find_control(&dialog, "lblMessageCaption"));
                EXPECT_EQ(shown.ends_with(question), true) << shown.substr(shown.size() - 60);
                EXPECT_EQ(shown.find(" ほか ") != std::string::npos, listed.size() > 4);
                const QRect button = global_rect(screen->B1);
                if (listed.size() == 4 && at.y() > 0 && at.x() == 0) {
                    EXPECT_EQ(dialog.geometry().bottom() + 1, button.top()) << "above the button, as flag 26 says";
                    EXPECT_EQ(dialog.x(), button.left());
                }
                pf::click_control(dialog, "cmdButtons(1)");
            });
            EXPECT_EQ(orvane::Msg_Dialog_Show("確認", "伝票番号: " + listed + "\n" + question, screen->B1, 26, "はい",
                                              "いいえ"),
                      2);
            EXPECT_EQ(script.unanswered(), 0u);
        }
    }
}

// Enter answers the button that has the focus when the question opens: the
// first, or the one the caller names (a question whose first answer cannot
// be taken back), the first again where that one has no caption; Escape
// answers 3 whatever the default.
TEST_F(DialogsOnScreen, EnterAnswersTheDefaultButtonAndEscapeThree) {
    struct Case {
        int default_button;
        const char* second;  // the second caption
        Qt::Key key;
        int answer;
    };
    for (const Case& c : {Case{1, "いいえ", Qt::Key_Return, 1}, Case{2, "いいえ", Qt::Key_Return, 2},
                          Case{2, "いいえ", Qt::Key_Enter, 2}, Case{2, "いいえ", Qt::Key_Escape, 3},
                          Case{1, "いいえ", Qt::Key_Escape, 3}, Case{2, "", Qt::Key_Return, 1}}) {
        SCOPED_TRACE(std::to_string(c.default_button) + " " + c.second + " " + std::to_string(c.key));
        pf::DialogScript script;
        script.act([&](QWidget& dialog) {
            ASSERT_TRUE(sim::wait_active(&dialog));
            sim::key_click(nullptr, c.key);
        });
        EXPECT_EQ(orvane::Msg_Dialog_Show("確認", "もう一度送信しますか？", screen->B1, 26, "はい", c.second, {},
                                          c.default_button),
                  c.answer);
        EXPECT_EQ(script.unanswered(), 0u);
    }
}

// A balloon of many lines grows downwards with its text, and however long
// the message, it stays on the screen with its button.
TEST_F(DialogsOnScreen, TheErrorBalloonGrowsForItsLinesAndStaysOnTheScreen) {
    screen->B1->move(0, 728);
    for (const int lines : {3, 12, 200}) {
        SCOPED_TRACE(lines);
        std::string message;
        for (int i = 0; i < lines; ++i) message += "この行は四十文字に満たない一行のエラーの説明です。\r\n";
        message += "最後の行";
        pf::DialogScript script;
        script.act([&](QWidget& dialog) {
            expect_on_screen(dialog, {"cmdButtons"});
            const auto* label = pf::find_control_as<QLabel>(&dialog, "lblMessageCaption");
            const QRect shape = pf::find_control(&dialog, "Shape1")->geometry();
            EXPECT_LE(label->geometry().bottom(), shape.bottom()) << "the text stays inside the balloon";
            EXPECT_TRUE(dialog.rect().contains(shape)) << "and the balloon inside its window";
            EXPECT_TRUE(label->text().endsWith(QStringLiteral("最後の行")));
            pf::click_control(dialog, "cmdButtons");
        });
        orvane::Err_Dialog_Show(message, screen->B1, 26);
        EXPECT_EQ(script.unanswered(), 0u);
    }
}

// With the target screen on the second screen of two, a question and a
// balloon open on that screen wherever their target stands on it: moved no
// further than keeps them there, never onto the first screen nor off both,
// their text fitted to its room. One without a target (gone by the time it
// is shown) opens at the top-left corner of the screen the shop works on.
TEST_F(DialogsOnScreen, ADialogOpensOnTheScreenOfItsTargetOrOfTheWindowTheShopWorksIn) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2)
        << "run with QT_QPA_PLATFORM=offscreen:configfile=testsupport/screens/two-screens.json";
    QScreen* second = screens[1];
    const QRect room = second->availableGeometry();
    screen->setGeometry(room);
    ASSERT_TRUE(sim::wait_until([&] { return screen->screen() == second; }));
    struct Case {
        const char* name;
        QPoint at;  // the target button's place on the target screen; none without one
        std::int32_t flags;
    };
    const Case cases[] = {
        {"left of a button at the screen's left edge", {0, 400}, orvane::Place_Left_Of_Bottom_Aligned},
        {"right of a button at the screen's right edge", {room.width() - 83, 400}, orvane::Place_Right_Of_Top_Aligned},
        {"above a button at the screen's bottom edge", {600, room.height() - 40}, orvane::Place_Above_Left_Aligned},
        {"without a target", {-1, -1}, orvane::Place_Above_Left_Aligned},
    };
    for (const Case& c : cases) {
        for (const bool balloon : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (balloon ? ", the balloon" : ", the question"));
            QWidget* target = nullptr;
            if (c.at.x() >= 0) {
                screen->B1->move(c.at);
                target = screen->B1;
            }
            pf::DialogScript script;
            script.act([&](QWidget& dialog) {
                EXPECT_EQ(dialog.screen(), second);
                if (balloon)
                    expect_on_screen(dialog, {"cmdButtons"}, room);
                else
                    expect_on_screen(dialog, {"cmdButtons(0)", "cmdButtons(1)"}, room);
                if (!target) {
                    EXPECT_EQ(dialog.pos(), room.topLeft());
                }
                EXPECT_GT(dialog.height(), kScreen.height()) << "the text fitted to the taller second screen";
                pf::click_control(dialog, balloon ? "cmdButtons" : "cmdButtons(1)");
            });
            if (balloon) {
                std::string message;
                for (int i = 0; i < 200; ++i) message += "この行は四十文字に満たない一行のエラーの説明です。\r\n";
                orvane::Err_Dialog_Show(message, target, c.flags);
            } else {
                EXPECT_EQ(orvane::Msg_Dialog_Show("確認", "伝票番号: " + numbers(2000) + "\n送信済ですが宜しいですか？",
                                                  target, c.flags, "はい", "いいえ"),
                          2);
            }
            EXPECT_EQ(script.unanswered(), 0u);
        }
    }
}

// The shop works in a window on the first screen while the dialog's target
// stands on the second: the question and the balloon open on the target's
// screen, beside it, not on the screen of the window the shop works in.
TEST_F(DialogsOnScreen, ADialogOpensOnItsTargetsScreenWhileTheShopWorksOnTheOther) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2)
        << "run with QT_QPA_PLATFORM=offscreen:configfile=testsupport/screens/two-screens.json";
    QScreen* second = screens[1];
    const QRect room = second->availableGeometry();
    screen->setGeometry(room);
    ASSERT_TRUE(sim::wait_until([&] { return screen->screen() == second; }));
    screen->B1->move(600, 400);
    QWidget working;
    working.setWindowTitle(QStringLiteral("売上伝票入力"));
    working.setGeometry(kScreen.adjusted(100, 100, -100, -100));
    working.show();
    ASSERT_TRUE(sim::wait_active(&working));
    ASSERT_EQ(working.screen(), screens[0]);
    for (const bool balloon : {false, true}) {
        SCOPED_TRACE(balloon ? "the balloon" : "the question");
        pf::DialogScript script;
        script.act([&](QWidget& dialog) {
            EXPECT_EQ(dialog.screen(), second);
            if (balloon)
                expect_on_screen(dialog, {"cmdButtons"}, room);
            else
                expect_on_screen(dialog, {"cmdButtons(0)", "cmdButtons(1)"}, room);
            EXPECT_EQ(dialog.geometry().bottom() + 1, global_rect(screen->B1).top()) << "above its target";
            pf::click_control(dialog, balloon ? "cmdButtons" : "cmdButtons(1)");
        });
        if (balloon) {
            std::string message = "伝票番号が入力されていません。";
            orvane::Err_Dialog_Show(message, screen->B1, orvane::Place_Above_Left_Aligned);
        } else {
            EXPECT_EQ(orvane::Msg_Dialog_Show("確認", "登録します。\nよろしいですか？", screen->B1,
                                              orvane::Place_Above_Left_Aligned, "はい", "いいえ"),
                      2);
        }
        EXPECT_EQ(script.unanswered(), 0u);
    }
}

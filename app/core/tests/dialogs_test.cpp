// The question dialog, the error balloon, their placement, the fatal-error
// report (in a child process) and the hourglass.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "app/core/messages/dialogs.h"
#include "app/core/tests/target_screen.h"
#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/screen.h"
#include "platform/forms/simulate.h"
#include "platform/forms/twips.h"

namespace pf = platform::forms;
namespace sim = platform::forms::simulate;

namespace {

// Takes `screen`, its button B1 and global_rect from Target_Screen_Test. The tests use B1 as the
// dialogs' target.
class DialogsTest : public dialog_test::Target_Screen_Test {};

// Concatenates `piece` the given number of times. A multibyte character stays whole because it is
// copied as a complete string.
std::string repeat(const char* piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

}  // namespace

// With the target at 300,400 and 80 by 40 and the dialog 257 by 121: above gives y = 400 - 121 =
// 279, below gives y = 440, right-aligned gives x = 380 - 257 = 123, to the right gives x = 380,
// and left with bottoms aligned gives 300 - 257 = 43 and 440 - 121 = 319.
TEST(DialogPosition, FlagsPlaceTheDialogAroundTheTarget) {
    const QRect target(300, 400, 80, 40);  // right edge 380, bottom 440
    const QSize dialog(257, 121);
    struct Case {
        std::int32_t flags;
        QPoint expected;
        const char* meaning;
    };
    const Case cases[] = {
        {26, {300, 279}, "above, left edges aligned"},       {28, {123, 279}, "above, right edges aligned"},
        {42, {300, 440}, "below, left edges aligned"},       {44, {123, 440}, "below, right edges aligned"},
        {21, {380, 400}, "to the right, top edges aligned"}, {35, {43, 319}, "to the left, bottom edges aligned"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(orvane::Dialog_Position(target, dialog, c.flags), c.expected) << c.flags << " " << c.meaning;
    }
    // An empty QRect has its corner at 0,0, so "above" gives y = -121, off the screen.
    EXPECT_EQ(orvane::Dialog_Position(QRect(), dialog, 26), QPoint(0, -121))
        << "no target: from the screen's corner (the dialog shown is then moved onto the screen)";
}

// Wraps by counting characters, not bytes. Twenty "あ" plus twenty "a" is 40 characters although it
// is 80 bytes in UTF-8, so it stays one line, and one more half-width ｱ starts a second line.
TEST(ErrMessageWrap, FortyCharactersALineCountedAsCharacters) {
    struct Case {
        std::string message;
        std::string wrapped;
    };
    // A line of exactly the limit, half of it multibyte.
    const std::string forty = repeat("あ", 20) + repeat("a", 20);
    const Case cases[] = {
        {"", ""},
        {forty, forty},
        {forty + "ｱ", forty + "\r\nｱ"},
        {forty + forty, forty + "\r\n" + forty},
        {repeat("漢", 40) + "\r\n" + repeat("字", 45),
         repeat("漢", 40) + "\r\n" + repeat("字", 40) + "\r\n" + repeat("字", 5)},
        {"コードが\r\n未入力です。\r", "コードが未入力です。"},
        // A name across the 40th character goes whole to the next line...
        {repeat("あ", 36) + "DATA.mdb", repeat("あ", 36) + "\r\nDATA.mdb"},
        {repeat("あ", 30) + "/home/shop/Orvane/DataBase/DATA.mdb",
         repeat("あ", 30) + "/home/shop\r\n/Orvane/DataBase/DATA.mdb"},
        // ... but one longer than half a line is cut at the 40th.
        {"x" + repeat("a", 60), "x" + repeat("a", 39) + "\r\n" + repeat("a", 21)},
        // A figure keeps its commas, and a line starts with no closing mark
        // and ends with no opening one.
        {repeat("あ", 36) + "1,234,567円", repeat("あ", 36) + "\r\n1,234,567円"},
        {repeat("あ", 40) + "、です", repeat("あ", 39) + "\r\nあ、です"},
        {repeat("あ", 39) + "（入金）", repeat("あ", 39) + "\r\n（入金）"},
    };
    // The message is streamed with each failure so the failing case can be identified.
    for (const auto& c : cases) EXPECT_EQ(orvane::Err_Message_Wrap(c.message), c.wrapped) << c.message;
}

// The dialog's design size is 3855 by 1815 twips, which is 257 by 121 pixels at 15 twips a pixel.
// An empty third caption hides the third button. Clicking the second button answers 2.
TEST_F(DialogsTest, QuestionWithYesAndNoCentresTwoButtonsAndAnswersTwoForNo) {
    pf::DialogScript script;
    script.act([&](QWidget& dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("MSG_Dialog"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("登録確認"));
        EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(dialog.size(), QSize(257, 121)) << "3855 x 1815 twips";
        auto* yes = pf::find_control_as<QPushButton>(&dialog, "cmdButtons", 0);
        auto* no = pf::find_control_as<QPushButton>(&dialog, "cmdButtons", 1);
        auto* cancel = pf::find_control_as<QPushButton>(&dialog, "cmdButtons", 2);
        ASSERT_TRUE(yes && no && cancel);
        EXPECT_EQ(yes->text(), QStringLiteral("はい"));
        EXPECT_EQ(no->text(), QStringLiteral("いいえ"));
        EXPECT_FALSE(cancel->isVisible());
        // (3855 - 2 x 1215) / 2 - 50 = 662.5 twips; the second right beside it.
        EXPECT_EQ(yes->x(), pf::twips_to_pixels(663));
        EXPECT_EQ(no->x(), yes->x() + yes->width());
        EXPECT_EQ(yes->y(), pf::twips_to_pixels(1200));
        // Placement 26: the dialog's bottom edge on the button's top edge, left edges aligned.
        const QRect button = global_rect(screen->B1);
        EXPECT_EQ(dialog.geometry().bottom() + 1, button.top());
        EXPECT_EQ(dialog.geometry().left(), button.left());
        EXPECT_TRUE(pf::click_control(dialog, "cmdButtons(1)"));
    });
    EXPECT_EQ(orvane::Msg_Dialog_Show("登録確認", "登録します。よろしいですか？", screen->B1, 26, "はい", "いいえ", ""),
              2);
    // The answer is also left in Msg_Dialog_Result after the call returns.
    EXPECT_EQ(orvane::Msg_Dialog_Result, 2);
    EXPECT_EQ(script.unanswered(), 0u);
    // Processes pending events so that the dialog's own unload has run before the lookup checks it
    // is gone.
    pf::do_events();
    EXPECT_EQ(pf::Screen::find_screen("MSG_Dialog"), nullptr) << "the dialog unloads itself";
}

// Each act answers the next dialog shown, in order: the first clicks OK on the one-caption dialog,
// the second presses Escape on the yes/no dialog.
TEST_F(DialogsTest, QuestionWithOneCaptionCentresOneButtonAndEscapeAnswersThree) {
    pf::DialogScript script;
    script.act([](QWidget& dialog) {
        auto* ok = pf::find_control_as<QPushButton>(&dialog, "cmdButtons", 0);
        EXPECT_EQ(ok->text(), QStringLiteral("ＯＫ"));
        EXPECT_EQ(ok->x(), pf::twips_to_pixels(1270)) << "(3855 - 1215) / 2 - 50";
        EXPECT_FALSE(pf::find_control(&dialog, "cmdButtons", 1)->isVisible());
        EXPECT_TRUE(pf::click_control(dialog, "cmdButtons(0)"));
    });
    script.act([](QWidget& dialog) { sim::key_click(&dialog, Qt::Key_Escape); });
    EXPECT_EQ(orvane::Msg_Dialog_Show("確認", "印刷しました。", screen->B1, 26, "ＯＫ"), 1);
    EXPECT_EQ(orvane::Msg_Dialog_Show("確認", "中止しますか？", screen->B1, 26, "はい", "いいえ"), 3);
    EXPECT_EQ(orvane::Msg_Dialog_Result, 3);
}

// A 10-character message keeps the 3855-twip design width with the label at 840 twips. A
// 30-character message pushes the label past 3870 twips, and the window and shape then widen with
// it.
TEST_F(DialogsTest, QuestionWidensForALongMessageAndKeepsItsDesignWidthForAShortOne) {
    struct Case {
        std::string message;
        bool widens;
    };
    for (const auto& c : {Case{repeat("あ", 10), false}, Case{repeat("あ", 30), true}}) {
        pf::DialogScript script;
        script.act([&](QWidget& dialog) {
            auto* label = pf::find_control_as<QLabel>(&dialog, "lblMessageCaption");
            auto* shape = pf::find_control(&dialog, "Shape1");
            const int label_twips = pf::pixels_to_twips(label->width());
            if (c.widens) {
                EXPECT_GT(label_twips, 3870);
                // When widened, the window is the label plus 220 twips, the shape the label plus
                // 120, and the label moves left to 60 twips.
                EXPECT_EQ(dialog.width(), pf::twips_to_pixels(label_twips + 220));
                EXPECT_EQ(shape->width(), pf::twips_to_pixels(label_twips + 120));
                EXPECT_EQ(label->x(), pf::twips_to_pixels(60));
            } else {
                EXPECT_EQ(dialog.width(), pf::twips_to_pixels(3855));
                EXPECT_EQ(label->x(), pf::twips_to_pixels(840));
            }
            EXPECT_EQ(dialog.height(), pf::twips_to_pixels(1815)) << "the height never changes";
            EXPECT_LE(label->geometry().right(), shape->geometry().right()) << "the text stays inside";
            pf::click_control(dialog, "cmdButtons(0)");
        });
        orvane::Msg_Dialog_Show("確認", c.message, screen->B1, 26, "はい", "いいえ");
    }
}

// For 1, 4 and 7 lines, both buttons stay below the text and inside the shape. Only the one-line
// case is required to keep the design height of 1815 twips.
TEST_F(DialogsTest, QuestionOfManyLinesGrowsDownwardsWithItsButtonsBelowTheText) {
    for (const int lines : {1, 4, 7}) {
        std::string message = "一行目";
        for (int i = 1; i < lines; ++i) message += "\n次の行";
        pf::DialogScript script;
        script.act([&](QWidget& dialog) {
            auto* label = pf::find_control_as<QLabel>(&dialog, "lblMessageCaption");
            auto* shape = pf::find_control(&dialog, "Shape1");
            for (const char* name : {"cmdButtons(0)", "cmdButtons(1)"}) {
                const QRect button = pf::find_control(&dialog, name)->geometry();
                EXPECT_LT(label->geometry().bottom(), button.top()) << lines << " lines, " << name;
                EXPECT_LE(button.bottom(), shape->geometry().bottom()) << lines << " lines, " << name;
            }
            if (lines == 1) {
                EXPECT_EQ(dialog.height(), pf::twips_to_pixels(1815));
            }
            pf::click_control(dialog, "cmdButtons(0)");
        });
        orvane::Msg_Dialog_Show("確認", message, screen->B1, 26, "はい", "いいえ");
    }
}

// Fifteen characters do not trigger widening, so the label must move left, no further than 60
// twips, to fit inside the shape.
TEST_F(DialogsTest, QuestionOfMiddleWidthIsNotCutOffAtTheRightEdge) {
    // Fifteen full-width characters: narrower than the widening threshold but
    // too wide for the label's design place.
    pf::DialogScript script;
    // Only the right edge and the leftmost allowed position are checked, not an exact place.
    script.act([](QWidget& dialog) {
        auto* label = pf::find_control_as<QLabel>(&dialog, "lblMessageCaption");
        auto* shape = pf::find_control(&dialog, "Shape1");
        EXPECT_LE(label->geometry().right(), shape->geometry().right());
        EXPECT_GE(label->x(), pf::twips_to_pixels(60));
        pf::click_control(dialog, "cmdButtons(0)");
    });
    orvane::Msg_Dialog_Show("確認", repeat("あ", 15), screen->B1, 26, "はい");
}

// 40 then 45 characters separated by a break wrap to 40, 40 and 5, the 45-character line being cut
// at the 40th.
TEST_F(DialogsTest, ErrorBalloonWrapsAtFortyAndSitsJustAboveTheButton) {
    std::string message = repeat("エ", 40) + "\r\n" + repeat("ラ", 45);
    // Where the wide balloon has room on the screen to the button's right.
    screen->move(0, screen->y());
    pf::DialogScript script;
    script.act([&](QWidget& dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("MSG_Err_Dialog"));
        auto* label = pf::find_control_as<QLabel>(&dialog, "lblMessageCaption");
        // The label shows plain line feeds, although the caller's string comes back with \r\n.
        const QStringList lines = label->text().split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[0].size(), 40);
        EXPECT_EQ(lines[1].size(), 40);
        EXPECT_EQ(lines[2].size(), 5);
        EXPECT_EQ(pf::find_control_as<QLabel>(&dialog, "e_Cap")->text(),
                  QStringLiteral("ごめんなさい。　　エラーです。"));
        // Wide text: the window, shape, shadow and caption bar widen with it.
        const int label_twips = pf::pixels_to_twips(label->width());
        EXPECT_EQ(dialog.width(), pf::twips_to_pixels(label_twips + 220));
        EXPECT_EQ(pf::find_control(&dialog, "Shape1")->width(), pf::twips_to_pixels(label_twips + 120));
        EXPECT_EQ(pf::find_control(&dialog, "Shadow")->width(), pf::twips_to_pixels(label_twips + 120));
        EXPECT_EQ(pf::find_control(&dialog, "e_Cap")->width(), pf::twips_to_pixels(label_twips + 50));
        const QRect button = global_rect(screen->B1);
        EXPECT_EQ(dialog.geometry().bottom() + 1, button.top()) << "flag 26: just above";
        EXPECT_EQ(dialog.geometry().left(), button.left()) << "flag 26: left edges aligned";
        EXPECT_TRUE(pf::click_control(dialog, "cmdButtons"));
    });
    orvane::Err_Dialog_Show(message, screen->B1, 26);
    // The message is passed by reference and is rewritten with the wrapped text.
    EXPECT_EQ(message, repeat("エ", 40) + "\r\n" + repeat("ラ", 40) + "\r\n" + repeat("ラ", 5))
        << "the caller's message comes back wrapped";
    EXPECT_EQ(script.unanswered(), 0u);
}

// The hourglass is switched on first, so that its being off inside the balloon shows the balloon's
// load cleared it.
TEST_F(DialogsTest, ErrorBalloonShortMessageStaysInsideAndSwitchesTheHourglassOff) {
    orvane::Hourglass(-1);
    ASSERT_TRUE(pf::hourglass_on());
    for (int chars : {5, 15}) {
        std::string message = repeat("無", chars);
        pf::DialogScript script;
        script.act([&](QWidget& dialog) {
            EXPECT_FALSE(pf::hourglass_on()) << "the balloon's load switches it off";
            // Short messages of 5 and 15 characters leave the balloon at its 4770-twip width. Flag
            // 42 places it below the button.
            EXPECT_EQ(dialog.width(), pf::twips_to_pixels(4770));
            auto* label = pf::find_control_as<QLabel>(&dialog, "lblMessageCaption");
            EXPECT_LE(label->geometry().right(), pf::find_control(&dialog, "Shape1")->geometry().right())
                << chars << " characters";
            pf::click_control(dialog, "cmdButtons");
        });
        orvane::Err_Dialog_Show(message, screen->B1, 42);
    }
}

// Only -1 sets the wait cursor as an override. 1 and 0 both clear it.
TEST(Hourglass, MinusOneOnAnyOtherValueOff) {
    pf::ensure_application();
    orvane::Hourglass(-1);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    orvane::Hourglass(1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    orvane::Hourglass(-1);
    orvane::Hourglass(0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// ---- Fatal_Error, in a child process -------------------------------------------

TEST(FatalError, ReportTextHasTheMarkTheErrorAndThePlace) {
    // The report is the banner, the error text and the routine's name, each separated by a blank
    // line with \r\n breaks.
    EXPECT_EQ(
        orvane::Fatal_Error_Text("0 で除算しました。", "Print_Slip"),
        "☆☆☆ 障害が発生した為ｼｽﾃﾑを終了します ☆☆☆\r\n\r\nｴﾗｰ内容 = 0 で除算しました。\r\n\r\n発生個所 = Print_Slip");
}

// Runs only as the child of the test below: a save routine fails, its trap
// calls Fatal_Error, and nothing after that may run.
TEST(FatalErrorChild, SaveRoutineFails) {
    // Skips unless the parent test set this variable, so a normal run never calls Fatal_Error in
    // the test process.
    if (!qEnvironmentVariableIsSet("ORVANE_FATAL_CHILD")) GTEST_SKIP() << "started by FatalError.EndsTheProcessAtOnce";
    pf::ensure_application();
    // Prints a marker only if the process ends through normal exit handling.
    std::atexit([] { std::puts("SHUTDOWN-RAN"); });
    pf::DialogScript script;
    // Copies the box's title and text to stdout for the parent to check, then flushes at once,
    // since the process may end before buffered output would be written.
    script.act([](QWidget& w) {
        auto& box = static_cast<QMessageBox&>(w);
        std::printf("BOX-TITLE=%s\nBOX-TEXT=%s\nBOX-END\n", box.windowTitle().toStdString().c_str(),
                    box.text().toStdString().c_str());
        std::fflush(stdout);
        pf::click_button_with_text(box, "OK");
    });
    // Its destructor prints a marker only if the stack is unwound past this frame.
    struct Unwinding {
        ~Unwinding() { std::puts("UNWOUND"); }
    } unwinding;
    try {
        throw std::runtime_error("ディスクに空きがありません。");
    } catch (...) {
        // Called from inside a catch block, so the caught exception's message is the error text
        // reported.
        orvane::Fatal_Error("B_Slip_Ment_Update");
    }
    // Reaching this line would mean Fatal_Error returned to its caller.
    std::puts("AFTER-FATAL");
}

// Reruns this same test binary with a filter that selects only the child test, on the offscreen
// platform, and waits up to the simulation's patience for it to exit.
TEST(FatalError, EndsTheProcessAtOnceAfterShowingTheReport) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVANE_FATAL_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--gtest_filter=FatalErrorChild.SaveRoutineFails")});
    ASSERT_TRUE(child.waitForFinished(pf::simulate::kPatienceMs));
    const std::string out = child.readAllStandardOutput().toStdString();
    const std::string err = child.readAllStandardError().toStdString();

    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    // An exit code of 1 marks the run as a failure.
    EXPECT_EQ(child.exitCode(), 1) << "a failure, not a success";
    // The box and stderr show the report with \n breaks, unlike the \r\n of Fatal_Error_Text.
    const std::string report =
        "☆☆☆ 障害が発生した為ｼｽﾃﾑを終了します ☆☆☆\n\nｴﾗｰ内容 = ディスクに空きがありません。\n\n"
        "発生個所 = B_Slip_Ment_Update";
    EXPECT_NE(out.find("BOX-TITLE=障害報告\nBOX-TEXT=" + report + "\nBOX-END"), std::string::npos)
        << "the box showed the report\n"
        << out;
    // stderr carries the box's title on its own line, followed by the same report.
    EXPECT_NE(err.find("障害報告\n" + report), std::string::npos) << "and stderr has it\n" << err;
    EXPECT_EQ(out.find("AFTER-FATAL"), std::string::npos) << "no further code of the caller";
    EXPECT_EQ(out.find("UNWOUND"), std::string::npos) << "no unwinding";
    // With none of the three markers printed, the process ended without returning to its caller,
    // without unwinding and without running exit handlers.
    EXPECT_EQ(out.find("SHUTDOWN-RAN"), std::string::npos) << "no orderly shut-down";
}

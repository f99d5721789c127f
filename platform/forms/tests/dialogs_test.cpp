// Message boxes and the open-file dialog, answered by a script or driven for real.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/file_dialog.h"
#include "platform/forms/message_box.h"
#include "platform/forms/modal.h"

namespace pf = platform::forms;
using pf::MsgButtons;
using pf::MsgResult;

namespace {

// Creates the application once for the whole suite, before any box or dialog is shown.
class DialogsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pf::ensure_application(); }
};

}  // namespace

// Queued answers are used in order, one per box, and every box is recorded with its title and
// text; the second box passes no title, so the recorded title is the program's name.
TEST_F(DialogsTest, ScriptedAnswersComeBackInOrderAndTheBoxesAreRecorded) {
    pf::DialogScript script;
    script.answer(MsgResult::Yes).answer(MsgResult::Cancel);
    EXPECT_EQ(pf::message_box("削除しますか？", MsgButtons::YesNo, "削除確認"), MsgResult::Yes);
    EXPECT_EQ(pf::message_box("保存しますか？", MsgButtons::YesNoCancel), MsgResult::Cancel);
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].title, "削除確認");
    EXPECT_EQ(script.shown()[0].text, "削除しますか？");
    EXPECT_EQ(script.shown()[1].title, "Orvane") << "an empty title shows the program's name";
    // Both answers were used, so none is left for a later box.
    EXPECT_EQ(script.steps_left(), 0u);
}

// Each case shows a real box, clicks one of its buttons by its Japanese caption and expects the
// matching result, e.g. いいえ on a Yes/No box gives No.
TEST_F(DialogsTest, RealBoxShowsJapaneseCaptionsAndReturnsTheClickedButton) {
    struct Case {
        MsgButtons buttons;
        const char* click;
        MsgResult expected;
    };
    const Case cases[] = {
        {MsgButtons::Ok, "OK", MsgResult::Ok},
        {MsgButtons::OkCancel, "キャンセル", MsgResult::Cancel},
        {MsgButtons::YesNo, "いいえ", MsgResult::No},
        {MsgButtons::YesNoCancel, "はい", MsgResult::Yes},
        {MsgButtons::RetryCancel, "再試行", MsgResult::Retry},
        {MsgButtons::AbortRetryIgnore, "無視", MsgResult::Ignore},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh script, so no steps or counts carry over from one case to the
        // next.
        pf::DialogScript script;
        QString seen_text;
        // act runs the function while the box is shown instead of answering it unseen; the
        // static_cast relies on the shown widget being a QMessageBox.
        script.act([&](QWidget& w) {
            auto& box = static_cast<QMessageBox&>(w);
            seen_text = box.text();
            EXPECT_TRUE(pf::click_button_with_text(box, c.click)) << c.click;
        });
        EXPECT_EQ(pf::message_box("一行目\r\n二行目", c.buttons, "確認"), c.expected) << c.click;
        // The CR LF pair in the text arrives in the box as a single LF.
        EXPECT_EQ(seen_text, QStringLiteral("一行目\n二行目")) << "CR LF breaks the line";
        // Zero means the act step handled this box; a box with no step for it would be counted
        // here.
        EXPECT_EQ(script.unanswered(), 0u);
    }
}

// Escape answers Cancel when the box has Cancel and OK on an OK-only box. On a Yes/No box Escape
// leaves the box open, so the act step then clicks Yes to end it.
TEST_F(DialogsTest, EscapeAnswersCancelOrOkAndCannotCloseAYesNoBox) {
    struct Case {
        MsgButtons buttons;
        MsgResult expected;
    };
    for (const auto& c : {Case{MsgButtons::OkCancel, MsgResult::Cancel}, Case{MsgButtons::Ok, MsgResult::Ok},
                          Case{MsgButtons::YesNoCancel, MsgResult::Cancel}}) {
        pf::DialogScript script;
        script.act([](QWidget& box) { QTest::keyClick(&box, Qt::Key_Escape); });
        EXPECT_EQ(pf::message_box("?", c.buttons), c.expected);
    }
    pf::DialogScript script;
    script.act([](QWidget& box) {
        QTest::keyClick(&box, Qt::Key_Escape);
        EXPECT_TRUE(box.isVisible()) << "a Yes/No box needs an answer";
        pf::click_button_with_text(box, "はい");
    });
    EXPECT_EQ(pf::message_box("?", MsgButtons::YesNo), MsgResult::Yes);
}

// The script records the button Enter answers as a dialog opens: a box's
// default (answered unseen or shown) and the button a window focuses first.
// Shown, the box answers Enter and Space with that button.
TEST_F(DialogsTest, TheScriptRecordsTheButtonEnterAnswers) {
    // default_button 1 makes Yes the default and 2 makes No the default; the expected focused
    // caption and result follow from it, e.g. 2 gives いいえ and No.
    for (const int default_button : {1, 2}) {
        const char* focused = default_button == 1 ? "はい" : "いいえ";
        const MsgResult expected = default_button == 1 ? MsgResult::Yes : MsgResult::No;
        SCOPED_TRACE(focused);
        pf::DialogScript script;
        // The first box is answered unseen with Yes; the next two are shown and answered with
        // Return and then Space, and each of these keys takes the default button.
        script.answer(MsgResult::Yes);
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space})
            script.act([key](QWidget& box) {
                ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
                // The key goes to the box's window handle, as input from the window system would,
                // and only after the box has become active.
                QTest::keyClick(box.windowHandle(), key);
            });
        EXPECT_EQ(pf::message_box("?", MsgButtons::YesNo, "確認", pf::MsgIcon::None, default_button), MsgResult::Yes);
        EXPECT_EQ(pf::message_box("?", MsgButtons::YesNo, "確認", pf::MsgIcon::None, default_button), expected);
        EXPECT_EQ(pf::message_box("?", MsgButtons::YesNo, "確認", pf::MsgIcon::None, default_button), expected);
        ASSERT_EQ(script.shown().size(), 3u);
        // Every box records the default as its focused button, whether it was answered unseen or
        // shown.
        for (const pf::ShownDialog& shown : script.shown()) EXPECT_EQ(shown.focused, focused);
    }

    // A plain widget run modally also records the button that has the focus when it opens, here
    // No; clicking Yes hides the window, and that ends run_modal.
    QWidget window;
    window.setObjectName(QStringLiteral("Question"));
    auto* yes = new QPushButton(QStringLiteral("はい(&Y)"), &window);
    auto* no = new QPushButton(QStringLiteral("いいえ(&N)"), &window);
    no->move(0, 40);
    no->setFocus();
    pf::DialogScript script;
    script.act([yes](QWidget&) { yes->click(); });
    QObject::connect(yes, &QPushButton::clicked, &window, &QWidget::hide);
    pf::run_modal(&window);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].focused, "いいえ");
}

// With no step for it, an OK/Cancel box answers Cancel and a Yes/No box answers No, as if it were
// closed. A queued file step is not used for a message box, so both boxes count as unanswered and
// the file step stays queued.
TEST_F(DialogsTest, UnscriptedBoxIsAnsweredAsIfClosedAndReported) {
    pf::DialogScript script;
    EXPECT_EQ(pf::message_box("予期しない", MsgButtons::OkCancel), MsgResult::Cancel);
    script.choose_file("/tmp/x");
    EXPECT_EQ(pf::message_box("種類違い", MsgButtons::YesNo), MsgResult::No)
        << "a file step does not answer a message box";
    EXPECT_EQ(script.unanswered(), 2u);
    EXPECT_EQ(script.steps_left(), 1u);
}

TEST_F(DialogsTest, OpenFileDialogScriptedAndForReal) {
    {
        pf::DialogScript script;
        // The first dialog returns the chosen path and the second, cancelled, returns nullopt; the
        // title is recorded as given.
        script.choose_file("/data/DATA.mdb").cancel_file();
        pf::OpenFileOptions options;
        options.title = "ﾃﾞｰﾀﾍﾞｰｽ接続 (DATA.MDBを選択して下さい)";
        EXPECT_EQ(pf::open_file_dialog(options), "/data/DATA.mdb");
        EXPECT_EQ(pf::open_file_dialog(options), std::nullopt);
        EXPECT_EQ(script.shown()[0].title, options.title);
    }

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("data.mdb")));  // lower case on disk
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    pf::OpenFileOptions options;
    options.title = "DB";
    options.folder = dir.path().toStdString();
    options.filter = "MDB ファイル (*.MDB)|*.MDB";
    options.default_extension = "mdb";
    pf::DialogScript script;
    script.act([&](QWidget& w) {
        auto& dialog = static_cast<QFileDialog&>(w);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("DB"));
        // Takes the text after the last '(' of the first name filter and drops the closing ')',
        // which leaves the glob the dialog filters with; that glob must match the lower-case name.
        EXPECT_TRUE(QDir::match(dialog.nameFilters().first().section(QLatin1Char('('), -1).chopped(1),
                                QStringLiteral("data.mdb")))
            << "the upper-case pattern finds a lower-case file";
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        // The name is typed without an extension; accept is invoked by name because it is a slot.
        name->setText(QStringLiteral("data"));  // the default extension completes it
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    // The returned path carries the default extension that completed the typed name.
    EXPECT_EQ(pf::open_file_dialog(options), dir.filePath(QStringLiteral("data.mdb")).toStdString());
}

// Each letter becomes a bracket that holds both of its cases; digits, '?', '*' and '.' pass
// unchanged.
TEST(CaseBlindPattern, LettersMatchEitherCase) {
    EXPECT_EQ(pf::case_blind_pattern("*.MDB"), "*.[mM][dD][bB]");
    EXPECT_EQ(pf::case_blind_pattern("a1?.*"), "[aA]1?.*");
}

// A long text (a report with a path and a statement, a long Japanese
// sentence) stays inside the box: it is broken into lines that fit, and no
// line is drawn into the box's border.
TEST_F(DialogsTest, ALongTextIsBrokenInsideTheBox) {
    // One report holds a long path and a statement with CR LF breaks; the other is a long Japanese
    // sentence with a long path.
    const std::string texts[] = {
        "☆☆☆ 障害が発生した為ｼｽﾃﾑを終了します ☆☆☆\r\n\r\nｴﾗｰ内容 = statement failed: no such table: "
        "OldData.T_URIKAKE (file: /home/shop/Orvane/DataBase/OldDATA.mdb; statement: DELETE FROM "
        "OldData.T_URIKAKE WHERE TSCD = ?)\r\n\r\n発生個所 = Tokuisaki_Delete",
        "データベースのファイルを開けません。/home/shop/Orvane/DataBase/ずっと長い名前のフォルダ/さらに長い名前の"
        "フォルダ/DATA.mdb を確認してください。",
    };
    // Numbers the screenshots 1 and 2, one for each text.
    int n = 0;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        pf::DialogScript script;
        script.act([&](QWidget& w) {
            auto& box = static_cast<QMessageBox&>(w);
            // A zero wait lets pending layout and paint events run before the box is grabbed.
            QTest::qWait(0);
            const QImage shot = box.grab().toImage();
            // Screenshots go to a tests/screenshots folder beside the parent of the build's binary
            // folder, which is created when it is missing.
            const auto dir = std::filesystem::path(ORVANE_BIN_DIR).parent_path() / "tests" / "screenshots";
            std::filesystem::create_directories(dir);
            shot.save(QString::fromStdString((dir / ("long_message_" + std::to_string(++n) + ".png")).string()));
            auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            // The label's rectangle in the box's coordinates must lie at least 8 pixels inside
            // every edge of the box.
            const QRect in_box(label->mapTo(&box, QPoint(0, 0)), label->size());
            EXPECT_TRUE(box.rect().adjusted(8, 8, -8, -8).contains(in_box))
                << "label " << in_box.x() << "," << in_box.y() << " " << in_box.width() << "x" << in_box.height()
                << " in a box of " << box.width() << "x" << box.height();
            // Every line of the laid-out text fits the label's width.
            const QFontMetrics metrics(label->font());
            // The text is laid out word-wrapped at the label's width, with a height of 100000 so
            // that height never limits it; its widest line must not be wider than the label.
            EXPECT_LE(
                metrics.boundingRect(QRect(0, 0, label->width(), 100000), Qt::TextWordWrap, label->text()).width(),
                label->width());
            EXPECT_LE(box.width(), 800) << "the box stays a readable width";
            pf::click_button_with_text(box, "OK");
        });
        pf::message_box(text, MsgButtons::Ok, "障害報告");
        EXPECT_EQ(script.unanswered(), 0u);
    }
}

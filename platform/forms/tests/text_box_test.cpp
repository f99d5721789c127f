// The standard text boxes: events with changeable arguments, change on code
// set, maximum length, CR LF text, and the one filtered way in for pasted text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextCursor>

#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/keys.h"
#include "platform/forms/line_text_box.h"
#include "platform/forms/multi_line_text_box.h"
#include "platform/forms/simulate.h"
#include "platform/gdi/font_files.h"

namespace pf = platform::forms;

namespace {

// One top-level window holds a LineTextBox and a MultiLineTextBox. It is shown and active before
// each test so that focus and key clicks reach the boxes.
class TextBoxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pf::ensure_application(); }
    void SetUp() override {
        window = std::make_unique<QWidget>();
        // Raw pointers suffice because both boxes are children of window and are deleted with it.
        line = new pf::LineTextBox(window.get());
        multi = new pf::MultiLineTextBox(window.get());
        // Moves the multi-line box below the line box so the two do not overlap.
        multi->move(0, 40);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), pf::simulate::kPatienceMs));
    }

    // Sends a drag of `text` over `target` and drops it.
    static void drop_text(QWidget* target, const QString& text) {
        // The MIME data lives on the stack and must outlive all three events, which each point at
        // it.
        QMimeData data;
        data.setText(text);
        const QPointF at(5, 5);
        // Sends enter, move and then drop, the order a real drag uses. sendEvent delivers
        // synchronously, so the drop is handled before the helper returns.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
        // QDropEvent takes a QPointF position, while the enter and move events take a QPoint.
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
    }

    std::unique_ptr<QWidget> window;
    pf::LineTextBox* line = nullptr;
    pf::MultiLineTextBox* multi = nullptr;
};

}  // namespace

// Change fires when a set alters the text and when the user types, but not when the same text is
// set again.
TEST_F(TextBoxTest, ChangeFiresWhenCodeSetsADifferentTextAndNotForTheSameText) {
    int line_changes = 0, multi_changes = 0;
    QObject::connect(line, &pf::LineTextBox::Change, [&] { ++line_changes; });
    QObject::connect(multi, &pf::MultiLineTextBox::Change, [&] { ++multi_changes; });
    line->setText(QStringLiteral("山田"));
    line->setText(QStringLiteral("山田"));
    multi->setText(QStringLiteral("東京都\r\n港区"));
    // After line breaks are normalised, "\n" equals the stored "\r\n", so this set is no change.
    multi->setText(QStringLiteral("東京都\n港区"));  // the same text with another line break
    EXPECT_EQ(line_changes, 1);
    EXPECT_EQ(multi_changes, 1);
    line->setFocus();
    // Typing a character counts as a change, bringing the line box count to 2.
    QTest::keyClick(line, Qt::Key_A);
    EXPECT_EQ(line_changes, 2);
}

TEST_F(TextBoxTest, MultiLineTextKeepsLineBreaksAsCrLf) {
    // Lone CR, lone LF and CR LF are all stored as CR LF, and text() and the Text property read
    // the same.
    multi->setText(QStringLiteral("a\rb\nc\r\nd"));
    EXPECT_EQ(multi->text(), QStringLiteral("a\r\nb\r\nc\r\nd"));
    EXPECT_EQ(multi->property("Text").toString(), QStringLiteral("a\r\nb\r\nc\r\nd"));
    multi->setText(QString());
    multi->setFocus();
    QTest::keyClicks(multi, QStringLiteral("xy"));
    QTest::keyClick(multi, Qt::Key_Return);
    // In this box both plain Enter and Ctrl+Enter insert a break, each stored as CR LF.
    QTest::keyClick(multi, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(multi, QStringLiteral("z"));
    EXPECT_EQ(multi->text(), QStringLiteral("xy\r\n\r\nz")) << "a plain box breaks the line on Enter and on Ctrl+Enter";
}

TEST_F(TextBoxTest, KeyDownWithKeyCodeZeroCancelsTheKeysOwnEffect) {
    line->setText(QStringLiteral("123"));
    line->setFocus();
    line->setCursorPosition(0);
    // KeyDown passes the key code and shift state by reference. Writing 0 to the code drops the
    // key's own action.
    QObject::connect(line, &pf::LineTextBox::KeyDown, [](int& code, int&) {
        if (code == pf::vk::Delete) code = 0;
    });
    // Delete would remove "1" at position 0, but its code was zeroed, so the text stays "123".
    QTest::keyClick(line, Qt::Key_Delete);
    EXPECT_EQ(line->text(), QStringLiteral("123"));
    QTest::keyClick(line, Qt::Key_Right);
    EXPECT_EQ(line->cursorPosition(), 1) << "other keys keep working";
}

TEST_F(TextBoxTest, KeyPressCanReplaceOrCancelTheTypedCharacter) {
    // KeyPress passes the code by reference. Changing it replaces the typed character and 0 drops
    // it, so "ab#c" becomes "ABC".
    QObject::connect(line, &pf::LineTextBox::KeyPress, [](int& ascii) {
        // Lower-case 97..122 minus 32 gives upper-case 65..90.
        if (ascii >= 'a' && ascii <= 'z') ascii -= 32;  // upper case
        if (ascii == '#') ascii = 0;
    });
    line->setFocus();
    QTest::keyClicks(line, QStringLiteral("ab#c"));
    EXPECT_EQ(line->text(), QStringLiteral("ABC"));
}

TEST_F(TextBoxTest, KeyDownAndKeyPressSeeWindowsCodesAndShiftBits) {
    std::vector<std::pair<int, int>> downs;
    std::vector<int> presses;
    QObject::connect(line, &pf::LineTextBox::KeyDown, [&](int& code, int& shift) {
        // Skips the KeyDown of the Shift and Control keys themselves, which QTest sends around a
        // click with modifiers.
        if (code != pf::vk::Shift && code != pf::vk::Control) downs.emplace_back(code, shift);
    });
    QObject::connect(line, &pf::LineTextBox::KeyPress, [&](int& ascii) { presses.push_back(ascii); });
    line->setFocus();
    QTest::keyClick(line, 'A', Qt::ShiftModifier);
    QTest::keyClick(line, Qt::Key_Return);
    QTest::keyClick(line, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    // KeyDown sees Windows codes with shift bits (Shift 1, Control 2): upper-case letter codes,
    // Return 13, Left 37.
    EXPECT_EQ(downs, (std::vector<std::pair<int, int>>{{'A', 1}, {13, 0}, {37, 2}, {'V', 2}}));
    // KeyPress sees only keys that type a character: Ctrl+Left is absent and Ctrl+V arrives as 22.
    EXPECT_EQ(presses, (std::vector<int>{'A', 13, 22}));
}

TEST_F(TextBoxTest, CharactersFromAnInputMethodPassKeyPressWithCodePage932Codes) {
    std::vector<int> presses;
    // Committed input-method text goes through KeyPress one character at a time, using signed code
    // page 932 codes.
    QObject::connect(line, &pf::LineTextBox::KeyPress, [&](int& ascii) {
        presses.push_back(ascii);
        // -32096 is 0x82A0 read as a signed 16-bit value. Zeroing it drops only that character.
        if (ascii == -32096) ascii = 0;  // "あ" (0x82A0) refused
    });
    line->setFocus();
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("ｱあ亜"));
    QCoreApplication::sendEvent(line, &commit);
    // The refused character is reported too, in order with the others.
    EXPECT_EQ(presses, (std::vector<int>{0xB1, static_cast<std::int16_t>(0x82A0), static_cast<std::int16_t>(0x889F)}));
    EXPECT_EQ(line->text(), QStringLiteral("ｱ亜"));
}

TEST_F(TextBoxTest, MaximumLengthLimitsTypingAndPastingButNotTextSetByCode) {
    // The limit cuts typed and pasted text, but setText stores the full text.
    line->set_max_length(5);
    line->setFocus();
    QTest::keyClicks(line, QStringLiteral("1234567"));
    EXPECT_EQ(line->text(), QStringLiteral("12345"));
    line->setText(QStringLiteral("12"));
    // end(false) moves the cursor to the end without selecting, so the paste appends.
    line->end(false);
    QGuiApplication::clipboard()->setText(QStringLiteral("あいうえお"));
    // "12" takes two of the five places, so only the first three characters of the paste fit.
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(line->text(), QStringLiteral("12あいう")) << "the paste is cut to the room left";
    line->setText(QStringLiteral("1234567890"));
    EXPECT_EQ(line->text(), QStringLiteral("1234567890"));

    multi->set_max_length(6);
    multi->setFocus();
    QTest::keyClicks(multi, QStringLiteral("ab"));
    QTest::keyClick(multi, Qt::Key_Return);
    QTest::keyClicks(multi, QStringLiteral("cdef"));
    // "ab" plus a break counted as two leaves two of six places, so only "cd" fits.
    EXPECT_EQ(multi->text(), QStringLiteral("ab\r\ncd")) << "a line break counts two characters";
}

// A character counts one, whatever its code units (a character beyond the
// basic plane in a text set by code), and a cut never splits what shows as
// one character: a half-width katakana with its voiced mark, CR LF.
TEST_F(TextBoxTest, MaximumLengthCountsCharactersAndCutsBetweenWholeOnes) {
    // A character beyond the basic plane: two UTF-16 units, but one character for the limit.
    const QString yoshi = QString::fromUcs4(U"\U00020BB7");
    line->set_max_length(3);
    // Set by code, so the limit is not applied. Still, "a" plus this character uses two of three
    // places, so only "b" of the paste fits.
    line->setText(QStringLiteral("a") + yoshi);
    line->setFocus();
    line->end(false);
    line->paste_text(QStringLiteral("bc"));
    EXPECT_EQ(line->text(), QStringLiteral("a") + yoshi + QStringLiteral("b"));
    line->setText(QString());
    // ｶ and ﾞ count one place each, so ｱｶﾞ fills all three places and ｲ is cut.
    line->paste_text(QStringLiteral("ｱｶﾞｲ"));
    EXPECT_EQ(line->text(), QStringLiteral("ｱｶﾞ")) << "three characters, two of them one ガ";
    line->setText(QString());
    line->paste_text(QStringLiteral("ｱｲｶﾞ"));
    // ｱｲｶ would fill the three places, but ｶ is not kept without its following ﾞ, so both are
    // dropped.
    EXPECT_EQ(line->text(), QStringLiteral("ｱｲ")) << "no ｶ without its mark";

    multi->set_max_length(4);
    multi->setFocus();
    // "a" takes one place and the break two, leaving one: too few for the two-place ｶﾞ.
    multi->paste_text(QStringLiteral("a\nｶﾞ"));
    EXPECT_EQ(multi->text(), QStringLiteral("a\r\n")) << "the break counts two; ｶﾞ does not fit whole";
    multi->setText(QStringLiteral("ab"));
    multi->moveCursor(QTextCursor::End);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("ｶﾞｷﾞ"));
    // Input-method text obeys the same limit: "ab" plus ｶﾞ fills four places, and ｷﾞ is dropped.
    QCoreApplication::sendEvent(multi, &commit);
    EXPECT_EQ(multi->text(), QStringLiteral("abｶﾞ"));
}

// What the program cannot print (a character code page 932 lacks, or one
// no installed font draws) is left out of what is typed through an input
// method, pasted or dropped, and a message names each such character once.
TEST_F(TextBoxTest, CharactersTheProgramCannotPrintAreRefusedAndNamed) {
    // Mixes kept characters with a character beyond the basic plane, an emoji that appears twice,
    // and a private-use code.
    const QString given = QString::fromUcs4(U"吉\U00020BB7田\U0001F600∑\uE000\U0001F600");
    const QString kept = QStringLiteral("吉田∑");
    // Each refused character is named once, in order of first appearance, with its U+ code.
    const std::string named =
        "「\U00020BB7」(U+20BB7)「\U0001F600」(U+1F600)「\uE000」(U+E000)"
        "は印刷できない文字のため、入力できません。";
    // The three ways in are an input-method commit, Ctrl+V from the clipboard, and a drop.
    const std::function<void(QWidget*)> ways[] = {
        [&](QWidget* box) {
            QInputMethodEvent commit;
            commit.setCommitString(given);
            QCoreApplication::sendEvent(box, &commit);
        },
        [&](QWidget* box) {
            QGuiApplication::clipboard()->setText(given);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        },
        [&](QWidget* box) { drop_text(box == line ? static_cast<QWidget*>(line) : multi->viewport(), given); },
    };
    for (QWidget* box : {static_cast<QWidget*>(line), static_cast<QWidget*>(multi)}) {
        for (std::size_t way = 0; way < std::size(ways); ++way) {
            SCOPED_TRACE(std::string(box->metaObject()->className()) + " way " + std::to_string(way));
            // Both boxes are cleared on every pass so no text carries over from the previous pass.
            line->setText(QString());
            multi->setText(QString());
            box->setFocus();
            pf::DialogScript script;
            // Answers the one expected message with Ok. shown() records what was displayed.
            script.answer(pf::MsgResult::Ok);
            ways[way](box);
            // Processes pending events before the checks run.
            QTest::qWait(0);
            EXPECT_EQ(box == line ? line->text() : multi->text(), kept);
            ASSERT_EQ(script.shown().size(), 1u);
            EXPECT_EQ(script.shown()[0].text, named);
        }
    }

    // A paste of many such characters names the first ten and counts the rest.
    QString many;
    // Appends twelve emoji, U+1F600 to U+1F60B, each built from its code point.
    for (char32_t c = 0x1F600; c < 0x1F60C; ++c) many += QString::fromUcs4(&c, 1);
    line->setText(QString());
    pf::DialogScript script;
    script.answer(pf::MsgResult::Ok);
    line->paste_text(many + QStringLiteral("花"));
    QTest::qWait(0);
    EXPECT_EQ(line->text(), QStringLiteral("花"));
    ASSERT_EQ(script.shown().size(), 1u);
    // With twelve refused characters, the message names the first ten, ending at U+1F609, and
    // counts the other two.
    EXPECT_TRUE(QString::fromStdString(script.shown()[0].text)
                    .endsWith(QStringLiteral("(U+1F609)ほか2文字は印刷できない文字のため、入力できません。")))
        << script.shown()[0].text;
}

// Invisible format characters and user-defined characters are refused as
// the other characters the program cannot print, whatever font here draws
// them; a character that comes with its combining mark comes in as the one
// character of the code page they make, never as its base alone.
TEST_F(TextBoxTest, InvisibleAndUserDefinedCharactersAreRefusedAndMarksComposed) {
    // Precondition: an installed font draws U+F000, so refusing it shows that user-defined codes
    // are refused whatever the fonts.
    ASSERT_TRUE(platform::gdi::InstalledFontsHave(0xF000)) << "an installed font draws this user-defined code";
    const std::string why = "は印刷できない文字のため、入力できません。";
    struct Case {
        QString given, kept;
        std::string named;
    };
    // Cases cover a byte-order mark, zero-width and format characters, and private-use codes. The
    // last case is katakana with combining voiced marks, which compose to ガ and ベ with no message.
    const Case cases[] = {
        {QStringLiteral("\uFEFF田中"), QStringLiteral("田中"), "「\uFEFF」(U+FEFF)" + why},
        {QStringLiteral("田\u200B中\u200D様\u200E\u2060"), QStringLiteral("田中様"),
         "「\u200B」(U+200B)「\u200D」(U+200D)「\u200E」(U+200E)「\u2060」(U+2060)" + why},
        {QStringLiteral("\uF000花\uE000"), QStringLiteral("花"), "「\uF000」(U+F000)「\uE000」(U+E000)" + why},
        {QStringLiteral("カ\u3099ーヘ\u3099ラ"), QStringLiteral("ガーベラ"), ""},
    };
    // Only input-method commits and pastes are tried here.
    const std::function<void(QWidget*, const QString&)> ways[] = {
        [](QWidget* box, const QString& text) {
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QCoreApplication::sendEvent(box, &commit);
        },
        [](QWidget* box, const QString& text) {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        },
    };
    for (const Case& c : cases) {
        for (QWidget* box : {static_cast<QWidget*>(line), static_cast<QWidget*>(multi)}) {
            for (std::size_t way = 0; way < std::size(ways); ++way) {
                SCOPED_TRACE(c.kept.toStdString() + " " + box->metaObject()->className() + " way " +
                             std::to_string(way));
                line->setText(QString());
                multi->setText(QString());
                box->setFocus();
                pf::DialogScript script;
                script.answer(pf::MsgResult::Ok);
                ways[way](box, c.given);
                QTest::qWait(0);
                EXPECT_EQ(box == line ? line->text() : multi->text(), c.kept);
                std::vector<std::string> told;
                for (const auto& shown : script.shown()) told.push_back(shown.text);
                // An empty named string means no message may be shown at all.
                EXPECT_EQ(told, c.named.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.named});
            }
        }
    }
}

// A character the code page spells otherwise comes in as the print spells
// it, unannounced, whichever way it comes: "1–2本" is "1―2本", not "12本".
// The code page's own hyphen (U+2010) stays as it is.
TEST_F(TextBoxTest, CharactersTheCodePageSpellsOtherwiseComeInAsTheyPrint) {
    struct Case {
        QString given, kept;
    };
    // Each given text must come in as the kept text with no message. The en dash becomes U+2015,
    // no-break spaces become spaces, bullet and middle dot become U+30FB, and the non-breaking
    // hyphen becomes "-". U+2010 stays as it is.
    const Case cases[] = {
        {QStringLiteral("1\u20132本"), QStringLiteral("1\u20152本")},              // en dash
        {QStringLiteral("花\u00A0子\u202F様"), QStringLiteral("花 子 様")},        // no-break spaces
        {QStringLiteral("\u2022赤\u00B7白"), QStringLiteral("\u30FB赤\u30FB白")},  // bullet, middle dot
        {QStringLiteral("812\u20110011"), QStringLiteral("812-0011")},             // non-breaking hyphen
        {QStringLiteral("092\u2010123"), QStringLiteral("092\u2010123")},          // the code page's hyphen
    };
    const std::function<void(QWidget*, const QString&)> ways[] = {
        [](QWidget* box, const QString& text) {
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QCoreApplication::sendEvent(box, &commit);
        },
        [](QWidget* box, const QString& text) {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        },
        [this](QWidget* box, const QString& text) {
            drop_text(box == line ? static_cast<QWidget*>(line) : multi->viewport(), text);
        },
    };
    for (const Case& c : cases) {
        for (QWidget* box : {static_cast<QWidget*>(line), static_cast<QWidget*>(multi)}) {
            for (std::size_t way = 0; way < std::size(ways); ++way) {
                SCOPED_TRACE(c.given.toStdString() + " " + box->metaObject()->className() + " way " +
                             std::to_string(way));
                line->setText(QString());
                multi->setText(QString());
                box->setFocus();
                // No answers are scripted. Any message shown would be recorded, and shown() must
                // stay empty.
                pf::DialogScript script;
                ways[way](box, c.given);
                QTest::qWait(0);
                EXPECT_EQ((box == line ? line->text() : multi->text()).toStdString(), c.kept.toStdString());
                EXPECT_TRUE(script.shown().empty()) << script.shown()[0].text;
            }
        }
    }
}

// A paste filter set on a box applies to Ctrl+V, Shift+Insert, the context menu's paste and drops
// alike.
TEST_F(TextBoxTest, EveryWayOfPastingGoesThroughTheFilter) {
    // The filter keeps digits only, so "a1b2" pastes as "12".
    const auto digits_only = [](const QString& text) {
        QString out;
        for (QChar c : text)
            if (c.isDigit()) out += c;
        return out;
    };
    line->set_paste_filter(digits_only);
    multi->set_paste_filter(digits_only);
    QGuiApplication::clipboard()->setText(QStringLiteral("a1b2"));

    line->setFocus();
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(line, Qt::Key_Insert, Qt::ShiftModifier);
    // One paste per shortcut gives "12" twice.
    EXPECT_EQ(line->text(), QStringLiteral("1212"));

    // The edit menu's paste.
    line->setText(QString());
    // A mouse context-menu event opens the box's edit menu as the active popup.
    QContextMenuEvent menu_event(QContextMenuEvent::Mouse, QPoint(2, 2), line->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(line, &menu_event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // Finds the paste action by the "edit-paste" object name that Qt gives the standard line edit
    // menu's paste action.
    QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
    ASSERT_NE(paste, nullptr);
    // Triggering the action pastes directly, without a click. The menu is then closed.
    paste->trigger();
    menu->close();
    EXPECT_EQ(line->text(), QStringLiteral("12"));

    // Drops.
    line->setText(QString());
    drop_text(line, QStringLiteral("x3y4"));
    EXPECT_EQ(line->text(), QStringLiteral("34"));
    // When the filter leaves nothing, the drop changes nothing and "34" stays.
    drop_text(line, QStringLiteral("xyz"));
    EXPECT_EQ(line->text(), QStringLiteral("34")) << "a drop with nothing left is refused";

    multi->setFocus();
    // Ctrl+V in the multi-line box inserts the filtered "12". The drop at (5, 5) then lands at the
    // start, giving "512".
    QTest::keyClick(multi, Qt::Key_V, Qt::ControlModifier);
    drop_text(multi->viewport(), QStringLiteral("z5"));
    EXPECT_EQ(multi->text(), QStringLiteral("512")) << "dropped at the start, letters filtered out";
}

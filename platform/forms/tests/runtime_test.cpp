// Keys, fonts, style, hourglass, picture buttons and control texts.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

#include "platform/forms/application.h"
#include "platform/forms/control_text.h"
#include "platform/forms/fonts.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/keys.h"
#include "platform/forms/multi_line_text_box.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/simulate.h"

namespace pf = platform::forms;

namespace {

class RuntimeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pf::ensure_application(); }
};

}  // namespace

// Each case pairs one character with the code key_ascii must return and char_of_ascii must turn
// back into that same character.
TEST_F(RuntimeTest, KeyAsciiFollowsCodePage932BothWays) {
    struct Case {
        const char* character;
        int ascii;
    };
    // Single-byte codes keep their plain value. Double-byte codes are the 16-bit code read as a
    // signed short, so 0x82A0 becomes -32096.
    const Case cases[] = {
        {"A", 65},
        {"0", 48},
        {" ", 32},
        {"ｱ", 0xB1},
        {"ﾟ", 0xDF},
        {"あ", static_cast<std::int16_t>(0x82A0)},  // double-byte: negative
        {"亜", static_cast<std::int16_t>(0x889F)},
        {"～", static_cast<std::int16_t>(0x8160)},
        {"①", static_cast<std::int16_t>(0x8740)},
    };
    // Each case is checked in both directions. The character is streamed into the failure message
    // so a failing case names itself.
    for (const auto& c : cases) {
        // Each test character is a single UTF-16 unit, so ch.at(0) is the whole character.
        const QString ch = QString::fromUtf8(c.character);
        EXPECT_EQ(pf::key_ascii(ch.at(0)), c.ascii) << c.character;
        EXPECT_EQ(pf::char_of_ascii(c.ascii), ch) << c.character;
    }
    // A character with no code page 932 form comes back as '?' (63).
    EXPECT_EQ(pf::key_ascii(QChar(0x00E9)), '?') << "no code-page-932 form";
    // Code 0 converts back to an empty string, not to a NUL character.
    EXPECT_EQ(pf::char_of_ascii(0), QString());
}

TEST_F(RuntimeTest, TypedAsciiOfSpecialKeys) {
    // Builds a key-press event from a key, modifiers and optional text and hands it to
    // typed_ascii. That gives a code for keys that type a character and std::nullopt for keys that
    // type nothing.
    const auto typed = [](Qt::Key key, Qt::KeyboardModifiers m, const QString& text = {}) {
        return pf::typed_ascii(QKeyEvent(QEvent::KeyPress, key, m, text));
    };
    EXPECT_EQ(typed(Qt::Key_Return, Qt::NoModifier), 13);
    EXPECT_EQ(typed(Qt::Key_Return, Qt::ShiftModifier), 13);
    // Only Control on its own turns Return into line feed 10. Control plus Shift on Enter still
    // gives 13.
    EXPECT_EQ(typed(Qt::Key_Return, Qt::ControlModifier), 10) << "Ctrl+Enter types a line feed";
    EXPECT_EQ(typed(Qt::Key_Enter, Qt::ControlModifier | Qt::ShiftModifier), 13);
    // Ctrl+V yields 22, which is 'V' (86) minus 64, not the "v" carried in the event text.
    EXPECT_EQ(typed(Qt::Key_V, Qt::ControlModifier, QStringLiteral("v")), 22);
    EXPECT_EQ(typed(Qt::Key_Backspace, Qt::NoModifier), 8);
    // Cursor keys type nothing. Delete also types nothing, even though its event carries the 0x7F
    // text.
    EXPECT_EQ(typed(Qt::Key_Left, Qt::NoModifier), std::nullopt);
    EXPECT_EQ(typed(Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f")), std::nullopt);
    // key_code gives Windows key numbers (Insert 45, F12 123), and qt_key maps 86 back to Key_V.
    // shift_state packs modifiers as bits: Shift 1 plus Alt 4 gives 5.
    EXPECT_EQ(pf::key_code(Qt::Key_Insert), 45);
    EXPECT_EQ(pf::key_code(Qt::Key_F12), 123);
    EXPECT_EQ(pf::qt_key(86), Qt::Key_V);
    EXPECT_EQ(pf::shift_state(Qt::ShiftModifier | Qt::AltModifier), 5);
}

// The application font's family must start with "IPA". Each Windows face name given to screen_font
// must resolve to the listed IPA family.
TEST_F(RuntimeTest, JapaneseUiFontIsTheDefaultAndWindowsFacesResolveToIpaFonts) {
    EXPECT_TRUE(QApplication::font().family().startsWith(QStringLiteral("IPA")))
        << QApplication::font().family().toStdString();
    struct Case {
        const char* face;
        const char* family;
    };
    for (const Case c : {Case{"ＭＳ ゴシック", "IPAGothic"}, Case{"ＭＳ Ｐゴシック", "IPAPGothic"},
                         Case{"ＭＳ 明朝", "IPAMincho"}, Case{"ＭＳ Ｐ明朝", "IPAPMincho"}}) {
        // QFontInfo reports the family actually matched rather than the one asked for, so this
        // checks the resolved font. 11.25 is the size argument.
        const QFontInfo info(pf::screen_font(QString::fromUtf8(c.face), 11.25));
        EXPECT_EQ(info.family(), QString::fromUtf8(c.family)) << c.face;
    }
    // A newly made label inherits the application font, so its family also starts with "IPA".
    QLabel label(QStringLiteral("障害報告"));
    EXPECT_TRUE(QFontInfo(label.font()).family().startsWith(QStringLiteral("IPA")));
}

// With 30 items and setMaxVisibleItems(5), the popup list must be between five and six rows tall.
TEST_F(RuntimeTest, ComboBoxDropsAListOfTheRequestedRowCount) {
    QComboBox combo;
    for (int i = 0; i < 30; ++i) combo.addItem(QString::number(i));
    combo.setMaxVisibleItems(5);
    combo.show();
    // The combo must be exposed before showPopup so the view has a real geometry. kPatienceMs
    // bounds the wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo, pf::simulate::kPatienceMs));
    combo.showPopup();
    QAbstractItemView* view = combo.view();
    // Uses the first row's height as the unit. The upper bound allows less than one row of slack.
    const int row = view->sizeHintForRow(0);
    EXPECT_LE(view->height(), 6 * row) << "not every row of the list";
    EXPECT_GE(view->height(), 5 * row);
    combo.hidePopup();
}

// Two set_hourglass(true) calls then one false must clear the override cursor, so the hourglass is
// an on/off flag, not a nesting count. A second false leaves it cleared.
TEST_F(RuntimeTest, HourglassIsASwitchNotACounter) {
    // Precondition: no earlier test left an override cursor in place.
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    pf::set_hourglass(true);
    pf::set_hourglass(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    pf::set_hourglass(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "one switch off after two on";
    pf::set_hourglass(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// When the inner HourglassScope is destroyed during unwinding, it restores the on state it found.
// Only the outer scope's end turns the hourglass off.
TEST_F(RuntimeTest, HourglassScopeRestoresWhatItFoundAlsoOnException) {
    {
        pf::HourglassScope outer;
        try {
            pf::HourglassScope inner;
            throw std::runtime_error("fails");
        } catch (const std::exception&) {}
        EXPECT_TRUE(pf::hourglass_on()) << "the outer work still runs";
    }
    EXPECT_FALSE(pf::hourglass_on());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(RuntimeTest, PictureButtonShowsItsPictureOrFallsBackToTheCaption) {
    // The temporary directory and the PNG in it are removed when the test ends.
    QTemporaryDir dir;
    const QString picture_path = dir.filePath(QStringLiteral("b1.png"));
    // A 40x20 solid red pixmap is saved to disk so set_picture has a real file to load.
    QPixmap picture(40, 20);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(picture_path));

    // Same caption on all three buttons: one gets a readable picture, one gets none, one gets a
    // missing file.
    pf::PictureButton with(QStringLiteral("登録"));
    pf::PictureButton without(QStringLiteral("登録"));
    pf::PictureButton broken(QStringLiteral("登録"));
    // All three buttons share the 80x30 size so their grabbed images can be compared whole.
    for (auto* b : {&with, &without, &broken}) b->resize(80, 30);
    EXPECT_TRUE(with.set_picture(picture_path));
    // set_picture returns false for an unreadable file, and has_picture then stays false.
    EXPECT_FALSE(broken.set_picture(dir.filePath(QStringLiteral("missing.png"))));
    EXPECT_TRUE(with.has_picture());
    EXPECT_FALSE(broken.has_picture());
    EXPECT_EQ(with.text(), QStringLiteral("登録")) << "the caption stays the button's text";

    const QImage a = with.grab().toImage();
    const QImage b = without.grab().toImage();
    const QImage c = broken.grab().toImage();
    // (40, 15) is the centre of the 80x30 button; the test expects a red picture pixel there.
    EXPECT_EQ(a.pixelColor(40, 15), QColor(Qt::red)) << "the picture is drawn";
    EXPECT_NE(a, b);
    // A failed picture must render exactly like having no picture at all.
    EXPECT_EQ(b, c) << "an unreadable picture shows the caption like no picture";
}

TEST_F(RuntimeTest, ControlTextReadsAndSetsAnyControlAndFiresChange) {
    QLineEdit line;
    QLabel label;
    pf::MultiLineTextBox multi;
    int changes = 0;
    // Counts textChanged on the line edit to show set_control_text emits it only for real changes.
    QObject::connect(&line, &QLineEdit::textChanged, [&] { ++changes; });
    pf::set_control_text(&line, "花子");
    // Setting the same text a second time does not emit textChanged again.
    pf::set_control_text(&line, "花子");
    pf::set_control_text(&label, "件");
    // For the multi-line box the text goes through its Text property, so the "\n" reads back as
    // "\r\n".
    pf::set_control_text(&multi, "一\n二");
    EXPECT_EQ(pf::control_text(&line), "花子");
    EXPECT_EQ(pf::control_text(&label), "件");
    EXPECT_EQ(pf::control_text(&multi), "一\r\n二") << "through the control's Text property";
    EXPECT_EQ(changes, 1);
}

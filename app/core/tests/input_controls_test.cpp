// The input controls on a small demonstration screen built only from the
// forms layer: Enter order, focus colouring, line breaks, the numeric filter,
// refused and filtered pastes. Also the screen routines they go with.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTimer>

#include "app/core/messages/dialogs.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/core/screens/screen_routines.h"
#include "platform/forms/application.h"
#include "platform/forms/control_text.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/screen.h"
#include "platform/forms/simulate.h"

namespace pf = platform::forms;
namespace sim = platform::forms::simulate;
using orvane::In_Numeric;
using orvane::InText;
using orvane::InText_Multi;

namespace {

// The OLE colour value that a focused field reports as its BackColor. The tests see it painted as
// RGB(255, 192, 192).
constexpr pf::OleColor kFocusColor = 0x00C0C0FF;

// A customer-entry screen in miniature: code, name, address, amount, save.
class Demo_Screen : public pf::Screen {
public:
    Demo_Screen() : Screen("Demo_Screen") {
        In_CD = add<In_Numeric>("In_CD", 0);
        In_NAME = add<InText>("In_NAME", 1);
        In_ADDR = add<InText_Multi>("In_ADDR", 2);
        In_KINGAKU = add<In_Numeric>("In_KINGAKU", 4);
        B1 = new pf::PictureButton(QStringLiteral("登録"), this);
        pf::name_control(B1, "B1");
        pf::set_geometry_twips(B1, 60, 3000, 1245, 600);
        // Enter and Shift+Enter step through this order, as the first test checks: forward from
        // In_CD to In_KINGAKU and back again.
        set_tab_order({In_CD, In_NAME, In_ADDR, In_KINGAKU, B1});
        pf::set_geometry_twips(this, 1500, 1500, 6000, 4000);
        // B1_Click runs from the button's clicked signal. The save test emits that signal by
        // pressing Space while B1 has the focus.
        connect(B1, &QPushButton::clicked, this, [this] { B1_Click(); });
    }

    // The save button: the first failing check shows one message beside the
    // button and puts the focus on its field; then the confirmation.
    void B1_Click() {
        // Only the code field is checked. When it is empty, the error is shown beside B1 and the
        // method returns before the confirmation, so saved keeps its previous value.
        if (In_CD->Text().empty()) {
            std::string message = "得意先ｺｰﾄﾞが未入力です。得意先ｺｰﾄﾞを入力して下さい。";
            orvane::Err_Dialog_Show(message, B1, orvane::Place_Above_Left_Aligned);
            In_CD->setFocus();
            return;
        }
        // saved becomes true only when the dialog returns 1. The save test clicks cmdButtons(0),
        // the first button, and expects true.
        saved = orvane::Msg_Dialog_Show("登録確認", "登録します。よろしいですか？", B1,
                                        orvane::Place_Above_Left_Aligned, "はい", "いいえ", "") == 1;
    }
    bool saved = false;

    In_Numeric* In_CD;
    InText* In_NAME;
    InText_Multi* In_ADDR;
    In_Numeric* In_KINGAKU;
    pf::PictureButton* B1;

private:
    template <class Control>
    Control* add(const char* name, int row) {
        auto* c = new Control(this);
        pf::name_control(c, name);
        // Rows are 500 twips apart. Row 2 holds the 900-twip address, which reaches 60 + 1000 +
        // 900 = 1960 and would overlap a row 3 starting at 1560. That is why the amount sits at
        // row 4, starting at 2060.
        pf::set_geometry_twips(c, 60, 60 + row * 500, 3000, row == 2 ? 900 : 330);
        // Empties the default text. A control whose properties are read from an empty bag holds
        // "Text1", as the properties test shows.
        c->Set_Text("");
        return c;
    }
};

class InputControlsTest : public ::testing::Test {
protected:
    // A single application object serves the whole suite and exists before any widget is made.
    static void SetUpTestSuite() { pf::ensure_application(); }

    void SetUp() override {
        screen = new Demo_Screen;
        // Waiting for activation and then running pending events ensures the screen has the focus
        // and has finished setting up before a test sends keys.
        screen->show_modeless();
        ASSERT_TRUE(sim::wait_active(screen));
        pf::do_events();
    }
    void TearDown() override {
        // Running the DeferredDelete events destroys anything queued for later deletion. Without
        // it, the next test's Demo_Screen could be made while this one, with the same name, is
        // still around for find_screen and Form_Loaded.
        screen->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget* focused() const {
        QWidget* w = QApplication::focusWidget();
        // The keyboard focus lands on the inner input widget. Its parent is the control the tests
        // compare against.
        return w ? w->parentWidget() : nullptr;  // the control around Input_Area
    }
    // A key at the focus, then the queued keys it sends.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // A null target sends the key to whatever widget has the focus. do_events then lets the
        // control's follow-up, such as moving the focus, happen before the test checks.
        sim::key_click(nullptr, key, modifiers);
        pf::do_events();
    }
    // The colour actually drawn is the input area's palette Base. The tests check it separately
    // from the BackColor property.
    static QColor painted(pf::BoxControl* c) { return c->Input_Area()->palette().color(QPalette::Base); }

    Demo_Screen* screen = nullptr;
};

}  // namespace

TEST_F(InputControlsTest, EnterMovesToTheNextFieldAndShiftEnterToThePrevious) {
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* expected;
    };
    // Each step starts where the previous one left the focus. The expected names walk forward to
    // In_KINGAKU and back to In_CD, so each of the three control types is left once in each
    // direction.
    const Step steps[] = {
        {Qt::Key_Return, Qt::NoModifier, "In_NAME"},     // from In_Numeric
        {Qt::Key_Return, Qt::NoModifier, "In_ADDR"},     // from InText
        {Qt::Key_Enter, Qt::NoModifier, "In_KINGAKU"},   // keypad Enter, from InText_Multi
        {Qt::Key_Return, Qt::ShiftModifier, "In_ADDR"},  // back from In_Numeric
        {Qt::Key_Return, Qt::ShiftModifier, "In_NAME"},  // back from InText_Multi
        {Qt::Key_Return, Qt::ShiftModifier, "In_CD"},    // back from InText
    };
    screen->In_CD->setFocus(Qt::TabFocusReason);
    for (const auto& s : steps) {
        press(s.key, s.modifiers);
        ASSERT_NE(focused(), nullptr);
        EXPECT_EQ(focused()->objectName().toStdString(), s.expected);
    }
    // Enter and Shift+Enter only move the focus: no field gains a character or a line break from
    // them.
    EXPECT_EQ(screen->In_CD->Text(), "") << "Enter typed nothing";
    EXPECT_EQ(screen->In_NAME->Text(), "");
    EXPECT_EQ(screen->In_ADDR->Text(), "") << "no line break from Enter or Shift+Enter";
}

// The KeyDown handler gets the key code by reference, and setting 13, the Enter code, to 0 cancels
// the move, so the focus stays on the field. Each control type has its own signal, so the
// qobject_cast that succeeds picks the one to connect.
TEST_F(InputControlsTest, ScreenKeyDownHandlerThatClearsEnterKeepsTheFocus) {
    for (pf::BoxControl* field :
         {static_cast<pf::BoxControl*>(screen->In_NAME), static_cast<pf::BoxControl*>(screen->In_CD),
          static_cast<pf::BoxControl*>(screen->In_ADDR)}) {
        std::vector<int> seen;
        const auto keep = [&seen](int& code, int&) {
            seen.push_back(code);
            if (code == 13) code = 0;
        };
        QMetaObject::Connection c;
        if (auto* t = qobject_cast<InText*>(field)) c = QObject::connect(t, &InText::KeyDown, keep);
        if (auto* n = qobject_cast<In_Numeric*>(field)) c = QObject::connect(n, &In_Numeric::KeyDown, keep);
        if (auto* m = qobject_cast<InText_Multi*>(field)) c = QObject::connect(m, &InText_Multi::KeyDown, keep);
        field->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Return);
        EXPECT_EQ(focused(), field) << field->objectName().toStdString();
        // A seen of exactly {13} shows the handler ran once, before any move, and received the
        // unaltered code.
        EXPECT_EQ(seen, std::vector<int>{13}) << "the screen saw Enter before the control moved on";
        // Disconnecting keeps this handler from cancelling Enter on the next field in the loop.
        QObject::disconnect(c);
    }
}

TEST_F(InputControlsTest, FocusSelectsTheWholeTextAndPaintsTheFieldLightRed) {
    screen->In_NAME->Set_Text("abc");
    screen->In_KINGAKU->Set_Text("1,200");
    screen->In_ADDR->Set_Text("一\r\n二");
    // A field that has never had the focus reports the system window colour.
    EXPECT_EQ(screen->In_NAME->BackColor(), pf::kSystemWindow) << "never focused: its BackColor";

    struct Case {
        pf::BoxControl* field;
        std::string selected;
    };
    for (const auto& c :
         {Case{screen->In_NAME, "abc"}, Case{screen->In_KINGAKU, "1,200"}, Case{screen->In_ADDR, "一\u2029二"}}) {
        c.field->setFocus(Qt::TabFocusReason);
        std::string selected;
        if (auto* line = qobject_cast<QLineEdit*>(c.field->Input_Area())) selected = line->selectedText().toStdString();
        if (auto* multi = qobject_cast<QPlainTextEdit*>(c.field->Input_Area()))
            selected = multi->textCursor().selectedText().toStdString();
        EXPECT_EQ(selected, c.selected) << c.field->objectName().toStdString();
        EXPECT_EQ(c.field->BackColor(), kFocusColor);
        EXPECT_EQ(painted(c.field), QColor(255, 192, 192));

        // Moving the focus to B1 restores the system colour, in both the property and the palette.
        screen->B1->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(c.field->BackColor(), pf::kSystemWindow);
        EXPECT_EQ(painted(c.field), QApplication::palette().color(QPalette::Active, QPalette::Base));
    }
}

// A number wider than its field shows its sign and leading digits, with a
// cut mark, while the field lacks the focus: its trailing digits alone
// ("999,999,999" of "99,999,999,999") would read as a smaller amount.
TEST_F(InputControlsTest, ANumberTooWideForItsFieldShowsItsBeginningAndACutMark) {
    auto* n = new In_Numeric(screen);
    // At 1005 twips the box is too narrow for the 15 characters of "-99,999,999,999" but wide
    // enough for "1,234".
    pf::set_geometry_twips(n, 3200, 60, 1005, 330);
    n->show();
    auto* box = static_cast<QLineEdit*>(n->Input_Area());
    auto* mark = n->findChild<QLabel*>(QStringLiteral("Cut_Mark"));
    ASSERT_NE(mark, nullptr);
    // The position of the first character the box shows at its left edge,
    // once it has been drawn.
    auto first_shown = [box] {
        // grab forces a paint, so the line edit has laid out and scrolled its text before
        // cursorPositionAt reads the character at x 0.
        box->grab();
        return box->cursorPositionAt(QPoint(0, box->height() / 2));
    };

    n->Set_Text("1,234");
    EXPECT_FALSE(n->Text_Cut());
    EXPECT_FALSE(mark->isVisible());

    n->Set_Text("-99,999,999,999");
    EXPECT_TRUE(n->Text_Cut());
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(first_shown(), 0) << "the sign and the leading digits";
    EXPECT_GT(mark->x(), box->width() / 2) << "the mark stands at the right end";
    EXPECT_LE(mark->geometry().right(), box->width());
    // Setting identical text again must not leave the box scrolled toward its end.
    n->Set_Text("-99,999,999,999");  // the same text again, as a recalculation sets it
    EXPECT_EQ(first_shown(), 0);

    // Typed into, it scrolls as any box; left, it shows its beginning again.
    n->setFocus(Qt::TabFocusReason);
    // While the field has the focus the mark hides. box->end moves the caret to the end, scrolling
    // the text left; once the focus leaves, the box must scroll back to position 0 and show the
    // mark again.
    pf::do_events();
    EXPECT_FALSE(mark->isVisible());
    box->end(false);
    screen->B1->setFocus(Qt::TabFocusReason);
    pf::do_events();
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(first_shown(), 0);

    // A text that fits clears Text_Cut and hides the mark.
    n->Set_Text("5");
    EXPECT_FALSE(n->Text_Cut());
    EXPECT_FALSE(mark->isVisible());
}

TEST_F(InputControlsTest, ScreenBackColorIsNotRestoredWhenTheFocusLeaves) {
    // Neither value set through Set_BackColor is restored when the focus leaves: BackColor goes
    // back to the system window colour, not to 0x00FFFF00.
    screen->In_NAME->Set_BackColor(pf::rgb(255, 255, 255));
    screen->In_NAME->Set_BackColor(0x00FFFF00);
    screen->In_NAME->setFocus(Qt::TabFocusReason);
    screen->In_CD->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(screen->In_NAME->BackColor(), pf::kSystemWindow);
}

TEST_F(InputControlsTest, MultiLineBreaksOnlyWithCtrlEnterAndKeepsCrLf) {
    InText_Multi* addr = screen->In_ADDR;
    addr->setFocus(Qt::TabFocusReason);
    sim::type_text(nullptr, "東京都");
    // Ctrl+Enter inserts a line break and keeps the focus. Text and the by-name control_text both
    // give it as CR LF.
    press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(focused(), addr) << "Ctrl+Enter keeps the focus";
    sim::type_text(nullptr, "港区");
    EXPECT_EQ(addr->Text(), "東京都\r\n港区");
    EXPECT_EQ(pf::control_text(addr), "東京都\r\n港区") << "read by name as CR LF too";

    // Plain Enter moves on to In_KINGAKU without touching the text. Saved_Text then equals Text.
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), screen->In_KINGAKU);
    EXPECT_EQ(addr->Text(), "東京都\r\n港区") << "Enter left the text as it was";
    EXPECT_EQ(addr->Saved_Text(), "東京都\r\n港区");

    // A bare LF given to Set_Text is stored as CR LF.
    addr->Set_Text("a\nb");
    EXPECT_EQ(addr->Text(), "a\r\nb");
    auto* box = qobject_cast<QPlainTextEdit*>(addr->Input_Area());
    EXPECT_EQ(box->toolTip(), QStringLiteral("改行は[Ctrl]+[Enter]です"));
}

// Numeric_Key_Filter takes the typed code, the IsDouble flag and the current text, and returns the
// code to let through, or 0 to refuse it. Digits, backspace 8, Enter 13 and the comma pass. A
// point passes only with IsDouble and only while the text has none, so '.' over "1.5" gives 0. The
// filter also returns 0 for '-'; the minus test shows the field toggling the sign on that key
// instead.
TEST_F(InputControlsTest, NumericFilterTable) {
    struct Case {
        int typed;
        bool is_double;
        const char* text;
        int passes;
    };
    const Case cases[] = {
        {'0', false, "", '0'},  {'9', false, "12", '9'},
        {8, false, "1", 8},     {13, false, "", 13},
        {',', false, "1", ','}, {'.', false, "1", 0},
        {'.', true, "1", '.'},  {'.', true, "1.5", 0},
        {'a', false, "", 0},    {'+', false, "", 0},
        {' ', false, "", 0},    {'-', false, "1", 0},
        {'e', true, "1", 0},    {static_cast<std::int16_t>(0x8250), false, "", 0},  // "１" full-width: refused
    };
    for (const auto& c : cases) {
        EXPECT_EQ(orvane::Numeric_Key_Filter(c.typed, c.is_double, c.text), c.passes)
            << "typed " << c.typed << " double " << c.is_double << " over \"" << c.text << "\"";
    }
}

TEST_F(InputControlsTest, TypingIntoNumericFieldsFiltersAndTheScreenSeesTheFilteredCode) {
    In_Numeric* cd = screen->In_CD;
    std::vector<int> seen;
    // KeyPress passes the screen the code after filtering. The refused 'a' arrives as 0, and
    // nothing is inserted for it.
    QObject::connect(cd, &In_Numeric::KeyPress, [&](int& ascii) { seen.push_back(ascii); });
    cd->setFocus(Qt::TabFocusReason);
    sim::type_text(nullptr, "12a3");
    EXPECT_EQ(cd->Text(), "123");
    EXPECT_EQ(seen, (std::vector<int>{'1', '2', 0, '3'}));

    cd->Set_Text("");
    // Without IsDouble the point is refused while the comma passes, so "1.5,000" becomes "15,000".
    sim::type_text(nullptr, "1.5,000");
    EXPECT_EQ(cd->Text(), "15,000") << "no decimal point unless IsDouble";

    auto* rate = new In_Numeric(screen, true);
    rate->Set_Text("");
    rate->show();
    rate->setFocus(Qt::TabFocusReason);
    // With IsDouble, the second point is refused, so "1.5.2" leaves "1.52".
    sim::type_text(nullptr, "1.5.2");
    EXPECT_EQ(rate->Text(), "1.52");
    EXPECT_DOUBLE_EQ(rate->DoubleValue(), 1.52);

    // Text sent through commit_text is refused as well, so the field keeps "15,000".
    sim::commit_text(cd, "４５");
    EXPECT_EQ(cd->Text(), "15,000") << "full-width characters never reach a numeric field";
}

TEST_F(InputControlsTest, MinusKeyTogglesTheSignInFrontAndKeepsCaretAndSelection) {
    In_Numeric* n = screen->In_KINGAKU;
    auto* box = qobject_cast<QLineEdit*>(n->Input_Area());
    int changes = 0;
    QObject::connect(n, &In_Numeric::Change, [&] { ++changes; });
    n->setFocus(Qt::TabFocusReason);
    n->Set_Text("123");
    changes = 0;

    // With the caret at 2 in "123", typing "-" puts the sign in front and shifts the caret one
    // place, to 3. A second "-" removes the sign and brings the caret back to 2. Each toggle fires
    // Change once.
    box->setCursorPosition(2);
    sim::type_text(nullptr, "-");
    EXPECT_EQ(n->Text(), "-123");
    EXPECT_EQ(box->cursorPosition(), 3) << "one place further right";
    sim::type_text(nullptr, "-");
    EXPECT_EQ(n->Text(), "123");
    EXPECT_EQ(box->cursorPosition(), 2);
    EXPECT_EQ(changes, 2) << "the sign change is a change";

    n->Set_Text("-123");
    // With the caret at 0, removing the sign leaves the caret at the start.
    box->setCursorPosition(0);
    sim::type_text(nullptr, "-");
    EXPECT_EQ(n->Text(), "123");
    EXPECT_EQ(box->cursorPosition(), 0) << "the caret stays at the start";

    // After selectAll, the sign goes in front and the selection covers only the digits, "123", not
    // the sign.
    box->selectAll();
    sim::type_text(nullptr, "-");
    EXPECT_EQ(n->Text(), "-123");
    EXPECT_EQ(box->selectedText(), QStringLiteral("123")) << "the selected digits stay selected";
}

TEST_F(InputControlsTest, NumericValuesOfTheText) {
    struct Case {
        const char* text;
        int int_value;
        double double_value;
    };
    // IntValue rounds halves to even and gives 0 outside the 16-bit range. For example, 12.5 gives
    // 12 and 13.5 gives 14. 40000 gives 0, and 32767.5 would round to 32768, so it gives 0 as
    // well, while -32768 still fits. DoubleValue keeps the full value. Commas are dropped and
    // surrounding spaces are ignored. An empty text, "-" and "abc" all give 0.
    const Case cases[] = {
        {"1,000", 1000, 1000},      {"40000", 0, 40000},     {"", 0, 0},  {"12.5", 12, 12.5}, {"13.5", 14, 13.5},
        {"-32768", -32768, -32768}, {"32767.5", 0, 32767.5}, {"-", 0, 0}, {"abc", 0, 0},      {" 7 ", 7, 7},
        {"-1,234", -1234, -1234},
    };
    for (const auto& c : cases) {
        // Each case gets a new field made with IsDouble true, and the field is deleted at the end
        // of the loop, so no case sees an earlier text.
        auto* n = new In_Numeric(screen, true);
        n->Set_Text(c.text);
        EXPECT_EQ(n->IntValue(), c.int_value) << c.text;
        EXPECT_DOUBLE_EQ(n->DoubleValue(), c.double_value) << c.text;
        delete n;
    }
}

TEST_F(InputControlsTest, NumericFieldRefusesEveryWayOfPasting) {
    In_Numeric* n = screen->In_CD;
    n->Set_Text("12");
    n->setFocus(Qt::TabFocusReason);
    qobject_cast<QLineEdit*>(n->Input_Area())->end(false);
    std::vector<std::pair<int, int>> downs;
    QObject::connect(n, &In_Numeric::KeyDown, [&](int& code, int& shift) { downs.emplace_back(code, shift); });
    // The clipboard holds digits, so the refusals below come from the field blocking pastes, not
    // from the key filter.
    QGuiApplication::clipboard()->setText(QStringLiteral("345"));  // digits, which typing would take

    press(Qt::Key_V, Qt::ControlModifier);
    press(Qt::Key_Insert, Qt::ShiftModifier);
    // Ctrl+V and Shift+Insert reach the screen's KeyDown as code 0 with shift 0, so a screen
    // handler cannot act on them.
    EXPECT_EQ(downs, (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}})) << "the screen sees the keys cleared";

    // Drag and drop of text.
    QMimeData data;
    data.setText(QStringLiteral("345"));
    QWidget* box = n->Input_Area();
    // A drag-enter followed by a drop is the event sequence the box would see from a real drag.
    // The drop must insert nothing.
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &enter);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &drop);

    // The middle button's selection paste.
    sim::mouse_click(box, Qt::MiddleButton);

    // The right button shows the dummy menu, every entry disabled.
    QContextMenuEvent menu_event(QContextMenuEvent::Mouse, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
    // The context menu that appears is the control's own Menu_Dummy. Its entries, listed by object
    // name, are all disabled.
    QCoreApplication::sendEvent(box, &menu_event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu, n->Menu_Dummy());
    QStringList names;
    for (QAction* a : menu->actions()) {
        names << a->objectName();
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    }
    EXPECT_EQ(names.join(QLatin1Char(' ')).toStdString(),
              "Short_U Kuhaku1 Short_T Short_C Short_P Short_D Kuhaku2 Short_A Kuhaku3");
    menu->close();

    // None of the five routes changed the text.
    EXPECT_EQ(n->Text(), "12");
}

TEST_F(InputControlsTest, PastedTextIsFilteredLikeTypingInTextFields) {
    // Pasted into the one-line InText, the CR LF and the tab are both dropped. In InText_Multi
    // only the tab is dropped, and the break stays as CR LF.
    QGuiApplication::clipboard()->setText(QStringLiteral("東京都\r\n港区\t1-2"));
    screen->In_NAME->setFocus(Qt::TabFocusReason);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(screen->In_NAME->Text(), "東京都港区1-2") << "no line break or tab in one line";

    screen->In_ADDR->setFocus(Qt::TabFocusReason);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(screen->In_ADDR->Text(), "東京都\r\n港区1-2") << "line breaks kept as CR LF";

    screen->In_NAME->Set_Text("");
    // With MaxLength 4, the dropped text first loses its LF and is then cut to its first four
    // characters.
    screen->In_NAME->Set_MaxLength(4);
    QMimeData data;
    data.setText(QStringLiteral("山田\n太郎様"));
    QWidget* box = screen->In_NAME->Input_Area();
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &enter);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &drop);
    EXPECT_EQ(screen->In_NAME->Text(), "山田太郎") << "filtered, then cut to MaxLength characters";
}

TEST_F(InputControlsTest, SettingATextFromCodeFiresChangeAndFieldsAreFoundByName) {
    int name_changes = 0, amount_changes = 0;
    QObject::connect(screen->In_NAME, &InText::Change, [&] { ++name_changes; });
    QObject::connect(screen->In_KINGAKU, &In_Numeric::Change, [&] { ++amount_changes; });
    pf::Screen* found = pf::Screen::find_screen("Demo_Screen");
    ASSERT_EQ(found, screen);
    // Setting the same text twice fires Change only once, because an unchanged text is no change.
    // Code that sets Set_Text directly fires it too. find_screen and control() find the screen and
    // fields by the names that add() gave them.
    pf::set_control_text(found->control("In_NAME"), "佐藤");
    pf::set_control_text(found->control("In_NAME"), "佐藤");
    screen->In_KINGAKU->Set_Text("5000");
    EXPECT_EQ(name_changes, 1);
    EXPECT_EQ(amount_changes, 1);
    EXPECT_EQ(pf::control_text(found->control("In_KINGAKU")), "5000");
}

TEST_F(InputControlsTest, StoredPropertiesFollowTheirDefaults) {
    auto* fresh = new InText(screen);
    pf::PropertyBag empty;
    // Reading an empty bag gives every property its default value.
    fresh->ReadProperties(empty);
    EXPECT_EQ(fresh->FontName(), "ＭＳ Ｐゴシック");
    EXPECT_FLOAT_EQ(fresh->FontSize(), 9.0f);
    EXPECT_EQ(fresh->Text(), "Text1");
    EXPECT_EQ(fresh->BorderStyle(), 1);
    EXPECT_EQ(fresh->BackColor(), pf::kSystemWindow);

    pf::PropertyBag bag;
    fresh->Set_BackStyle(1);
    fresh->Set_MaxLength(20);
    fresh->Set_IMEMode(4);
    // WriteProperties stores only values that differ from their write defaults, in a fixed order.
    // A new control's ReadProperties then restores them.
    fresh->WriteProperties(bag);
    QStringList stored;
    for (const auto& [name, value] : bag.values()) stored << name;
    // The font object differs from the screen's once the face is ＭＳ Ｐゴシック.
    EXPECT_EQ(stored.join(QLatin1Char(' ')).toStdString(), "Font FontName FontSize MaxLength IMEMode BackStyle")
        << "only values that differ from their write defaults, in order";

    auto* copy = new InText(screen);
    copy->ReadProperties(bag);
    EXPECT_EQ(copy->BackStyle(), 1);
    EXPECT_EQ(copy->MaxLength(), 20);
    EXPECT_EQ(copy->IMEMode(), 4);

    auto* multi = new InText_Multi(screen);
    multi->Set_Mask("###");
    pf::PropertyBag multi_bag;
    multi->WriteProperties(multi_bag);
    // InText_Multi writes its Mask as well.
    EXPECT_EQ(multi_bag.read(QStringLiteral("Mask"), QString()).toString(), QStringLiteral("###"));

    auto* amount = new In_Numeric(screen);
    pf::PropertyBag numeric_bag;
    numeric_bag.write(QStringLiteral("IsDouble"), true, false);
    // Reading a bag that holds only IsDouble leaves the numeric defaults in place: Alignment 1 and
    // an ActiveColor equal to kFocusColor.
    amount->ReadProperties(numeric_bag);
    EXPECT_TRUE(amount->IsDouble());
    EXPECT_EQ(amount->Alignment(), 1);
    EXPECT_EQ(amount->ActiveColor(), kFocusColor);
}

TEST_F(InputControlsTest, SaveButtonReportsAMissingFieldAboveItselfAndReturnsTheFocusToTheField) {
    screen->In_NAME->setFocus(Qt::TabFocusReason);
    sim::type_text(nullptr, "山田花子");
    std::vector<std::string> focus_log;
    pf::on_got_focus(screen->In_CD, [&] { focus_log.push_back("In_CD.Got"); });
    pf::on_lost_focus(screen->In_NAME, [&] { focus_log.push_back("In_NAME.Lost"); });

    // The script answers the dialogs in the order they open. The first act checks that the error
    // balloon sits directly above B1, left edges aligned, and closes it. The second clicks the
    // first button of the confirmation.
    pf::DialogScript script;
    script.act([&](QWidget& balloon) {
        const QRect button(screen->B1->mapToGlobal(QPoint(0, 0)), screen->B1->size());
        EXPECT_EQ(balloon.objectName(), QStringLiteral("MSG_Err_Dialog"));
        // QRect's bottom is inclusive, so bottom + 1 equal to the button's top means the balloon
        // touches the button with no gap.
        EXPECT_EQ(balloon.geometry().bottom() + 1, button.top());
        EXPECT_EQ(balloon.x(), button.x());
        pf::click_control(balloon, "cmdButtons");
    });
    script.act([](QWidget& question) { pf::click_control(question, "cmdButtons(0)"); });

    screen->B1->setFocus(Qt::TabFocusReason);
    // This first press fails the check because In_CD is empty.
    sim::key_click(screen->B1, Qt::Key_Space);  // press the button
    ASSERT_TRUE(sim::wait_active(screen));
    EXPECT_EQ(focused(), screen->In_CD) << "the focus is on the offending field";
    EXPECT_EQ(screen->In_CD->BackColor(), kFocusColor);
    EXPECT_FALSE(screen->saved);

    // The typing goes into In_CD, which now has the focus. The second press passes the check and
    // reaches the confirmation.
    sim::type_text(nullptr, "1001");
    screen->B1->setFocus(Qt::TabFocusReason);
    sim::key_click(screen->B1, Qt::Key_Space);
    EXPECT_TRUE(screen->saved);
    EXPECT_EQ(script.unanswered(), 0u);
    // Only the user's own moves appear in the log: the modal dialogs fired no lost- or got-focus
    // events on the fields.
    EXPECT_EQ(focus_log, (std::vector<std::string>{"In_NAME.Lost", "In_CD.Got"}))
        << "the dialogs themselves raised no focus events";
}

// ---- Screen routines --------------------------------------------------------

TEST_F(InputControlsTest, FormLoadedFindsOpenScreensByExactName) {
    // Matching is exact and case-sensitive, so a prefix does not match. A screen counts as soon as
    // it is made, even if never shown, and stops counting once unloaded.
    EXPECT_TRUE(orvane::Form_Loaded("Demo_Screen"));
    EXPECT_FALSE(orvane::Form_Loaded("demo_screen"));
    EXPECT_FALSE(orvane::Form_Loaded("Demo"));
    auto* other = new pf::Screen("B_Tokuisaki_List");
    EXPECT_TRUE(orvane::Form_Loaded("B_Tokuisaki_List"));
    other->unload();
    EXPECT_FALSE(orvane::Form_Loaded("B_Tokuisaki_List"));
}

TEST_F(InputControlsTest, WaitSecondsWaitsWhileEventsGoOn) {
    bool timer_ran = false;
    // Wait_Seconds keeps the event loop running, so the 50 ms timer fires within the 0.3 s wait.
    // The check asks for at least 295 ms to have passed.
    QTimer::singleShot(50, [&] { timer_ran = true; });
    QElapsedTimer clock;
    clock.start();
    orvane::Wait_Seconds(0.3f);
    EXPECT_GE(clock.elapsed(), 295);
    EXPECT_TRUE(timer_ran) << "handlers run during the wait";

    // No wait at all: these return (a wait on a timer that never starts
    // would not).
    orvane::Wait_Seconds(-1.0f);
    orvane::Wait_Seconds(0.0f);
}

TEST_F(InputControlsTest, ComboHeightSetDropsTheRequestedRows) {
    struct Case {
        int items, requested, rows;
    };
    // Combo_Height_Set sizes the drop-down list to the requested rows, limited by the number of
    // items. With 30 items and 8 requested, 8 rows show; with 3 items, 3 rows show.
    for (const auto& c : {Case{30, 8, 8}, Case{3, 8, 3}}) {
        auto* combo = new QComboBox(screen);
        for (int i = 0; i < c.items; ++i) combo->addItem(QString::number(i));
        combo->show();
        orvane::Combo_Height_Set(screen, combo, static_cast<std::int16_t>(c.requested));
        combo->showPopup();
        const int row = combo->view()->sizeHintForRow(0);
        const int shown = combo->view()->height();
        // The list height must be at least rows times one row's height and less than one more row,
        // which leaves room for frame pixels.
        EXPECT_GE(shown, c.rows * row) << c.items << " items";
        EXPECT_LT(shown, (c.rows + 1) * row) << c.items << " items";
        combo->hidePopup();
        delete combo;
    }
}

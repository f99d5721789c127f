/*
 * Implements In_Numeric, a line box that takes only numbers, and the two free functions it rests
 * on. Typed characters go through Numeric_Key_Filter, with the minus key sent to Minus_Toggle
 * instead, while paste keys, the paste filter, drops and the context menu are all shut off.
 * Numeric_Text_Value turns the text into the number that DoubleValue and IntValue return.
 * Show_Cut_Text runs again on each text change and caret move, and on focus, resize, font and show
 * events, placing the cut mark from the rectangle text_area computes. ReadProperties and
 * WriteProperties handle the stored properties in one fixed order.
 */
#include "app/core/screens/in_numeric.h"

#include <QEvent>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>
#include <cfenv>
#include <cmath>

#include "app/core/screens/in_text.h"
#include "platform/forms/application.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/keys.h"
#include "platform/forms/line_text_box.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

constexpr int kEnter = 13;
constexpr int kCtrlV = 22;

// Ctrl+V and Shift+Insert, the two paste keystrokes the key events carry; only the exact modifier
// matches, so Ctrl+Shift+V is not caught here.
bool is_paste_key(int key_code, int shift) {
    return (shift == pf::kCtrlMask && key_code == 'V') || (shift == pf::kShiftMask && key_code == pf::vk::Insert);
}

// Where a line box draws its text: inside its frame and text margins. The
// box keeps two pixels clear on each side while the text fits; a text that
// does not is drawn up to the edges.
constexpr int kTextMargin = 2;
// Repeats the style query a line edit makes when it paints, with the box's frame width and sunken
// state, so the rectangle matches where the text really goes; the box's own text margins are then
// taken off.
QRect text_area(const QLineEdit& box) {
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.rect = box.contentsRect();
    option.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    return box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box).marginsRemoved(box.textMargins());
}

}  // namespace

// Example: with is_double and text "1.5", a typed '.' returns 0 because a point is already there,
// and without is_double every point is refused. Commas pass any number of times, since
// Numeric_Text_Value drops them all. '-' and letters return 0.
int Numeric_Key_Filter(int c, bool is_double, std::string_view text) {
    if (c >= '0' && c <= '9') return c;
    // Control characters pass. A double-byte character (a negative code) does
    // not: it is no part of a number, and only an input method could bring one.
    if (c >= 0 && c < 32) return c;
    if (c == '.') return is_double && text.find('.') == std::string_view::npos ? c : 0;
    if (c == ',') return c;
    return 0;
}

std::optional<double> Numeric_Text_Value(std::string_view text) {
    // Surrounding spaces go first, then every comma wherever it stands, so "1,2,3" reads as 123
    // and " 1,234.5 " as 1234.5.
    QString t = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed();
    t.remove(QLatin1Char(','));
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (t.isEmpty() || !number.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    const double value = t.toDouble(&ok);
    // An exponent too large for a double, such as "1e400", fails one of these two checks and gives
    // nothing rather than infinity.
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

In_Numeric::In_Numeric(QWidget* parent, bool is_double)
    : BoxControl(new pf::LineTextBox, parent), is_double_(is_double) {
    auto* box = line_box();
    // The box starts at "0"; ReadProperties later sets the stored Text.
    box->setText(QStringLiteral("0"));
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Set_Alignment(1);
    Apply_IME_Mode(box, 3);  // no full-width characters
    // Every pasted text is replaced by an empty one, so a paste through any path left open inserts
    // nothing.
    box->set_paste_filter([](const QString&) { return QString(); });
    // Dropping text on the box would be one more way to paste.
    box->setAcceptDrops(false);
    make_menu_dummy();
    box->set_context_menu(menu_dummy_);

    connect(box, &pf::LineTextBox::KeyDown, this, &In_Numeric::Input_Area_KeyDown);
    connect(box, &pf::LineTextBox::KeyPress, this, &In_Numeric::Input_Area_KeyPress);
    connect(box, &pf::LineTextBox::KeyUp, this, &In_Numeric::Input_Area_KeyUp);
    // Each text change may make the text fit or stop fitting, so the cut mark is redone before the
    // screen hears of the change.
    connect(box, &pf::LineTextBox::Change, this, [this] {
        Show_Cut_Text();
        emit Change();
    });
    connect(box, &pf::LineTextBox::Click, this, [this] { emit Click(); });
    // Setting the text it already holds moves the caret to the end, and
    // with it the view, without a change.
    connect(box, &QLineEdit::cursorPositionChanged, this, [this] { Show_Cut_Text(); });

    auto* focus = pf::FocusEvents::of(box);
    // Selecting the whole text on focus lets the next typed digit replace it; the focus-in event
    // also reaches eventFilter, which hides the cut mark while the field has the focus.
    connect(focus, &pf::FocusEvents::GotFocus, this, [this, box] {
        box->setSelection(0, static_cast<int>(box->text().size()));
        paint_background(active_color_);
    });
    connect(focus, &pf::FocusEvents::LostFocus, this, [this] { paint_background(inactive_color_); });

    // The mark is a child of the box, so its geometry is in the box's coordinates, the same ones
    // text_area returns; it is made after the connections above, which is why Show_Cut_Text checks
    // for it.
    cut_mark_ = new QLabel(QStringLiteral("…"), box);
    cut_mark_->setObjectName(QStringLiteral("Cut_Mark"));
    cut_mark_->setAlignment(Qt::AlignCenter);
    cut_mark_->setAutoFillBackground(true);  // the box's colours, which it inherits
    cut_mark_->setAttribute(Qt::WA_TransparentForMouseEvents);
    cut_mark_->hide();
    // Installed last, once the mark exists; the filter only watches and passes every event on.
    box->installEventFilter(this);
}

// Runs Show_Cut_Text for the events that change the box's focus, size, font or visibility, since
// each can change whether the text fits or whether the mark may show. The base filter's answer is
// returned, so no event is eaten here.
bool In_Numeric::eventFilter(QObject* watched, QEvent* event) {
    if (watched == line_box()) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Resize:
        case QEvent::FontChange:
        case QEvent::Show: Show_Cut_Text(); break;
        default: break;
        }
    }
    return BoxControl::eventFilter(watched, event);
}

// While the user types, the box scrolls as any box does. Otherwise a text it
// cannot hold shows from its first character (the sign and the leading
// digits, which give the size of a number), and the mark says there is more.
void In_Numeric::Show_Cut_Text() {
    if (!cut_mark_) return;  // still being made
    auto* box = line_box();
    const QRect area = text_area(*box);
    // The text's width plus one pixel is compared with the area less both margins: in an area 100
    // pixels wide, a text 96 pixels wide or more counts as cut.
    const int width = box->fontMetrics().horizontalAdvance(box->text()) + 1;
    text_cut_ = width > area.width() - 2 * kTextMargin;
    const bool mark = text_cut_ && !box->hasFocus();
    if (mark) {
        // Moving the caret to the start scrolls the view back to the first character, whatever was
        // shown before.
        box->setCursorPosition(0);
        // The mark follows the last character shown whole and covers the
        // rest, so that no half digit stands beside it.
        cut_mark_->setFont(box->font());
        const QFontMetrics metrics = box->fontMetrics();
        // Room for whole characters: the area less the left margin, the mark's width and two
        // pixels. With an area 100 wide and a mark 12 wide, room is 84, and the loop keeps the
        // longest prefix whose width is at most 84.
        const int room = area.width() - kTextMargin - cut_mark_->fontMetrics().horizontalAdvance(cut_mark_->text()) - 2;
        const QString text = box->text();
        qsizetype whole = 0;
        while (whole < text.size() && metrics.horizontalAdvance(text.left(whole + 1)) <= room) ++whole;
        // The mark starts right after that prefix and runs to the right edge of the area, its
        // filled background hiding the characters beyond.
        const int left = area.left() + kTextMargin + metrics.horizontalAdvance(text.left(whole));
        cut_mark_->setGeometry(left, area.top(), area.right() + 1 - left, area.height());
        cut_mark_->raise();
    }
    // The mark shows only while the text is cut and the field lacks the focus; text_cut_ is kept
    // either way for Text_Cut.
    cut_mark_->setVisible(mark);
}

// The right-click menu: every entry disabled, so nothing can be pasted (and
// the box's own edit menu never shows).
void In_Numeric::make_menu_dummy() {
    menu_dummy_ = new QMenu(this);
    menu_dummy_->setObjectName(QStringLiteral("Menu_Dummy"));
    struct Entry {
        const char* name;
        const char* caption;  // nullptr: a separator
    };
    const Entry entries[] = {
        {"Short_U", "元に戻す(&C)"}, {"Kuhaku1", nullptr},          {"Short_T", "切り取り(&T)"},
        {"Short_C", "ｺﾋﾟｰ(&C)"},     {"Short_P", "貼り付け(&P)"},   {"Short_D", "削除(&D)"},
        {"Kuhaku2", nullptr},        {"Short_A", "すべて選択(&A)"}, {"Kuhaku3", nullptr},
    };
    // Each entry, separators included, gets its object name so it can be found by name; all are
    // disabled, so the menu opens but does nothing.
    for (const auto& e : entries) {
        QAction* action =
            e.caption ? menu_dummy_->addAction(QString::fromUtf8(e.caption)) : menu_dummy_->addSeparator();
        action->setObjectName(QString::fromLatin1(e.name));
        action->setEnabled(false);
    }
}

void In_Numeric::Input_Area_KeyDown(int& key_code, int& shift) {
    // Zeroing both key code and shift before the screen sees them means neither the screen's
    // handler nor the box acts on a paste keystroke.
    if (is_paste_key(key_code, shift)) key_code = shift = 0;  // key preview
    // Shift as pressed is kept before the screen's handler, which may change it, so Shift+Enter
    // still moves back.
    const int held = shift;
    emit KeyDown(key_code, shift);
    // The check follows the screen's handler: a handler that zeroes the key code keeps Enter from
    // moving the focus.
    if (key_code == kEnter) {
        key_code = 0;
        Enter_Move_On(held);
    }
}

void In_Numeric::Input_Area_KeyUp(int& key_code, int& shift) {
    // Key up gets the same masking as key down, so the screen sees no half of a paste keystroke.
    if (is_paste_key(key_code, shift)) key_code = shift = 0;
    emit KeyUp(key_code, shift);
}

void In_Numeric::Input_Area_KeyPress(int& key_ascii) {
    // Character 22 is what Ctrl+V types; zeroing it keeps it from the filter, the screen and the
    // box.
    if (key_ascii == kCtrlV) key_ascii = 0;  // key preview
    // The typed character is kept because the filter turns '-' into 0, and the toggle must still
    // see it.
    const int typed = key_ascii;
    key_ascii = Numeric_Key_Filter(typed, is_double_, Text());
    // The sign toggles before the screen's handler runs, and that handler sees the key already
    // refused.
    if (typed == '-') Minus_Toggle();
    emit KeyPress(key_ascii);
    // An Enter left after the screen's handler is dropped, so the box does nothing with it.
    if (key_ascii == kEnter) key_ascii = 0;
}

// The sign is always the first character, wherever the caret is; the
// selected digits stay selected.
void In_Numeric::Minus_Toggle() {
    auto* box = line_box();
    // Example: "12" with the caret at 1 becomes "-12" with the caret at 2; "-12" with "12"
    // selected from 1 becomes "12" with the same digits selected from 0. Removing the sign with
    // the caret at 0 keeps it at 0.
    const int start = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    const int length = static_cast<int>(box->selectedText().size());
    QString text = box->text();
    int new_start = 0;
    if (text.startsWith(QLatin1Char('-'))) {
        text.remove(0, 1);
        new_start = start > 0 ? start - 1 : 0;
    } else {
        text.prepend(QLatin1Char('-'));
        new_start = start + 1;
    }
    // setText moves the caret and drops the selection, so one or the other is put back below.
    box->setText(text);
    if (length > 0)
        box->setSelection(new_start, length);
    else
        box->setCursorPosition(new_start);
}

// A text that does not read as a number gives 0.0, the same as a literal zero.
double In_Numeric::DoubleValue() const { return Numeric_Text_Value(Text()).value_or(0.0); }

std::int16_t In_Numeric::IntValue() const {
    const auto value = Numeric_Text_Value(Text());
    if (!value) return 0;
    // Rounding to nearest, halves to even, is forced for this call only and the caller's mode
    // restored: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
    const int old_mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(*value);
    std::fesetround(old_mode);
    // Checked after rounding, so 32767.4 gives 32767 while 32767.5 rounds to 32768 and gives 0.
    if (rounded < -32768.0 || rounded > 32767.0) return 0;
    return static_cast<std::int16_t>(rounded);
}

// Stored and reported only; what can be typed rests on Numeric_Key_Filter alone.
void In_Numeric::Set_Mask(std::string_view mask) {
    mask_ = std::string(mask);
    emit PropertyChanged(QStringLiteral("Mask"));
}

// The colour is used at the next focus, not painted now.
void In_Numeric::Set_ActiveColor(pf::OleColor color) {
    active_color_ = color;
    emit PropertyChanged(QStringLiteral("ActiveColor"));
}

void In_Numeric::Set_InactiveColor(pf::OleColor color) {
    inactive_color_ = color;
    emit PropertyChanged(QStringLiteral("InactiveColor"));
}

void In_Numeric::Set_Appearance(std::int16_t appearance) {
    appearance_ = appearance;
    emit PropertyChanged(QStringLiteral("Appearance"));
}

// The start of a selection, else the caret; for a selection made right to left this is still its
// left end.
std::int32_t In_Numeric::SelStart() const {
    auto* box = line_box();
    return box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
}

void In_Numeric::Set_SelStart(std::int32_t start) {
    // Moving the caret clears any selection.
    line_box()->setCursorPosition(start);
    emit PropertyChanged(QStringLiteral("SelStart"));
}

std::int32_t In_Numeric::SelLength() const { return static_cast<std::int32_t>(line_box()->selectedText().size()); }

void In_Numeric::Set_SelLength(std::int32_t length) {
    // The selection is anchored at the current SelStart; a length of 0 leaves none.
    line_box()->setSelection(SelStart(), length);
    emit PropertyChanged(QStringLiteral("SelLength"));
}

std::string In_Numeric::SelText() const { return line_box()->selectedText().toStdString(); }

void In_Numeric::Set_SelText(std::string_view text) {
    // insert replaces the selected text, or inserts at the caret when nothing is selected.
    line_box()->insert(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    emit PropertyChanged(QStringLiteral("SelText"));
}

// Loads in the stored order, the font first and the selection last, after the text it selects in
// is in place.
void In_Numeric::ReadProperties(const pf::PropertyBag& bag) {
    const QFont screen_font = parentWidget() ? parentWidget()->font() : font();
    Set_Font(bag.read(QStringLiteral("Font"), screen_font).value<QFont>());
    Set_FontName(bag.read(QStringLiteral("FontName"), QStringLiteral("ＭＳ Ｐゴシック")).toString().toStdString());
    Set_FontBold(bag.read(QStringLiteral("FontBold"), false).toBool());
    Set_FontItalic(bag.read(QStringLiteral("FontItalic"), false).toBool());
    Set_FontSize(bag.read(QStringLiteral("FontSize"), 9.0f).toFloat());
    Set_FontStrikethru(bag.read(QStringLiteral("FontStrikethru"), false).toBool());
    Set_FontTransparent(bag.read(QStringLiteral("FontTransparent"), true).toBool());
    Set_FontUnderline(bag.read(QStringLiteral("FontUnderline"), false).toBool());
    Set_ForeColor(bag.read(QStringLiteral("ForeColor"), pf::kSystemWindowText).toUInt());
    Set_Mask(bag.read(QStringLiteral("Mask"), QString()).toString().toStdString());
    Set_MaxLength(bag.read(QStringLiteral("MaxLength"), 0).toInt());
    // "DoubleValue" and "IntValue" are stored as 0 and never applied.
    is_double_ = bag.read(QStringLiteral("IsDouble"), false).toBool();
    Set_InactiveColor(bag.read(QStringLiteral("InactiveColor"), pf::kSystemWindow).toUInt());
    // The default equals Focus_Back_Color, the light red of the text controls.
    Set_ActiveColor(bag.read(QStringLiteral("ActiveColor"), 0x00C0C0FFu).toUInt());
    // A bag without Text sets "Text1", replacing the constructor's "0".
    Set_Text(bag.read(QStringLiteral("Text"), QStringLiteral("Text1")).toString().toStdString());
    Set_Alignment(static_cast<std::int16_t>(bag.read(QStringLiteral("Alignment"), 1).toInt()));
    Set_Enabled(bag.read(QStringLiteral("Enabled"), true).toBool());
    Set_BackColor(bag.read(QStringLiteral("BackColor"), pf::kSystemWindow).toUInt());
    Set_Appearance(static_cast<std::int16_t>(bag.read(QStringLiteral("Appearance"), 1).toInt()));
    Set_BorderStyle(static_cast<std::int16_t>(bag.read(QStringLiteral("BorderStyle"), 1).toInt()));
    Set_SelLength(bag.read(QStringLiteral("SelLength"), 0).toInt());
    Set_SelStart(bag.read(QStringLiteral("SelStart"), 0).toInt());
    const QString sel_text = bag.read(QStringLiteral("SelText"), QString()).toString();
    // Only a non-empty stored selection text is inserted, and it replaces whatever the two lines
    // above selected.
    if (!sel_text.isEmpty()) Set_SelText(sel_text.toStdString());
}

// Writes the same names in the same order as ReadProperties, each with a default beside it; the
// two must be changed together.
void In_Numeric::WriteProperties(pf::PropertyBag& bag) const {
    const QFont screen_font = parentWidget() ? parentWidget()->font() : font();
    bag.write(QStringLiteral("Font"), Font(), screen_font);
    bag.write(QStringLiteral("FontName"), QString::fromStdString(FontName()), QString());
    bag.write(QStringLiteral("FontBold"), FontBold(), false);
    bag.write(QStringLiteral("FontItalic"), FontItalic(), false);
    bag.write(QStringLiteral("FontSize"), FontSize(), 0.0f);
    bag.write(QStringLiteral("FontStrikethru"), FontStrikethru(), false);
    bag.write(QStringLiteral("FontTransparent"), FontTransparent(), true);
    bag.write(QStringLiteral("FontUnderline"), FontUnderline(), false);
    bag.write(QStringLiteral("ForeColor"), ForeColor(), pf::kSystemWindowText);
    bag.write(QStringLiteral("Mask"), QString::fromStdString(mask_), QString());
    bag.write(QStringLiteral("MaxLength"), MaxLength(), 0);
    bag.write(QStringLiteral("DoubleValue"), 0.0, 0.0);
    bag.write(QStringLiteral("IntValue"), 0, 0);
    bag.write(QStringLiteral("IsDouble"), is_double_, false);
    bag.write(QStringLiteral("InactiveColor"), inactive_color_, pf::kSystemWindow);
    bag.write(QStringLiteral("ActiveColor"), active_color_, 0x00C0C0FFu);
    bag.write(QStringLiteral("Text"), QString::fromStdString(Text()), QStringLiteral("Text1"));
    bag.write(QStringLiteral("Alignment"), static_cast<int>(Alignment()), 1);
    bag.write(QStringLiteral("Enabled"), Enabled(), true);
    bag.write(QStringLiteral("BackColor"), BackColor(), pf::kSystemWindow);
    bag.write(QStringLiteral("Appearance"), static_cast<int>(appearance_), 1);
    bag.write(QStringLiteral("BorderStyle"), static_cast<int>(BorderStyle()), 1);
    bag.write(QStringLiteral("SelLength"), SelLength(), 0);
    bag.write(QStringLiteral("SelStart"), SelStart(), 0);
    bag.write(QStringLiteral("SelText"), QString::fromStdString(SelText()), QString());
}

}  // namespace orvane

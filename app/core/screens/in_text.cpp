/*
 * Implements InText and InText_Multi, two boxes that pass the box's key, change and click events
 * to the screen, select all and paint the focus colour on focus, and turn Enter into a focus move
 * through Enter_Move_On. Paste filters strip the control characters that typing could not produce.
 * InText_Multi also keeps a copy of its text at each focus, change and click and puts it back when
 * Enter moves on. Shared helpers read and write the stored properties in a fixed order that each
 * control's ReadProperties and WriteProperties interleave with its own members.
 */
#include "app/core/screens/in_text.h"

#include "platform/forms/application.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/keys.h"
#include "platform/forms/line_text_box.h"
#include "platform/forms/multi_line_text_box.h"

namespace orvane {

namespace pf = platform::forms;

// Enter moves on like Tab: one Tab keystroke, queued so that the screen's
// KeyDown handler has run before the focus moves. Shift held with Enter is
// held for the Tab too, so Shift+Enter moves back; Ctrl and Alt are left out
// because they would turn the Tab into another command.
void Enter_Move_On(int shift_held) {
    pf::do_events();
    // Only the Shift bit of shift_held reaches the Tab: Ctrl+Shift+Enter still sends Shift+Tab,
    // and Ctrl or Alt alone adds nothing.
    pf::send_key(Qt::Key_Tab, pf::modifiers_of(shift_held & pf::kShiftMask));
}

namespace {

constexpr int kEnter = 13;

// Typed text never holds a control character; neither may pasted text.
QString one_line_paste(const QString& text) {
    // Example: "12\t34\r\n" pastes as "1234", since tab, CR and LF fall below 32 and DEL is
    // excluded too.
    QString out;
    for (QChar c : text) {
        if (c.unicode() >= 32 && c.unicode() != 0x7F) out += c;
    }
    return out;
}

// Line breaks can be typed (Ctrl+Enter), other control characters cannot.
QString multi_line_paste(const QString& text) {
    QString out;
    // Line breaks are first put in the editor's form by to_editor_breaks; then '\n' is the only
    // control character kept, so "a\tb" pastes as "ab".
    for (QChar c : pf::to_editor_breaks(text)) {
        if (c == QLatin1Char('\n') || (c.unicode() >= 32 && c.unicode() != 0x7F)) out += c;
    }
    return out;
}

// The stored properties both text controls share, in their stored order up
// to (and without) the control's own member.
void read_font_properties(pf::BoxControl& c, const pf::PropertyBag& bag, const QFont& screen_font) {
    // Font comes first and the single font settings after it, so each is set after the whole Font
    // has been applied.
    QFont font = bag.read(QStringLiteral("Font"), screen_font).value<QFont>();
    c.Set_Font(font);
    c.Set_FontName(bag.read(QStringLiteral("FontName"), QStringLiteral("ＭＳ Ｐゴシック")).toString().toStdString());
    c.Set_FontBold(bag.read(QStringLiteral("FontBold"), false).toBool());
    c.Set_FontItalic(bag.read(QStringLiteral("FontItalic"), false).toBool());
    c.Set_FontStrikethru(bag.read(QStringLiteral("FontStrikethru"), false).toBool());
    c.Set_FontUnderline(bag.read(QStringLiteral("FontUnderline"), false).toBool());
    c.Set_FontSize(bag.read(QStringLiteral("FontSize"), 9.0f).toFloat());
    c.Set_FontTransparent(bag.read(QStringLiteral("FontTransparent"), true).toBool());
    c.Set_ForeColor(bag.read(QStringLiteral("ForeColor"), pf::kSystemWindowText).toUInt());
}

// Mirrors read_font_properties name for name and in the same order; a property added to one
// belongs in the same place in the other.
void write_font_properties(const pf::BoxControl& c, pf::PropertyBag& bag, const QFont& screen_font) {
    bag.write(QStringLiteral("Font"), c.Font(), screen_font);
    bag.write(QStringLiteral("FontName"), QString::fromStdString(c.FontName()), QString());
    bag.write(QStringLiteral("FontBold"), c.FontBold(), false);
    bag.write(QStringLiteral("FontItalic"), c.FontItalic(), false);
    bag.write(QStringLiteral("FontStrikethru"), c.FontStrikethru(), false);
    bag.write(QStringLiteral("FontUnderline"), c.FontUnderline(), false);
    bag.write(QStringLiteral("FontSize"), c.FontSize(), 0.0f);
    bag.write(QStringLiteral("FontTransparent"), c.FontTransparent(), true);
    bag.write(QStringLiteral("ForeColor"), c.ForeColor(), pf::kSystemWindowText);
}

// Alignment to BorderStyle, around the control's own member.
void read_box_properties(pf::BoxControl& c, const pf::PropertyBag& bag) {
    // The text controls' alignment default is 0, where In_Numeric's is 1.
    c.Set_Alignment(static_cast<std::int16_t>(bag.read(QStringLiteral("Alignment"), 0).toInt()));
    // A missing Text gives "Text1", the same text both constructors start with.
    c.Set_Text(bag.read(QStringLiteral("Text"), QStringLiteral("Text1")).toString().toStdString());
    c.Set_MaxLength(bag.read(QStringLiteral("MaxLength"), 0).toInt());
}

// Read after the control's IMEMode, which sits between the box group and this group in the stored
// order.
void read_tail_properties(pf::BoxControl& c, const pf::PropertyBag& bag) {
    c.Set_Enabled(bag.read(QStringLiteral("Enabled"), true).toBool());
    c.Set_BackColor(bag.read(QStringLiteral("BackColor"), pf::kSystemWindow).toUInt());
}

void write_box_properties(const pf::BoxControl& c, pf::PropertyBag& bag) {
    bag.write(QStringLiteral("Alignment"), static_cast<int>(c.Alignment()), 0);
    bag.write(QStringLiteral("Text"), QString::fromStdString(c.Text()), QStringLiteral("Text1"));
    bag.write(QStringLiteral("MaxLength"), c.MaxLength(), 0);
}

void write_tail_properties(const pf::BoxControl& c, pf::PropertyBag& bag) {
    bag.write(QStringLiteral("Enabled"), c.Enabled(), true);
    bag.write(QStringLiteral("BackColor"), c.BackColor(), pf::kSystemWindow);
}

// The screen's font when the control has a parent, else its own; both directions use it as the
// Font property's default.
QFont screen_font_of(const QWidget* control) {
    return control->parentWidget() ? control->parentWidget()->font() : control->font();
}

}  // namespace

// Only mode 3 turns the input method off; every other value, 0, 4 and 6 included, lets it on, so
// the finer modes are stored but not told apart.
void Apply_IME_Mode(QWidget* box, std::int16_t mode) { box->setAttribute(Qt::WA_InputMethodEnabled, mode != 3); }

// ---- InText ---------------------------------------------------------------

InText::InText(QWidget* parent) : BoxControl(new pf::LineTextBox, parent) {
    auto* box = line_box();
    box->setText(QStringLiteral("Text1"));
    // Pasted text loses its control characters, so no line break reaches a one-line box.
    box->set_paste_filter(one_line_paste);

    connect(box, &pf::LineTextBox::KeyDown, this, &InText::Input_Area_KeyDown);
    connect(box, &pf::LineTextBox::KeyPress, this, &InText::Input_Area_KeyPress);
    // Key up, change and click pass through unchanged; only key down and key press get handling of
    // their own.
    connect(box, &pf::LineTextBox::KeyUp, this, [this](int& code, int& shift) { emit KeyUp(code, shift); });
    connect(box, &pf::LineTextBox::Change, this, [this] { emit Change(); });
    connect(box, &pf::LineTextBox::Click, this, [this] { emit Click(); });

    auto* focus = pf::FocusEvents::of(box);
    // Paints the focus colour and selects all; losing the focus paints the system window colour,
    // not the stored BackColor.
    connect(focus, &pf::FocusEvents::GotFocus, this, [this, box] {
        paint_background(Focus_Back_Color);
        box->setSelection(0, static_cast<int>(box->text().size()));
    });
    connect(focus, &pf::FocusEvents::LostFocus, this, [this] { paint_background(pf::kSystemWindow); });
}

// As in In_Numeric: Shift is taken before the screen's handler, and a handler that zeroes the key
// code stops the move.
void InText::Input_Area_KeyDown(int& key_code, int& shift) {
    const int held = shift;
    emit KeyDown(key_code, shift);
    if (key_code == kEnter) {
        key_code = 0;
        Enter_Move_On(held);
    }
}

void InText::Input_Area_KeyPress(int& key_ascii) {
    emit KeyPress(key_ascii);
    if (key_ascii == kEnter) key_ascii = 0;  // no beep, no line break
}

// The mode is applied to the input area at once as well as stored.
void InText::Set_IMEMode(std::int16_t mode) {
    ime_mode_ = mode;
    Apply_IME_Mode(Input_Area(), mode);
    emit PropertyChanged(QStringLiteral("IMEMode"));
}

void InText::Set_BackStyle(std::int16_t style) {
    back_style_ = style;
    emit PropertyChanged(QStringLiteral("BackStyle"));
}

// Order matches WriteProperties: font group, box group, IMEMode, tail group, BackStyle,
// BorderStyle.
void InText::ReadProperties(const pf::PropertyBag& bag) {
    read_font_properties(*this, bag, screen_font_of(this));
    read_box_properties(*this, bag);
    Set_IMEMode(static_cast<std::int16_t>(bag.read(QStringLiteral("IMEMode"), 0).toInt()));
    read_tail_properties(*this, bag);
    Set_BackStyle(static_cast<std::int16_t>(bag.read(QStringLiteral("BackStyle"), 0).toInt()));
    Set_BorderStyle(static_cast<std::int16_t>(bag.read(QStringLiteral("BorderStyle"), 1).toInt()));
}

void InText::WriteProperties(pf::PropertyBag& bag) const {
    write_font_properties(*this, bag, screen_font_of(this));
    write_box_properties(*this, bag);
    bag.write(QStringLiteral("IMEMode"), static_cast<int>(ime_mode_), 0);
    write_tail_properties(*this, bag);
    bag.write(QStringLiteral("BackStyle"), static_cast<int>(back_style_), 0);
    bag.write(QStringLiteral("BorderStyle"), static_cast<int>(BorderStyle()), 1);
}

// ---- InText_Multi -----------------------------------------------------------

InText_Multi::InText_Multi(QWidget* parent) : BoxControl(new pf::MultiLineTextBox, parent) {
    auto* box = multi_box();
    box->setPlainText(QStringLiteral("Text1"));
    box->setToolTip(QStringLiteral("改行は[Ctrl]+[Enter]です"));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Pasted line breaks survive, other control characters do not.
    box->set_paste_filter(multi_line_paste);

    connect(box, &pf::MultiLineTextBox::KeyDown, this, &InText_Multi::Input_Area_KeyDown);
    connect(box, &pf::MultiLineTextBox::KeyPress, this, &InText_Multi::Input_Area_KeyPress);
    connect(box, &pf::MultiLineTextBox::KeyUp, this, [this](int& code, int& shift) { emit KeyUp(code, shift); });
    // The copy is taken after the screen's handler, so it holds the text as that handler left it.
    connect(box, &pf::MultiLineTextBox::Change, this, [this] {
        emit Change();
        save_text();
    });
    connect(box, &pf::MultiLineTextBox::Click, this, [this] {
        emit Click();
        save_text();
    });

    auto* focus = pf::FocusEvents::of(box);
    // On focus the copy is taken as well, so an Enter before any change restores the text as it
    // was on entry.
    connect(focus, &pf::FocusEvents::GotFocus, this, [this, box] {
        paint_background(Focus_Back_Color);
        box->select_all_text();
        save_text();
    });
    connect(focus, &pf::FocusEvents::LostFocus, this, [this] { paint_background(pf::kSystemWindow); });
}

void InText_Multi::save_text() { saved_text_ = multi_box()->text(); }

void InText_Multi::Input_Area_KeyDown(int& key_code, int& shift) {
    const int held = shift;
    emit KeyDown(key_code, shift);
    // Only Ctrl alone lets Enter through to the box; with Ctrl+Shift this test fails and Enter
    // moves the focus as usual.
    if (shift == pf::kCtrlMask) return;  // Ctrl+Enter reaches the box and breaks the line
    if (key_code == kEnter) {
        key_code = 0;
        // Before the focus moves, the box is set to the copy saved at the last focus, change or
        // click.
        multi_box()->setText(saved_text_);
        Enter_Move_On(held);
    }
}

void InText_Multi::Input_Area_KeyPress(int& key_ascii) {
    emit KeyPress(key_ascii);
    // As in InText, an Enter character still arriving is dropped, so the box inserts no line break
    // from it.
    if (key_ascii == kEnter) key_ascii = 0;
}

void InText_Multi::Set_IMEMode(std::int16_t mode) {
    ime_mode_ = mode;
    Apply_IME_Mode(Input_Area(), mode);
    emit PropertyChanged(QStringLiteral("IMEMode"));
}

// Stored and reported only.
void InText_Multi::Set_Mask(std::string_view mask) {
    mask_ = std::string(mask);
    emit PropertyChanged(QStringLiteral("Mask"));
}

// Mask sits between the font group and the box group in the stored order; this control has no
// BackStyle.
void InText_Multi::ReadProperties(const pf::PropertyBag& bag) {
    read_font_properties(*this, bag, screen_font_of(this));
    Set_Mask(bag.read(QStringLiteral("Mask"), QString()).toString().toStdString());
    read_box_properties(*this, bag);
    Set_IMEMode(static_cast<std::int16_t>(bag.read(QStringLiteral("IMEMode"), 0).toInt()));
    read_tail_properties(*this, bag);
    Set_BorderStyle(static_cast<std::int16_t>(bag.read(QStringLiteral("BorderStyle"), 1).toInt()));
}

// Keeps the same names and order as ReadProperties above.
void InText_Multi::WriteProperties(pf::PropertyBag& bag) const {
    write_font_properties(*this, bag, screen_font_of(this));
    bag.write(QStringLiteral("Mask"), QString::fromStdString(mask_), QString());
    write_box_properties(*this, bag);
    bag.write(QStringLiteral("IMEMode"), static_cast<int>(ime_mode_), 0);
    write_tail_properties(*this, bag);
    bag.write(QStringLiteral("BorderStyle"), static_cast<int>(BorderStyle()), 1);
}

}  // namespace orvane

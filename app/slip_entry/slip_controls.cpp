/*
 * Creates the slip screen's controls one call at a time: each helper builds the widget under its
 * parent, names it (with an array index unless No_Index) and places it in twips through place,
 * then applies the screen's fonts, colours and input settings. Caption is the base of the heading,
 * column and value labels, which restyle the label it returns. Input fields get their maximum
 * length and IME mode before Set_Text(""), so they start empty. Telephone_Row lays out a row of
 * three number fields and two dashes, and writes the fields it makes back through the pointers it
 * is given.
 */
#include "app/slip_entry/slip_controls.h"

#include "platform/forms/control_names.h"
#include "platform/forms/fonts.h"
#include "platform/forms/picture_button.h"

namespace orvane::slip_controls {

namespace pf = platform::forms;

namespace {

// With No_Index the control is named alone; otherwise it joins the control array of that name at
// `index`.
void place(QWidget* control, std::string_view name, int index, TwipsRect r) {
    if (index == No_Index)
        pf::name_control(control, name);
    else
        pf::name_control(control, name, index);
    pf::set_geometry_twips(control, r.left, r.top, r.width, r.height);
}

}  // namespace

// Converts from the view's size rather than looking for a terminating null, because a string_view
// need not be null-terminated.
QString qtext(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QLabel* Caption(QWidget* parent, std::string_view name, int index, std::string_view text, TwipsRect r, bool red) {
    auto* label = new QLabel(qtext(text), parent);
    place(label, name, index, r);
    label->setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9.75));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Red is only for the captions of required fields; other captions keep the default colour.
    if (red) pf::set_foreground(label, Caption_Red);
    return label;
}

Name_Label* Name_Box(QWidget* parent, std::string_view name, int index, TwipsRect r) {
    auto* label = new Name_Label(parent);
    place(label, name, index, r);
    return label;
}

// The length limit is set before the field is emptied.
In_Numeric* Numeric(QWidget* parent, std::string_view name, int index, TwipsRect r, int max_length) {
    auto* field = new In_Numeric(parent);
    place(field, name, index, r);
    field->Set_MaxLength(max_length);
    field->Set_Text("");
    return field;
}

// The Ime enum value is passed as the field's IME mode number.
InText* Text(QWidget* parent, std::string_view name, int index, TwipsRect r, int max_length, Ime ime) {
    auto* field = new InText(parent);
    place(field, name, index, r);
    field->Set_MaxLength(max_length);
    field->Set_IMEMode(static_cast<std::int16_t>(ime));
    field->Set_Text("");
    return field;
}

// A multi-line field is never part of a control array.
InText_Multi* Multi(QWidget* parent, std::string_view name, TwipsRect r, int max_length, Ime ime) {
    auto* field = new InText_Multi(parent);
    place(field, name, No_Index, r);
    field->Set_MaxLength(max_length);
    field->Set_IMEMode(static_cast<std::int16_t>(ime));
    field->Set_Text("");
    return field;
}

QPushButton* Small_Button(QWidget* parent, std::string_view name, int index, std::string_view caption,
                          std::string_view tooltip, TwipsRect r) {
    auto* button = new QPushButton(qtext(caption), parent);
    place(button, name, index, r);
    button->setToolTip(qtext(tooltip));
    button->setCursor(Qt::PointingHandCursor);
    // Clicked, it takes the focus (so the field being left finishes first),
    // but Enter never walks onto it.
    button->setFocusPolicy(Qt::ClickFocus);
    button->setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 8.25));
    return button;
}

// Each bar button has the same size and top, 1365 by 360 twips at 60 twips down the bar, so only
// `left` tells them apart.
pf::PictureButton* Bar_Button(QWidget* bar, std::string_view name, std::string_view caption, std::string_view tooltip,
                              int left) {
    auto* button = new pf::PictureButton(qtext(caption), bar);
    pf::name_control(button, name);
    pf::set_geometry_twips(button, left, 60, 1365, 360);
    button->setToolTip(qtext(tooltip));
    button->setCursor(Qt::PointingHandCursor);
    // Like the small buttons, a bar button takes the focus only when clicked.
    button->setFocusPolicy(Qt::ClickFocus);
    button->setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9.75, true));
    return button;
}

void Make_Display_Only(In_Numeric* field) {
    field->Set_Enabled(false);
    // Its value stays as legible as a typed one (not the pale disabled text).
    field->Set_ForeColor(pf::kSystemWindowText);
    // The inactive colour and the back colour are the same grey, so the field looks the same
    // whether or not it is shown as inactive.
    field->Set_InactiveColor(Display_Grey);
    field->Set_BackColor(Display_Grey);
}

QFrame* Block_Box(QWidget* parent, std::string_view name, int index, TwipsRect r, pf::OleColor back,
                  pf::OleColor border) {
    auto* box = new QFrame(parent);
    place(box, name, index, r);
    box->setFrameShape(QFrame::Box);
    box->setFrameShadow(QFrame::Plain);
    // A line width of 2 gives the border a visible weight; its colour is the foreground set below.
    box->setLineWidth(2);
    box->setAutoFillBackground(true);
    pf::set_background(box, back);
    pf::set_foreground(box, border);
    return box;
}

// Every heading is a "Label13" array member, so `index` must differ from one block to another.
QLabel* Block_Heading(QWidget* parent, int index, std::string_view text, TwipsRect r, pf::OleColor back) {
    QLabel* label = Caption(parent, "Label13", index, text, r);
    label->setAutoFillBackground(true);
    pf::set_background(label, back);
    pf::set_foreground(label, pf::rgb(255, 255, 255));
    label->setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 11.25, true));
    // The indent keeps the white text off the coloured edge of the bar.
    label->setIndent(6);
    return label;
}

QFrame* Detail_Frame(QWidget* parent, std::string_view name, TwipsRect r) {
    auto* frame = new QFrame(parent);
    place(frame, name, No_Index, r);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

// Array indexes start at 1 and follow the order of the columns.
void Column_Headings(QWidget* parent, const Goods_Columns& columns) {
    int index = 1;
    for (const Goods_Column& c : columns) {
        // Every heading sits 45 twips down and is 270 twips tall; only each column's left edge and
        // width vary.
        QLabel* label = Caption(parent, "Label5", index++, c.caption, {c.left, 45, c.width, 270});
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        pf::set_background(label, pf::rgb(64, 64, 64));
        pf::set_foreground(label, pf::rgb(255, 255, 255));
    }
}

QLabel* Value_Box(QWidget* parent, std::string_view name, TwipsRect r) {
    // Starts as an empty caption; the value is written later.
    QLabel* label = Caption(parent, name, No_Index, "", r);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAutoFillBackground(true);
    pf::set_background(label, pf::rgb(255, 255, 255));
    label->setIndent(4);
    return label;
}

// Places left to right: with left = 1000, the fields start at 1000, 2005 and 3010 and the dashes
// at 1825 and 2830, which is 2835 twips in all.
void Telephone_Row(QWidget* parent, int top, int left, std::array<In_Numeric**, 3> parts,
                   std::array<std::pair<std::string_view, int>, 2> dashes, std::array<std::string_view, 3> names) {
    constexpr int Part_Width = 825;
    constexpr int Dash_Width = 180;
    int x = left;
    for (std::size_t i = 0; i < 3; ++i) {
        In_Numeric* part = Numeric(parent, names[i], No_Index, {x, top, Part_Width, 315}, 5);
        part->Set_Alignment(0);  // left-aligned, unlike other numbers
        *parts[i] = part;
        x += Part_Width;
        if (i < 2) {
            const auto& [dash_name, dash_index] = dashes[i];
            // Only two dashes are made, one after each of the first two fields.
            Caption(parent, dash_name, dash_index, "-", {x, top, Dash_Width, 315})->setAlignment(Qt::AlignCenter);
            x += Dash_Width;
        }
    }
}

}  // namespace orvane::slip_controls

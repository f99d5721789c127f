/*
 * Builds the customer fields as child widgets of one screen, placing each in twips from the shared
 * Caption_Left, Field_Left and Row_Height columns. The small makers (Caption, Numeric, Text,
 * Multi, Name_Box) each create, name and place a single control. Code, Zip_Search and Telephone
 * combine them into a row, and Address and Terms combine rows into the groups that the screens
 * later link by name. The only state is the parent widget and the two widths set at construction,
 * so the makers may be called in any order.
 */
#include "app/masters/customer_fields.h"

#include "app/core/in_numeric.h"
#include "app/core/in_text.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;
using namespace customer_fields;

namespace {

// A required field is shown only through its caption's colour; the widgets themselves keep no
// required flag.
constexpr pf::OleColor Required_Red = 0x000000FF;
constexpr pf::OleColor Black = 0x00000000;

// Converts with an explicit length, so a string_view without a terminating NUL is read only up to
// its size.
QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

Customer_Fields::Customer_Fields(QWidget* screen, int multi_width, int name_width)
    : screen_(screen), multi_width_(multi_width), name_width_(name_width) {}

// The optional name lets the screen reach the caption by control name, as Terms does for the tax
// caption; captions without a name stay anonymous.
QLabel* Customer_Fields::Caption(std::string_view text, int top, bool required, const char* name) const {
    auto* label = new QLabel(qtext(text), screen_);
    if (name) pf::name_control(label, name);
    pf::set_foreground(label, required ? Required_Red : Black);
    pf::set_geometry_twips(label, Caption_Left, top, Caption_Width, Row_Height);
    return label;
}

// digits becomes the maximum length, and the height is always Row_Height. Only left and width
// vary, which is what lets Telephone put three fields in one row.
In_Numeric* Customer_Fields::Numeric(const char* name, int left, int top, int width, int digits) const {
    auto* field = new In_Numeric(screen_);
    pf::name_control(field, name);
    field->Set_MaxLength(digits);
    pf::set_geometry_twips(field, left, top, width, Row_Height);
    return field;
}

// Text fields always start at Field_Left; ime goes straight to Set_IMEMode, and Address passes 3
// with 8 characters for the postal code.
InText* Customer_Fields::Text(const char* name, int top, int width, int characters, std::int16_t ime) const {
    auto* field = new InText(screen_);
    pf::name_control(field, name);
    field->Set_MaxLength(characters);
    field->Set_IMEMode(ime);
    pf::set_geometry_twips(field, Field_Left, top, width, Row_Height);
    return field;
}

// Every multi-line field shares the width given at construction.
InText_Multi* Customer_Fields::Multi(const char* name, int top, int height) const {
    auto* field = new InText_Multi(screen_);
    pf::name_control(field, name);
    field->Set_MaxLength(120);
    field->Set_IMEMode(4);  // hiragana
    pf::set_geometry_twips(field, Field_Left, top, multi_width_, height);
    return field;
}

QLabel* Customer_Fields::Name_Box(const char* name, int top) const {
    auto* label = new QLabel(screen_);
    pf::name_control(label, name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    // The box starts 540 twips right of Field_Left, just past the 480-wide code field that Code
    // creates, which leaves a 60-twip gap.
    pf::set_geometry_twips(label, Field_Left + 540, top, name_width_, Row_Height);
    return label;
}

std::pair<In_Numeric*, QLabel*> Customer_Fields::Code(const char* name, const char* label_name, const char* title,
                                                      int top, int digits) const {
    // The caption's label is discarded, and it is always marked required, even when the title is
    // empty, as it is for the tax method.
    Caption(title, top, true);
    auto* field = Numeric(name, Field_Left, top, 480, digits);
    return {field, Name_Box(label_name, top)};
}

pf::PictureButton* Customer_Fields::Zip_Search(int top) const {
    auto* button = new pf::PictureButton(QStringLiteral("検"), screen_);
    pf::name_control(button, "TZsrc");
    button->setToolTip(QStringLiteral("住所を検索します"));
    // It sits at Field_Left + 1140, after the 1100-wide postal code that Address creates, with a
    // 40-twip gap.
    pf::set_geometry_twips(button, Field_Left + 1140, top, 360, Row_Height);
    return button;
}

std::array<In_Numeric*, 3> Customer_Fields::Telephone(int top, const std::array<const char*, 3>& names) const {
    std::array<In_Numeric*, 3> parts{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Each part is 800 wide and starts 960 after the one before: lefts 1200, 2160 and 3120,
        // which leaves 160-twip gaps for the dashes.
        parts[i] = Numeric(names[i], Field_Left + 960 * static_cast<int>(i), top, 800, 5);
        parts[i]->Set_Alignment(0);
    }
    // There are two dashes for three parts; dash i spans from the end of part i (Field_Left + 800
    // + i*960) to the start of part i+1, for example 2000 to 2160.
    for (int i = 0; i < 2; ++i) {
        auto* dash = new QLabel(QStringLiteral("-"), screen_);
        dash->setAlignment(Qt::AlignCenter);
        pf::set_geometry_twips(dash, Field_Left + 800 + i * 960, top, 160, Row_Height);
    }
    return parts;
}

// The three tops are separate parameters, so each screen sets its own row spacing; only the
// telephone caption's text differs.
Customer_Address_Fields Customer_Fields::Address(int zip_top, int address_top, int telephone_top,
                                                 std::string_view telephone_caption) const {
    Customer_Address_Fields a;
    Caption("〒", zip_top);
    a.In_TSZIP = Text("In_TSZIP", zip_top, 1100, 8, 3);
    a.TZsrc = Zip_Search(zip_top);
    Caption("住　　所", address_top);
    a.In_TSADDR = Multi("In_TSADDR", address_top);
    Caption(telephone_caption, telephone_top);
    // These names must equal the ones Link_Customer_Address hands to the Address_Block.
    a.In_TSTEL = Telephone(telephone_top, {"In_TSTEL1", "In_TSTEL2", "In_TSTEL3"});
    return a;
}

Customer_Terms_Fields Customer_Fields::Terms(int top, int step) const {
    Customer_Terms_Fields t;
    // Caption, field and name box share one row; digits is 1 for the methods and 2 for the closing
    // day.
    t.KSHOHO = Code("In_KSHOHO", "L_KSHOHO", "回収方法", top, 1);
    t.SKHOHO = Code("In_SKHOHO", "L_SKHOHO", "請求方法", top + step, 1);
    // The tax method's own caption is named and not required, while Code gets an empty title. The
    // named caption, the field and the name box share the billing row and are hidden below, but
    // In_KZHOHO still exists by name for Link_Customer_Codes.
    QLabel* tax_caption = Caption("課税方法", top + step, false, "Label_KZHOHO");
    t.KZHOHO = Code("In_KZHOHO", "L_KZHOHO", "", top + step, 1);
    for (QWidget* w : {static_cast<QWidget*>(tax_caption), static_cast<QWidget*>(t.KZHOHO.first),
                       static_cast<QWidget*>(t.KZHOHO.second)})
        w->hide();
    // The rows are top, top+step and top+2*step, because the tax method takes no row of its own.
    t.SIME = Code("In_SIME", "L_SIME", "締　　日", top + 2 * step, 2);
    return t;
}

}  // namespace orvane

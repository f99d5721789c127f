// Parts of the slip screens' layout that stand alike on both: the delivery
// date line and the relay detail's delivering shop. Each screen gives the
// names its design gives their captions and where the parts stand.

#include <QFrame>
#include <QLabel>

#include "app/slip_entry/slip_controls.h"
#include "app/slip_entry/slip_screen_form.h"
#include "platform/forms/colors.h"

namespace orvane {

namespace pf = platform::forms;
using slip_controls::Caption;
using slip_controls::Ime;
using slip_controls::Make_Display_Only;
using slip_controls::Name_Box;
using slip_controls::No_Index;
using slip_controls::Numeric;
using slip_controls::Small_Button;
using slip_controls::Text;

// Every part of the line is placed by an offset from box_left, so moving box_left moves the whole
// line. For example, with box_left 1000 the caption spans 115 to 985, the white box 1000 to 2500,
// the time caption starts at 2725 and the parent slip number at 7345.
void Slip_Screen_Form::build_delivery_date_line(int box_left, int y, int h, const Date_Line& names) {
    const int x = box_left;
    Caption(this, names.date_caption.name, names.date_caption.index, "配 達 日", {x - 885, y, 870, h}, true);
    // The date parts are flat and borderless on one white box.
    QLabel* date_box = Caption(this, "Label9", No_Index, "", {x, y, 1500, h});
    date_box->setAutoFillBackground(true);
    date_box->setFrameShape(QFrame::Box);
    pf::set_background(date_box, pf::rgb(255, 255, 255));
    for (int i = 0; i < 3; ++i) {
        // The parts are 330 wide and 555 apart, inset 45 from the box's left and 30 from its top
        // and bottom. That puts them at x+45, x+600 and x+1155, so the slashes at x+420 and x+975
        // fall in the gaps and the last part ends at x+1485, inside the 1500-wide box.
        In_Numeric* part = Numeric(this, "In_HTDATE", i, {x + 45 + 555 * i, y + 30, 330, h - 60}, 2);
        // With appearance and border off, the three parts show as one field on the white box.
        part->Set_Appearance(0);
        part->Set_BorderStyle(0);
        In_HTDATE[static_cast<std::size_t>(i)] = part;
    }
    Caption(this, "Label10", 0, "/", {x + 420, y + 30, 165, h - 60})->setAlignment(Qt::AlignCenter);
    Caption(this, "Label10", 1, "/", {x + 975, y + 30, 165, h - 60})->setAlignment(Qt::AlignCenter);

    Caption(this, names.time_caption.name, names.time_caption.index, "配達時間", {x + 1725, y, 870, h});
    In_HTTIME = Text(this, "In_HTTIME", No_Index, {x + 2625, y, 2400, h}, 13, Ime::Hiragana);

    L_UCHINO = Caption(this, "L_UCHINO", No_Index, "親伝票番号", {x + 5235, y, 1080, h});
    In_UCHINO = Numeric(this, "In_UCHINO", No_Index, {x + 6345, y, 1440, h}, names.parent_no_digits);
}

// The rows stand 360 twips apart from 120 down to 1560. The caption index at each position comes
// from the layout in the order quantity, goods, fee, expenses, total, tax.
In_Numeric* Slip_Screen_Form::build_relay_amounts(const Relay_Amounts_Layout& l) {
    constexpr int H = 315;
    constexpr int Cap = 120;
    const int w = l.caption_width;
    const int x = l.field_left;
    const auto caption = [&](int i, std::string_view text, platform::forms::TwipsRect r, bool red = false) {
        Caption(J_Meisai, l.caption_name, l.caption_index[static_cast<std::size_t>(i)], text, r, red);
    };
    caption(0, "数　　量", {Cap, 120, w, H}, true);
    In_JSU = Numeric(J_Meisai, "In_JSU", No_Index, {x, 120, l.quantity_width, H}, 3);
    // The name box is made before the unit code, so the code, a later sibling, draws over it where
    // the layout makes them overlap.
    L_JTANI = Name_Box(J_Meisai, "L_JTANI", No_Index, {l.unit_name_left, 120, 900, H});
    In_JTANI = Numeric(J_Meisai, "In_JTANI", No_Index, {l.unit_left, 120, l.unit_width, H}, 3);
    caption(1, "税込金額", {Cap, 480, w, H}, true);
    // The goods field's name differs by screen, so it is returned to the caller rather than kept
    // in a member here.
    In_Numeric* goods = Numeric(J_Meisai, l.goods_name, No_Index, {x, 480, 1545, H}, 11);
    caption(2, "手 数 料", {Cap, 840, w, H});
    In_JTESU = Numeric(J_Meisai, "In_JTESU", No_Index, {x, 840, 1545, H}, 11);
    caption(3, "諸 経 費", {Cap, 1200, w, H});
    In_JSHOKEIHI = Numeric(J_Meisai, "In_JSHOKEIHI", No_Index, {x, 1200, 1545, H}, 11);
    caption(4, "総　　額", {Cap, 1560, w, H});
    In_JTOTAL = Numeric(J_Meisai, "In_JTOTAL", No_Index, {x, 1560, 1545, H}, 11);
    caption(5, "(内消費税)", {l.tax_caption_left, 1560, 1050, H});
    // The tax field starts 1080 past its caption, which is 1050 wide, leaving a 30-twip gap.
    In_JTAX = Numeric(J_Meisai, "In_JTAX", No_Index, {l.tax_caption_left + 1080, 1560, 1545, H}, 11);
    Make_Display_Only(In_JTAX);
    return goods;
}

// The name, address and fax boxes take their widths from right minus their left edge, so all three
// end at right. For example, right 11000 gives the name box 2210 and the fax box 1370.
void Slip_Screen_Form::build_relay_shop_block(const Shop_Captions& captions, int right) {
    constexpr int H = 315;
    constexpr int Cap = 6000;
    constexpr int Field = 6930;
    Caption(J_Meisai, captions.shop.name, captions.shop.index, "配 達 店", {Cap, 120, 900, H});
    In_Youcd = Text(J_Meisai, "In_Youcd", No_Index, {Field, 120, 1200, H}, 8, Ime::Disabled);
    Jsrc = Small_Button(J_Meisai, "Jsrc", No_Index, "検索", "配達店を検索します", {8160, 120, 600, H});
    o_Younm = Name_Box(J_Meisai, "o_Younm", No_Index, {8790, 120, right - 8790, H});
    Caption(J_Meisai, captions.address.name, captions.address.index, "住所", {Cap, 480, 900, H});
    // At 675 high, the address spans 480 to 1155 and ends before the telephone line at 1200. It
    // wraps from the top left.
    o_Youaddr = Name_Box(J_Meisai, "o_Youaddr", No_Index, {Field, 480, right - Field, 675});
    o_Youaddr->setWordWrap(true);
    o_Youaddr->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Caption(J_Meisai, captions.tel.name, captions.tel.index, "TEL", {Cap, 1200, 900, H});
    o_Youtel = Name_Box(J_Meisai, "o_Youtel", No_Index, {Field, 1200, 1995, H});
    // The telephone box ends at 8925, 75 twips before the FAX caption.
    Caption(J_Meisai, captions.fax.name, captions.fax.index, "FAX", {9000, 1200, 600, H});
    o_Youfax = Name_Box(J_Meisai, "o_Youfax", No_Index, {9630, 1200, right - 9630, H});
}

}  // namespace orvane

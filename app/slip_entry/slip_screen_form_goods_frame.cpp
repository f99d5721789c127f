// The goods rows' frame of both slip screens: the column headings, five
// rows of fields in their columns, the scroll bar, the buttons that clear
// and add lines, and the totals under the rows.

#include <QFrame>
#include <QLabel>
#include <QScrollBar>

#include "app/slip_entry/slip_controls.h"
#include "app/slip_entry/slip_screen_form.h"
#include "platform/forms/control_names.h"

namespace orvane {

namespace pf = platform::forms;
using namespace slip_controls;

void Slip_Screen_Form::build_goods_frame() {
    using namespace goods_row;
    const Goods_Frame_Layout& g = goods_layout_;
    const auto& [code, name, quantity, unit, price, amount, tax] = g.columns;
    P_Meisai = Detail_Frame(this, "P_Meisai", g.frame);
    if (!g.shown_at_start) P_Meisai->hide();

    Column_Headings(P_Meisai, g.columns);
    Sclr = Small_Button(P_Meisai, "Sclr", No_Index, "全消去", "商品明細内容を初期化します", {60, 45, 660, 270});

    for (int j = 0; j < Rows; ++j) {
        const auto r = static_cast<std::size_t>(j);
        const int y = Top(j);
        Sclr_S[r] = Small_Button(P_Meisai, "Sclr_S", j, "×", "この行の商品明細内容を削除します",
                                 {Delete_Left, y, Delete_Width, Height});
        QLabel* seq = Caption(P_Meisai, "L_Seq", j, std::to_string(j + 1), {Seq_Left, y, Seq_Width, Height});
        seq->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        L_Seq[r] = seq;
        In_SHCD[r] = Numeric(P_Meisai, "In_SHCD", j, {code.left, y, code.width, Height}, 5);
        In_SHNAME[r] = Text(P_Meisai, "In_SHNAME", j, {name.left, y, name.width, Height}, 40, Ime::Hiragana);
        In_SU[r] = Numeric(P_Meisai, "In_SU", j, {quantity.left, y, quantity.width, Height}, g.quantity_length);
        // The unit and tax-class codes stand over the left edge of their
        // names; they open while they have the focus.
        L_TANI[r] = Name_Box(P_Meisai, "L_TANI", j, {unit.left, y, unit.width, Height});
        In_TANI[r] = Numeric(P_Meisai, "In_TANI", j, {unit.left, y, g.code_rest_width, Height}, 3);
        In_TANKA[r] = Numeric(P_Meisai, "In_TANKA", j, {price.left, y, price.width, Height}, 11);
        In_KIN[r] = Numeric(P_Meisai, "In_KIN", j, {amount.left, y, amount.width, Height}, 11);
        Make_Display_Only(In_KIN[r]);
        L_KZKBN[r] = Name_Box(P_Meisai, "L_KZKBN", j, {tax.left, y, tax.width, Height});
        In_KZKBN[r] = Numeric(P_Meisai, "In_KZKBN", j, {tax.left, y, g.code_rest_width, Height}, 1);
    }

    VScroll = new QScrollBar(Qt::Vertical, P_Meisai);
    pf::name_control(VScroll, "VScroll");
    pf::set_geometry_twips(VScroll, Scroll_Left, Top(0), Scroll_Width, Top(Rows) - Top(0) - Row_Step + Height);
    VScroll->setRange(0, 0);
    VScroll->setSingleStep(1);
    VScroll->setPageStep(Rows);
    // Clicked, it takes the focus like a button, so the field being left
    // finishes before the rows change under it.
    VScroll->setFocusPolicy(Qt::ClickFocus);

    Sins = Small_Button(P_Meisai, "Sins", No_Index, "追加", g.add_tooltip, {60, Totals_Top, 660, 300});
    const auto [subtotal_index, tax_index, total_index] = g.totals_caption_index;
    Caption(P_Meisai, g.totals_caption_name, subtotal_index, "合　計", {5580, Totals_Top, 690, 330});
    In_SHOKEI = Numeric(P_Meisai, "In_SHOKEI", No_Index, {6285, Totals_Top, 1365, 330}, 11);
    Make_Display_Only(In_SHOKEI);
    Caption(P_Meisai, g.totals_caption_name, tax_index, "消費税", {7680, Totals_Top, 690, 330});
    In_TAX = Numeric(P_Meisai, "In_TAX", No_Index, {8385, Totals_Top, 1365, 330}, 11);
    Make_Display_Only(In_TAX);
    Caption(P_Meisai, g.totals_caption_name, total_index, "総　額", {9780, Totals_Top, 690, 330});
    In_TOTAL = Numeric(P_Meisai, "In_TOTAL", No_Index, {10485, Totals_Top, 1305, 330}, 11);
}

}  // namespace orvane

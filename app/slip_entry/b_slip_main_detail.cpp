// The two detail frames of the slip screen, one visible at a time: the
// shop's own goods lines (P_Meisai) and the amounts of a relay order
// (J_Meisai); and the order in which Enter walks the fields.

#include <QFrame>
#include <QLabel>
#include <QScrollBar>

#include "app/slip_entry/b_slip_main.h"
#include "app/slip_entry/goods_row_geometry.h"
#include "app/slip_entry/slip_controls.h"
#include "platform/forms/control_names.h"
#include "platform/forms/fonts.h"

namespace orvane {

namespace pf = platform::forms;
using namespace slip_controls;

void B_Slip_Main::build_relay_frame() {
    // The frame shares its top (6030 twips) with the goods-lines frame, because only one of the
    // two is visible at a time.
    J_Meisai = Detail_Frame(this, "J_Meisai", {60, 6030, 11955, 1905});

    constexpr int H = 315;
    // The captions are members of the Label4 control array, taken at indexes 26, 24, 23, 25, 36
    // and 35.
    In_JKIN = build_relay_amounts({.caption_name = "Label4",
                                   .caption_index = {26, 24, 23, 25, 36, 35},
                                   .caption_width = 900,
                                   .field_left = 1050,
                                   .quantity_width = 600,
                                   .unit_left = 1680,
                                   .unit_width = 15,
                                   .unit_name_left = 1695,
                                   .goods_name = "In_JKIN",
                                   .tax_caption_left = 2700});
    // Never shown; the slip insert reads it by name.
    QLabel* subtotal_caption = Caption(J_Meisai, "Label4", 34, "合　　計", {2700, 1200, 900, H});
    In_JSHOKEI = Numeric(J_Meisai, "In_JSHOKEI", No_Index, {3780, 1200, 1545, H}, 11);
    // Display only and hidden, yet still placed in the Enter order at position 74.
    Make_Display_Only(In_JSHOKEI);
    subtotal_caption->hide();
    In_JSHOKEI->hide();

    build_relay_shop_block({.shop = {"Label4", 5}, .address = {"Label6", 0}, .tel = {"Label6", 1}, .fax = {"Label6", 2}},
                           11835);

    // The notice starts hidden.
    L_Uchiwake = Caption(J_Meisai, "L_Uchiwake", No_Index, "※　1件扱い継続中です", {6000, 1560, 5835, H}, true);
    L_Uchiwake->hide();
    // The whole relay frame starts hidden.
    J_Meisai->hide();
}

// Builds a single chain of field pairs and links each field to the one after it. The trailing
// comments give each field's position in the chain.
void B_Slip_Main::set_enter_order() {
    std::vector<QWidget*> order = {
        In_DENKBN, In_HTDATE[0], In_HTDATE[1], In_HTDATE[2], In_HTTIME, In_UCHINO,                        // 0-5
        In_TDCD,   In_TDTEL1,    In_TDTEL2,    In_TDTEL3,    In_TDZIP,  In_TDADDR, In_TDNAME, In_TDBIKO,  // 6-13
        In_CNCD,   In_CNTEL1,    In_CNTEL2,    In_CNTEL3,    In_CNZIP,  In_CNADDR, In_CNNAME,             // 14-20
        In_KSHOHO, In_SKHOHO,    In_KZHOHO,    In_SIME,                                                   // 21-24
        In_HINSHU, In_YOTO,      In_HINMEI,    In_ONO,       In_FDBUN,  In_BIKO,                          // 25-30
    };
    // Each goods row takes six positions. Row j = 2, for example, spans 31 + 12 = 43 through 48,
    // and the last row ends at 60.
    for (std::size_t j = 0; j < Rows; ++j) {  // 31 + 6j .. 36 + 6j
        order.insert(order.end(), {In_SHCD[j], In_SHNAME[j], In_SU[j], In_TANI[j], In_TANKA[j], In_KZKBN[j]});
    }
    order.insert(order.end(), {In_SHOKEI, In_TAX, In_TOTAL,                                   // 61-63
                               In_JSU, In_JTANI, In_JKIN, In_JTESU, In_JSHOKEIHI, In_JTOTAL,  // 64-69
                               In_Youcd, In_TOKI[0], In_TOKI[1], In_TOKI[2],                  // 70-73
                               In_JSHOKEI, In_JTAX});                                         // 74-75
    // The line amounts come after all other fields, at positions 76 through 80.
    order.insert(order.end(), In_KIN.begin(), In_KIN.end());                                  // 76-80
    // For an order of 81 fields this makes 80 links, each from order[i - 1] to order[i].
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace orvane

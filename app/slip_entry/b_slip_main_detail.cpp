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
    J_Meisai = Detail_Frame(this, "J_Meisai", {60, 6030, 11955, 1905});

    constexpr int Cap = 120;
    constexpr int Field = 1050;
    constexpr int H = 315;
    Caption(J_Meisai, "Label4", 26, "数　　量", {Cap, 120, 900, H}, true);
    In_JSU = Numeric(J_Meisai, "In_JSU", No_Index, {Field, 120, 600, H}, 3);
    L_JTANI = Name_Box(J_Meisai, "L_JTANI", No_Index, {1695, 120, 900, H});
    In_JTANI = Numeric(J_Meisai, "In_JTANI", No_Index, {1680, 120, 15, H}, 3);
    Caption(J_Meisai, "Label4", 24, "税込金額", {Cap, 480, 900, H}, true);
    In_JKIN = Numeric(J_Meisai, "In_JKIN", No_Index, {Field, 480, 1545, H}, 11);
    Caption(J_Meisai, "Label4", 23, "手 数 料", {Cap, 840, 900, H});
    In_JTESU = Numeric(J_Meisai, "In_JTESU", No_Index, {Field, 840, 1545, H}, 11);
    Caption(J_Meisai, "Label4", 25, "諸 経 費", {Cap, 1200, 900, H});
    In_JSHOKEIHI = Numeric(J_Meisai, "In_JSHOKEIHI", No_Index, {Field, 1200, 1545, H}, 11);
    Caption(J_Meisai, "Label4", 36, "総　　額", {Cap, 1560, 900, H});
    In_JTOTAL = Numeric(J_Meisai, "In_JTOTAL", No_Index, {Field, 1560, 1545, H}, 11);
    Caption(J_Meisai, "Label4", 35, "(内消費税)", {2700, 1560, 1050, H});
    In_JTAX = Numeric(J_Meisai, "In_JTAX", No_Index, {3780, 1560, 1545, H}, 11);
    Make_Display_Only(In_JTAX);
    // Never shown; the slip insert reads it by name.
    QLabel* subtotal_caption = Caption(J_Meisai, "Label4", 34, "合　　計", {2700, 1200, 900, H});
    In_JSHOKEI = Numeric(J_Meisai, "In_JSHOKEI", No_Index, {3780, 1200, 1545, H}, 11);
    Make_Display_Only(In_JSHOKEI);
    subtotal_caption->hide();
    In_JSHOKEI->hide();

    constexpr int Shop_Cap = 6000;
    constexpr int Shop_Field = 6930;
    Caption(J_Meisai, "Label4", 5, "配 達 店", {Shop_Cap, 120, 900, H});
    In_Youcd = Text(J_Meisai, "In_Youcd", No_Index, {Shop_Field, 120, 1200, H}, 8, Ime::Disabled);
    Jsrc = Small_Button(J_Meisai, "Jsrc", No_Index, "検索", "配達店を検索します", {8160, 120, 600, H});
    o_Younm = Name_Box(J_Meisai, "o_Younm", No_Index, {8790, 120, 3045, H});
    Caption(J_Meisai, "Label6", 0, "住所", {Shop_Cap, 480, 900, H});
    o_Youaddr = Name_Box(J_Meisai, "o_Youaddr", No_Index, {Shop_Field, 480, 4905, 675});
    o_Youaddr->setWordWrap(true);
    o_Youaddr->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Caption(J_Meisai, "Label6", 1, "TEL", {Shop_Cap, 1200, 900, H});
    o_Youtel = Name_Box(J_Meisai, "o_Youtel", No_Index, {Shop_Field, 1200, 1995, H});
    Caption(J_Meisai, "Label6", 2, "FAX", {9000, 1200, 600, H});
    o_Youfax = Name_Box(J_Meisai, "o_Youfax", No_Index, {9630, 1200, 2205, H});

    L_Uchiwake = Caption(J_Meisai, "L_Uchiwake", No_Index, "※　1件扱い継続中です", {Shop_Cap, 1560, 5835, H}, true);
    L_Uchiwake->hide();
    J_Meisai->hide();
}

void B_Slip_Main::set_enter_order() {
    std::vector<QWidget*> order = {
        In_DENKBN, In_HTDATE[0], In_HTDATE[1], In_HTDATE[2], In_HTTIME, In_UCHINO,                        // 0-5
        In_TDCD,   In_TDTEL1,    In_TDTEL2,    In_TDTEL3,    In_TDZIP,  In_TDADDR, In_TDNAME, In_TDBIKO,  // 6-13
        In_CNCD,   In_CNTEL1,    In_CNTEL2,    In_CNTEL3,    In_CNZIP,  In_CNADDR, In_CNNAME,             // 14-20
        In_KSHOHO, In_SKHOHO,    In_KZHOHO,    In_SIME,                                                   // 21-24
        In_HINSHU, In_YOTO,      In_HINMEI,    In_ONO,       In_FDBUN,  In_BIKO,                          // 25-30
    };
    for (std::size_t j = 0; j < Rows; ++j) {  // 31 + 6j .. 36 + 6j
        order.insert(order.end(), {In_SHCD[j], In_SHNAME[j], In_SU[j], In_TANI[j], In_TANKA[j], In_KZKBN[j]});
    }
    order.insert(order.end(), {In_SHOKEI, In_TAX, In_TOTAL,                                   // 61-63
                               In_JSU, In_JTANI, In_JKIN, In_JTESU, In_JSHOKEIHI, In_JTOTAL,  // 64-69
                               In_Youcd, In_TOKI[0], In_TOKI[1], In_TOKI[2],                  // 70-73
                               In_JSHOKEI, In_JTAX});                                         // 74-75
    order.insert(order.end(), In_KIN.begin(), In_KIN.end());                                  // 76-80
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace orvane

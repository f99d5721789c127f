// The controls of the correction screen, each with its designed name, in
// the entry screen's arrangement: the slip line with the dates, the
// destination and orderer blocks with the orderer's terms, the goods
// header, the own-shop goods rows or the relay detail, the special notes,
// the button bar, and the side panel with the code list. Places are in
// twips, relative to the screen unless a control stands in a frame.

#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>

#include "app/core/screens/code_list.h"
#include "app/slip_edit/b_slip_ment.h"
#include "app/slip_edit/ment_row_geometry.h"
#include "app/slip_entry/slip_controls.h"
#include "platform/forms/control_names.h"
#include "platform/forms/fonts.h"
#include "platform/forms/grid.h"
#include "platform/forms/picture_button.h"

namespace orvane {

namespace pf = platform::forms;
using namespace slip_controls;

namespace {

// Base colour of the code list grid's cells, set in build_side_panel.
constexpr pf::OleColor White = pf::rgb(255, 255, 255);
// Background of the side panel label that stands behind the code list.
constexpr pf::OleColor Side_Panel_Grey = pf::rgb(128, 128, 128);
constexpr pf::OleColor Bar_Black = pf::rgb(0, 0, 0);
// Height in twips of most single-line captions and fields. Rows in the blocks stand 360 twips
// apart, so a 315-tall field leaves a 45-twip gap before the next row.
constexpr int H = 315;

// The blocks stand this much lower than on the entry screen: the slip's
// dates take a line of their own above them.
constexpr int Dy = 330;

}  // namespace

// Two lines across the top, at Y 90 and Y2 495. The first holds the slip number and the delivery
// date line; the second holds the registration, update and send dates and the hidden check box.
void B_Slip_Ment::build_slip_line() {
    constexpr int Y = 90;
    Caption(this, "Label1", 0, "伝票番号", {60, Y, 870, H}, true);
    L_DNO = Value_Box(this, "L_DNO", {960, Y, 1500, H});
    L_DNO->setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9.75, true));

    // Takes Label1 indices 1 and 2 for its date and time captions, so the second line's captions
    // continue at index 3 and every Label1 index from 0 to 5 is used once.
    build_delivery_date_line(3495, Y, H,
                             {.date_caption = {"Label1", 1}, .time_caption = {"Label1", 2}, .parent_no_digits = 10});

    constexpr int Y2 = 495;
    Caption(this, "Label1", 3, "登　録　日", {60, Y2, 1020, H});
    L_JCDATE = Value_Box(this, "L_JCDATE", {1110, Y2, 1050, H});
    Caption(this, "Label1", 4, "更　新　日", {2610, Y2, 1020, H});
    L_KSDATE = Value_Box(this, "L_KSDATE", {3645, Y2, 1050, H});
    Caption(this, "Label1", 5, "送　信　日", {5220, Y2, 1020, H});
    L_SSDATE = Value_Box(this, "L_SSDATE", {6270, Y2, 1050, H});
    // Built directly rather than through a helper, and hidden. Qt::ClickFocus keeps it out of Tab
    // focus, and set_enter_order does not list it.
    In_SSchk = new QCheckBox(this);
    pf::name_control(In_SSchk, "In_SSchk");
    pf::set_geometry_twips(In_SSchk, 7470, Y2, 2400, H);
    In_SSchk->setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9.75));
    In_SSchk->setFocusPolicy(Qt::ClickFocus);
    In_SSchk->hide();
}

void B_Slip_Ment::build_destination_block() {
    // The box's top is 630 + 330 = 960 and it is 3540 tall, so its bottom is at 4500. The 300-tall
    // heading covers its top edge, and the clear button sits inside that heading.
    Block_Box(this, "Shape1", 0, {60, 630 + Dy, 5985, 3540}, Todoke_Box_Back, Todoke_Box_Border);
    Block_Heading(this, 0, "お届け先", {60, 630 + Dy, 5985, 300}, Todoke_Box_Heading);
    Tclr = Small_Button(this, "Tclr", No_Index, "クリア", "届け先内容を初期化します", {5340, 660 + Dy, 660, 240});

    // Every caption in this block starts at Cap and every field at Field. The orderer block uses
    // the same layout shifted 6060 twips right.
    constexpr int Cap = 150;
    constexpr int Field = 1080;
    Caption(this, "Label2", 0, "コ ー ド", {Cap, 975 + Dy, 900, H});
    In_TDCD = Numeric(this, "In_TDCD", No_Index, {Field, 975 + Dy, 1020, H}, 6);
    Tsrc = Small_Button(this, "Tsrc", No_Index, "検索", "届け先を検索します", {2130, 975 + Dy, 600, H});

    Caption(this, "Label2", 1, "T E L", {Cap, 1335 + Dy, 900, H});
    Telephone_Row(this, 1335 + Dy, Field, {&In_TDTEL1, &In_TDTEL2, &In_TDTEL3},
                  {{{"Label8", No_Index}, {"Label7", No_Index}}}, {"In_TDTEL1", "In_TDTEL2", "In_TDTEL3"});

    L_Tdzip = Caption(this, "L_Tdzip", No_Index, "〒", {Cap, 1695 + Dy, 900, H});
    In_TDZIP = Text(this, "In_TDZIP", No_Index, {Field, 1695 + Dy, 1200, H}, 8, Ime::Disabled);
    TZsrc = Small_Button(this, "TZsrc", No_Index, "〒検索", "住所を検索します", {2310, 1695 + Dy, 750, H});

    L_Tdaddr = Caption(this, "L_Tdaddr", No_Index, "住    所", {Cap, 2055 + Dy, 900, H});
    // Address and name are two-line boxes 600 tall. The name's row, 2700, is 2055 + 600 + 45,
    // keeping the same 45-twip gap as the single-line rows.
    In_TDADDR = Multi(this, "In_TDADDR", {Field, 2055 + Dy, 4875, 600}, 120, Ime::Hiragana);
    Caption(this, "Label2", 2, "氏　　名", {Cap, 2700 + Dy, 900, H}, true);
    In_TDNAME = Multi(this, "In_TDNAME", {Field, 2700 + Dy, 4875, 600}, 120, Ime::Hiragana);
    Caption(this, "Label2", 3, "備　　考", {Cap, 3345 + Dy, 900, H});
    // The remarks box is taller, at 780, and ends at 3345 + 330 + 780 = 4455, just inside the
    // box's bottom at 4500.
    In_TDBIKO = Multi(this, "In_TDBIKO", {Field, 3345 + Dy, 4875, 780}, 120, Ime::Hiragana);
}

void B_Slip_Ment::build_orderer_block() {
    // Mirrors the destination block 6060 twips to the right: 60 becomes 6120, Cap 150 becomes
    // 6210, Field 1080 becomes 7140.
    Block_Box(this, "Shape1", 1, {6120, 630 + Dy, 5985, 3540}, Tokuisaki_Box_Back, Tokuisaki_Box_Border);
    Block_Heading(this, 1, "ご注文主", {6120, 630 + Dy, 5985, 300}, Tokuisaki_Box_Heading);
    Crireki =
        Small_Button(this, "Crireki", No_Index, "履歴", "得意先の取引履歴を表示します", {10740, 660 + Dy, 660, 240});
    Cclr = Small_Button(this, "Cclr", No_Index, "クリア", "注文主内容を初期化します", {11430, 660 + Dy, 630, 240});

    constexpr int Cap = 6210;
    constexpr int Field = 7140;
    Caption(this, "Label3", 0, "コ ー ド", {Cap, 975 + Dy, 900, H});
    In_CNCD = Numeric(this, "In_CNCD", No_Index, {Field, 975 + Dy, 1020, H}, 6);
    Csrc = Small_Button(this, "Csrc", No_Index, "検索", "注文主を検索します", {8190, 975 + Dy, 600, H});

    Caption(this, "Label3", 1, "T E L", {Cap, 1335 + Dy, 900, H});
    Telephone_Row(this, 1335 + Dy, Field, {&In_CNTEL1, &In_CNTEL2, &In_CNTEL3}, {{{"Label6", 0}, {"Label6", 1}}},
                  {"In_CNTEL1", "In_CNTEL2", "In_CNTEL3"});

    Caption(this, "Label3", 2, "〒", {Cap, 1695 + Dy, 900, H});
    In_CNZIP = Text(this, "In_CNZIP", No_Index, {Field, 1695 + Dy, 1200, H}, 8, Ime::Disabled);
    CZsrc = Small_Button(this, "CZsrc", No_Index, "〒検索", "住所を検索します", {8370, 1695 + Dy, 750, H});

    Caption(this, "Label3", 3, "住    所", {Cap, 2055 + Dy, 900, H});
    In_CNADDR = Multi(this, "In_CNADDR", {Field, 2055 + Dy, 4875, 600}, 120, Ime::Hiragana);
    Caption(this, "Label3", 4, "氏　　名", {Cap, 2700 + Dy, 900, H}, true);
    In_CNNAME = Multi(this, "In_CNNAME", {Field, 2700 + Dy, 4875, 600}, 120, Ime::Hiragana);

    // The customer's terms, two to a row.
    constexpr int Row1 = 3345 + Dy;
    // Row1 is 3675 and Row2 is 4080. Row2's fields end at 4395, still inside the box's bottom at
    // 4500.
    constexpr int Row2 = 3750 + Dy;
    // Second column of the terms. Its names end at 10440 + 1560 = 12000, inside the box's right
    // edge at 12105.
    constexpr int Cap2 = 9060;
    constexpr int Field2 = 9990;
    Caption(this, "Label3", 5, "回収方法", {Cap, Row1, 900, H}, true);
    In_KSHOHO = Numeric(this, "In_KSHOHO", No_Index, {Field, Row1, 345, H}, 1);
    L_KSHOHO = Name_Box(this, "L_KSHOHO", No_Index, {7515, Row1, 1395, H});

    C_SKHOHO = Caption(this, "C_SKHOHO", No_Index, "請求方法", {Cap2, Row1, 900, H}, true);
    In_SKHOHO = Numeric(this, "In_SKHOHO", No_Index, {Field2, Row1, 420, H}, 2);
    L_SKHOHO = Name_Box(this, "L_SKHOHO", No_Index, {10440, Row1, 1560, H});

    // The tax method is read by the amounts, never shown.
    C_KZHOHO = Caption(this, "C_KZHOHO", No_Index, "課税方法", {Cap, Row2, 900, H}, true);
    In_KZHOHO = Numeric(this, "In_KZHOHO", No_Index, {Field, Row2, 420, H}, 2);
    L_KZHOHO = Name_Box(this, "L_KZHOHO", No_Index, {7590, Row2, 1320, H});
    // Hidden from the start but still built. The amounts read In_KZHOHO's text, for example
    // JTotal_Calc passes it to Relay_Taxable. Being hidden, Qt gives it no focus, although
    // set_enter_order lists it.
    for (QWidget* w : std::initializer_list<QWidget*>{C_KZHOHO, In_KZHOHO, L_KZHOHO}) w->hide();

    C_SIME = Caption(this, "C_SIME", No_Index, "締　　日", {Cap2, Row2, 900, H}, true);
    In_SIME = Numeric(this, "In_SIME", No_Index, {Field2, Row2, 420, H}, 2);
    L_SIME = Name_Box(this, "L_SIME", No_Index, {10440, Row2, 1560, H});
}

void B_Slip_Ment::build_goods_header() {
    constexpr int H2 = 330;
    // The goods header starts at 4680, below the blocks' shared bottom at 4500. Its rows are
    // taller (330) and stand 420 apart.
    constexpr int Y = 4350 + Dy;
    Caption(this, "Label4", 0, "品　　種", {60, Y, 900, H2}, true);
    In_HINSHU = Numeric(this, "In_HINSHU", No_Index, {990, Y, 450, H2}, 3);
    L_HINSHU = Name_Box(this, "L_HINSHU", No_Index, {1470, Y, 1530, H2});
    Caption(this, "Label4", 1, "用　　途", {3090, Y, 900, H2}, true);
    In_YOTO = Numeric(this, "In_YOTO", No_Index, {4020, Y, 450, H2}, 3);
    L_YOTO = Name_Box(this, "L_YOTO", No_Index, {4500, Y, 1545, H2});

    Caption(this, "Label4", 2, "品　　名", {60, Y + 420, 900, H2}, true);
    In_HINMEI = Text(this, "In_HINMEI", No_Index, {990, Y + 420, 5055, H2}, 50, Ime::On);
    Caption(this, "Label4", 3, "オーダNo", {60, Y + 840, 900, H2});
    In_ONO = Text(this, "In_ONO", No_Index, {990, Y + 840, 1800, H2}, 10, Ime::Disabled);

    // The message column starts at 6120, lining up with the orderer block's left edge.
    Caption(this, "Label4", 4, "ﾒｯｾｰｼﾞ", {6120, Y, 900, H2});
    In_FDBUN = Multi(this, "In_FDBUN", {7050, Y, 5055, 795}, 255, Ime::Hiragana);
    // A smaller face, so that about four lines of a card message show.
    In_FDBUN->Set_Font(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 9));
    L_BIKO = Caption(this, "L_BIKO", No_Index, "備　　考", {6120, Y + 840, 900, H2});
    In_Biko = Multi(this, "In_Biko", {7050, Y + 840, 5055, H}, 150, Ime::Hiragana);

    // The special notes, under the detail frames.
    Caption(this, "Label4", 5, "特記事項", {60, 8835, 900, 720});
    // Three 240-tall lines at 8835, 9075 and 9315 end at 9555, above the button bar at 9930. The
    // 720-tall caption spans all three.
    for (int i = 0; i < 3; ++i) {
        InText* note = Text(this, "In_TOKI", i, {990, 8835 + 240 * i, 11115, 240}, 100, Ime::Hiragana);
        note->Set_Font(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 9));
        In_TOKI[static_cast<std::size_t>(i)] = note;
    }
}

void B_Slip_Ment::build_relay_frame() {
    using namespace ment_row;
    // The frame runs from 6360 to 8780, just above the special notes at 8835. It starts hidden,
    // and the controls below are placed relative to it, not to the screen.
    J_Meisai = Detail_Frame(this, "J_Meisai", {30, 6360, 12120, 2420});
    J_Meisai->hide();

    constexpr int Cap = 120;
    // Relay captions and fields line up on the quantity column's left edge, the one
    // Relay_Unit_Geometry keeps for In_JSU in both states.
    constexpr int Field = Relay_Quantity_Left;
    // The unit field is built at width 0, the same narrow state that In_JTANI_LostFocus restores
    // through Relay_Unit_Geometry(false); only focus widens it.
    In_JTANKA = build_relay_amounts({.caption_name = "Label7",
                                     .caption_index = {0, 1, 2, 3, 4, 5},
                                     .caption_width = 1035,
                                     .field_left = Field,
                                     .quantity_width = Relay_Quantity_Width,
                                     .unit_left = Relay_Unit_Left,
                                     .unit_width = 0,
                                     .unit_name_left = Relay_Unit_Left + 30,
                                     .goods_name = "In_JTANKA",
                                     .tax_caption_left = 2820});
    Caption(J_Meisai, "Label7", 6, "備　　考", {Cap, 1965, 1035, H});
    In_JBiko = Multi(J_Meisai, "In_JBiko", {Field, 1965, 4260, 375}, 150, Ime::Hiragana);

    constexpr int Shop_Cap = 6000;
    // Takes Label7 indices 7 to 10, so the captions that follow continue at 11 and 12.
    build_relay_shop_block(
        {.shop = {"Label7", 7}, .address = {"Label7", 8}, .tel = {"Label7", 9}, .fax = {"Label7", 10}}, 11985);
    Caption(J_Meisai, "Label7", 11, "統合基幹伝票番号", {Shop_Cap, 1560, 1650, H});
    // B5_Click strips every '-' from this field's text before passing it on as the relay order
    // number.
    In_Cdno = Text(J_Meisai, "In_Cdno", No_Index, {7680, 1560, 2100, H}, 20, Ime::Disabled);
    Caption(J_Meisai, "Label7", 12, "開示ｷｰ", {Shop_Cap, 1965, 1650, H});
    In_Kaiji = Text(J_Meisai, "In_Kaiji", No_Index, {7680, 1965, 2100, H}, 20, Ime::Disabled);
}

void B_Slip_Ment::build_button_bar() {
    Frame1 = new QFrame(this);
    pf::name_control(Frame1, "Frame1");
    // The bar spans the full screen width at 9930, the height at which the side panel ends, so it
    // lies under both the slip area and the panel.
    pf::set_geometry_twips(Frame1, 0, 9930, Width_Twips, 495);
    Frame1->setAutoFillBackground(true);
    pf::set_background(Frame1, Bar_Black);

    build_bar_buttons(Frame1, {{{"更新", "売上を更新します"},
                                {"削除", "売上を削除します"},
                                {"納品書", "納品書を印刷します"},
                                {"発注書", "JFTD発注書を印刷します"},
                                {"照会", "JFTDの受注照会を表示します"}}});
    // Placed on its own at left 13740, under the side panel, away from the five buttons built
    // above.
    EXIT = Bar_Button(Frame1, "EXIT", "閉じる", "画面を閉じます", 13740);
}

void B_Slip_Ment::build_side_panel() {
    // The panel fills the screen's right edge from 12150, 3025 wide and 9930 tall, down to the
    // button bar.
    QLabel* panel = Caption(this, "Label12", No_Index, "", {12150, 0, 3025, 9930});
    panel->setAutoFillBackground(true);
    pf::set_background(panel, Side_Panel_Grey);

    Code_List_Style style;
    style.first_row_when_unlisted = true;
    // The style is set before construction because Code_List takes it in its constructor.
    code_list_ = std::make_unique<Code_List>(this, style);
    vaSpread1 = code_list_->Grid();
    // Inset within the panel by 30 twips at each side and 60 at top and bottom: 12150 + 30 =
    // 12180, 3025 − 60 = 2965, 9930 − 120 = 9810.
    pf::set_geometry_twips(vaSpread1, 12180, 60, 2965, 9810);
    // A numeric code column and a name column. Stretching the last section lets the name take
    // whatever width the code leaves.
    vaSpread1->Set_Columns({{"ｺｰﾄﾞ", "CD", 5, pf::GridCellKind::Number}, {"名称", "NM", 10}});
    vaSpread1->horizontalHeader()->setStretchLastSection(true);
    QPalette palette = vaSpread1->palette();
    palette.setColor(QPalette::Base, pf::to_qcolor(White));
    palette.setColor(QPalette::Text, pf::to_qcolor(pf::kSystemButtonText));
    vaSpread1->setPalette(palette);
}

void B_Slip_Ment::set_enter_order() {
    // The vector is the traversal order: header fields first, then six fields for each of the Rows
    // goods rows, then the total, the relay detail and the special notes.
    std::vector<QWidget*> order = {
        In_HTDATE[0], In_HTDATE[1], In_HTDATE[2], In_HTTIME, In_UCHINO,                                   //
        In_TDCD,      In_TDTEL1,    In_TDTEL2,    In_TDTEL3, In_TDZIP,  In_TDADDR, In_TDNAME, In_TDBIKO,  //
        In_CNCD,      In_CNTEL1,    In_CNTEL2,    In_CNTEL3, In_CNZIP,  In_CNADDR, In_CNNAME,             //
        In_KSHOHO,    In_SKHOHO,    In_KZHOHO,    In_SIME,                                                //
        In_HINSHU,    In_YOTO,      In_HINMEI,    In_ONO,    In_FDBUN,  In_Biko,                          //
    };
    for (std::size_t j = 0; j < Rows; ++j)
        order.insert(order.end(), {In_SHCD[j], In_SHNAME[j], In_SU[j], In_TANI[j], In_TANKA[j], In_KZKBN[j]});
    order.insert(order.end(), {In_TOTAL, In_JSU, In_JTANI, In_JTANKA, In_JTESU, In_JSHOKEIHI, In_JTOTAL, In_JBiko,
                               In_Youcd, In_Cdno, In_Kaiji, In_TOKI[0], In_TOKI[1], In_TOKI[2]});
    // Each pair links one widget to the next, so the chain runs in vector order. Hidden widgets,
    // such as the relay frame's controls while it is hidden, get no focus from Qt.
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace orvane

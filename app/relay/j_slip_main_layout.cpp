// The relay order screen's controls and their places (twips, relative to
// the screen): the destination block at the left and the orderer block in
// the middle under the band, the goods rows, purpose and amounts under
// them, and the order's choices, dates, delivering shop and the rest at the
// right. Every input control is a direct child of the screen, so that its
// place is the one the pop-ups are measured against.

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>

#include "app/core/screens/code_list.h"
#include "app/relay/j_slip_main.h"
#include "app/relay/j_tel_list.h"
#include "app/slip_entry/slip_controls.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/fonts.h"
#include "platform/forms/grid.h"
#include "platform/forms/picture_button.h"

namespace orvane {

namespace pf = platform::forms;
using namespace slip_controls;

namespace {

constexpr pf::OleColor White = pf::rgb(255, 255, 255);
constexpr pf::OleColor Todoke_Back = pf::rgb(204, 255, 204);
constexpr pf::OleColor Todoke_Heading = pf::rgb(0, 128, 0);
constexpr pf::OleColor Tokuisaki_Back = pf::rgb(255, 222, 190);
constexpr pf::OleColor Tokuisaki_Heading = pf::rgb(255, 128, 0);
constexpr pf::OleColor Otodoke_Back = pf::rgb(255, 255, 220);
constexpr pf::OleColor Otodoke_Heading = pf::rgb(0, 0, 128);

constexpr int H = 285;      // a field's height
constexpr int Pitch = 315;  // from one block row to the next
constexpr int Top = 810;    // the blocks' headings, under the band

// The blocks' columns: destination, orderer, and the right-hand side.
constexpr int Td_Cap = 120, Td_Field = 1080;
constexpr int Cn_Cap = 5040, Cn_Field = 6000;
constexpr int Side_Cap = 9960, Side_Field = 10890;

// Rows start 330 twips under the blocks' headings and step by Pitch, e.g. block_row(0) = 810 + 330
// = 1140, block_row(2) = 1140 + 630 = 1770 and block_row(10) = 1140 + 3150 = 4290; each field is H
// = 285 high, leaving 30 twips between rows.
constexpr int block_row(int k) { return Top + 330 + k * Pitch; }

// A coloured box with a heading bar in white letters.
QLabel* block(QWidget* parent, int index, std::string_view heading, TwipsRect r, pf::OleColor back,
              pf::OleColor heading_back) {
    // The box and its heading share the index, named Shape1 and Label13, so block 0 is the
    // destination, 1 the orderer and 2 the delivery box of build_side.
    auto* box = new QFrame(parent);
    pf::name_control(box, "Shape1", index);
    pf::set_geometry_twips(box, r.left, r.top, r.width, r.height);
    box->setFrameShape(QFrame::Box);
    box->setFrameShadow(QFrame::Plain);
    box->setAutoFillBackground(true);
    pf::set_background(box, back);
    // A plain Box frame draws its line in the foreground colour, so the outline takes the
    // heading's colour rather than the fill's.
    pf::set_foreground(box, heading_back);
    // The heading is made on the parent after the box, so as a later sibling it lies on top of the
    // box's upper 300 twips, across the box's full width.
    QLabel* label = Caption(parent, "Label13", index, heading, {r.left, r.top, r.width, 300});
    label->setAutoFillBackground(true);
    pf::set_background(label, heading_back);
    pf::set_foreground(label, White);
    label->setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 11.25, true));
    label->setIndent(6);
    return label;
}

// The three parts of a telephone number joined by "-" labels.
std::array<In_Numeric*, 3> telephone(QWidget* parent, std::string_view prefix, int left, int top) {
    // Each part is 750 twips wide and each dash 150, so parts start at left, left + 900 and left +
    // 1800 and the group spans 2550 twips; from Td_Field 1080 the destination's parts lie at 1080,
    // 1980 and 2880.
    std::array<In_Numeric*, 3> parts{};
    int x = left;
    for (int i = 0; i < 3; ++i) {
        // Parts are named from the prefix with 1 to 3 (In_TDTEL1 to In_TDTEL3) and take at most
        // five digits each; the two dashes share the name prefix_dash with indexes 0 and 1.
        const std::string name = std::string(prefix) + std::to_string(i + 1);
        parts[static_cast<std::size_t>(i)] = Numeric(parent, name, No_Index, {x, top, 750, H}, 5);
        parts[static_cast<std::size_t>(i)]->Set_Alignment(0);  // left-aligned, unlike other numbers
        x += 750;
        if (i < 2) {
            QLabel* dash = Caption(parent, std::string(prefix) + "_dash", i, "-", {x, top, 150, H});
            dash->setAlignment(Qt::AlignCenter);
            x += 150;
        }
    }
    return parts;
}

// An amount shown by the program: right-aligned in a box.
QLabel* amount_box(QWidget* parent, std::string_view name, TwipsRect r) {
    // A Name_Box rather than an input, so the amount cannot be typed and is left out of the tab
    // order; L_Tax and L_Tesu are the two boxes made here.
    Name_Label* label = Name_Box(parent, name, No_Index, r);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pf::set_background(label, White);
    return label;
}

// An option button of a group; chosen ones are red.
QRadioButton* option(QWidget* parent, QButtonGroup* group, std::string_view name, int index, std::string_view text,
                     TwipsRect r) {
    auto* button = new QRadioButton(qtext(text), parent);
    pf::name_control(button, name, index);
    pf::set_geometry_twips(button, r.left, r.top, r.width, r.height);
    // Clicked, not walked onto by Enter.
    button->setFocusPolicy(Qt::ClickFocus);
    // The option's index is also its id in the group, so the group's checked id gives the same
    // number as the Ckeitai, O1 or O2 array position.
    group->addButton(button, index);
    return button;
}

}  // namespace

void J_Slip_Main::build_options() {
    // The four rows step by 330 from the headings' line: 810, 1140, 1470 and 1800.
    constexpr int Y0 = Top, Y1 = Top + 330, Y2 = Top + 660, Y3 = Top + 990;
    Caption(this, "Label1", 0, "注文形態", {Side_Cap, Y0, 900, H});
    ckeitai_group_ = new QButtonGroup(this);
    Ckeitai[0] = option(this, ckeitai_group_, "Ckeitai", 0, "通常", {Side_Field, Y0, 780, H});
    Ckeitai[1] = option(this, ckeitai_group_, "Ckeitai", 1, "1件扱い親", {11700, Y0, 1230, H});
    Ckeitai[2] = option(this, ckeitai_group_, "Ckeitai", 2, "1件扱い追加", {12960, Y0, 1500, H});
    // Each group is exclusive, so these three checks give the defaults 通常, 送信する and 不要 (index 2 of
    // O2).
    Ckeitai[0]->setChecked(true);

    L_UCHINO = Caption(this, "L_UCHINO", No_Index, "親伝票番号", {Side_Cap, Y1, 1080, H});
    // The parent slip number takes eight digits and is the first field of the tab order.
    In_UCHINO = Numeric(this, "In_UCHINO", No_Index, {11070, Y1, 1200, H}, 8);
    UCsrc = Small_Button(this, "UCsrc", No_Index, "検索", "", {12300, Y1, 600, H});

    Caption(this, "Label1", 1, "ﾃﾞｰﾀ送信", {Side_Cap, Y2, 900, H});
    o1_group_ = new QButtonGroup(this);
    O1[0] = option(this, o1_group_, "O1", 0, "送信する", {Side_Field, Y2, 1200, H});
    O1[1] = option(this, o1_group_, "O1", 1, "送信しない", {12120, Y2, 1350, H});
    O1[0]->setChecked(true);

    Caption(this, "Label1", 2, "伝票印刷", {Side_Cap, Y3, 900, H});
    o2_group_ = new QButtonGroup(this);
    O2[0] = option(this, o2_group_, "O2", 0, "注文票", {Side_Field, Y3, 1000, H});
    O2[1] = option(this, o2_group_, "O2", 1, "自店伝票", {11920, Y3, 1150, H});
    O2[2] = option(this, o2_group_, "O2", 2, "不要", {13100, Y3, 800, H});
    O2[2]->setChecked(true);
}

void J_Slip_Main::build_destination() {
    // The box runs 60 to 4920 wide and 810 to 4290 high, just holding the last row at block_row(9)
    // = 3975 to 4260.
    block(this, 0, "お届け先", {60, Top, 4860, 3480}, Todoke_Back, Todoke_Heading);
    // The clear button sits inside the heading bar, 30 twips down and 240 high, so it fits the
    // bar's 300 twips, and ends 60 twips short of the box's right edge.
    Tclr = Small_Button(this, "Tclr", No_Index, "クリア", "届け先内容を初期化します", {4230, Top + 30, 630, 240});

    Caption(this, "Label4", 0, "コ ー ド", {Td_Cap, block_row(0), 900, H});
    In_TDCD = Numeric(this, "In_TDCD", No_Index, {Td_Field, block_row(0), 900, H}, 6);
    Tsrc = Small_Button(this, "Tsrc", No_Index, "検索", "届け先を検索します", {2010, block_row(0), 600, H});
    Caption(this, "Label4", 1, "T E L", {Td_Cap, block_row(1), 900, H});
    // The three parts start at 1080, 1980 and 2880; J_Tel_List_Show lists matching destinations
    // only while In_TDCD is blank and the second or third part holds digits.
    const auto tel = telephone(this, "In_TDTEL", Td_Field, block_row(1));
    In_TDTEL1 = tel[0];
    In_TDTEL2 = tel[1];
    In_TDTEL3 = tel[2];
    Caption(this, "Label4", 2, "他連絡先", {Td_Cap, block_row(2), 900, H});
    In_TDOTHERTEL = Text(this, "In_TDOTHERTEL", No_Index, {Td_Field, block_row(2), 2400, H}, 20, Ime::Disabled);
    Caption(this, "Label4", 3, "〒", {Td_Cap, block_row(3), 900, H});
    In_TDZIP = Text(this, "In_TDZIP", No_Index, {Td_Field, block_row(3), 1050, H}, 8, Ime::Disabled);
    TZsrc = Small_Button(this, "TZsrc", No_Index, "〒検索", "住所を検索します", {2160, block_row(3), 750, H});
    Caption(this, "Label4", 4, "住    所", {Td_Cap, block_row(4), 900, H});
    In_TDADDR = Text(this, "In_TDADDR", No_Index, {Td_Field, block_row(4), 3780, H}, 240, Ime::Hiragana);
    Caption(this, "Label4", 5, "氏　　名", {Td_Cap, block_row(5), 900, H});
    In_TDNAME = Text(this, "In_TDNAME", No_Index, {Td_Field, block_row(5), 2000, H}, 8, Ime::Hiragana);
    Caption(this, "Label4", 6, "フリガナ", {Td_Cap, block_row(6), 900, H});
    In_TDKANA = Text(this, "In_TDKANA", No_Index, {Td_Field, block_row(6), 3780, H}, 100, Ime::Katakana);
    Caption(this, "Label4", 7, "世 帯 主", {Td_Cap, block_row(7), 900, H});
    In_TDSETAI = Text(this, "In_TDSETAI", No_Index, {Td_Field, block_row(7), 2000, H}, 8, Ime::Hiragana);
    Caption(this, "Label4", 8, "男女法人", {Td_Cap, block_row(8), 900, H});
    // The one-digit code's name appears in L_TDSEX 30 twips to its right (1080 + 300 + 30 = 1410);
    // J_Popup_Show lists Sex_Codes for this field and J_Code_List_Key writes the picked name into
    // such a label.
    In_TDSEX = Numeric(this, "In_TDSEX", No_Index, {Td_Field, block_row(8), 300, H}, 1);
    L_TDSEX = Name_Box(this, "L_TDSEX", No_Index, {1410, block_row(8), 1200, H});
    Caption(this, "Label4", 9, "年　　代", {Td_Cap, block_row(9), 900, H});
    // A three-digit code 450 wide, so its name box starts at 1080 + 450 + 30 = 1560; J_Popup_Show
    // lists Age_Codes for it.
    In_TDOLD = Numeric(this, "In_TDOLD", No_Index, {Td_Field, block_row(9), 450, H}, 3);
    L_TDOLD = Name_Box(this, "L_TDOLD", No_Index, {1560, block_row(9), 1200, H});
}

void J_Slip_Main::build_orderer() {
    // The orderer's box is 390 twips taller than the destination's (ending at 4680) to hold an
    // eleventh row, the collection method at block_row(10) = 4290.
    block(this, 1, "ご注文主", {4980, Top, 4860, 3870}, Tokuisaki_Back, Tokuisaki_Heading);
    Cclr = Small_Button(this, "Cclr", No_Index, "クリア", "注文主内容を初期化します", {9150, Top + 30, 630, 240});

    Caption(this, "Label5", 0, "コ ー ド", {Cn_Cap, block_row(0), 900, H});
    In_CNCD = Numeric(this, "In_CNCD", No_Index, {Cn_Field, block_row(0), 900, H}, 6);
    CNsrc = Small_Button(this, "CNsrc", No_Index, "検索", "注文主を検索します", {6930, block_row(0), 600, H});
    Caption(this, "Label5", 1, "T E L", {Cn_Cap, block_row(1), 900, H});
    // Same layout as the destination's telephone, moved to Cn_Field, so parts start at 6000, 6900
    // and 7800.
    const auto tel = telephone(this, "In_CNTEL", Cn_Field, block_row(1));
    In_CNTEL1 = tel[0];
    In_CNTEL2 = tel[1];
    In_CNTEL3 = tel[2];
    Caption(this, "Label5", 2, "他連絡先", {Cn_Cap, block_row(2), 900, H});
    In_CNOTHERTEL = Text(this, "In_CNOTHERTEL", No_Index, {Cn_Field, block_row(2), 2400, H}, 20, Ime::Disabled);
    Caption(this, "Label5", 3, "〒", {Cn_Cap, block_row(3), 900, H});
    In_CNZIP = Text(this, "In_CNZIP", No_Index, {Cn_Field, block_row(3), 1050, H}, 8, Ime::Disabled);
    CZsrc = Small_Button(this, "CZsrc", No_Index, "〒検索", "住所を検索します", {7080, block_row(3), 750, H});
    Caption(this, "Label5", 4, "住    所", {Cn_Cap, block_row(4), 900, H});
    In_CNADDR = Text(this, "In_CNADDR", No_Index, {Cn_Field, block_row(4), 3780, H}, 240, Ime::Hiragana);
    Caption(this, "Label5", 5, "氏　　名", {Cn_Cap, block_row(5), 900, H});
    In_CNNAME = Text(this, "In_CNNAME", No_Index, {Cn_Field, block_row(5), 2000, H}, 8, Ime::Hiragana);
    Caption(this, "Label5", 6, "フリガナ", {Cn_Cap, block_row(6), 900, H});
    In_CNKANA = Text(this, "In_CNKANA", No_Index, {Cn_Field, block_row(6), 3780, H}, 100, Ime::Katakana);
    Caption(this, "Label5", 7, "完了ﾒｰﾙ", {Cn_Cap, block_row(7), 900, H});
    // The completion-mail code lists Cmail_Codes in J_Popup_Show; its name box is 700 wide so the
    // mail address field can follow at 7060 on the same row.
    In_Cmail = Numeric(this, "In_Cmail", No_Index, {Cn_Field, block_row(7), 300, H}, 1);
    L_Cmail = Name_Box(this, "L_Cmail", No_Index, {6330, block_row(7), 700, H});
    In_MAIL = Text(this, "In_MAIL", No_Index, {7060, block_row(7), 2720, H}, 100, Ime::Disabled);
    // Hidden from the start, yet kept in the tab order after In_Cmail.
    In_MAIL->hide();
    Caption(this, "Label5", 8, "男女法人", {Cn_Cap, block_row(8), 900, H});
    In_CNSEX = Numeric(this, "In_CNSEX", No_Index, {Cn_Field, block_row(8), 300, H}, 1);
    L_CNSEX = Name_Box(this, "L_CNSEX", No_Index, {6330, block_row(8), 1200, H});
    Caption(this, "Label5", 9, "年　　代", {Cn_Cap, block_row(9), 900, H});
    In_CNOLD = Numeric(this, "In_CNOLD", No_Index, {Cn_Field, block_row(9), 450, H}, 3);
    L_CNOLD = Name_Box(this, "L_CNOLD", No_Index, {6480, block_row(9), 1200, H});
    Caption(this, "Label5", 10, "回収方法", {Cn_Cap, block_row(10), 900, H});
    // Tokuisaki_Fill writes the customer's method and its name here, always on a load by code and
    // only for a credit customer on a pick.
    In_KSHOHO = Numeric(this, "In_KSHOHO", No_Index, {Cn_Field, block_row(10), 300, H}, 1);
    L_KSHOHO = Name_Box(this, "L_KSHOHO", No_Index, {6330, block_row(10), 1200, H});
}

void J_Slip_Main::build_goods() {
    // The heading line sits at 4770, under the orderer's box, and the rows follow 315 apart; with
    // the three labels below, rows lie at 5085, 5400 and 5715.
    constexpr int Heading = 4770;
    Caption(this, "Label6", 0, "ｾﾚｶﾞｲﾄﾞ", {1080, Heading, 900, H});
    Caption(this, "Label6", 1, "品種", {2010, Heading, 1980, H});
    Caption(this, "Label6", 2, "その他品種名", {4020, Heading, 2250, H});
    Caption(this, "Label6", 3, "品名", {6300, Heading, 2250, H});
    const char* rows[Goods_Rows] = {"第１希望", "第２希望", "第３希望"};
    for (int i = 0; i < Goods_Rows; ++i) {
        const auto r = static_cast<std::size_t>(i);
        const int y = Heading + 315 * (i + 1);
        Caption(this, "Label7", i, rows[i], {Td_Cap, y, 930, H});
        // The row's fields line up under the four headings' left edges: 1080, 2010, 4020 and 6300.
        In_Sgaido[r] = Numeric(this, "In_Sgaido", i, {1080, y, 900, H}, 6);
        In_Hinshu[r] = Numeric(this, "In_Hinshu", i, {2010, y, 450, H}, 3);
        // The kind's name sits beside its three-digit code, 2010 + 450 + 30 = 2490, and ends at
        // the other-kind column's 3990.
        L_Hinshu[r] = Name_Box(this, "L_Hinshu", i, {2490, y, 1500, H});
        In_HinshuOther[r] = Text(this, "In_HinshuOther", i, {4020, y, 2250, H}, 11, Ime::Hiragana);
        In_Hinmei[r] = Text(this, "In_Hinmei", i, {6300, y, 2250, H}, 11, Ime::Hiragana);
    }
}

void J_Slip_Main::build_amounts() {
    constexpr int Y0 = 6120, Y1 = 6450, Y2 = 6780;
    Caption(this, "Label8", 0, "用　　途", {Td_Cap, Y0, 900, H});
    In_YOTO = Numeric(this, "In_YOTO", No_Index, {1080, Y0, 450, H}, 3);
    L_Yoto = Name_Box(this, "L_Yoto", No_Index, {1560, Y0, 1800, H});
    // The purpose's own name takes the very rectangle of L_Yoto and starts hidden;
    // Purpose_Name_Show switches between the two, Focus_Field shows it before focusing it and
    // J_Slip_Clear's full clear hides it again.
    In_Yotonm = Text(this, "In_Yotonm", No_Index, {1560, Y0, 1800, H}, 11, Ime::Hiragana);
    In_Yotonm->hide();
    Caption(this, "Label8", 1, "数　　量", {3510, Y0, 900, H});
    In_JSU = Numeric(this, "In_JSU", No_Index, {4440, Y0, 450, H}, 3);
    // The unit code lies over its name: a sliver until it has the focus.
    L_JTANI = Name_Box(this, "L_JTANI", No_Index, {4920, Y0, 600, H});
    // Created after L_JTANI, so as a later sibling it is drawn above the name it overlaps by 30
    // twips.
    In_JTANI = Numeric(this, "In_JTANI", No_Index, {4920, Y0, 30, H}, 3);

    Caption(this, "Label8", 2, "花　　代", {Td_Cap, Y1, 900, H});
    // The amount inputs take eleven digits in 1350-twip boxes; the tax and fee between them are
    // shown boxes, not inputs.
    In_JKIN = Numeric(this, "In_JKIN", No_Index, {1080, Y1, 1350, H}, 11);
    Caption(this, "Label8", 3, "配 達 料", {2610, Y1, 900, H});
    In_JHAITATU = Numeric(this, "In_JHAITATU", No_Index, {3540, Y1, 1350, H}, 11);
    Caption(this, "Label8", 4, "消 費 税", {5070, Y1, 900, H});
    L_Tax = amount_box(this, "L_Tax", {6000, Y1, 1350, H});

    Caption(this, "Label8", 5, "手 数 料", {Td_Cap, Y2, 900, H});
    L_Tesu = amount_box(this, "L_Tesu", {1080, Y2, 1350, H});
    Caption(this, "Label8", 6, "諸 経 費", {2610, Y2, 900, H});
    In_JSHOKEIHI = Numeric(this, "In_JSHOKEIHI", No_Index, {3540, Y2, 1350, H}, 11);
    Caption(this, "Label8", 7, "総　　額", {5070, Y2, 900, H});
    In_JTOTAL = Numeric(this, "In_JTOTAL", No_Index, {6000, Y2, 1350, H}, 11);

    Caption(this, "Label8", 8, "備考/商品ｲﾒｰｼﾞ", {Td_Cap, 7170, 1560, H});
    // The two multi-line fields take 120 characters; the note is 600 twips high and the message
    // text under the message code 1320.
    In_BIKO = Multi(this, "In_BIKO", {1740, 7170, 8040, 600}, 120, Ime::Hiragana);
    Caption(this, "Label8", 9, "ﾒｯｾｰｼﾞ", {Td_Cap, 7860, 900, H});
    In_Msgcd = Numeric(this, "In_Msgcd", No_Index, {1080, 7860, 450, H}, 3);
    L_MSGCD = Name_Box(this, "L_MSGCD", No_Index, {1560, 7860, 1800, H});
    // The message text starts at 8190, 330 under the message code's row, and spans 8700 twips.
    In_FDBUN = Multi(this, "In_FDBUN", {1080, 8190, 8700, 1320}, 120, Ime::Hiragana);
}

void J_Slip_Main::build_side() {
    // The delivery box starts at 810 + 1380 = 2190 and ends at 3210, just above the shop rows at
    // Shop = 3300.
    constexpr int Box = Top + 1380;
    block(this, 2, "お届け", {9900, Box, 5215, 1020}, Otodoke_Back, Otodoke_Heading);
    Caption(this, "Label9", 0, "希望日", {Side_Cap, Box + 345, 900, H});
    // Both wished-date fields get the calendar from J_Popup_Show instead of a code list, and
    // Calendar_Click writes the picked day into whichever of them is Active_Code_Field.
    In_HTDATEF = Text(this, "In_HTDATEF", No_Index, {Side_Field, Box + 345, 1050, H}, 10, Ime::Disabled);
    Caption(this, "Label9", 1, "～", {11970, Box + 345, 240, H})->setAlignment(Qt::AlignCenter);
    // The to-date is one of the two fields J_Slip_Check writes back when a rule adjusts it.
    In_HTDATET = Text(this, "In_HTDATET", No_Index, {12240, Box + 345, 1050, H}, 10, Ime::Disabled);
    Caption(this, "Label9", 2, "時　間", {Side_Cap, Box + 675, 900, H});
    In_HTTIME = Text(this, "In_HTTIME", No_Index, {Side_Field, Box + 675, 1800, H}, 8, Ime::Hiragana);

    constexpr int Shop = 3300;
    Caption(this, "Label10", 0, "仮配達店", {Side_Cap, Shop, 900, H});
    // The shop rows lie at 3300, 3615, 3930 (the address, 570 high and wrapped, over two rows) and
    // 4530 for TEL and FAX; the o_ boxes show the shop and take no typing.
    In_Youcd = Text(this, "In_Youcd", No_Index, {Side_Field, Shop, 1050, H}, 8, Ime::Disabled);
    // Jsrc_Click hides the whole screen while the member directory is open and passes it the
    // destination's postal code and address.
    Jsrc = Small_Button(this, "Jsrc", No_Index, "検索", "配達店を検索します", {11970, Shop, 600, H});
    Caption(this, "Label10", 1, "店　名", {Side_Cap, Shop + 315, 900, H});
    o_Younm = Name_Box(this, "o_Younm", No_Index, {Side_Field, Shop + 315, 4170, H});
    Caption(this, "Label10", 2, "住　所", {Side_Cap, Shop + 630, 900, H});
    o_Youaddr = Name_Box(this, "o_Youaddr", No_Index, {Side_Field, Shop + 630, 4170, 570});
    o_Youaddr->setWordWrap(true);
    Caption(this, "Label10", 3, "TEL", {Side_Cap, Shop + 1230, 900, H});
    o_Youtel = Name_Box(this, "o_Youtel", No_Index, {Side_Field, Shop + 1230, 1800, H});
    Caption(this, "Label10", 4, "FAX", {12840, Shop + 1230, 450, H});
    o_Youfax = Name_Box(this, "o_Youfax", No_Index, {13260, Shop + 1230, 1800, H});

    // The last rows start at 4980, under the shop's TEL row ending at 4815, and step by 315.
    constexpr int Rest = 4980;
    Caption(this, "Label11", 0, "受領票", {Side_Cap, Rest, 900, H});
    In_JURYO = Numeric(this, "In_JURYO", No_Index, {Side_Field, Rest, 450, H}, 3);
    L_JURYO = Name_Box(this, "L_JURYO", No_Index, {11370, Rest, 1200, H});
    Caption(this, "Label11", 1, "担当者", {Side_Cap, Rest + 315, 900, H});
    In_TANTO = Text(this, "In_TANTO", No_Index, {Side_Field, Rest + 315, 2700, H}, 13, Ime::Hiragana);
    Caption(this, "Label11", 2, "オーダNo", {Side_Cap, Rest + 630, 900, H});
    In_ONO = Numeric(this, "In_ONO", No_Index, {Side_Field, Rest + 630, 1500, H}, 10);
    Caption(this, "Label11", 3, "自店ﾒﾓ", {Side_Cap, Rest + 945, 900, H});
    In_TOKI = Text(this, "In_TOKI", No_Index, {Side_Field, Rest + 945, 4170, H}, 100, Ime::Hiragana);
}

void J_Slip_Main::build_buttons() {
    QLabel* band = build_band();
    // The title is a child of the band, so its place of 240, 195 is measured from the band, not
    // the screen.
    auto* title = new QLabel(QStringLiteral("J注文入力"), band);
    pf::set_foreground(title, White);
    title->setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 11.25, true));
    pf::set_geometry_twips(title, 240, 195, 4000, 360);
    // The two band buttons are 1935 wide: B6 ends at 12975, and B7 starts 105 twips later at
    // 13080.
    B6 = button("B6", "一括送信へ", 11040, 180, 1935, 390);
    B7 = button("B7", "注文状況へ", 13080, 180, 1935, 390);
    for (QPushButton* b : {B6, B7}) b->setFocusPolicy(Qt::ClickFocus);

    QWidget* bar = build_bar();
    // B1 is the button that J_Slip_Check places its error box and its yes-no questions against.
    B1 = static_cast<pf::PictureButton*>(bar_button(bar, "B1", "登録", 0));
    B2 = static_cast<pf::PictureButton*>(bar_button(bar, "B2", "初期化", 1));
    B2->setToolTip(QStringLiteral("画面内容を初期化します"));
    B3 = static_cast<pf::PictureButton*>(bar_button(bar, "B3", "過去複写", 2));
    B3->setToolTip(QStringLiteral("過去の売上を検索・ｺﾋﾟｰします"));
    B4 = static_cast<pf::PictureButton*>(bar_button(bar, "B4", "直近複写", 3));
    B4->setToolTip(QStringLiteral("直前に登録した売上をｺﾋﾟｰします"));
    // The fifth bar button is made with no text.
    B5 = static_cast<pf::PictureButton*>(bar_button(bar, "B5", "", 4));
    // All bar and band buttons take the focus only by click, so Enter and Tab walk only the input
    // fields.
    for (QPushButton* b : {B1, B2, B3, B4, B5}) b->setFocusPolicy(Qt::ClickFocus);
}

void J_Slip_Main::build_popups() {
    // Made last, so that each lies over the fields when shown.
    code_list_ = new Code_List(this, Code_List_Style{.always_current = false,
                                                     .single_click_pick = true,
                                                     .highlight_back = 0x00FFFFC0,
                                                     .highlight_text = pf::kSystemButtonText});
    // The grid is kept as vaSpread1 so that J_Popup_Show can hide, place and raise it; column 1 is
    // the code and column 2 the name, the columns Code_List_Mark and J_Code_List_Key read.
    vaSpread1 = code_list_->Grid();
    vaSpread1->Set_Columns({{"ｺｰﾄﾞ", "CD", 5, pf::GridCellKind::Number}, {"名称", "NM", 12}});
    // Only the name column stretches, so the code column keeps its five-character width whatever
    // width J_Code_List_Place gives the list.
    vaSpread1->horizontalHeader()->setStretchLastSection(true);
    QPalette palette = vaSpread1->palette();
    palette.setColor(QPalette::Base, pf::to_qcolor(White));
    palette.setColor(QPalette::Text, pf::to_qcolor(pf::kSystemButtonText));
    vaSpread1->setPalette(palette);

    tel_list_ = new relay::J_Tel_List(this);
    // The phone list's grid is one of the three pop-ups J_Popup_Show hides whenever a field takes
    // the focus.
    vaSpread2 = tel_list_->Grid();

    // Calendar_Show limits the calendar to a year before and after today, selects the field's date
    // or else today, and moves it just under the field.
    MonthView1 = new QCalendarWidget(this);
    pf::name_control(MonthView1, "MonthView1");
    pf::resize_twips(MonthView1, 3300, 2700);
    MonthView1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MonthView1->setFirstDayOfWeek(Qt::Sunday);
    MonthView1->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    // A click on a day leaves the focus in the date field.
    MonthView1->setFocusPolicy(Qt::NoFocus);
    // Setting the policy on the calendar alone would not reach the inner table and buttons it is
    // made of, which could still take the focus on a click.
    for (QWidget* part : MonthView1->findChildren<QWidget*>()) part->setFocusPolicy(Qt::NoFocus);
    MonthView1->hide();
}

void J_Slip_Main::set_tab_order() {
    // The Enter and Tab walk runs through the parent slip number, the destination block and the
    // orderer block, then the goods, the amounts and the right-hand side.
    tab_order_ = {In_UCHINO, In_TDCD,   In_TDTEL1, In_TDTEL2,     In_TDTEL3, In_TDOTHERTEL, In_TDZIP,
                  In_TDADDR, In_TDNAME, In_TDKANA, In_TDSETAI,    In_TDSEX,  In_TDOLD,      In_CNCD,
                  In_CNTEL1, In_CNTEL2, In_CNTEL3, In_CNOTHERTEL, In_CNZIP,  In_CNADDR,     In_CNNAME,
                  In_CNKANA, In_Cmail,  In_MAIL,   In_CNSEX,      In_CNOLD,  In_KSHOHO};
    // Each goods row's four inputs follow one another before the next row's, so Tab goes along row
    // 0 and then down to row 1.
    for (std::size_t i = 0; i < Goods_Rows; ++i)
        tab_order_.insert(tab_order_.end(), {In_Sgaido[i], In_Hinshu[i], In_HinshuOther[i], In_Hinmei[i]});
    tab_order_.insert(tab_order_.end(), {In_YOTO, In_Yotonm, In_JSU, In_JTANI, In_JKIN, In_JHAITATU, In_JSHOKEIHI,
                                         In_JTOTAL, In_BIKO, In_Msgcd, In_FDBUN, In_Youcd, In_HTDATEF, In_HTDATET,
                                         In_HTTIME, In_JURYO, In_TANTO, In_ONO, In_TOKI});
    // Each pair links a widget to the next in the list, so the chain follows tab_order_ exactly,
    // from In_UCHINO to In_TOKI.
    QWidget* previous = nullptr;
    for (QWidget* w : tab_order_) {
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

}  // namespace orvane

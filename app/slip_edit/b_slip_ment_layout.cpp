// The controls of the correction screen, each with its designed name, in
// their groups: the slip line, the destination and orderer blocks with the
// orderer's terms, the goods header and notes, the own-shop goods rows, the
// relay detail and the button bar. Places are in twips, relative to the
// screen unless a control stands in a frame.

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>

#include "app/slip_edit/b_slip_ment.h"
#include "app/slip_entry/slip_controls.h"
#include "platform/forms/control_names.h"
#include "platform/forms/fonts.h"
#include "platform/forms/picture_button.h"

namespace orvane {

namespace pf = platform::forms;
using namespace slip_controls;

namespace {

constexpr int H = 330;  // one line of a field

QFrame* frame(QWidget* parent, std::string_view name, TwipsRect r) {
    auto* f = new QFrame(parent);
    pf::name_control(f, name);
    pf::set_geometry_twips(f, r.left, r.top, r.width, r.height);
    f->setFrameShape(QFrame::Box);
    return f;
}

// The three parts of a telephone number with "-" between them.
void telephone(QWidget* parent, int left, int top, std::array<In_Numeric**, 3> parts,
               std::array<std::string_view, 3> names) {
    for (std::size_t i = 0; i < 3; ++i) {
        *parts[i] = Numeric(parent, names[i], No_Index, {left + static_cast<int>(i) * 1005, top, 825, H}, 5);
        (*parts[i])->Set_Alignment(0);
    }
}

}  // namespace

void B_Slip_Ment::build_slip_line() {
    Caption(this, "Label1", 0, "伝票番号", {60, 60, 900, H});
    L_DNO = Name_Box(this, "L_DNO", No_Index, {990, 60, 1400, H});
    Caption(this, "Label1", 1, "登　録　日", {2500, 60, 1000, H});
    L_JCDATE = Name_Box(this, "L_JCDATE", No_Index, {3530, 60, 1000, H});
    Caption(this, "Label1", 2, "更　新　日", {4640, 60, 1000, H});
    L_KSDATE = Name_Box(this, "L_KSDATE", No_Index, {5670, 60, 1000, H});
    Caption(this, "Label1", 3, "送　信　日", {6780, 60, 1000, H});
    L_SSDATE = Name_Box(this, "L_SSDATE", No_Index, {7810, 60, 1000, H});
    L_UCHINO = Caption(this, "L_UCHINO", No_Index, "親伝票番号", {8920, 60, 1100, H});
    In_UCHINO = Numeric(this, "In_UCHINO", No_Index, {10050, 60, 1400, H}, 10);

    Caption(this, "Label1", 4, "配 達 日", {60, 450, 900, H}, true);
    for (int i = 0; i < 3; ++i)
        In_HTDATE[static_cast<std::size_t>(i)] = Numeric(this, "In_HTDATE", i, {990 + i * 500, 450, 400, H}, 2);
    Caption(this, "Label1", 5, "配達時間", {2600, 450, 900, H});
    In_HTTIME = Text(this, "In_HTTIME", No_Index, {3530, 450, 2000, H}, 20, Ime::On);
}

void B_Slip_Ment::build_destination_block() {
    Caption(this, "Label2", 0, "お届け先", {60, 870, 1200, H}, true);
    Caption(this, "Label2", 1, "コ ー ド", {60, 1230, 900, H});
    In_TDCD = Numeric(this, "In_TDCD", No_Index, {990, 1230, 1000, H}, 8);
    Tsrc = Small_Button(this, "Tsrc", No_Index, "検索", "お届け先を検索します", {2050, 1230, 600, H});
    Tclr = Small_Button(this, "Tclr", No_Index, "消去", "お届け先を消去します", {2680, 1230, 600, H});
    Caption(this, "Label2", 2, "T E L", {60, 1590, 900, H});
    telephone(this, 990, 1590, {&In_TDTEL1, &In_TDTEL2, &In_TDTEL3}, {"In_TDTEL1", "In_TDTEL2", "In_TDTEL3"});
    L_Tdzip = Caption(this, "L_Tdzip", No_Index, "〒", {60, 1950, 900, H});
    In_TDZIP = Text(this, "In_TDZIP", No_Index, {990, 1950, 1200, H}, 8, Ime::Disabled);
    TZsrc = Small_Button(this, "TZsrc", No_Index, "〒", "郵便番号を検索します", {2250, 1950, 500, H});
    L_Tdaddr = Caption(this, "L_Tdaddr", No_Index, "住    所", {60, 2310, 900, H});
    In_TDADDR = Multi(this, "In_TDADDR", {990, 2310, 4200, 700}, 120, Ime::On);
    Caption(this, "Label2", 3, "氏　　名", {60, 3060, 900, H});
    In_TDNAME = Multi(this, "In_TDNAME", {990, 3060, 4200, 500}, 60, Ime::On);
    Caption(this, "Label2", 4, "備　　考", {60, 3610, 900, H});
    In_TDBIKO = Multi(this, "In_TDBIKO", {990, 3610, 4200, 500}, 60, Ime::On);
}

void B_Slip_Ment::build_orderer_block() {
    constexpr int X = 5400;
    Caption(this, "Label3", 0, "ご注文主", {X, 870, 1200, H}, true);
    Caption(this, "Label3", 1, "コ ー ド", {X, 1230, 900, H});
    In_CNCD = Numeric(this, "In_CNCD", No_Index, {X + 930, 1230, 1000, H}, 8);
    Csrc = Small_Button(this, "Csrc", No_Index, "検索", "ご注文主を検索します", {X + 1990, 1230, 600, H});
    Cclr = Small_Button(this, "Cclr", No_Index, "消去", "ご注文主を消去します", {X + 2620, 1230, 600, H});
    Crireki = Small_Button(this, "Crireki", No_Index, "履歴", "得意先の履歴を表示します", {X + 3250, 1230, 600, H});
    Caption(this, "Label3", 2, "T E L", {X, 1590, 900, H});
    telephone(this, X + 930, 1590, {&In_CNTEL1, &In_CNTEL2, &In_CNTEL3}, {"In_CNTEL1", "In_CNTEL2", "In_CNTEL3"});
    Caption(this, "Label3", 3, "〒", {X, 1950, 900, H});
    In_CNZIP = Text(this, "In_CNZIP", No_Index, {X + 930, 1950, 1200, H}, 8, Ime::Disabled);
    CZsrc = Small_Button(this, "CZsrc", No_Index, "〒", "郵便番号を検索します", {X + 2190, 1950, 500, H});
    Caption(this, "Label3", 4, "住    所", {X, 2310, 900, H});
    In_CNADDR = Multi(this, "In_CNADDR", {X + 930, 2310, 4200, 700}, 120, Ime::On);
    Caption(this, "Label3", 5, "氏　　名", {X, 3060, 900, H});
    In_CNNAME = Multi(this, "In_CNNAME", {X + 930, 3060, 4200, 500}, 60, Ime::On);

    constexpr int T = 10700;
    Caption(this, "Label3", 6, "回収方法", {T, 1230, 900, H}, true);
    In_KSHOHO = Numeric(this, "In_KSHOHO", No_Index, {T + 930, 1230, 400, H}, 1);
    L_KSHOHO = Name_Box(this, "L_KSHOHO", No_Index, {T + 1360, 1230, 1500, H});
    C_SKHOHO = Caption(this, "C_SKHOHO", No_Index, "請求方法", {T, 1590, 900, H}, true);
    In_SKHOHO = Numeric(this, "In_SKHOHO", No_Index, {T + 930, 1590, 400, H}, 1);
    L_SKHOHO = Name_Box(this, "L_SKHOHO", No_Index, {T + 1360, 1590, 1500, H});
    C_SIME = Caption(this, "C_SIME", No_Index, "締　　日", {T, 1950, 900, H}, true);
    In_SIME = Numeric(this, "In_SIME", No_Index, {T + 930, 1950, 400, H}, 2);
    L_SIME = Name_Box(this, "L_SIME", No_Index, {T + 1360, 1950, 1500, H});
    // The tax method is read by the amounts, never shown.
    C_KZHOHO = Caption(this, "C_KZHOHO", No_Index, "課税方法", {T, 2310, 900, H});
    In_KZHOHO = Numeric(this, "In_KZHOHO", No_Index, {T + 930, 2310, 400, H}, 1);
    L_KZHOHO = Name_Box(this, "L_KZHOHO", No_Index, {T + 1360, 2310, 1500, H});
    for (QWidget* w : std::initializer_list<QWidget*>{C_KZHOHO, In_KZHOHO, L_KZHOHO}) w->hide();
}

void B_Slip_Ment::build_goods_header() {
    constexpr int Y = 4200;
    Caption(this, "Label4", 0, "品　　種", {60, Y, 900, H}, true);
    In_HINSHU = Numeric(this, "In_HINSHU", No_Index, {990, Y, 500, H}, 2);
    L_HINSHU = Name_Box(this, "L_HINSHU", No_Index, {1520, Y, 1800, H});
    Caption(this, "Label4", 1, "用　　途", {3450, Y, 900, H}, true);
    In_YOTO = Numeric(this, "In_YOTO", No_Index, {4380, Y, 500, H}, 2);
    L_YOTO = Name_Box(this, "L_YOTO", No_Index, {4910, Y, 1800, H});
    Caption(this, "Label4", 2, "品　　名", {6850, Y, 900, H}, true);
    In_HINMEI = Text(this, "In_HINMEI", No_Index, {7780, Y, 3000, H}, 40, Ime::On);
    Caption(this, "Label4", 3, "オーダNo", {10900, Y, 900, H});
    In_ONO = Text(this, "In_ONO", No_Index, {11830, Y, 1500, H}, 20, Ime::Disabled);
    Caption(this, "Label4", 4, "ﾒｯｾｰｼﾞ", {60, Y + 360, 900, H});
    In_FDBUN = Multi(this, "In_FDBUN", {990, Y + 360, 5700, 600}, 200, Ime::On);
    Caption(this, "Label4", 5, "特記事項", {6850, Y + 360, 900, H});
    for (int i = 0; i < 3; ++i)
        In_TOKI[static_cast<std::size_t>(i)] =
            Text(this, "In_TOKI", i, {7780 + i * 1800, Y + 360, 1750, H}, 20, Ime::On);
    L_BIKO = Caption(this, "L_BIKO", No_Index, "備　　考", {6850, Y + 720, 900, H});
    In_Biko = Multi(this, "In_Biko", {7780, Y + 720, 5350, 500}, 100, Ime::On);
}

void B_Slip_Ment::build_goods_frame() {
    P_Meisai = frame(this, "P_Meisai", {30, 5650, 13200, 2500});
    P_Meisai->hide();
    const char* headings[] = {"ｺｰﾄﾞ", "品　　名", "数量", "単　　位", "単　　価", "金　　額", "課税"};
    const int heading_left[] = {450, 1400, 4700, 5500, 7900, 9400, 10900};
    for (int i = 0; i < 7; ++i) Caption(P_Meisai, "Label5", i, headings[i], {heading_left[i], 30, 1200, 300});
    for (int j = 0; j < Rows; ++j) {
        const auto r = static_cast<std::size_t>(j);
        const int y = 360 + j * 360;
        L_Seq[r] = Caption(P_Meisai, "L_Seq", j, std::to_string(j + 1), {60, y, 360, H});
        In_SHCD[r] = Numeric(P_Meisai, "In_SHCD", j, {450, y, 900, H}, 8);
        In_SHNAME[r] = Text(P_Meisai, "In_SHNAME", j, {1400, y, 3250, H}, 40, Ime::On);
        In_SU[r] = Numeric(P_Meisai, "In_SU", j, {4700, y, 750, H}, 6);
        // The unit and tax-class codes have no width until they get the focus.
        In_TANI[r] = Numeric(P_Meisai, "In_TANI", j, {5500, y, 0, H}, 3);
        L_TANI[r] = Name_Box(P_Meisai, "L_TANI", j, {5500, y, 1440, H});
        In_TANKA[r] = Numeric(P_Meisai, "In_TANKA", j, {7000, y, 1400, H}, 11);
        In_KIN[r] = Numeric(P_Meisai, "In_KIN", j, {8450, y, 1600, H}, 13);
        In_KZKBN[r] = Numeric(P_Meisai, "In_KZKBN", j, {10100, y, 0, H}, 1);
        L_KZKBN[r] = Name_Box(P_Meisai, "L_KZKBN", j, {10100, y, 1140, H});
        Sclr_S[r] = Small_Button(P_Meisai, "Sclr_S", j, "×", "この行を削除します", {11300, y, 400, H});
    }
    VScroll = new QScrollBar(Qt::Vertical, P_Meisai);
    pf::name_control(VScroll, "VScroll");
    pf::set_geometry_twips(VScroll, 11750, 360, 300, 360 * Rows - 30);
    VScroll->setRange(0, 0);
    VScroll->setPageStep(Rows);
    VScroll->setFocusPolicy(Qt::ClickFocus);
    Sclr = Small_Button(P_Meisai, "Sclr", No_Index, "全消去", "明細を全て消去します", {12150, 360, 900, H});
    Sins = Small_Button(P_Meisai, "Sins", No_Index, "行追加", "明細を５行追加します", {12150, 720, 900, H});
    const char* totals[] = {"合　計", "消費税", "総　額"};
    for (int i = 0; i < 3; ++i) Caption(P_Meisai, "Label6", i, totals[i], {450 + i * 3300, 2160, 900, H});
    In_SHOKEI = Numeric(P_Meisai, "In_SHOKEI", No_Index, {1400, 2160, 1800, H}, 14);
    In_TAX = Numeric(P_Meisai, "In_TAX", No_Index, {4700, 2160, 1800, H}, 14);
    In_TOTAL = Numeric(P_Meisai, "In_TOTAL", No_Index, {8000, 2160, 1800, H}, 14);
}

void B_Slip_Ment::build_relay_frame() {
    J_Meisai = frame(this, "J_Meisai", {30, 5650, 13200, 2500});
    J_Meisai->hide();
    Caption(J_Meisai, "Label7", 0, "税込金額", {60, 60, 1000, H});
    In_JTANKA = Numeric(J_Meisai, "In_JTANKA", No_Index, {1090, 60, 1500, H}, 13);
    Caption(J_Meisai, "Label7", 1, "数　　量", {2700, 60, 900, H});
    In_JSU = Numeric(J_Meisai, "In_JSU", No_Index, {3630, 60, 1455, H}, 6);
    In_JTANI = Numeric(J_Meisai, "In_JTANI", No_Index, {5100, 60, 0, H}, 3);
    L_JTANI = Name_Box(J_Meisai, "L_JTANI", No_Index, {5100, 60, 1200, H});
    Caption(J_Meisai, "Label7", 2, "手 数 料", {60, 420, 1000, H});
    In_JTESU = Numeric(J_Meisai, "In_JTESU", No_Index, {1090, 420, 1500, H}, 13);
    Caption(J_Meisai, "Label7", 3, "諸 経 費", {2700, 420, 900, H});
    In_JSHOKEIHI = Numeric(J_Meisai, "In_JSHOKEIHI", No_Index, {3630, 420, 1500, H}, 13);
    Caption(J_Meisai, "Label7", 4, "(内消費税)", {60, 780, 1000, H});
    In_JTAX = Numeric(J_Meisai, "In_JTAX", No_Index, {1090, 780, 1500, H}, 13);
    Caption(J_Meisai, "Label7", 5, "総　　額", {2700, 780, 900, H});
    In_JTOTAL = Numeric(J_Meisai, "In_JTOTAL", No_Index, {3630, 780, 1500, H}, 13);

    Caption(J_Meisai, "Label7", 6, "配 達 店", {6500, 60, 900, H});
    In_Youcd = Text(J_Meisai, "In_Youcd", No_Index, {7430, 60, 1200, H}, 8, Ime::Disabled);
    Jsrc = Small_Button(J_Meisai, "Jsrc", No_Index, "検索", "配達店を検索します", {8680, 60, 600, H});
    o_Younm = Name_Box(J_Meisai, "o_Younm", No_Index, {9330, 60, 3700, H});
    Caption(J_Meisai, "Label7", 7, "住所", {6500, 420, 900, H});
    o_Youaddr = Name_Box(J_Meisai, "o_Youaddr", No_Index, {7430, 420, 5600, H});
    Caption(J_Meisai, "Label7", 8, "TEL", {6500, 780, 900, H});
    o_Youtel = Name_Box(J_Meisai, "o_Youtel", No_Index, {7430, 780, 2000, H});
    Caption(J_Meisai, "Label7", 9, "FAX", {9500, 780, 600, H});
    o_Youfax = Name_Box(J_Meisai, "o_Youfax", No_Index, {10130, 780, 2000, H});
    Caption(J_Meisai, "Label7", 10, "備　　考", {60, 1140, 1000, H});
    In_JBiko = Multi(J_Meisai, "In_JBiko", {1090, 1140, 5300, 600}, 100, Ime::On);
    Caption(J_Meisai, "Label7", 11, "統合基幹伝票番号", {6500, 1140, 1700, H});
    In_Cdno = Text(J_Meisai, "In_Cdno", No_Index, {8230, 1140, 2200, H}, 20, Ime::Disabled);
    Caption(J_Meisai, "Label7", 12, "開示ｷｰ", {6500, 1500, 1700, H});
    In_Kaiji = Text(J_Meisai, "In_Kaiji", No_Index, {8230, 1500, 2200, H}, 20, Ime::Disabled);
    In_SSchk = new QCheckBox(J_Meisai);
    pf::name_control(In_SSchk, "In_SSchk");
    pf::set_geometry_twips(In_SSchk, 6500, 1900, 2500, H);
    In_SSchk->hide();
}

void B_Slip_Ment::build_button_bar() {
    Frame1 = frame(this, "Frame1", {0, 9900, 15175, 495});
    struct Bar_Button {
        pf::PictureButton** button;
        const char* name;
        const char* caption;
    };
    const Bar_Button buttons[] = {
        {&B1, "B1", "更新"}, {&B2, "B2", "削除"}, {&B3, "B3", "納品書"}, {&B4, "B4", "発注書"}, {&B5, "B5", "照会"}};
    int x = 30;
    for (const Bar_Button& b : buttons) {
        auto* button = new pf::PictureButton(qtext(b.caption), Frame1);
        pf::name_control(button, b.name);
        pf::set_geometry_twips(button, x, 60, 1365, 360);
        button->setFocusPolicy(Qt::ClickFocus);
        *b.button = button;
        x += 1365;
    }
    EXIT = Small_Button(Frame1, "EXIT", No_Index, "閉じる", "画面を閉じます", {13700, 60, 1365, 360});
}

}  // namespace orvane

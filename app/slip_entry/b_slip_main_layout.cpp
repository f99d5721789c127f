// The upper part of the slip screen: the slip line, the destination and
// orderer blocks, the goods header, the special notes, the button bar and
// the side panel. Places are in twips, relative to the screen unless a
// control stands in a frame.

#include <QCalendarWidget>
#include <QFrame>
#include <QLabel>

#include "app/core/messages/ignore_failure.h"
#include "app/core/program/program_version.h"
#include "app/slip_entry/b_slip_main.h"
#include "app/slip_entry/slip_controls.h"
#include "platform/forms/control_names.h"
#include "platform/forms/fonts.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/picture_button.h"

namespace orvane {

namespace pf = platform::forms;
using namespace slip_controls;

namespace {

// Colours of the screen (0x00BBGGRR through rgb()).
constexpr pf::OleColor White = pf::rgb(255, 255, 255);
constexpr pf::OleColor Side_Panel_Grey = pf::rgb(128, 128, 128);
constexpr pf::OleColor Bar_Black = pf::rgb(0, 0, 0);

pf::GridColumn grid_column(const char* header, const char* field, double width, pf::GridCellKind kind) {
    pf::GridColumn column;
    column.header = header;
    column.field = field;
    column.width = width;
    column.kind = kind;
    return column;
}

}  // namespace

// Lays out the first row at Y 150: the sales category caption, a numeric field and its name box,
// then the delivery date line from x 3885 with the same top and height. Every part of In_HTDATE
// then starts as "00", and the UCHINO caption and field are hidden, so the date line shows without
// them.
void B_Slip_Main::build_slip_line() {
    constexpr int Y = 150;
    constexpr int H = 330;
    Caption(this, "Label5", 0, "売上区分", {60, Y, 870, H}, true);
    In_DENKBN = Numeric(this, "In_DENKBN", No_Index, {960, Y, 345, H}, 1);
    L_DENKBN = Name_Box(this, "L_DENKBN", No_Index, {1335, Y, 1500, H});

    build_delivery_date_line(3885, Y, H, {.date_caption = {"Label4", 8}, .time_caption = {"Label11", 0}, .parent_no_digits = 8});
    for (In_Numeric* part : In_HTDATE) part->Set_Text("00");
    L_UCHINO->hide();
    In_UCHINO->hide();
}

// Fills the left block: a box from (60, 630) of 5985 by 3540 with a 300-high heading, two small
// buttons inside that heading, then captions at x 150 and fields at x 1080. One-line rows step by
// 360 (975, 1335, 1695, 2055). The 600-high address and name boxes push each next row 645 down
// (2055 → 2700 → 3345). The 780-high remarks end at 4125, inside the box's bottom at 4170.
void B_Slip_Main::build_destination_block() {
    // Shape1 and the heading take index 0 here and index 1 in the orderer block, so the two
    // blocks' shapes differ only by index.
    Block_Box(this, "Shape1", 0, {60, 630, 5985, 3540}, Todoke_Box_Back, Todoke_Box_Border);
    Block_Heading(this, 0, "お届け先", {60, 630, 5985, 300}, Todoke_Box_Heading);
    // Both buttons are 240 high from y 660, so they sit inside the heading that starts at 630
    // rather than over the first field row at 975.
    Tclr = Small_Button(this, "Tclr", No_Index, "クリア", "届け先内容を初期化します", {4680, 660, 630, 240});
    Ccpy = Small_Button(this, "Ccpy", No_Index, "複写→", "届け先の内容をｺﾋﾟｰします", {5340, 660, 660, 240});

    constexpr int Cap = 150;
    constexpr int Field = 1080;
    // Captions named Label4 are told apart only by their index. In this file each index appears
    // once: 8 in the date line, 13, 12, 10 and 16 here, 0 to 4 in the orderer block, 14, 15, 18, 9
    // and 17 in the goods header, and 40 for the notes.
    Caption(this, "Label4", 13, "コ ー ド", {Cap, 975, 900, 315});
    In_TDCD = Numeric(this, "In_TDCD", No_Index, {Field, 975, 1020, 315}, 6);
    Tsrc = Small_Button(this, "Tsrc", No_Index, "検索", "届け先を検索します", {2130, 975, 600, 315});

    Caption(this, "Label4", 12, "T E L", {Cap, 1335, 900, 315});
    Telephone_Row(this, 1335, Field, {&In_TDTEL1, &In_TDTEL2, &In_TDTEL3},
                  {{{"Label8", No_Index}, {"Label7", No_Index}}}, {"In_TDTEL1", "In_TDTEL2", "In_TDTEL3"});

    // Unlike most captions, the postal and address captions are kept in members, so other code can
    // reach them after the build.
    L_Tdzip = Caption(this, "L_Tdzip", No_Index, "〒", {Cap, 1695, 900, 315});
    In_TDZIP = Text(this, "In_TDZIP", No_Index, {Field, 1695, 1200, 315}, 8, Ime::Disabled);
    TZsrc = Small_Button(this, "TZsrc", No_Index, "〒検索", "住所を検索します", {2310, 1695, 750, 315});

    L_Tdaddr = Caption(this, "L_Tdaddr", No_Index, "住    所", {Cap, 2055, 900, 315});
    In_TDADDR = Multi(this, "In_TDADDR", {Field, 2055, 4875, 600}, 120, Ime::Hiragana);
    Caption(this, "Label4", 10, "氏　　名", {Cap, 2700, 900, 315}, true);
    In_TDNAME = Multi(this, "In_TDNAME", {Field, 2700, 4875, 600}, 120, Ime::Hiragana);
    Caption(this, "Label4", 16, "備　　考", {Cap, 3345, 900, 315});
    In_TDBIKO = Multi(this, "In_TDBIKO", {Field, 3345, 4875, 780}, 120, Ime::Hiragana);
}

// Mirrors the destination block 6060 twips to the right: the box is at x 6120 (60 + 5985 + 75),
// captions at 6210 and fields at 7140. These are the same 90 and 1020 past the box edge as 150 and
// 1080 are on the left. Where the destination block has its remarks, this block shows two rows of
// customer terms instead.
void B_Slip_Main::build_orderer_block() {
    Block_Box(this, "Shape1", 1, {6120, 630, 5985, 3540}, Tokuisaki_Box_Back, Tokuisaki_Box_Border);
    Block_Heading(this, 1, "ご注文主", {6120, 630, 5985, 300}, Tokuisaki_Box_Heading);
    // The copy buttons face each other: ←複写 sits at this heading's left, next to the destination
    // block, while 複写→ sits at the right of that block's heading.
    Tcpy = Small_Button(this, "Tcpy", No_Index, "←複写", "注文主の内容をｺﾋﾟｰします", {10740, 660, 660, 240});
    Cclr = Small_Button(this, "Cclr", No_Index, "クリア", "注文主内容を初期化します", {11430, 660, 630, 240});

    constexpr int Cap = 6210;
    constexpr int Field = 7140;
    Caption(this, "Label4", 0, "コ ー ド", {Cap, 975, 900, 315});
    In_CNCD = Numeric(this, "In_CNCD", No_Index, {Field, 975, 1020, 315}, 6);
    CNsrc = Small_Button(this, "CNsrc", No_Index, "検索", "注文主を検索します", {8190, 975, 600, 315});

    Caption(this, "Label4", 1, "T E L", {Cap, 1335, 900, 315});
    Telephone_Row(this, 1335, Field, {&In_CNTEL1, &In_CNTEL2, &In_CNTEL3}, {{{"Label1", 1}, {"Label2", No_Index}}},
                  {"In_CNTEL1", "In_CNTEL2", "In_CNTEL3"});

    Caption(this, "Label3", 0, "〒", {Cap, 1695, 900, 315});
    In_CNZIP = Text(this, "In_CNZIP", No_Index, {Field, 1695, 1200, 315}, 8, Ime::Disabled);
    CZsrc = Small_Button(this, "CZsrc", No_Index, "〒検索", "住所を検索します", {8370, 1695, 750, 315});

    Caption(this, "Label4", 2, "住    所", {Cap, 2055, 900, 315});
    In_CNADDR = Multi(this, "In_CNADDR", {Field, 2055, 4875, 600}, 120, Ime::Hiragana);
    Caption(this, "Label4", 3, "氏　　名", {Cap, 2700, 900, 315}, true);
    In_CNNAME = Multi(this, "In_CNNAME", {Field, 2700, 4875, 600}, 120, Ime::Hiragana);

    // The customer's terms, two to a row.
    constexpr int Row1 = 3345;
    // Row2 is 405 below Row1. The second pair's caption and field (9060, 9990) keep the same 930
    // gap as the first pair's (6210, 7140).
    constexpr int Row2 = 3750;
    constexpr int Cap2 = 9060;
    constexpr int Field2 = 9990;
    Caption(this, "Label4", 4, "回収方法", {Cap, Row1, 900, 315}, true);
    In_KSHOHO = Numeric(this, "In_KSHOHO", No_Index, {Field, Row1, 345, 315}, 1);
    // The field is 345 wide and ends at 7485, so the name box starts 30 later at 7515.
    L_KSHOHO = Name_Box(this, "L_KSHOHO", No_Index, {7515, Row1, 1395, 315});

    C_SKHOHO = Caption(this, "C_SKHOHO", No_Index, "請求方法", {Cap2, Row1, 900, 315}, true);
    In_SKHOHO = Numeric(this, "In_SKHOHO", No_Index, {Field2, Row1, 420, 315}, 2);
    L_SKHOHO = Name_Box(this, "L_SKHOHO", No_Index, {10440, Row1, 1560, 315});

    C_KZHOHO = Caption(this, "C_KZHOHO", No_Index, "課税方法", {Cap, Row2, 900, 315}, true);
    In_KZHOHO = Numeric(this, "In_KZHOHO", No_Index, {Field, Row2, 420, 315}, 2);
    L_KZHOHO = Name_Box(this, "L_KZHOHO", No_Index, {7590, Row2, 1320, 315});
    // The tax method caption, field and name are placed but hidden at once, so the second terms
    // row shows only the closing day on its right half.
    C_KZHOHO->hide();
    In_KZHOHO->hide();
    L_KZHOHO->hide();

    C_SIME = Caption(this, "C_SIME", No_Index, "締　　日", {Cap2, Row2, 900, 315}, true);
    In_SIME = Numeric(this, "In_SIME", No_Index, {Field2, Row2, 420, 315}, 2);
    // The closing day starts as 0 and its name as なし, so the field and its name box agree from the
    // start.
    In_SIME->Set_Text("0");
    L_SIME = Name_Box(this, "L_SIME", No_Index, {10440, Row2, 1560, 315});
    L_SIME->setText(QStringLiteral("なし"));
}

// Places the goods rows under both blocks. On the left, three rows run 420 apart (4350, 4770,
// 5190) with fields at x 990. On the right, the message and remarks have fields at 7050, the same
// 930 past their captions at 6120. The message box is 795 high and ends at 5145, just above the
// remarks row at 5190.
void B_Slip_Main::build_goods_header() {
    constexpr int H = 330;
    Caption(this, "Label4", 14, "品　　種", {60, 4350, 900, H}, true);
    In_HINSHU = Numeric(this, "In_HINSHU", No_Index, {990, 4350, 450, H}, 3);
    L_HINSHU = Name_Box(this, "L_HINSHU", No_Index, {1470, 4350, 1530, H});
    Caption(this, "Label4", 15, "用　　途", {3090, 4350, 900, H}, true);
    In_YOTO = Numeric(this, "In_YOTO", No_Index, {4020, 4350, 450, H}, 3);
    L_YOTO = Name_Box(this, "L_YOTO", No_Index, {4500, 4350, 1545, H});

    Caption(this, "Label4", 18, "品　　名", {60, 4770, 900, H}, true);
    In_HINMEI = Text(this, "In_HINMEI", No_Index, {990, 4770, 5055, H}, 50, Ime::On);
    Caption(this, "Label4", 9, "オーダNo", {60, 5190, 900, H});
    In_ONO = Text(this, "In_ONO", No_Index, {990, 5190, 1800, H}, 10, Ime::Disabled);

    Caption(this, "Label4", 17, "ﾒｯｾｰｼﾞ", {6120, 4350, 900, H});
    In_FDBUN = Multi(this, "In_FDBUN", {7050, 4350, 5055, 795}, 255, Ime::Hiragana);
    // A smaller face, so that about four lines of a card message show.
    In_FDBUN->Set_Font(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 9));
    Caption(this, "L_TEKIYOU", No_Index, "備　　考", {6120, 5190, 900, H});
    In_BIKO = Multi(this, "In_BIKO", {7050, 5190, 5055, 315}, 150, Ime::Hiragana);
}

// Three note lines of 240 each stack from 8505 (8505, 8745, 8985), beside one 720-high caption
// that spans them all. Each line is control In_TOKI with index 0 to 2 and is stored in the same
// slot of In_TOKI, so that member must hold at least three entries.
void B_Slip_Main::build_special_notes() {
    Caption(this, "Label4", 40, "特記事項", {60, 8505, 900, 720});
    for (int i = 0; i < 3; ++i) {
        InText* note = Text(this, "In_TOKI", i, {990, 8505 + 240 * i, 11115, 240}, 100, Ime::Hiragana);
        note->Set_Font(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 9));
        In_TOKI[static_cast<std::size_t>(i)] = note;
    }
}

// Builds the black bar across the full width at y 9600, where the side panel's 9600-high label
// ends; the buttons, version label and logo are placed relative to Frame2. The palette's Window
// colour only paints because auto-fill is switched on.
void B_Slip_Main::build_button_bar() {
    Frame2 = new QFrame(this);
    pf::name_control(Frame2, "Frame2");
    pf::set_geometry_twips(Frame2, 0, 9600, 15315, 495);
    Frame2->setAutoFillBackground(true);
    QPalette black = Frame2->palette();
    black.setColor(QPalette::Window, pf::to_qcolor(Bar_Black));
    Frame2->setPalette(black);

    build_bar_buttons(Frame2, {{{"登録", "売上を登録します"},
                                {"初期化", "画面内容を初期化します"},
                                {"過去複写", "過去の売上を検索・ｺﾋﾟｰします"},
                                {"直近複写", "直前に登録した売上をｺﾋﾟｰします"},
                                {"", ""}}});
    // The fifth entry has neither caption nor tip. B5 is dereferenced here, so build_bar_buttons
    // has to have set it.
    B5->setEnabled(false);

    // The version label starts empty and is drawn white so it reads on the black bar.
    ver = Caption(Frame2, "ver", No_Index, "", {6960, 120, 1500, 255});
    pf::set_foreground(ver, White);

    // The logo is right-aligned in a box from 12180 to 15135, so its text ends near the bar's
    // right edge at 15315.
    QLabel* logo = Caption(Frame2, "Image2", 1, "Orvane", {12180, 30, 2955, 435});
    logo->setFont(pf::screen_font(QStringLiteral("ＭＳ Ｐゴシック"), 14.25, true));
    logo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pf::set_foreground(logo, White);
}

// Builds the grey column on the right (x 12150, 3045 wide, 9600 high), the calendar frame near its
// bottom, and the hidden phone-candidate overlay with its grid and query control. Frame3 runs from
// y 6480 to 9585, inside the grey label. The calendar sits at y 300, under the 255-high L_Date
// caption.
void B_Slip_Main::build_side_panel() {
    QLabel* panel = Caption(this, "Label12", No_Index, "", {12150, 0, 3045, 9600});
    panel->setAutoFillBackground(true);
    pf::set_background(panel, Side_Panel_Grey);

    Frame3 = new QFrame(this);
    pf::name_control(Frame3, "Frame3");
    pf::set_geometry_twips(Frame3, 12180, 6480, 3015, 3105);
    Frame3->setFrameShape(QFrame::Box);
    Caption(Frame3, "L_Date", No_Index, "配達日ｶﾚﾝﾀﾞｰ", {45, 30, 2925, 255});

    MonthView1 = new QCalendarWidget(Frame3);
    pf::name_control(MonthView1, "MonthView1");
    pf::set_geometry_twips(MonthView1, 30, 300, 2955, 2775);
    MonthView1->setFont(pf::screen_font(QStringLiteral("ＭＳ Ｐゴシック"), 8.25));
    MonthView1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MonthView1->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    MonthView1->setFirstDayOfWeek(Qt::Sunday);
    MonthView1->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    // The clicked date is handed to Calendar_Click through Ignore_Failure.
    connect(MonthView1, &QCalendarWidget::clicked, this,
            [this](QDate d) { Ignore_Failure([&] { Calendar_Click(d); }); });
    // Enter never walks into the calendar; a click on a date may take the
    // focus, as the fields' own clicks do.
    for (QWidget* part : MonthView1->findChildren<QWidget*>()) {
        // Only parts that accept Tab focus are lowered to click focus; parts that take no focus
        // stay that way. The scan runs once, so any child the calendar creates later keeps its own
        // policy.
        if (part->focusPolicy() & Qt::TabFocus) part->setFocusPolicy(Qt::ClickFocus);
    }
    MonthView1->setFocusPolicy(Qt::ClickFocus);

    // The overlay spans x 60 to 12105 and y 1695 to 4170. That covers the zip, address, name and
    // terms rows of both blocks, down to their common bottom (630 + 3540). Its box frame and
    // filled background hide those fields while it is shown.
    Fr_TDCN = new QFrame(this);
    pf::name_control(Fr_TDCN, "Fr_TDCN");
    pf::set_geometry_twips(Fr_TDCN, 60, 1695, 12045, 2475);
    Fr_TDCN->setFrameShape(QFrame::Box);
    Fr_TDCN->setAutoFillBackground(true);
    Fr_TDCN->hide();

    // The telephone candidates: destinations (or customers) whose number
    // matches what is typed.
    DATA2 = new pf::GridDataControl(this);
    pf::name_control(DATA2, "DATA2");
    // The aliases CD, NM, ADDR and TEL1 to TEL3 are the field names the grid's columns below are
    // given, so the two lists must change together. This source reads every row of M_TODOKE, with
    // no condition.
    DATA2->Set_RecordSource(
        "SELECT M_TODOKE.TDCD AS CD, M_TODOKE.TDNAME AS NM, M_TODOKE.TDADDR AS ADDR, M_TODOKE.TDTEL1 AS TEL1, "
        "M_TODOKE.TDTEL2 AS TEL2,  M_TODOKE.TDTEL3 AS TEL3 FROM M_TODOKE;");
    DATA2->hide();
    vaSpread2 = new pf::Grid(Fr_TDCN);
    pf::name_control(vaSpread2, "vaSpread2");
    // The grid is 60 smaller than Fr_TDCN each way (11985 by 2415 against 12045 by 2475), which
    // leaves a 30-twip margin inside the frame.
    pf::set_geometry_twips(vaSpread2, 30, 30, 11985, 2415);
    vaSpread2->Set_Columns({
        grid_column("ｺｰﾄﾞ", "CD", 6, pf::GridCellKind::Number),
        grid_column("氏　　名", "NM", 24, pf::GridCellKind::Text),
        grid_column("住　　所", "ADDR", 44, pf::GridCellKind::Text),
        grid_column("TEL1", "TEL1", 6, pf::GridCellKind::Text),
        grid_column("TEL2", "TEL2", 6, pf::GridCellKind::Text),
        grid_column("TEL3", "TEL3", 6, pf::GridCellKind::Text),
    });
    // With NoFocus, neither Tab nor a click moves the focus into the candidate grid.
    vaSpread2->setFocusPolicy(Qt::NoFocus);
}

}  // namespace orvane

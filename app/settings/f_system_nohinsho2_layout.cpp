// The layout-pattern screen's controls and where they stand (twips).
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

#include "app/core/records/system_records.h"
#include "app/core/screens/in_text.h"
#include "app/settings/f_system_nohinsho2.h"
#include "app/settings/label_paint.h"
#include "app/settings/switch_box.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/fit_label.h"
#include "platform/forms/fonts.h"
#include "platform/forms/grid.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

// Positions and sizes in twips; Row is one text line.
constexpr int List_Left = 120, List_Width = 3600;
constexpr int Entry_Left = 3840, Entry_Width = 3300;
constexpr int Page_Top = 60, Page_Width = 3960, Copy_Width = 3780, Copy_Height = 2880, Copy_Step = 2940;
// Left edges of the two preview pages: 7260 + 3960 = 11220, leaving a 30-twip gap before the
// second page.
constexpr int Page_Left[2] = {7260, 11250};
constexpr int Bar_Top = 9900, Bar_Height = 660;
constexpr int Row = 270;
constexpr pf::OleColor White = 0xFFFFFF;
constexpr pf::OleColor Black = 0x000000;

QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// One-line label by default; the height can be given for taller ones.
QLabel* label(QWidget* parent, const char* text, int left, int top, int width, int height = Row) {
    auto* l = new QLabel(qtext(text), parent);
    pf::set_geometry_twips(l, left, top, width, height);
    return l;
}

QLabel* named_label(QWidget* parent, const char* name, int index, int left, int top, int width, int height = Row) {
    QLabel* l = label(parent, "", left, top, width, height);
    pf::name_control(l, name, index);
    return l;
}

pf::PictureButton* button(QWidget* parent, const char* name, const char* title, int left, int top, int width,
                          int height, int index = -1) {
    auto* b = new pf::PictureButton(qtext(title), parent);
    if (index < 0)
        pf::name_control(b, name);
    else
        pf::name_control(b, name, index);
    pf::set_geometry_twips(b, left, top, width, height);
    return b;
}

QGroupBox* frame(QWidget* parent, const char* title, int left, int top, int width, int height) {
    auto* box = new QGroupBox(qtext(title), parent);
    pf::set_geometry_twips(box, left, top, width, height);
    return box;
}

// The item heading on a copy's rule band: its first letter kept clear of
// the band's left edge, as the sample line under it is by its blank.
QLabel* item_heading(QWidget* copy, const char* name, int k) {
    // Covers the same 1230 top as the rule and header band, so it sits on the band.
    QLabel* heading = named_label(copy, name, k, 60, 1230, Copy_Width - 120, Row);
    heading->setIndent(3);
    return heading;
}

// A white panel with a thin black edge: one copy of the slip sheet.
QWidget* copy_panel(QWidget* page, const char* name, int k, int top) {
    auto* panel = new QFrame(page);
    pf::name_control(panel, name, k);
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    pf::set_background(panel, White);
    pf::set_geometry_twips(panel, 90, top, Copy_Width, Copy_Height);
    panel->hide();
    return panel;
}

}  // namespace

void F_System_Nohinsho2::build_list() {
    vaSpread1 = new pf::Grid(this);
    pf::name_control(vaSpread1, "vaSpread1");
    // The grid takes no selection; highlight_row paints the active row itself.
    vaSpread1->Set_Columns({{"No", "", 4, pf::GridCellKind::Number}, {"パターン名", "", 26}});
    vaSpread1->setSelectionMode(QAbstractItemView::NoSelection);
    pf::set_geometry_twips(vaSpread1, List_Left, 120, List_Width, 4200);
    // Buttons at 4410, just under the list, which ends at 120 + 4200 = 4320.
    cmd_Insert = button(this, "cmd_Insert", "新規", List_Left, 4410, 1140, 390);
    cmd_Copy = button(this, "cmd_Copy", "複写", List_Left + 1200, 4410, 1140, 390);

    // Two lines plus 60 twips so the wrapped note fits.
    L_Kitei = label(this, Default_Note, List_Left, 4950, List_Width, 2 * Row + 60);
    pf::name_control(L_Kitei, "L_Kitei");
    L_Kitei->setWordWrap(true);
    pf::set_foreground(L_Kitei, 0x0000FF);

    // The paper the patterns print on; information only.
    QGroupBox* paper = frame(this, "対応用紙種類", List_Left, 5760, List_Width, 1740);
    label(paper, "伝票ﾒｰｶｰ：HISAGO", 120, 300, 3000);
    label(paper, "品　番", 120, 660, 1800);
    label(paper, "入　数", 2040, 660, 1200);
    const std::pair<const char*, const char*> papers[] = {
        {"BP2004", "100枚"}, {"BP2005(6穴)", "100枚"}, {"BP2005L", "1,000枚"}};
    for (int i = 0; i < 3; ++i) {
        label(paper, papers[i].first, 120, 960 + i * Row, 1800);
        label(paper, papers[i].second, 2040, 960 + i * Row, 1200);
    }
}

void F_System_Nohinsho2::build_entry() {
    label(this, "パターンNo", Entry_Left, 150, 1200);
    L_PTNNO = named_label(this, "L_PTNNO", -1, Entry_Left + 1260, 120, 900, 300);
    pf::name_control(L_PTNNO, "L_PTNNO");
    Label_Paint(L_PTNNO, White, Black, Black);
    L_PTNNO->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label(this, "パターン名", Entry_Left, 510, 1200);
    In_PTNNM = new InText(this);
    pf::name_control(In_PTNNM, "In_PTNNM");
    // Names are limited to 30 characters.
    In_PTNNM->Set_MaxLength(30);
    In_PTNNM->Set_IMEMode(4);  // hiragana
    pf::set_geometry_twips(In_PTNNM, Entry_Left, 810, Entry_Width, 300);
    L_Mode = label(this, "", Entry_Left, 1200, Entry_Width, 300);
    pf::name_control(L_Mode, "L_Mode");
    L_Mode->setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 10.5, true));
}

void F_System_Nohinsho2::build_kinds() {
    QGroupBox* kinds = frame(this, "出力伝票種類", Entry_Left, 1620, Entry_Width, 3060);
    for (int i = 0; i < Denshu_Kinds; ++i) {
        CK_DEN[static_cast<std::size_t>(i)] = new QCheckBox(kinds);
        pf::name_control(CK_DEN[static_cast<std::size_t>(i)], "CK_DEN", i);
        // Boxes 330 twips apart: the seventh (i = 6) stands at 2280 and the note below it at 2610,
        // inside the 3060-high frame.
        pf::set_geometry_twips(CK_DEN[static_cast<std::size_t>(i)], 180, 300 + i * 330, 2400, 300);
    }
    // One line under the seventh box, inside the frame: drawn a little
    // smaller where the frame is too narrow for it at the screen's size.
    auto* note = new pf::FitLabel(qtext("※ 1パターンに最大６種類まで選択可能です"), kinds);
    pf::set_geometry_twips(note, 120, 300 + 7 * 330, Entry_Width - 180, Row);
    pf::set_foreground(note, 0x0000FF);
}

void F_System_Nohinsho2::build_order() {
    QGroupBox* order = frame(this, "伝票出力順", Entry_Left, 4800, Entry_Width, 4560);
    for (int i = 0; i < Max_Pattern_Copies; ++i) {
        // Labels 690 apart; move button i stands at top + 345, between label i (ending at top +
        // 300) and label i + 1 (at top + 690). The last label, i = 5, ends at 4080, inside the
        // 4560-high frame.
        const int top = 330 + i * 690;
        // Page headings go beside the first copy of each page, positions 0 and 3.
        if (i == 0 || i == 3) label(order, i == 0 ? "１頁" : "２頁", 90, top, 480, 300);
        L_DEN[static_cast<std::size_t>(i)] = named_label(order, "L_DEN", i, 600, top, 1980, 300);
        Label_Paint(L_DEN[static_cast<std::size_t>(i)], White, Black, Black);
        L_DEN[static_cast<std::size_t>(i)]->setAlignment(Qt::AlignCenter);
        if (i < Max_Pattern_Copies - 1)
            cmd_UpDown[static_cast<std::size_t>(i)] = button(order, "cmd_UpDown", "⇅", 2640, top + 345, 540, 330, i);
    }
}

void F_System_Nohinsho2::build_slip_copy(Position& p, QWidget* page, int k, int top) {
    p.F_Nohinsho = copy_panel(page, "F_Nohinsho", k, top);
    QWidget* f = p.F_Nohinsho;
    // The band and the title share one rectangle; the title, created later, lies over the band,
    // which paint_position colours.
    p.L_TITLEB = named_label(f, "L_TITLEB", k, 60, 60, Copy_Width - 120, 360);
    p.L_TITLE = named_label(f, "L_TITLE", k, 60, 60, Copy_Width - 120, 360);
    p.L_TITLE->setAlignment(Qt::AlignCenter);
    p.L_TITLE->setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 11.25, true));
    label(f, " お届け先", 60, 510, 1200);
    p.TD_PRINT = new Switch_Box(f);
    label(f, " ご依頼主", 60, 840, 1200);
    p.CN_PRINT = new Switch_Box(f);
    label(f, " 花の店オルバ", 2160, 510, 1560);
    label(f, " 口座等", 2160, 840, 900);
    p.KZ_PRINT = new Switch_Box(f);
    const std::pair<Switch_Box*, const char*> switches[] = {
        {p.TD_PRINT, "TD_PRINT"}, {p.CN_PRINT, "CN_PRINT"}, {p.KZ_PRINT, "KZ_PRINT"}};
    // Left and top of TD, CN and KZ, beside their captions.
    const int switch_place[3][2] = {{1260, 510}, {1260, 840}, {3000, 840}};
    for (int i = 0; i < 3; ++i) {
        pf::name_control(switches[i].first, switches[i].second, k);
        pf::set_geometry_twips(switches[i].first, switch_place[i][0], switch_place[i][1], 720, Row);
    }
    // A tall ruled box with the header band on its top line and the item heading over both; the
    // sample line sits below at 1530.
    p.KEISEN_L1 = named_label(f, "KEISEN_L1", k, 60, 1230, Copy_Width - 120, 1080);
    p.KEISEN_L2 = named_label(f, "KEISEN_L2", k, 60, 1230, Copy_Width - 120, Row);
    p.KEISEN_F = item_heading(f, "KEISEN_F", k);
    p.L_Meisai = named_label(f, "L_Meisai", k, 60, 1530, Copy_Width - 120, Row);
    // Bottom right: 2880 + 840 = 3720 and 2400 + 390 = 2790, inside the 3780 by 2880 copy.
    p.cmd_Color = button(f, "cmd_Color", "色指定", Copy_Width - 900, Copy_Height - 480, 840, 390, k);
}

void F_System_Nohinsho2::build_work_instruction(Position& p, QWidget* page, int k, int top) {
    p.F_Shijisho = copy_panel(page, "F_Shijisho", k, top);
    QWidget* f = p.F_Shijisho;
    p.L_TITLEBS = named_label(f, "L_TITLEBS", k, 60, 60, Copy_Width - 120, 360);
    p.L_TITLES = named_label(f, "L_TITLES", k, 60, 60, Copy_Width - 120, 360);
    // Only one kind uses this frame, so its title is set once here.
    p.L_TITLES->setText(qtext(Denshu_Title[Denshu_Shijisho]));
    p.L_TITLES->setAlignment(Qt::AlignCenter);
    p.L_TITLES->setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 11.25, true));
    label(f, " お届け先", 60, 510, 1800);
    label(f, " ご依頼主", 60, 840, 1800);
    p.KEISEN_L1S = named_label(f, "KEISEN_L1S", k, 60, 1230, Copy_Width - 120, 600);
    p.KEISEN_L2S = named_label(f, "KEISEN_L2S", k, 60, 1230, Copy_Width - 120, Row);
    p.KEISEN_FS = item_heading(f, "KEISEN_FS", k);
    // A work instruction always shows the full header and sample line, without the short form.
    p.KEISEN_FS->setText(QStringLiteral("品名　 　　　数量　　単価　金額　 備考"));
    label(f, " お誕生日ｱﾚﾝｼﾞﾒﾝﾄ 1個  3,000 3,000", 60, 1530, Copy_Width - 120);
    label(f, " 品種／用途", 60, 1920, 1800);
    label(f, " メッセージ／特記", 60, 2220, 1800);
    p.cmd_ColorS = button(f, "cmd_ColorS", "色指定", Copy_Width - 900, Copy_Height - 480, 840, 390, k);
}

// Two pages of three copies each, as the slip sheets come out.
void F_System_Nohinsho2::build_preview() {
    for (int page_index = 0; page_index < 2; ++page_index) {
        QGroupBox* page = frame(this, page_index == 0 ? "１頁" : "２頁", Page_Left[page_index], Page_Top, Page_Width,
                                Row + 3 * Copy_Step + 60);
        for (int i = 0; i < 3; ++i) {
            // Positions run down the first page and then the second: page 1, i = 2 gives k = 5.
            const int k = page_index * 3 + i;
            Position& p = pos_[static_cast<std::size_t>(k)];
            const int top = Row + i * Copy_Step;
            // Both frames share the same place; show_position keeps at most one of them visible.
            build_slip_copy(p, page, k, top);
            build_work_instruction(p, page, k, top);
        }
    }
}

void F_System_Nohinsho2::build_bar() {
    auto* bar = new QLabel(this);
    bar->setAutoFillBackground(true);
    pf::set_background(bar, Black);
    // Full-width black strip from 9900 to the window's bottom at 10560.
    pf::set_geometry_twips(bar, 0, Bar_Top, 15270, Bar_Height);
    // Buttons 1425 apart and 1365 wide, leaving 60-twip gaps; EXIT ends at 15210, 60 twips from
    // the right edge.
    B1 = button(this, "B1", "登録", 60, Bar_Top + 90, 1365, Bar_Height - 180);
    B2 = button(this, "B2", "削除", 1485, Bar_Top + 90, 1365, Bar_Height - 180);
    B3 = button(this, "B3", "印刷", 2910, Bar_Top + 90, 1365, Bar_Height - 180);
    EXIT = button(this, "EXIT", "戻る", 15270 - 1425, Bar_Top + 90, 1365, Bar_Height - 180);
    B1->setToolTip(QStringLiteral("表示中の納品書パターンを登録します"));
    B2->setToolTip(QStringLiteral("選択中の納品書パターンを削除します"));
    B3->setToolTip(QStringLiteral("表示中の納品書パターンでテスト印刷します"));
}

}  // namespace orvane

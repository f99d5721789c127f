/*
 * Builds and drives the monthly relay order status screen: a day grid for one month with each
 * day's order count, amount and fee, the month's totals under it, and the orders of one picked day
 * beside it. Month_Build fills the day grid from the live and archived database files through
 * J_Month_Add, then calls Day_Build for day 1, which lists that day's orders from both files. The
 * two builds share reported_, so a file that cannot be read is reported once for a month build and
 * its first day. first_ holds the month's first day; Month_Move shifts it and rebuilds, and
 * picking a day row or an order row drives Day_Build or the slip view.
 */
#include "app/relay/j_list.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <chrono>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/screens/list_routines.h"
#include "app/core/values/date_routines.h"
#include "app/core/values/value_routines.h"
#include "app/relay/j_hachu_upload.h"
#include "app/relay/j_slip_main.h"
#include "app/relay/relay_slip_view.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/fonts.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_column.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/message_box.h"
#include "platform/forms/twips.h"
#include "platform/log/log.h"

namespace orvane {

namespace pf = platform::forms;
using namespace std::chrono;

namespace {

constexpr pf::OleColor White = 0xFFFFFF;
constexpr pf::OleColor Sunday_Color = 0xD4D3FF;
constexpr pf::OleColor Saturday_Color = 0xFFF2DE;
constexpr pf::OleColor Chosen_Day = 0x97FFD2;
// Background of an order row whose slip has no send date (J_Order::sent false); sent rows keep the
// grid's window colour.
constexpr pf::OleColor Unsent = 0xC0FFFF;

// The day grid shows a whole month (31 rows and the header) in rows of 16
// pixels, and is as wide as its columns.
constexpr int Day_Row_Pixels = 16;
constexpr int Grid_Top = 795;
constexpr int Grid_Height = 7860;
constexpr int Day_Grid_Left = 60;
constexpr int Day_Grid_Width = 3615;
// Positions are in twips; the day grid is later resized in pixels to fit its columns, while the
// order grid keeps this twips left edge.
constexpr int Order_Grid_Left = 3810;

QString qtext(const std::string& s) { return QString::fromStdString(s); }

// Zero-pads a month or day to two digits for the date column: 3 gives "03", 15 stays "15".
std::string two(unsigned n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// "2010年3月", "3月15日", "03/15".
std::string month_caption(const Date& d) {
    return std::to_string(static_cast<int>(d.year())) + "年" + std::to_string(static_cast<unsigned>(d.month())) + "月";
}
std::string day_caption(const Date& d) {
    return std::to_string(static_cast<unsigned>(d.month())) + "月" + std::to_string(static_cast<unsigned>(d.day())) +
           "日";
}
std::string grid_date(const Date& d) {
    return two(static_cast<unsigned>(d.month())) + "/" + two(static_cast<unsigned>(d.day()));
}

// An empty name leaves the label unnamed; all positions and sizes are twips, converted by
// set_geometry_twips.
QLabel* caption_label(QWidget* parent, const char* name, const char* text, int left, int top, int width, int height,
                      Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    if (*name) pf::name_control(label, name);
    label->setAlignment(align);
    pf::set_geometry_twips(label, left, top, width, height);
    return label;
}

}  // namespace

// Controls are placed in twips; the jump buttons B6 and B7 are built and wired here but start
// hidden.
J_List::J_List() : Relay_Screen("J_List", " J注文状況") {
    build_band();
    auto* range = caption_label(this, "Label3", "表示範囲", 240, 225, 1020, 300);
    pf::set_foreground(range, White);
    range->setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9, true));
    B_BEF = button("B_BEF", "＜", 1320, 180, 450, 390);
    SkDate = caption_label(this, "SkDate", "", 1830, 195, 1830, 360, Qt::AlignCenter);
    SkDate->setAutoFillBackground(true);
    pf::set_background(SkDate, White);
    SkDate->setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 11.25, true));
    B_AFT = button("B_AFT", "＞", 3720, 180, 450, 390);
    B6 = button("B6", "一括送信へ", 11040, 180, 1935, 390);
    B7 = button("B7", "J注文入力へ", 13080, 180, 1935, 390);
    B6->hide();
    B7->hide();

    // build_totals reads the day grid's final pixel geometry, so it must run after build_grids has
    // resized that grid.
    build_grids();
    build_totals();

    QWidget* bar = build_bar();
    // Four bar slots are filled with captionless buttons; of the bar buttons only B5 is kept and
    // wired.
    bar_button(bar, "Command2", "", 0);
    bar_button(bar, "B2", "", 1);
    bar_button(bar, "B3", "", 2);
    bar_button(bar, "B4", "", 3);
    B5 = bar_button(bar, "B5", "Excel", 4);
    B5->setToolTip(QStringLiteral("画面に表示している一覧をEXCELに出力します"));
    // The note's height is the bar's height less a 60-twip margin, so it fills the bar under the
    // buttons.
    auto* note = caption_label(bar, "Label4", "※ 黄色は未送信分、白は送信済分を表します。", 6600, 30, 8400,
                               Height_Twips - Bar_Top - 60);
    pf::set_foreground(note, White);

    connect(B_BEF, &QPushButton::clicked, this, [this] { Month_Move(-1); });
    connect(B_AFT, &QPushButton::clicked, this, [this] { Month_Move(1); });
    connect(B5, &QPushButton::clicked, this, [this] { Export_Click(); });
    // The next screen opens only when unload() reports that this screen closed.
    connect(B6, &QPushButton::clicked, this, [this] {
        if (unload()) J_Hachu_Upload_Show();
    });
    connect(B7, &QPushButton::clicked, this, [this] {
        if (unload()) J_Slip_Main_Show();
    });
}

void J_List::build_grids() {
    vaSpread1 = new pf::Grid(this);
    pf::name_control(vaSpread1, "vaSpread1");
    pf::set_geometry_twips(vaSpread1, Day_Grid_Left, Grid_Top, Day_Grid_Width, Grid_Height);
    vaSpread1->Set_Columns({{"日付", "", 6},
                            {"件数", "", 5, pf::GridCellKind::Number},
                            {"金額", "", 11, pf::GridCellKind::Amount},
                            {"料率額", "", 11, pf::GridCellKind::Number}});
    // Its own font first: a font change sets the grid's row height anew.
    vaSpread1->setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9));
    // The minimum section size is lowered first, as a default size below the header's minimum
    // would not take effect.
    vaSpread1->verticalHeader()->setMinimumSectionSize(Day_Row_Pixels);
    vaSpread1->verticalHeader()->setDefaultSectionSize(Day_Row_Pixels);
    // Sized to a whole month and its columns, so that it never scrolls.
    vaSpread1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vaSpread1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Width is both frame borders, the width of "000" for the row-number header, and the summed
    // column widths; height is both borders, the header and 31 rows of 16 pixels (496 pixels).
    // This replaces the twips size set above.
    vaSpread1->resize(
        2 * vaSpread1->frameWidth() + vaSpread1->fontMetrics().horizontalAdvance(QStringLiteral("000")) +
            vaSpread1->horizontalHeader()->length(),
        2 * vaSpread1->frameWidth() + vaSpread1->horizontalHeader()->sizeHint().height() + 31 * Day_Row_Pixels);
    // A click on a day (or Enter on it) shows its orders.
    auto day_pick = [this](int row) {
        // Rows are 1-based; row 0 and any row past the shown month's days are ignored.
        if (row > 0 && row <= vaSpread1->MaxRows()) Day_Build(row);
    };
    // The clicked index is 0-based, hence the +1; RowPick already passes a 1-based row.
    connect(vaSpread1, &QAbstractItemView::clicked, this, [day_pick](const QModelIndex& i) { day_pick(i.row() + 1); });
    connect(vaSpread1, &pf::Grid::RowPick, this, [day_pick](int, int row) { day_pick(row); });

    L_Hachu_Date = caption_label(this, "L_Hachu_Date", "", Order_Grid_Left, Grid_Top, 3000, 330);
    L_Hachu_Date->setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 11.25, true));
    vaSpread2 = new pf::Grid(this);
    pf::name_control(vaSpread2, "vaSpread2");
    // Width is the screen width less the grid's left edge and a 60-twip right margin.
    pf::set_geometry_twips(vaSpread2, Order_Grid_Left, Grid_Top + 390, Width_Twips - Order_Grid_Left - 60,
                           Grid_Height - 390);
    vaSpread2->Set_Columns({{"伝票番号", "", 11, pf::GridCellKind::Number},
                            {"注文主名", "", 26},
                            {"届け先名", "", 26},
                            {"金額", "", 10, pf::GridCellKind::Amount},
                            {"注文伝票番号", "", 18},
                            {"開示ｷｰ", "", 14}});
    pf::set_background(vaSpread2, pf::kSystemWindow);  // sent orders are white
    // Same 0-based to 1-based shift as the day grid; Order_Pick itself rejects rows below 1.
    connect(vaSpread2, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { Order_Pick(i.row() + 1); });
    connect(vaSpread2, &pf::Grid::RowPick, this, [this](int, int row) { Order_Pick(row); });
}

void J_List::build_totals() {
    // The totals row sits 90 twips under the day grid's bottom edge, converted from its pixel
    // geometry.
    const int top = pf::pixels_to_twips(vaSpread1->geometry().bottom()) + 90;
    const QFont bold = pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9, true);
    caption_label(this, "Label5", "合計", Day_Grid_Left, top, 900, 300)->setFont(bold);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // Left and width start at 0; place_totals gives each total its real position once the columns
    // are laid out.
    HSU = caption_label(this, "HSU", "0", 0, top, 0, 300, right);
    HKIN = caption_label(this, "HKIN", "0", 0, top, 0, 300, right);
    HEKI = caption_label(this, "HEKI", "0", 0, top, 0, 300, right);
    for (QLabel* total : {HSU, HKIN, HEKI}) {
        total->setFont(bold);
        total->setAutoFillBackground(true);
        pf::set_background(total, White);
        total->setFrameShape(QFrame::Box);
    }
}

// Each total stands under its column of the day grid.
void J_List::place_totals() {
    // The x where column viewport positions start: the grid's left edge, its frame and the
    // row-number header.
    const int left = vaSpread1->x() + vaSpread1->frameWidth() + vaSpread1->verticalHeader()->sizeHint().width();
    QLabel* totals[] = {HSU, HKIN, HEKI};
    // Grid columns 2 to 4 (count, amount, fee) are Qt columns 1 to 3, hence col - 1; HSU, HKIN and
    // HEKI stand under them in that order.
    for (int col = 2; col <= 4; ++col) {
        QLabel* total = totals[col - 2];
        total->setGeometry(left + vaSpread1->columnViewportPosition(col - 1), total->y(),
                           vaSpread1->columnWidth(col - 1), total->height());
    }
}

// The screen stays disabled while loading; first_ comes from today, so on the 5th or earlier the
// previous month is shown.
void J_List::Form_Load() {
    setEnabled(false);
    place();
    vaSpread1->Set_MaxRows(0);
    vaSpread2->Set_MaxRows(0);
    first_ = J_List_Start_Month(Today());
    SkDate->setText(qtext(month_caption(first_)));
    Month_Build();
    setEnabled(true);
}

// Each database file is read inside its own call, so a failure in one file keeps whatever the
// other file added.
template <class Read>
void J_List::read_part(const char* which, Read read) {
    try {
        read();
    } catch (const std::exception& e) {
        platform::log::write("relay", std::string("J_List: ") + which + ": " + e.what());
        // insert fails for a file already reported in this cycle, so the message appears once
        // while every failure is still logged.
        if (!reported_.insert(which).second) return;
        // The busy cursor is turned off before the modal message so it does not stay over the
        // dialog.
        pf::set_hourglass(false);
        pf::message_box(std::string("伝票を読めませんでした（") + which + "）。\r\n表示は読めた分だけです。",
                        pf::MsgButtons::Ok, "エラー", pf::MsgIcon::Exclamation);
    }
}

void J_List::Month_Build() {
    // A new reporting cycle starts here; building_month_ stops the Day_Build(1) below from
    // clearing it again.
    reported_.clear();
    building_month_ = true;
    setEnabled(false);
    Hourglass(-1);
    month_ = J_Month_Empty(first_);
    vaSpread1->Set_ReDraw(false);
    // Emptying the grid before sizing it to the month's day count drops the previous month's cells
    // and colours; February 2024, for one, gives 29 rows.
    vaSpread1->Set_MaxRows(0);
    vaSpread1->Set_MaxRows(static_cast<int>(month_.days.size()));
    // Both files add into the same month_, so each day's figures are the sum of live and archived
    // slips.
    read_part("DATA.mdb", [this] { J_Month_Add(Data_Db(), month_); });
    read_part("OldDATA.mdb", [this] { J_Month_Add(OldData_Db(), month_); });
    for (std::size_t i = 0; i < month_.days.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        // Row i + 1 is first_ plus i days.
        const Date day = Date(sys_days(first_) + days(i));
        vaSpread1->SetText(1, row, grid_date(day));
        const weekday w{sys_days(day)};
        // Only the date column gets weekday colours; columns 2 to 4 are coloured by Day_Build.
        vaSpread1->Set_Cell_Color(1, row, w == Sunday ? Sunday_Color : w == Saturday ? Saturday_Color : White);
        const J_Day_Total& total = month_.days[i];
        vaSpread1->SetText(2, row, std::to_string(total.count));
        // An amount whose formatting comes back empty is shown as "0".
        vaSpread1->SetText(3, row, Kingaku_Format(total.amount).empty() ? "0" : Kingaku_Format(total.amount));
        // The day fee keeps its hundredths: 95988 shows as "959.88".
        vaSpread1->SetText(4, row, J_Fee_Text(total.fee_hundredths));
    }
    vaSpread1->Set_ReDraw(true);
    // The totals are placed again on every build, under the columns' current positions and widths.
    place_totals();
    HSU->setText(QString::number(month_.count));
    HKIN->setText(qtext(month_.amount == 0 ? "0" : Kingaku_Format(month_.amount)));
    // The month's fee is shown in whole yen: 95976 hundredths gives "960".
    HEKI->setText(qtext(J_Fee_Total_Text(month_.fee_hundredths)));
    L_Hachu_Date->setText(qtext(day_caption(first_)));
    Hourglass(0);
    setEnabled(true);
    // Day 1 is built while building_month_ is still true, so its read failures join this month's
    // reporting cycle.
    Day_Build(1);
    building_month_ = false;
}

// d is the 1-based day of the shown month; callers pass 1 up to the day grid's row count.
void J_List::Day_Build(int d) {
    // A day picked on its own starts a fresh reporting cycle.
    if (!building_month_) reported_.clear();
    setEnabled(false);
    Hourglass(-1);
    const Date day = Date(sys_days(first_) + days(d - 1));
    L_Hachu_Date->setText(qtext(day_caption(day)));
    vaSpread2->Set_ReDraw(false);
    vaSpread2->Set_MaxRows(0);
    std::vector<J_Order> orders;
    read_part("DATA.mdb", [&] { orders = J_Day_Orders(Data_Db(), day); });
    // Archived orders are appended after the live ones, each part in slip number order.
    read_part("OldDATA.mdb", [&] {
        std::vector<J_Order> archived = J_Day_Orders(OldData_Db(), day);
        orders.insert(orders.end(), archived.begin(), archived.end());
    });
    vaSpread2->Set_MaxRows(static_cast<int>(orders.size()));
    for (std::size_t i = 0; i < orders.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        const J_Order& o = orders[i];
        vaSpread2->SetText(1, row, std::to_string(o.dno));
        vaSpread2->SetText(2, row, o.cnname);
        vaSpread2->SetText(3, row, o.tdname);
        vaSpread2->SetText(4, row, o.amount == 0 ? "0" : Kingaku_Format(o.amount));
        vaSpread2->SetText(5, row, o.cdno);
        vaSpread2->SetText(6, row, o.kaiji);
        // Unsent orders are coloured; sent rows keep the grid's window background.
        if (!o.sent) vaSpread2->Set_Row_Color(row, Unsent);
    }
    vaSpread2->Set_ReDraw(true);
    // The chosen day's count, amount and fee cells are highlighted and every other day's reset to
    // white; the date column keeps its weekday colour.
    for (int row = 1; row <= vaSpread1->MaxRows(); ++row)
        for (int col = 2; col <= 4; ++col) vaSpread1->Set_Cell_Color(col, row, row == d ? Chosen_Day : White);
    Hourglass(0);
    setEnabled(true);
}

void J_List::Month_Move(int count) {
    // A count of -1 from 2024-03-01 gives 2024-02-01; the rebuild starts a new reporting cycle.
    first_ = Date(first_ + months(count));
    SkDate->setText(qtext(month_caption(first_)));
    Month_Build();
    focus_dum();
}

void J_List::Export_Click() {
    focus_dum();
    // An empty day grid has nothing to export.
    if (vaSpread1->MaxRows() == 0) return;
    try {
        // Only the day grid is exported, not the order list.
        List_Export_Excel(*vaSpread1, "J取引履歴", B5, this);
    } catch (const std::exception& e) {
        platform::log::write("relay", std::string("J_List export: ") + e.what());
    }
    // The screen is enabled again whether the export finished or threw.
    setEnabled(true);
}

void J_List::Order_Pick(int row) {
    if (row < 1) return;
    // The slip number comes from column 1; an empty or non-numeric cell opens nothing.
    const std::optional<std::string> number = vaSpread2->GetText(1, row);
    if (number && Is_Numeric(Value(*number))) Relay_Slip_View_Open(To_Long(Value(*number)));
}

void J_List_Show() {
    // The relay screens open each other; one already loaded comes to the
    // front instead of a second copy.
    if (auto* loaded = qobject_cast<J_List*>(platform::forms::Screen::find_screen("J_List"))) {
        loaded->show_modeless();
        loaded->activate();
        return;
    }
    (new J_List)->show_modeless();
}

}  // namespace orvane

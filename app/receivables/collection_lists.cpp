/*
 * Builds the overdue and expected-collection screens from one base class and a table of per-list
 * constants. The constructor lays out three search fields, a grid bound through a data control to
 * the temporary database, and a button bar, then wires the events. Form_Load and each later
 * refresh rerun the list query from the three fields. A field refreshes the grid when it loses
 * focus after a Change, rows turn yellow by the kind's rule on the KYDATE cell, and a picked row
 * opens its customer. The twins supply only printing and the switch.
 */
#include "app/receivables/collection_lists.h"

#include <QApplication>
#include <QFrame>
#include <string>

#include "app/core/database_paths.h"
#include "app/core/date_routines.h"
#include "app/core/dialogs.h"
#include "app/core/ignore_failure.h"
#include "app/core/in_numeric.h"
#include "app/core/in_text.h"
#include "app/core/list_routines.h"
#include "app/core/main_frame.h"
#include "app/core/value_routines.h"
#include "app/masters/tokuisaki_ment_open.h"
#include "app/receivables/collection_list_print.h"
#include "app/receivables/list_screen_parts.h"
#include "app/receivables/mikaishu.h"
#include "app/receivables/mikaishu_list_query.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/fonts.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_column.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"

namespace orvane {
namespace pf = platform::forms;

namespace {

constexpr pf::OleColor kWhite = 0x00FFFFFF;
// The grid column whose filling colours its row.
constexpr int kKydateCol = 8;

// Converts with the view's explicit length, so the text need not be null-terminated.
QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A date cell as the list shows it ("yyyy/mm/dd").
std::optional<Date> shown_date(const std::string& text) {
    // The grid shows slashes where the stored form has dashes; swapping them lets the stored-date
    // parser read the cell, and an empty or unreadable cell gives no date.
    std::string stored = text;
    for (char& c : stored)
        if (c == '/') c = '-';
    return Date_From_Db_Text(stored);
}

}  // namespace

// Fields in the order of Collection_List_Kind: grey background, the MKIN column, a 40.5-character
// name column, and rows not ordered by customer.
const Collection_List_Kind B_MiKaishu_List::Kind = {"B_MiKaishu_List",
                                                    " 未回収一覧",
                                                    true,
                                                    true,
                                                    40.5,
                                                    300,
                                                    4875,
                                                    7290,
                                                    6900,
                                                    "※ 黄色は回収予定を1ヶ月以上経過している得意先です。",
                                                    "回収予定へ",
                                                    false,
                                                    "未回収一覧",
                                                    Mikaishu_Row_Yellow};

// Without MKIN the name column widens to 52.25, close to 40.5 plus MKIN's 11.62, and the rows are
// ordered by customer.
const Collection_List_Kind B_KaishuYotei_List::Kind = {"B_KaishuYotei_List",
                                                       " 回収予定",
                                                       false,
                                                       false,
                                                       52.25,
                                                       330,
                                                       6285,
                                                       8700,
                                                       6930,
                                                       "※ 黄色は回収予定が1週間以内に迫っているものです。",
                                                       "未回収一覧へ",
                                                       true,
                                                       "回収予定",
                                                       KaishuYotei_Row_Yellow};

Collection_List::Collection_List(const Collection_List_Kind& kind)
    : Work_List_Screen(kind.screen_name, kind.frame_caption, kind.grey_background), kind_(kind) {
    // The order matters: connect_events uses the fields, the grid and the bar buttons, which are
    // null until these calls create them.
    build_band();
    build_grid();
    build_bar();
    connect_events();
    set_tab_order({In_Tscd, In_Tsname, In_Sno});
}

// A field that still has the focus loses it while the screen's members
// are alive.
Collection_List::~Collection_List() {
    // Set before the focus is cleared, so the lost-focus handler that clearFocus fires does not
    // refresh a screen that is being destroyed.
    closing_ = true;
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus)) focus->clearFocus();
}

// ---- layout ---------------------------------------------------------------

void Collection_List::build_band() {
    Work_List_Screen::build_band("Label1");

    In_Tscd = new In_Numeric(this);
    pf::name_control(In_Tscd, "In_Tscd");
    In_Tscd->Set_MaxLength(7);
    In_Tscd->Set_Text("");
    // Geometry is in twips; the kind gives the top of all three fields, the name field's width and
    // the left edge of the number field.
    pf::set_geometry_twips(In_Tscd, 60, kind_.field_top, 1095, 345);
    In_Tsname = new InText(this);
    pf::name_control(In_Tsname, "In_Tsname");
    In_Tsname->Set_MaxLength(20);
    In_Tsname->Set_IMEMode(4);  // full-width hiragana
    In_Tsname->Set_Text("");
    pf::set_geometry_twips(In_Tsname, 1140, kind_.field_top, kind_.name_field_width, 345);
    In_Sno = new In_Numeric(this);
    pf::name_control(In_Sno, "In_Sno");
    In_Sno->Set_MaxLength(7);
    In_Sno->Set_Text("");
    pf::set_geometry_twips(In_Sno, kind_.sno_field_left, kind_.field_top, 1245, 345);

    B6 = Switch_Button(this, kind_.switch_caption);
    pf::set_geometry_twips(B6, 13920, 60, 1245, 600);
}

void Collection_List::build_grid() {
    using K = pf::GridCellKind;
    std::vector<pf::GridColumn> columns = {
        {"コード", "TSCD", 8.75, K::Number},    {"得意先名", "TSNAME", kind_.name_width}, {"請求日", "SKDATE", 10.62},
        {"請求番号", "SNO", 10, K::Number},     {"請求額", "SKIN", 11.87, K::Amount},     {"請求方法", "SKHOHONM", 10},
        {"回収ｻｲﾄ", "SKSITE", 8.37, K::Number}, {"回収予定日", "KYDATE", 10.87},
    };
    // MKIN is appended last, so KYDATE stays the eighth column in both lists.
    if (kind_.unpaid_column) columns.push_back({"未回収額", "MKIN", 11.62, K::Amount});
    // Only the KYDATE column raises a fill event; c is zero-based, so c + 1 is compared with the
    // one-based kKydateCol.
    for (std::size_t c = 0; c < columns.size(); ++c) columns[c].fill_event = c + 1 == kKydateCol;
    Work_List_Screen::build_grid(15105, 8865, std::move(columns));
}

void Collection_List::build_bar() {
    QFrame* bar =
        Work_List_Screen::build_bar("Frame3", Height_Twips - Bar_Top,
                                    {{{"", "", 30},
                                      {"", "", 30 + Button_Step},
                                      {"クリア", "画面内容を初期化します", 30 + 2 * Button_Step},
                                      {"印刷", "一覧を印刷します", 30 + 3 * Button_Step},
                                      {"Excel", "画面に表示している一覧をEXCELに出力します", 30 + 4 * Button_Step}}});
    B_[0]->setEnabled(false);
    B_[1]->setEnabled(false);
    auto* legend = new QLabel(qtext(kind_.legend), bar);
    pf::name_control(legend, "L_Cap");
    pf::set_foreground(legend, kWhite);
    legend->setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 9.75));
    legend->adjustSize();
    // Placed after adjustSize, so the label is as wide as its text.
    pf::move_twips(legend, kind_.legend_left, 90);
    build_data_control();
}

void Collection_List::connect_events() {
    for (QWidget* field : std::initializer_list<QWidget*>{In_Tscd, In_Tsname, In_Sno}) {
        // Focus arriving clears the field's change flag, so only typing done since then counts.
        pf::on_got_focus(field, [this, field] { changed_.clear(field); });
        // Refreshes only when the field changed while focused, the screen is not closing, and it
        // is not already unloaded.
        pf::on_lost_focus(field, Guarded(field, [this, field] {
                              // Closing the screen takes the focus away too.
                              if (!closing_ && changed_.is_set(field) && !is_unloaded()) List_Refresh();
                          }));
    }
    connect(In_Tscd, &In_Numeric::Change, this, [this] { changed_.set(In_Tscd); });
    connect(In_Tsname, &InText::Change, this, [this] { changed_.set(In_Tsname); });
    connect(In_Sno, &In_Numeric::Change, this, [this] { changed_.set(In_Sno); });
    connect(vaSpread1_, &pf::Grid::RowPick, this, [this](int /*col*/, int row) { Row_Pick(row); });
    connect(B_[2], &QPushButton::clicked, this, [this] { Clear_Click(); });
    connect(B_[3], &QPushButton::clicked, this, [this] {
        // Moving the focus to In_Tscd first lets a changed field lose focus and refresh the grid
        // before the command runs; a failed focus change does not stop the command.
        Ignore_Failure([this] { In_Tscd->setFocus(); });
        Print(B_[3]);
    });
    connect(B_[4], &QPushButton::clicked, this, [this] {
        Ignore_Failure([this] { In_Tscd->setFocus(); });
        List_Export_Excel(*vaSpread1_, kind_.export_title, B_[4], this);
    });
    connect(B6, &QPushButton::clicked, this, [this] { Switch_Click(); });
}

// ---- load and refresh -----------------------------------------------------

void Collection_List::Form_Load() {
    // Disabled while loading, so no input reaches the screen before the grid is filled.
    setEnabled(false);
    place_window();
    // The data control reads the temporary database, where the Show functions build W_MIKAISHU
    // before the screen opens.
    Data1_->Set_ConnectionString(Ado_Conn_Temp);
    vaSpread1_->Set_DataSource(Data1_);
    List_Refresh();
    setEnabled(true);
}

void Collection_List::List_Refresh() {
    Hourglass(-1);
    // The query is rebuilt from the three field texts as they stand now and from the kind's
    // ordering flag, so each refresh reflects the current filter.
    Show_Rows(Mikaishu_List_Query({In_Tscd->Text(), In_Tsname->Text(), In_Sno->Text()}, kind_.by_customer), true,
              Query_Failure::Logged);
    Hourglass(0);
}

// ---- rows -----------------------------------------------------------------

void Collection_List::Row_Color(int row) {
    // An empty or unreadable KYDATE cell gives no date and leaves the row white.
    const std::optional<Date> kydate = shown_date(vaSpread1_->GetText(kKydateCol, row).value_or(""));
    const bool yellow = kydate && kind_.yellow(*kydate, Today());
    vaSpread1_->Set_Row_Color(row, yellow ? Row_Yellow : Row_White);
}

void Collection_List::Row_Pick(int row) {
    Ignore_Failure([this] { In_Tscd->setFocus(); });
    // Rows below 1 are not data rows, and a pick there only restores the focus.
    if (row < 1) return;
    const std::optional<std::string> code = vaSpread1_->GetText(1, row);
    if (!code) return;
    const std::int64_t tscd = To_Long(Value(*code));
    // A code of 0 opens nothing.
    if (tscd != 0) Tokuisaki_Ment_Open(tscd, 0);
}

// ---- commands -------------------------------------------------------------

void Collection_List::Clear_Click() {
    // Clearing the texts may raise Change, but the refresh below runs whatever the flags say.
    In_Tscd->Set_Text("");
    In_Tsname->Set_Text("");
    In_Sno->Set_Text("");
    List_Refresh();
    Ignore_Failure([this] { In_Tscd->setFocus(); });
}

void Collection_List::Switch_Click() {
    // Show_Twin rebuilds W_MIKAISHU for the other list and opens it; this screen's rows no longer
    // match the table, so it is unloaded right after.
    Show_Twin();
    unload();
}

// ---- the twins ------------------------------------------------------------

B_MiKaishu_List::B_MiKaishu_List() : Collection_List(Kind) {}

void B_MiKaishu_List::Print(QWidget* button) { Mikaishu_List_Print(button); }

void B_MiKaishu_List::Show_Twin() { KaishuYotei_Show(); }

B_KaishuYotei_List::B_KaishuYotei_List() : Collection_List(Kind) {}

void B_KaishuYotei_List::Print(QWidget* button) { KaishuYotei_List_Print(button); }

void B_KaishuYotei_List::Show_Twin() { Mikaishu_Show(); }

void Mikaishu_Show() {
    // The table is built before the screen, because the screen's Form_Load reads it.
    Mikaishu_Data_Create();
    (new B_MiKaishu_List)->show_modeless();
}

void KaishuYotei_Show() {
    KaishuYotei_Data_Create();
    (new B_KaishuYotei_List)->show_modeless();
}

}  // namespace orvane

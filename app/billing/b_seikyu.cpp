/*
 * Builds and drives the invoice-run screen. The constructor lays out the filter band, a ten-column
 * grid and a five-button bar, then wires the events. Form_Load binds the grid to the temporary
 * W_SEIKYU table and fills the closing-day codes and their dates. sime_codes_ and simebi_dates_
 * run parallel to the entries of In_Sime and In_Simebi, so an entry's index picks its code or
 * date. [集計] gathers the candidates, and a tick in the grid is passed with the row's customer code
 * to Seikyu_Tick. In_Chk steps every row's ticks through a cycle counter, which restarts after
 * each gathering. Seikyu_Open empties the work tables and shows a fresh screen in place of any
 * loaded one.
 */
#include "app/billing/b_seikyu.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <exception>

#include "app/billing/billing_services.h"
#include "app/billing/seikyu_data_create.h"
#include "app/billing/seikyu_list_query.h"
#include "app/billing/seikyu_ticks.h"
#include "app/billing/simebi_list.h"
#include "app/core/database_paths.h"
#include "app/core/date_routines.h"
#include "app/core/dialogs.h"
#include "app/core/error_description.h"
#include "app/core/file_lookup.h"
#include "app/core/ignore_failure.h"
#include "app/core/in_numeric.h"
#include "app/core/in_text.h"
#include "app/core/list_routines.h"
#include "app/core/main_frame.h"
#include "app/core/screen_routines.h"
#include "app/core/system_records.h"
#include "app/core/value_routines.h"
#include "app/receivables/drop_down_filter.h"
#include "platform/db/database.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/fonts.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_column.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"
#include "platform/log/log.h"

namespace orvane {
namespace pf = platform::forms;
namespace db = platform::db;

namespace {

constexpr pf::OleColor kWhite = 0x00FFFFFF;
constexpr pf::OleColor kRed = 0x000000FF;
constexpr pf::OleColor kGrey = 0x00E0E0E0;
// The grid's columns count from 1, so column 3 is TSCD, the customer code that Tick_Click reads
// for the row.
constexpr int kCodeColumn = 3;

// Passes the view's length explicitly, so the text need not end in a null byte.
QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A caption label under `parent`, given a control name and placed in twips.
QLabel* label(QWidget* parent, const char* name, const char* text, int left, int top, int width, int height) {
    auto* l = new QLabel(qtext(text), parent);
    pf::name_control(l, name);
    pf::set_geometry_twips(l, left, top, width, height);
    return l;
}

// Each entry gives the caption, the bound W_SEIKYU field, the width and, where needed, the cell
// kind.
std::vector<pf::GridColumn> list_columns() {
    using K = pf::GridCellKind;
    std::vector<pf::GridColumn> columns = {
        {"締", "SIMEFLG", 4.62, K::CheckBox},       {"印刷", "PRINTFLG", 4.87, K::CheckBox},
        {"コード", "TSCD", 8.5, K::Number},         {"得意先名", "TSNAME", 39.35},
        {"前回請求額", "ZENZAN", 11.12, K::Amount}, {"入 金 額", "NYUKIN", 10.12, K::Amount},
        {"買 上 額", "KAIAGE", 10.37, K::Amount},   {"(内消費税)", "TAX", 11, K::Amount},
        {"今回請求額", "TOTAL", 12.25, K::Amount},  {"請求方法", "SKHOHONM", 10.12},
    };
    // The row is coloured once its second tick is loaded.
    for (std::size_t c = 0; c < columns.size(); ++c) columns[c].fill_event = c == 1;
    return columns;
}

// The red tick of the all-rows button.
QPixmap tick_picture() {
    // The pixmap is transparent, so only the stroke shows on the button face.
    QPixmap picture(32, 20);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(220, 0, 0), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    // A short stroke runs down to (14,16) and a long one up to (24,4), with round caps and joins.
    tick.moveTo(9, 10);
    tick.lineTo(14, 16);
    tick.lineTo(24, 4);
    p.drawPath(tick);
    return picture;
}

}  // namespace

// connect_events uses the band's fields, the grid and the bar's buttons, so all three must be
// built before it runs.
B_Seikyu::B_Seikyu() : Work_List_Screen("B_Seikyu", Frame_Caption, true) {
    build_band();
    build_grid(15075, 8835, list_columns());
    build_bar();
    connect_events();
    // Tab moves from the customer code to the name, then to the closing-day code and the closing
    // date.
    set_tab_order({In_Tscd, In_Tsname, In_Sime, In_Simebi});
}

// ---- layout ---------------------------------------------------------------

void B_Seikyu::build_band() {
    Work_List_Screen::build_band("Label2(0)");

    // Changes the ticks of all rows at once; see In_Chk_Click.
    In_Chk = new pf::PictureButton(QStringLiteral("✓"), this);
    pf::name_control(In_Chk, "In_Chk");
    In_Chk->set_picture(tick_picture());
    In_Chk->setToolTip(QStringLiteral("ﾁｪｯｸを一括で変更します"));
    pf::set_geometry_twips(In_Chk, 90, 360, 585, 345);

    In_Tscd = new In_Numeric(this);
    pf::name_control(In_Tscd, "In_Tscd");
    // The customer-code filter takes at most seven digits.
    In_Tscd->Set_MaxLength(7);
    In_Tscd->Set_Text("");
    pf::set_geometry_twips(In_Tscd, 1260, 330, 1020, 345);
    In_Tsname = new InText(this);
    pf::name_control(In_Tsname, "In_Tsname");
    In_Tsname->Set_IMEMode(4);  // hiragana
    In_Tsname->Set_Text("");
    pf::set_geometry_twips(In_Tsname, 2280, 330, 4725, 345);

    // A framed box behind the 締め対象 caption and both drop-downs; they are created after it, so they
    // sit on top of it.
    QLabel* frame = label(this, "Label3(2)", "", 8280, 240, 5025, 435);
    frame->setAutoFillBackground(true);
    pf::set_background(frame, 0x00C0FFFF);
    frame->setFrameShape(QFrame::Box);
    label(this, "Label1", "締め対象", 8355, 360, 960, 270);
    In_Sime = new Drop_Down_Filter(this, "In_Sime");
    pf::set_geometry_twips(In_Sime, 9360, 300, 915, 345);
    In_Simebi = new Drop_Down_Filter(this, "In_Simebi");
    pf::set_geometry_twips(In_Simebi, 10320, 300, 2955, 345);

    // Opens the invoice list, but only once this screen has unloaded.
    B6 = new pf::PictureButton(QStringLiteral("請求一覧へ"), this);
    pf::name_control(B6, "B6");
    B6->setFont(pf::screen_font(QStringLiteral("ＭＳ ゴシック"), 9));
    pf::set_geometry_twips(B6, 13860, 60, 1245, 600);
}

void B_Seikyu::build_bar() {
    // Five buttons, each placed Button_Step further right than the one before, starting at 30
    // twips.
    QFrame* bar =
        Work_List_Screen::build_bar("Frame1", 405,
                                    {{{"集計", "", 30},
                                      {"確 定", "", 30 + Button_Step},
                                      {"印 刷", "", 30 + 2 * Button_Step},
                                      {"再印刷", "直前に印刷した請求書の再印刷を行います", 30 + 3 * Button_Step},
                                      {"Excel", "画面に表示している一覧をEXCELに出力します", 30 + 4 * Button_Step}}});
    QLabel* hint = label(bar, "Label4", "※ 請求候補は[集計]で抽出し[確定]で登録します。", 7080, 90, 5600, 240);
    pf::set_foreground(hint, kWhite);
    build_data_control();
}

void B_Seikyu::connect_events() {
    // Each drop-down gets two neighbour fields for Enter; In_Sime's are In_Simebi and In_Tsname.
    In_Sime->Set_Enter_Targets(In_Simebi, In_Tsname);
    In_Simebi->Set_Enter_Targets(In_Tscd, In_Sime);
    // Choosing another closing-day code refills the closing dates for that code.
    connect(In_Sime, &QComboBox::activated, this,
            Guarded(In_Sime, [this] { Simebi_List_Fill(In_Sime->currentText().toStdString()); }));
    // A filter edit queries again only on leaving the field. Got-focus clears the field's flag,
    // Change sets it, and lost-focus refreshes only when the flag is set.
    for (QWidget* field : std::initializer_list<QWidget*>{In_Tscd, In_Tsname}) {
        pf::on_got_focus(field, [this, field] { changed_.clear(field); });
        pf::on_lost_focus(field, Guarded(field, [this, field] {
                              // Closing the screen takes the focus away too.
                              if (changed_.is_set(field) && !is_unloaded()) B_Seikyu_Refresh();
                          }));
    }
    connect(In_Tscd, &In_Numeric::Change, this, [this] { changed_.set(In_Tscd); });
    connect(In_Tsname, &InText::Change, this, [this] { changed_.set(In_Tsname); });

    // Tick_Click uses this flag to tell a tick the user made in the grid from one that arrives
    // without the grid having focus.
    pf::on_got_focus(vaSpread1_, [this] { grid_has_focus_ = true; });
    pf::on_lost_focus(vaSpread1_, [this] { grid_has_focus_ = false; });
    connect(vaSpread1_, &pf::Grid::ButtonClicked, this,
            [this](int col, int row, bool on) { Tick_Click(col, row, on); });

    connect(In_Chk, &QPushButton::clicked, this, Guarded(In_Chk, [this] { In_Chk_Click(); }));
    connect(B_[0], &QPushButton::clicked, this, [this] { B1_Click(); });
    connect(B_[1], &QPushButton::clicked, this, [this] { B2_Click(); });
    // Focus moves to In_Sime before the grid is printed as the check list.
    connect(B_[2], &QPushButton::clicked, this, Guarded(B_[2], [this] {
                In_Sime->setFocus();
                List_Print(*vaSpread1_, Check_List_Title, B_[2]);
            }));
    connect(B_[3], &QPushButton::clicked, this, Guarded(B_[3], [this] { B4_Click(); }));
    connect(B_[4], &QPushButton::clicked, this, [this] {
        In_Sime->setFocus();
        List_Export_Excel(*vaSpread1_, Check_List_Title, B_[4], this);
    });
    // The invoice list opens only if this screen actually unloads.
    connect(B6, &QPushButton::clicked, this, [this] {
        if (unload()) Seikyu_List_Show();
    });
}

// ---- load, codes and dates ------------------------------------------------

void B_Seikyu::Form_Load() {
    // Input stays off while the grid and the lists are filled, so no event fires on a half-loaded
    // screen.
    setEnabled(false);
    place_window();
    // The grid shows W_SEIKYU from the temporary database in rowid order, which is the order the
    // rows were inserted.
    Data1_->Set_ConnectionString(Ado_Conn_Temp);
    Data1_->Set_RecordSource("SELECT * FROM W_SEIKYU ORDER BY rowid");
    vaSpread1_->Set_DataSource(Data1_);
    Ignore_Failure([this] { Data1_->Refresh(); });
    // The row count comes from the data control after its refresh, so the grid has exactly as many
    // rows as it holds records.
    vaSpread1_->Set_MaxRows(static_cast<int>(Data1_->RecordCount()));
    show_count();
    Load_Codes();
    // The 末日 entry is chosen when it exists, otherwise the first entry. With no codes at all, the
    // date list stays unfilled.
    const int month_end = In_Sime->findText(QStringLiteral("末日"));
    if (In_Sime->count() > 0) {
        In_Sime->setCurrentIndex(month_end >= 0 ? month_end : 0);
        Simebi_List_Fill(In_Sime->currentText().toStdString());
    }
    // The per-load state starts afresh: no field changed, no grid focus, tick cycle at 0.
    changed_ = Changed_Flags{};
    grid_has_focus_ = false;
    tick_cycle_ = 0;
    setEnabled(true);
}

// The closing-day codes offered on this screen.
void B_Seikyu::Load_Codes() {
    // Only codes whose CHECK is non-zero are offered, ordered by SIME. BIKO becomes the entry text
    // and SIME is stored at the same index. A failed query is swallowed, leaving whatever entries
    // were added before it failed.
    In_Sime->clear();
    sime_codes_.clear();
    Ignore_Failure([this] {
        for (const db::Row& r : Data_Db().query(R"(SELECT SIME, BIKO FROM M_SIME WHERE "CHECK" <> 0 ORDER BY SIME)")) {
            In_Sime->addItem(qtext(r.text("BIKO")));
            sime_codes_.push_back(r.integer("SIME"));
        }
    });
    Combo_Height_Set(this, In_Sime, 35);
}

void B_Seikyu::Simebi_List_Fill(const std::string& code_text) {
    // An entry found by its text gives that entry's SIME code. Text that is not in the list, or an
    // index past sime_codes_, gives day 0.
    const int entry = In_Sime->findText(qtext(code_text));
    const std::int64_t day =
        entry >= 0 && entry < static_cast<int>(sime_codes_.size()) ? sime_codes_[static_cast<std::size_t>(entry)] : 0;
    const Simebi_List list = Simebi_List_Make(code_text, day, Today());
    In_Simebi->clear();
    for (const std::string& text : list.texts) In_Simebi->addItem(qtext(text));
    // The dates are kept parallel to the new entries, so B1_Click can take a date by its index.
    simebi_dates_ = list.dates;
    In_Simebi->setCurrentIndex(list.selected);
    Combo_Height_Set(this, In_Simebi, 35);
}

// ---- grid -----------------------------------------------------------------

void B_Seikyu::B_Seikyu_Refresh() {
    Hourglass(-1);
    // The ticks decide the order of the rows: no header-click sort.
    Show_Rows(Seikyu_List_Query({In_Tscd->Text(), In_Tsname->Text()}), false, Query_Failure::Logged);
    Hourglass(0);
}

// The row's colour and its two tick cells' by the ticks it shows.
void B_Seikyu::Row_Color(int row) {
    // Both ticks give a white row; a close tick alone gives Color_Table[2]; no close tick gives
    // Color_Table[6] whatever the print tick. Each tick cell is red when ticked and grey when not.
    const bool close = vaSpread1_->Cell_Checked(Seikyu_Close_Column, row);
    const bool print = vaSpread1_->Cell_Checked(Seikyu_Print_Column, row);
    const pf::OleColor back = close ? (print ? kWhite : Color_Table[2]) : Color_Table[6];
    vaSpread1_->Set_Row_Color(row, back);
    vaSpread1_->Set_Cell_Color(Seikyu_Close_Column, row, close ? kRed : kGrey);
    vaSpread1_->Set_Cell_Color(Seikyu_Print_Column, row, print ? kRed : kGrey);
}

void B_Seikyu::Tick_Click(int col, int row, bool on) {
    // Clicks on any column other than the two tick columns are ignored.
    if (col != Seikyu_Close_Column && col != Seikyu_Print_Column) return;
    if (!grid_has_focus_) {
        // Not a tick the user meant: the box shows what is stored again.
        vaSpread1_->Set_Cell_Checked(col, row, !on);
        return;
    }
    // The cell is made active and the row recoloured before the tick is stored, so the screen
    // shows the new state at once.
    vaSpread1_->Set_ActiveCell(col, row);
    Row_Color(row);
    // A cell with no text is read as empty before it is converted to a number.
    const std::int64_t code = To_Long(Value(vaSpread1_->GetText(kCodeColumn, row).value_or("")));
    try {
        Seikyu_Tick(col, on, code);
    } catch (const std::exception& e) {
        platform::log::write("billing", "tick of candidate " + std::to_string(code) + " not stored: " + e.what());
        // If storing failed, the box goes back to its previous state and the row is recoloured to
        // match, so the grid shows what is stored.
        vaSpread1_->Set_Cell_Checked(col, row, !on);
        Row_Color(row);
        std::string message = "ﾁｪｯｸを保存できませんでした。";
        Err_Dialog_Show(message, vaSpread1_, Place_Above_Left_Aligned);
    }
}

void B_Seikyu::In_Chk_Click() {
    Hourglass(-1);
    try {
        // The current cycle goes in and the next one comes back, so repeated clicks step through
        // its states. If it throws, tick_cycle_ keeps its old value.
        tick_cycle_ = Seikyu_Tick_All(tick_cycle_);
    } catch (const std::exception& e) {
        platform::log::write("billing", std::string("the ticks of all candidates not stored: ") + e.what());
    }
    // The grid reloads whether or not the store succeeded, so it shows what the table now holds.
    Ignore_Failure([this] { Data1_->Refresh(); });
    vaSpread1_->Set_MaxRows(static_cast<int>(Data1_->RecordCount()));
    Hourglass(0);
    In_Sime->setFocus();
}

// ---- commands -------------------------------------------------------------

void B_Seikyu::B1_Click() {
    In_Sime->setFocus();
    // Both indexes must fall inside the parallel vectors. An empty code or date list, or no
    // selection, makes the click do nothing.
    const int code = In_Sime->currentIndex(), date = In_Simebi->currentIndex();
    if (code < 0 || code >= static_cast<int>(sime_codes_.size()) || date < 0 ||
        date >= static_cast<int>(simebi_dates_.size()))
        return;
    setEnabled(false);
    Hourglass(-1);
    std::string failure;
    try {
        Seikyu_Data_Create(sime_codes_[static_cast<std::size_t>(code)], simebi_dates_[static_cast<std::size_t>(date)]);
    } catch (const std::exception& e) {
        platform::log::write("billing", "the invoice candidates were not gathered");
        // The message is kept and shown only after the grid is refreshed and the screen enabled
        // again.
        failure = "請求候補を集計できませんでした。" + Error_Description(e, "billing");
    }
    Hourglass(0);
    // The grid is refreshed even after a failure, and the tick cycle restarts for the new
    // candidates.
    B_Seikyu_Refresh();
    tick_cycle_ = 0;
    setEnabled(true);
    // The no-candidates notice appears only when nothing failed and the refreshed grid is empty.
    if (!failure.empty())
        Err_Dialog_Show(failure, B_[0], Place_Above_Left_Aligned);
    else if (Data1_->RecordCount() == 0)
        Msg_Dialog_Show("確認", "請求締め候補はありません。", B_[0], Place_Above_Left_Aligned, "ＯＫ");
}

void B_Seikyu::B2_Click() {
    In_Sime->setFocus();
    setEnabled(false);
    Ignore_Failure([this] { Seikyu_Commit_Start(*this, B_[1]); });
    // The commit may have closed the screen. In that case nothing on it is touched again, and it
    // stays disabled.
    if (is_unloaded()) return;
    B_Seikyu_Refresh();
    setEnabled(true);
}

void B_Seikyu::B4_Click() {
    In_Sime->setFocus();
    // The reprint is offered only when Seikyu.cid is in the report data folder, matched in any
    // letter case.
    if (Find_File_Any_Case(Report_Data_Folder, "Seikyu.cid")) Seikyu_Reprint_Show(B_[3]);
}

void Seikyu_Open() {
    // Every loaded B_Seikyu is unloaded first, so the new screen is the only one open.
    for (pf::Screen* s : pf::Screen::loaded_screens())
        if (s->name() == "B_Seikyu") s->unload();
    // The screen opens empty; a file that cannot be written shows its
    // failures on the screen's own commands.
    Ignore_Failure([] {
        db::Database& temp = Temp_Db();
        // Both work tables are emptied inside one transaction, which is committed after both
        // deletes.
        db::Transaction tx = temp.begin(db::TxMode::Immediate);
        temp.execute("DELETE FROM W_SEIKYU");
        temp.execute("DELETE FROM W_SEIKYUS");
        tx.commit();
    });
    (new B_Seikyu)->show_modeless();
}

}  // namespace orvane

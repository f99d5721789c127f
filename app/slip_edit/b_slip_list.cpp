/*
 * Builds and runs the slip list on the shared list-screen base: a band of filters, a grid and
 * buttons. The drop-downs and the rows choice rerun List_Sql_Create as soon as they are picked;
 * the query comes from Filters() and the system date GTDATE. Two hidden grid columns carry the
 * kind code and the lock flag. Row_Color reads them to colour each filled row, and Row_Pick reads
 * them to open the slip either read-only or for correction. Load_Filters prepares the list's own
 * connection and fills the kind list from M_URKBN.
 */
#include "app/slip_edit/b_slip_list.h"

#include <QLabel>
#include <QPushButton>

#include "app/core/data/database_paths.h"
#include "app/core/messages/error_description.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/messages/messages_after_transaction.h"
#include "app/core/records/system_records.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/core/values/value_routines.h"
#include "app/receivables/drop_down_filter.h"
#include "app/receivables/list_screen_parts.h"
#include "app/slip_edit/slip_list_grid.h"
#include "app/slip_edit/slip_list_query.h"
#include "app/slip_edit/slip_ment.h"
#include "platform/db/database.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/fonts.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_column.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"
#include "platform/log/log.h"

namespace orvane {

namespace pf = platform::forms;
namespace db = platform::db;

namespace {

// The explicit size lets a string_view that does not end in a null be converted.
QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The columns stand under the filters of the same field, whose captions
// they are. URKBN and RD are read by the colours and the pick, not shown.
std::vector<pf::GridColumn> list_columns() {
    std::vector<pf::GridColumn> columns = Slip_List_Columns();
    columns.push_back({"", "URKBN", 0, pf::GridCellKind::Number});
    columns.push_back({"", "RD", 0, pf::GridCellKind::Number});
    // Grid columns count from 1, so vector index c is grid column c + 1. Every column from
    // Urkbn_Col on is hidden, and only the Rd_Col column raises the fill event that the
    // constructor answers with Row_Color. This holds only while Slip_List_Columns yields Urkbn_Col
    // - 1 columns.
    for (std::size_t c = 0; c < columns.size(); ++c) {
        columns[c].hidden = c + 1 >= static_cast<std::size_t>(B_Slip_List::Urkbn_Col);
        columns[c].fill_event = c + 1 == static_cast<std::size_t>(B_Slip_List::Rd_Col);
    }
    return columns;
}

// The name text, not a code, is what the query receives; Filters uses it only for an index above
// 0.
std::string text_of(const QComboBox* box) { return box->currentText().toStdString(); }

}  // namespace

B_Slip_List::B_Slip_List() : List_Screen("B_Slip_List", {Frame_Caption, Print_Title, Export_Title, "Slip_List_Sql"}) {
    build_band();
    Band_Caption_Above_Filters(this);
    build_rows_choice();
    In_Dno_ = add_numeric_filter("In_Dno", 60, 1200, 10);
    In_Urkbn_ = new Drop_Down_Filter(this, "In_Urkbn");
    // The drop-down starts 15 above the filter top and is 30 taller, so it stands 15 past both
    // edges of the text filters.
    pf::set_geometry_twips(In_Urkbn_, 1275, Filter_Top - 15, 1365, Filter_Height + 30);
    connect(In_Urkbn_, &QComboBox::activated, this, [this] { List_Sql_Create(); });
    build_date_filter();
    In_Cncd_ = add_numeric_filter("In_Cncd", 3900, 900, 7);
    In_Cnname_ = add_text_filter("In_Cnname", 4815, 2670, 50);
    In_Tdname_ = add_text_filter("In_Tdname", 7500, 2670, 50);
    In_Hinmei_ = add_text_filter("In_Hinmei", 10185, 2385, 50);
    In_Kshoho_ = new Drop_Down_Filter(this, "In_Kshoho");
    pf::set_geometry_twips(In_Kshoho_, 13815, Filter_Top - 15, 1245, Filter_Height + 30);
    // Filters casts the picked index to Slip_List_Kshoho, so this item order must match that enum.
    for (const char* choice : {"全て", "現金分", "売掛分"}) In_Kshoho_->addItem(qtext(choice));
    connect(In_Kshoho_, &QComboBox::activated, this, [this] { List_Sql_Create(); });
    // The enter targets follow the tab order set at the end of the constructor. From In_Kshoho_,
    // the last filter, the first target wraps back to In_Dno_.
    In_Urkbn_->Set_Enter_Targets(In_HTDATE_[0], In_Dno_);
    In_Kshoho_->Set_Enter_Targets(In_Dno_, In_Hinmei_);

    build_grid(list_columns());
    // The column is ignored: each filled row is coloured as a whole.
    vaSpread1()->Set_Data_Fill_Handler([this](int /*col*/, int row) { Row_Color(row); });
    build_buttons();
    button(1)->setEnabled(false);
    button(3)->setToolTip(QStringLiteral("画面表示を初期状態に戻します"));

    auto* legend = new QLabel(QStringLiteral("※ 黄色は[請求済][月次処理済][過去分]で修正出来ません。"), this);
    pf::name_control(legend, "L_Cap");
    // In OLE colour order all three bytes at FF give white.
    pf::set_foreground(legend, 0x00FFFFFF);
    legend->setFont(pf::screen_font(QStringLiteral("ＭＳ 明朝"), 9.75));
    pf::set_geometry_twips(legend, 6450, 9690, 6000, 240);

    set_tab_order({In_Dno_, In_Urkbn_, In_HTDATE_[0], In_HTDATE_[1], In_HTDATE_[2], In_Cncd_, In_Cnname_, In_Tdname_,
                   In_Hinmei_, In_Kshoho_});
}

B_Slip_List* B_Slip_List::Loaded() { return qobject_cast<B_Slip_List*>(Screen::find_screen("B_Slip_List")); }

// ---- layout ---------------------------------------------------------------

void B_Slip_List::build_rows_choice() {
    In_Rd_ = Rows_Choice(this, 1230, 0);
    // A picked choice reruns the query and returns the focus to the slip number; a failed focus is
    // ignored.
    connect(In_Rd_, &QButtonGroup::idClicked, this, [this](int) {
        List_Sql_Create();
        Ignore_Failure([this] { In_Dno_->setFocus(); });
    });
}

void B_Slip_List::build_date_filter() {
    // The three parts are built at left 0; Date_Filter_Box then places them. Filters reads them as
    // year, month and day in that order.
    for (int i = 0; i < 3; ++i) {
        In_Numeric* part = add_numeric_filter("In_HTDATE", 0, 285, 2);
        pf::name_control(part, "In_HTDATE", i);
        In_HTDATE_[static_cast<std::size_t>(i)] = part;
    }
    Date_Filter_Box(this, In_HTDATE_, 2685, Filter_Top, Filter_Height);
}

void B_Slip_List::Load_Filters() {
    // The archived slips are read through the list's own connection.
    Ignore_Failure([this] { Slip_List_Connection_Prepare(*Data1()); });
    In_Urkbn_->clear();
    // Index 0 is the "all" entry, which Filters treats as no kind filter.
    In_Urkbn_->addItem(qtext(Filter_All));
    Ignore_Failure([this] {
        for (const db::Row& r : Data_Db().query("SELECT URKBNNM FROM M_URKBN ORDER BY rowid"))
            In_Urkbn_->addItem(qtext(Value_Text(Null_Conv(From_Db(r.value("URKBNNM")), std::string()))));
    });
    In_Urkbn_->setCurrentIndex(0);
    In_Kshoho_->setCurrentIndex(0);
}

// ---- query ----------------------------------------------------------------

Slip_List_Filters B_Slip_List::Filters() const {
    Slip_List_Filters f;
    // checkedId is -1 when nothing is checked, so the first rows choice (0) is used.
    f.Rows = static_cast<Slip_List_Rows>(std::max(0, In_Rd_->checkedId()));
    f.Dno = In_Dno_->Text();
    if (In_Urkbn_->currentIndex() > 0) f.Urkbn = text_of(In_Urkbn_);
    f.Year = In_HTDATE_[0]->Text();
    f.Month = In_HTDATE_[1]->Text();
    f.Day = In_HTDATE_[2]->Text();
    f.Cncd = In_Cncd_->Text();
    f.Cnname = In_Cnname_->Text();
    f.Tdname = In_Tdname_->Text();
    f.Hinmei = In_Hinmei_->Text();
    // An empty box gives index -1, which is clamped to 0, the "全て" choice.
    f.Kshoho = static_cast<Slip_List_Kshoho>(std::max(0, In_Kshoho_->currentIndex()));
    return f;
}

List_Query B_Slip_List::Filtered_Query() const { return Slip_List_Query(Filters(), System_Rec.GTDATE); }

// ---- rows and pick --------------------------------------------------------

void B_Slip_List::Row_Color(int row) {
    pf::Grid& grid = *vaSpread1();
    const std::optional<std::string> rd = grid.GetText(Rd_Col, row);
    const std::optional<std::string> kind = grid.GetText(Urkbn_Col, row);
    if (rd && Is_Numeric(*rd)) {
        const std::int64_t locked = To_Long(*rd);
        // An RD of 0 gives white and 1 gives yellow; any other value, or text that is not a
        // number, leaves the row's colour untouched.
        if (locked == 0 || locked == 1) grid.Set_Row_Color(row, locked == 0 ? Slip_Row_White : Slip_Row_Yellow);
    }
    if (kind && Is_Numeric(*kind))
        if (const auto color = Slip_Kind_Color(To_Long(*kind))) grid.Set_Cell_Color(Kind_Name_Col, row, *color);
    grid.Set_Cell_Color(Dno_Col, row, Slip_Number_Cell);
}

void B_Slip_List::Row_Pick(int row) {
    // Rows below 1 carry no slip.
    if (row < 1) return;
    const std::optional<std::string> number = vaSpread1()->GetText(Dno_Col, row);
    const std::optional<std::string> rd = vaSpread1()->GetText(Rd_Col, row);
    // Both the slip number and the lock flag must be numeric; otherwise nothing opens.
    if (!number || !rd || !Is_Numeric(*number) || !Is_Numeric(*rd)) return;
    try {
        // A nonzero lock flag opens the read-only view, and 0 opens the correction screen.
        if (To_Long(*rd) != 0)
            Slip_Brows_Open(To_Long(*number));
        else
            Slip_Ment_Open(To_Long(*number));
    } catch (const std::exception& e) {
        platform::log::write("slip_edit", std::string("Slip list pick: ") + e.what());
        Message_Box_After_Transaction("伝票を読み込めませんでした。\r\n\r\n" + Error_Description(e, "slip_edit"),
                                      "売上一覧", pf::MsgIcon::Exclamation);
    }
}

void B_Slip_List::Open_Fresh() { B_Slip_List_Show(); }

void Slip_List_Front_When_Closed(pf::Screen* screen) {
    // The handler runs on each Unloaded signal and looks the list up at that moment, so a list
    // closed in the meantime is skipped.
    QObject::connect(screen, &pf::Screen::Unloaded, [] {
        if (B_Slip_List* list = B_Slip_List::Loaded()) list->activate();
    });
}

void B_Slip_List_Show() {
    // The screen is made without a parent, loaded, then shown modeless.
    auto* list = new B_Slip_List;
    list->load();
    list->show_modeless();
}

}  // namespace orvane

/*
 * Shows the payment list, built once in the constructor: a row-set choice, a date filter in three
 * parts, customer, account-holder, method and total filters, a grid of twelve columns and the
 * bottom button bar. Any filter change calls List_Sql_Create, which rebuilds the query from
 * Filters() through Filtered_Query. While the grid fills, Row_Color colours each row from its
 * hidden RD cell. A picked row opens that payment in mode 2 of the payment dialog, and the list
 * reloads only if the dialog reports a write.
 */
#include "app/receivables/b_nyukin_list.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "app/core/data/database_paths.h"
#include "app/core/messages/ignore_failure.h"
#include "app/core/records/payment_records.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/core/values/value_routines.h"
#include "app/receivables/archive_reader.h"
#include "app/receivables/b_nyukin.h"
#include "app/receivables/drop_down_filter.h"
#include "app/receivables/list_screen_parts.h"
#include "app/receivables/nyukin_show.h"
#include "platform/db/database.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_names.h"
#include "platform/forms/focus_events.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_column.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"

namespace orvane {
namespace pf = platform::forms;
namespace db = platform::db;

namespace {

// The length is passed explicitly because a string_view need not end in a null.
QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Columns of the grid; 10 to 12 are read by the pick and the row colour.
constexpr int kTscdCol = 2, kNnoCol = 10, kRdCol = 11, kSrcCol = 12;

// The numbers in kTscdCol and the others are 1-based, so kNnoCol = 10 is the tenth entry below,
// NNO.
std::vector<pf::GridColumn> list_columns() {
    using K = pf::GridCellKind;
    std::vector<pf::GridColumn> columns = {
        {"入金日", "NYDATE_TEXT", 9.75, K::Date},
        {"コード", "TSCD", 8.75, K::Number, Code_Cell_Color},
        {"得意先名", "TSNAME", 30.37},
        {"口座名義", "KOZA", 14.12},
        {"入金方法", "NYHOHONM", 9.75},
        {"入金額", "KIN", 11.25, K::Amount},
        {"手数料", "NEBIKI", 9.87, K::Amount},
        {"合  計", "TOTAL", 10.87, K::Amount},
        {"備  考", "BIKO", 17.5},
        {"", "NNO", 0, K::Number},
        {"", "RD", 0, K::Number},
        {"", "SRC", 0, K::Number},
    };
    // For c = 9, 10 and 11 the check c + 1 >= 10 holds, so NNO, RD and SRC are hidden. Only RD (c
    // + 1 == 11) is marked to raise the fill event.
    for (std::size_t c = 0; c < columns.size(); ++c) {
        columns[c].hidden = c + 1 >= static_cast<std::size_t>(kNnoCol);
        columns[c].fill_event = c + 1 == static_cast<std::size_t>(kRdCol);
    }
    return columns;
}

}  // namespace

B_Nyukin_List::B_Nyukin_List()
    : List_Screen("B_Nyukin_List", {Frame_Caption, Print_Title, Export_Title, "Nyukin_List_Sql_Create"}) {
    build_band();
    Band_Caption_Above_Filters(this);
    build_rows_choice();
    build_date_filter();
    In_Tscd_ = add_numeric_filter("In_Tscd", 1230, 1095, 7);
    In_Tsname_ = add_text_filter("In_Tsname", 2325, 3645, 50);
    In_Koza_ = add_text_filter("In_Koza", 5970, 1725, 20);
    // The account holder is typed in the mode the stored KOZA text uses, so a text match can
    // succeed.
    In_Koza_->Set_IMEMode(6);  // half-width katakana
    In_Nyhoho_ = new Drop_Down_Filter(this, "In_Nyhoho");
    pf::set_geometry_twips(In_Nyhoho_, 7680, Filter_Top - 15, 1485, Filter_Height + 30);
    // activated fires only on a pick by the user, so filling the list in Load_Filters does not
    // re-query.
    connect(In_Nyhoho_, &QComboBox::activated, this, [this] { List_Sql_Create(); });
    In_Kin_ = add_numeric_filter("In_Kin", 11430, 1335, 7);
    // In the tab order set below, In_Kin_ follows the method box and In_Koza_ precedes it.
    In_Nyhoho_->Set_Enter_Targets(In_Kin_, In_Koza_);
    pf::on_got_focus(In_Kin_, Guarded(In_Kin_, [this] { In_Kin_GotFocus(); }));
    pf::on_lost_focus(In_Kin_, Guarded(In_Kin_, [this] { In_Kin_LostFocus(); }));
    connect(Switch_Button(this, "入金処理へ"), &QPushButton::clicked, this, [this] {
        // The customer list opens only if this list has really closed.
        if (unload()) B_Nyukin_Show();
    });

    build_grid(list_columns());
    // Because only the RD column raises the fill event, this handler ignores the column and
    // colours the whole row.
    vaSpread1()->Set_Data_Fill_Handler([this](int /*col*/, int row) { Row_Color(row); });
    build_buttons();
    // New_Click does nothing here, so its button is disabled.
    button(1)->setEnabled(false);
    button(3)->setToolTip(QStringLiteral("画面内容を初期化します"));
    button(4)->setToolTip(QStringLiteral("画面に表示している一覧を印刷します"));
    Row_Color_Legend(this, "※ 黄色は[請求済][月次処理済]で修正出来ません。", 7110);
    set_tab_order({In_Nydate_[0], In_Nydate_[1], In_Nydate_[2], In_Tscd_, In_Tsname_, In_Koza_, In_Nyhoho_, In_Kin_});
}

// ---- layout ---------------------------------------------------------------

void B_Nyukin_List::build_rows_choice() {
    In_Rd_ = Rows_Choice(this, 1230, 0);
    connect(In_Rd_, &QButtonGroup::idClicked, this, [this](int) {
        List_Sql_Create();
        // The re-query runs first. A focus failure afterwards is ignored so the click is not
        // undone.
        Ignore_Failure([this] { In_Nydate_[0]->setFocus(); });
    });
}

void B_Nyukin_List::build_date_filter() {
    for (int i = 0; i < 3; ++i) {
        // Each part starts at left 0 and holds 2 digits. Date_Filter_Box then places the three
        // parts side by side.
        In_Numeric* part = add_numeric_filter("In_Nydate", 0, 285, 2);
        pf::name_control(part, "In_Nydate", i + 1);
        In_Nydate_[static_cast<std::size_t>(i)] = part;
    }
    Date_Filter_Box(this, In_Nydate_, 60, Filter_Top, Filter_Height);
}

void B_Nyukin_List::Load_Filters() {
    // The archived payments are read through the list's own connection.
    Ignore_Failure([this] { Attach_Archive_For_Reading(*Data1()); });
    // Index 0 is always Filter_All, the entry that narrows nothing. If the M_NYHOHO query fails,
    // only that entry remains.
    In_Nyhoho_->clear();
    In_Nyhoho_->addItem(qtext(Filter_All));
    Ignore_Failure([this] {
        for (const db::Row& r : Data_Db().query("SELECT NYHOHONM FROM M_NYHOHO"))
            In_Nyhoho_->addItem(qtext(Value_Text(Null_Conv(From_Db(r.value("NYHOHONM")), std::string()))));
    });
    In_Nyhoho_->setCurrentIndex(0);
}

// ---- query ----------------------------------------------------------------

std::string B_Nyukin_List::Base_Sql() const { return Nyukin_List_Base_Sql(); }

List_Query B_Nyukin_List::Filtered_Query() const { return Nyukin_List_Query(Filters()); }

Nyukin_List_Filters B_Nyukin_List::Filters() const {
    Nyukin_List_Filters f;
    // checkedId is -1 when no button is checked, and max turns that into row set 0.
    f.Rows = static_cast<Nyukin_List_Rows>(std::max(0, In_Rd_->checkedId()));
    f.Year = In_Nydate_[0]->Text();
    f.Month = In_Nydate_[1]->Text();
    f.Day = In_Nydate_[2]->Text();
    f.Tscd = In_Tscd_->Text();
    f.Tsname = In_Tsname_->Text();
    f.Koza = In_Koza_->Text();
    // The method is passed by its name, as shown, and not by its code.
    f.Nyhoho = In_Nyhoho_->currentText().toStdString();
    f.Kin = In_Kin_->Text();
    return f;
}

// ---- fields, rows, pick ---------------------------------------------------

// The total is edited as a plain number and shown with separators; the
// change of form alone is no change of the filter.
void B_Nyukin_List::In_Kin_GotFocus() {
    // Blocking signals stops the change of form from counting as a change of the filter and
    // re-querying.
    const QSignalBlocker quiet(In_Kin_);
    In_Kin_->Set_Text(Currency_Text(Value(In_Kin_->Text())));
    In_Kin_->Set_SelStart(0);
    In_Kin_->Set_SelLength(static_cast<std::int32_t>(QString::fromStdString(In_Kin_->Text()).size()));
}

void B_Nyukin_List::In_Kin_LostFocus() {
    const QSignalBlocker quiet(In_Kin_);
    In_Kin_->Set_Text(Kingaku_Format(To_Currency(Value(In_Kin_->Text()))));
}

void B_Nyukin_List::Row_Color(int row) {
    // A nonzero RD marks a payment that may no longer change. It gets yellow, as the legend under
    // the grid explains.
    const bool fixed = To_Long(Value(vaSpread1()->GetText(kRdCol, row).value_or(""))) != 0;
    vaSpread1()->Set_Row_Color(row, fixed ? Row_Yellow : Row_White);
    // The code cell is coloured after the row, so it ends in Code_Cell_Color whatever the row's
    // colour.
    vaSpread1()->Set_Cell_Color(kTscdCol, row, Code_Cell_Color);
}

void B_Nyukin_List::Row_Pick(int row) {
    Ignore_Failure([this] { In_Nydate_[0]->setFocus(); });
    // Row 0 and below hold no payment.
    if (row < 1) return;
    const std::optional<std::string> code = vaSpread1()->GetText(kTscdCol, row);
    const std::optional<std::string> number = vaSpread1()->GetText(kNnoCol, row);
    const std::optional<std::string> source = vaSpread1()->GetText(kSrcCol, row);
    // A row whose hidden cells cannot be read opens nothing.
    if (!code || !number || !source) return;
    // Mode 2 opens an existing payment. An SRC of 1 sends the dialog to the archive, which it
    // shows read-only.
    Nyukin_Show(2, To_Long(Value(*code)), To_Long(Value(*number)),
                To_Long(Value(*source)) == 1 ? Nyukin_Source::Archive : Nyukin_Source::Current);
    // The dialog sets Done nonzero only after a write, so an unchanged payment costs no reload.
    if (Nyukin_Rec.Done) Refresh_After_Edit(0);
}

// B3 starts over with a new list instead of clearing this one.
void B_Nyukin_List::Open_Fresh() { B_Nyukin_List_Show(); }

void B_Nyukin_List_Show() { (new B_Nyukin_List)->show_modeless(); }

}  // namespace orvane

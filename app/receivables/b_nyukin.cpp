/*
 * Builds the customer list of the payment screens: a band of numeric and text filters plus a
 * balance drop-down, a grid of customers coloured by their balance, and buttons on which
 * registering and printing are disabled. The filter inputs are gathered into
 * Nyukin_Customer_Filters, from which the filtered query is made, and choosing a drop-down item
 * re-runs List_Sql_Create at once. Picking a row opens the payment entry for that customer's code
 * and refreshes the list only when that entry was completed.
 */
#include "app/receivables/b_nyukin.h"

#include <QPushButton>

#include "app/core/records/payment_records.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/core/values/value_routines.h"
#include "app/receivables/b_nyukin_list.h"
#include "app/receivables/drop_down_filter.h"
#include "app/receivables/list_screen_parts.h"
#include "app/receivables/nyukin_show.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_column.h"
#include "platform/forms/picture_button.h"
#include "platform/forms/twips.h"

namespace orvane {
namespace pf = platform::forms;

namespace {

// Passes the length explicitly, so the view needs no terminating null.
QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::vector<pf::GridColumn> list_columns() {
    using K = pf::GridCellKind;
    // Entry 7 (counted from 0) is 売掛残; Row_Color reads it as grid column 8, because grid columns
    // count from 1 there, as the code cell at column 1 shows.
    std::vector<pf::GridColumn> columns = {
        {"コード", "TSCD", 8, K::Number, Code_Cell_Color},
        {"得意先名", "TSNAME", 25.62},
        {"住所", "TSADDR", 28.62},
        {"口座名義", "KOZA", 16.62},
        {"市外", "TSTEL1", 8},
        {"局番", "TSTEL2", 6.75},
        {"番号", "TSTEL3", 6.62},
        {"売掛残", "ZAN", 11.37, K::Amount},
        {"直近請求日", "SMDATE_TEXT", 10.75, K::Date},
    };
    // The row colour follows the balance alone.
    for (std::size_t c = 0; c < columns.size(); ++c) columns[c].fill_event = c == 7;
    return columns;
}

}  // namespace

B_Nyukin::B_Nyukin() : List_Screen("B_Nyukin", {Frame_Caption, Export_Title, Export_Title, "Nyukin_Sql_Create"}) {
    build_band();
    Band_Caption_Above_Filters(this);
    // Each filter gets its x position and width in twips and a maximum length; they sit edge to
    // edge, e.g. In_Tscd_ at 90 with width 960 ends at 1050, where In_Tsname_ begins.
    In_Tscd_ = add_numeric_filter("In_Tscd", 90, 960, 7);
    In_Tsname_ = add_text_filter("In_Tsname", 1050, 3090, 20);
    In_Addr_ = add_text_filter("In_Addr", 4140, 3450, 20);
    In_Koza_ = add_text_filter("In_Koza", 7590, 2010, 30);
    In_Koza_->Set_IMEMode(6);  // half-width katakana
    In_Tel1_ = add_numeric_filter("In_Tel1", 9600, 960, 6);
    In_Tel2_ = add_numeric_filter("In_Tel2", 10560, 810, 4);
    In_Tel3_ = add_numeric_filter("In_Tel3", 11370, 840, 5);
    In_Kin_ = new Drop_Down_Filter(this, "In_Kin");
    // Placed 15 twips higher and made 30 taller than the text filters, so it reaches 15 beyond
    // them at the top and at the bottom.
    pf::set_geometry_twips(In_Kin_, 12210, Filter_Top - 15, 1395, Filter_Height + 30);
    In_Kin_->Set_Enter_Targets(In_Tscd_, In_Tel3_);
    connect(In_Kin_, &QComboBox::activated, this, [this] { List_Sql_Create(); });
    // The payment list opens only when this screen could be unloaded.
    connect(Switch_Button(this, "入金一覧へ"), &QPushButton::clicked, this, [this] {
        if (unload()) B_Nyukin_List_Show();
    });

    build_grid(list_columns());
    // The handler ignores the column it is given and repaints the whole row of that cell.
    vaSpread1()->Set_Data_Fill_Handler([this](int /*col*/, int row) { Row_Color(row); });
    build_buttons();
    // Nothing is registered or printed from this list.
    button(1)->setEnabled(false);
    button(4)->setEnabled(false);
    button(3)->setToolTip(QStringLiteral("画面内容を初期化します"));
    Row_Color_Legend(this, "※ 黄色は売掛残が無い得意先です。", 7050);
    set_tab_order({In_Tscd_, In_Tsname_, In_Addr_, In_Koza_, In_Tel1_, In_Tel2_, In_Tel3_, In_Kin_});
}

void B_Nyukin::Load_Filters() {
    // Clearing first keeps repeated loads from adding the three items twice.
    In_Kin_->clear();
    for (std::string_view item : {Filter_All, Zan_Remaining, Zan_Settled}) In_Kin_->addItem(qtext(item));
    // "全て" is the list the load has shown.
    In_Kin_->setCurrentIndex(0);
}

std::string B_Nyukin::Base_Sql() const { return Nyukin_Customer_Base_Sql(); }

List_Query B_Nyukin::Filtered_Query() const { return Nyukin_Customer_Query(Filters()); }

Nyukin_Customer_Filters B_Nyukin::Filters() const {
    Nyukin_Customer_Filters f;
    f.Tscd = In_Tscd_->Text();
    f.Tsname = In_Tsname_->Text();
    f.Addr = In_Addr_->Text();
    f.Koza = In_Koza_->Text();
    f.Tel1 = In_Tel1_->Text();
    f.Tel2 = In_Tel2_->Text();
    f.Tel3 = In_Tel3_->Text();
    // Kin is the shown text of the drop-down, so it is one of the three texts added in
    // Load_Filters.
    f.Kin = In_Kin_->currentText().toStdString();
    return f;
}

// Customers without a balance are yellow; the code cell keeps its colour.
void B_Nyukin::Row_Color(int row) {
    // An absent balance cell is read as empty text before conversion; only a balance of exactly 0
    // makes the row yellow.
    const Currency balance = To_Currency(Value(vaSpread1()->GetText(8, row).value_or("")));
    vaSpread1()->Set_Row_Color(row, balance == 0 ? Row_Yellow : Row_White);
    // Applied after the row colour, so the code cell ends with Code_Cell_Color whichever colour
    // the row got.
    vaSpread1()->Set_Cell_Color(1, row, Code_Cell_Color);
}

void B_Nyukin::Row_Pick(int row) {
    // Rows below 1 and a row whose code cell has no text open nothing.
    if (row < 1) return;
    const std::optional<std::string> code = vaSpread1()->GetText(1, row);
    if (!code) return;
    // The code text is converted to a number for Nyukin_Show, and the list is refreshed only when
    // Nyukin_Rec.Done reports that the entry was completed.
    Nyukin_Show(1, To_Long(Value(*code)), 0);
    if (Nyukin_Rec.Done) Refresh_After_Edit(0);
}

void B_Nyukin::Open_Fresh() { B_Nyukin_Show(); }

// A new screen is created on every call and shown without blocking the caller; no pointer to it is
// kept here.
void B_Nyukin_Show() { (new B_Nyukin)->show_modeless(); }

}  // namespace orvane

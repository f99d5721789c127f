#include "app/masters/b_todoke_list.h"

#include "app/core/records/customer_records.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/core/values/value_routines.h"
#include "app/masters/b_todoke_ment.h"
#include "platform/forms/colors.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_column.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

// Background colour for the code column only.
constexpr pf::OleColor kCodeColumn = pf::rgb(255, 236, 223);

std::vector<pf::GridColumn> list_columns() {
    using K = pf::GridCellKind;
    return {
        {"コード", "TDCD", 8, K::Number, kCodeColumn},
        {"届け先名", "TDNAME", 28.75},
        {"住　所", "TDADDR", 35.75},
        {"市外", "TDTEL1", 7.25},
        {"局番", "TDTEL2", 7.12},
        {"番号", "TDTEL3", 7.25},
        {"備　考", "TDBIKO", 29},
    };
}

}  // namespace

B_Todoke_List::B_Todoke_List()
    : List_Screen("B_Todoke_List", {Frame_Caption, Print_Title, Export_Title, "Todoke_List_Sql_Create"}) {
    build_band();
    // Each filter gets a name, a left position and width in twips, and a maximum length.
    In_Tdcd_ = add_numeric_filter("In_Tdcd", 1000, 1000, 8);
    In_Tdname_ = add_text_filter("In_Tdname", 2040, 3000, 20);
    In_Tdaddr_ = add_text_filter("In_Tdaddr", 5080, 3600, 20);
    In_Tdtel1_ = add_numeric_filter("In_Tdtel1", 8720, 760, 6);
    In_Tdtel2_ = add_numeric_filter("In_Tdtel2", 9520, 740, 5);
    In_Tdtel3_ = add_numeric_filter("In_Tdtel3", 10300, 760, 5);
    In_Biko_ = add_text_filter("In_Biko", 11100, 3000, 20);
    build_grid(list_columns());
    build_buttons();
    set_tab_order({In_Tdcd_, In_Tdname_, In_Tdaddr_, In_Tdtel1_, In_Tdtel2_, In_Tdtel3_, In_Biko_});
}

std::string B_Todoke_List::Base_Sql() const { return Todoke_List_Base_Sql(); }

List_Query B_Todoke_List::Filtered_Query() const { return Todoke_List_Query(Filters()); }

Todoke_List_Filters B_Todoke_List::Filters() const {
    Todoke_List_Filters f;
    f.Tdcd = In_Tdcd_->Text();
    f.Tdname = In_Tdname_->Text();
    f.Tdaddr = In_Tdaddr_->Text();
    f.Tdtel1 = In_Tdtel1_->Text();
    f.Tdtel2 = In_Tdtel2_->Text();
    f.Tdtel3 = In_Tdtel3_->Text();
    f.Biko = In_Biko_->Text();
    return f;
}

// ---- row pick and new destination -----------------------------------------

void B_Todoke_List::Row_Pick(int row) {
    // Row 0 and rows with no readable code, or with code 0, open nothing.
    if (row < 1) return;
    const std::optional<std::string> text = vaSpread1()->GetText(1, row);
    if (!text) return;
    const std::int64_t code = To_Long(Value(*text));
    if (code == 0) return;
    Todoke_Rec_Clear();
    // Edit_Mode 1 opens the destination for correction or delete; New_Click uses 0 for a new
    // registration.
    Todoke_Rec.Edit_Mode = 1;
    Todoke_Rec.TDCD = code;
    B_Todoke_Ment_Show();
    if (Todoke_Rec.Found == -1) Refresh_After_Edit(0);
}

void B_Todoke_List::New_Click() {
    Todoke_Rec_Clear();
    Todoke_Rec.Edit_Mode = 0;
    B_Todoke_Ment_Show();
    if (Todoke_Rec.Found == -1) Refresh_After_Edit(Todoke_Rec.TDCD);
}

// Refreshing by opening another list instance, which runs its own initial query.
void B_Todoke_List::Open_Fresh() { B_Todoke_List_Show(); }

void B_Todoke_List_Show() { (new B_Todoke_List)->show_modeless(); }

}  // namespace orvane

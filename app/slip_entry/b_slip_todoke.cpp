#include "app/slip_entry/b_slip_todoke.h"

#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "app/core/values/value_routines.h"
#include "app/masters/todoke_load.h"
#include "platform/forms/grid.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

// Row_Pick reads the code from column 1, so TDCD has to stay the first column.
std::vector<pf::GridColumn> columns() {
    return {
        {"ｺｰﾄﾞ", "TDCD", 7, pf::GridCellKind::Number},
        {"届け先名", "TDNAME", 26},
        {"住　所", "TDADDR", 34},
        {"市外", "TDTEL1", 6},
        {"局番", "TDTEL2", 6},
        {"番号", "TDTEL3", 6},
        {"備　考", "TDBIKO", 20},
    };
}

}  // namespace

B_Slip_Todoke::B_Slip_Todoke() : Picker_Window("B_Slip_Todoke", "　届け先検索", 9345, columns()) {
    In_Tdcd = Numeric_Filter("In_Tdcd", 60, 960, 8);
    In_Tdname = Text_Filter("In_Tdname", 1020, 3495, 20);
    In_Tdaddr = Text_Filter("In_Tdaddr", 4500, 4305, 20);
    In_Tdtel1 = Numeric_Filter("In_Tdtel1", 8820, 885, 6);
    In_Tdtel2 = Numeric_Filter("In_Tdtel2", 9720, 855, 5);
    In_Tdtel3 = Numeric_Filter("In_Tdtel3", 10590, 825, 5);
    In_Biko = Text_Filter("In_Biko", 11430, 2445, 20);
    set_tab_order({In_Tdcd, In_Tdname, In_Tdaddr, In_Tdtel1, In_Tdtel2, In_Tdtel3, In_Biko});
}

bool B_Slip_Todoke::Pick() { return (new B_Slip_Todoke)->Run(); }

void B_Slip_Todoke::Form_Load() { Load_All(Todoke_Picker_Base_Sql()); }

Todoke_Picker_Filters B_Slip_Todoke::Filters() const {
    Todoke_Picker_Filters f;
    f.Tdcd = In_Tdcd->Text();
    f.Tdname = In_Tdname->Text();
    f.Tdaddr = In_Tdaddr->Text();
    f.Tdtel1 = In_Tdtel1->Text();
    f.Tdtel2 = In_Tdtel2->Text();
    f.Tdtel3 = In_Tdtel3->Text();
    f.Biko = In_Biko->Text();
    return f;
}

void B_Slip_Todoke::Sql_Create() { Show_Rows(Todoke_Picker_Query(Filters())); }

void B_Slip_Todoke::Row_Pick(int /*col*/, int row) {
    // Rows below 1 and cells with no text are ignored, and the window stays open.
    if (row < 1) return;
    const std::optional<std::string> code = vaSpread1()->GetText(1, row);
    if (!code) return;
    // A code gone from the master leaves Found cleared; the window closes
    // all the same.
    Todoke_Load(To_Long(*code));
    Picked_And_Close();
}

}  // namespace orvane

#pragma once
// The whole-slip check before a sales slip is saved.
//
// The rules run in a fixed order and stop at the first that fails; the
// result names its message and the field that is to get the focus. On the
// way the destination and orderer blocks are compared with their masters,
// and the outcome is left in Slip_Save_Rec.Todoke_Mode and Tokuisaki_Mode
// for the save options (also when a later rule fails).
//
// The check shows nothing and changes no field: the screen shows the
// message, scrolls the goods rows and moves the focus.

#include <optional>
#include <string>

#include "app/slip_entry/meisai_lines.h"
#include "app/slip_entry/slip_insert_fields.h"
#include "app/slip_entry/slip_masters_checked.h"

namespace orvane {

struct Slip_Check_Result {
    bool passed = true;
    std::string message;
    // The field for the focus: a control name, with its index for arrays
    // and goods rows (-1 for a single field).
    std::string focus;
    int focus_index = -1;
    // The goods rows' new top line, -1 when the view stays.
    int scroll_to = -1;
    // The slip's destination and customer as the check compared them: what
    // the save holds a master registration or change to.
    Slip_Masters_Checked masters;
};

// `scroll_top` is the goods rows' current top line (VScroll's value).
// Database failures raise platform::db::DbError.
Slip_Check_Result Slip_Check_Run(const Slip_Fields& fields, const Meisai_Array& lines, int scroll_top);

// What is wrong with the delivery date typed in In_HTDATE(0) to (2), or
// nothing when it is a real calendar day within the years accepted. A day
// that does not exist is a date error whatever its year (Date_Make would
// roll it over into another day), an existing day beyond next year asks for
// the year's last two digits, three blank fields ask for a date.
std::optional<std::string> Delivery_Date_Error(const Slip_Fields& fields);

// Where a failing goods line i comes into view among the five rows: the
// row of its field and the new top line (-1: the view stays).
struct Line_View {
    int row = 0;
    int scroll_to = -1;
};
Line_View Line_Into_View(std::int64_t line, int scroll_top, std::int64_t last_line);

}  // namespace orvane

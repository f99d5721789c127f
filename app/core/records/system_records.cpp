/*
 * Defines the settings row, the list colours (all zero until start-up sets them) and the layout
 * titles.
 */
#include "app/core/records/system_records.h"

namespace orvane {

System_Record System_Rec;
std::array<std::uint32_t, 8> Color_Table{};
std::array<std::string, 7> Denshu_Title;

void System_Rec_Clear() {
    // Copying the four kept fields into a default record resets every other field, Logo and Tax
    // included, in one assignment.
    System_Record cleared;
    cleared.Kno = System_Rec.Kno;
    cleared.INSTALL_DATE = System_Rec.INSTALL_DATE;
    cleared.GTDATE = System_Rec.GTDATE;
    cleared.Autocheck = System_Rec.Autocheck;
    System_Rec = cleared;
}

}  // namespace orvane

/*
 * Registers the slip-entry menu entry so that choosing it calls B_Slip_Main_Show.
 */
#include "app/slip_entry/slip_entry_menu.h"

#include "app/core/screens/menu_entries.h"
#include "app/slip_entry/b_slip_main.h"

namespace orvane {

void Slip_Entry_Menu_Install() {
    Set_Menu_Opener(Menu_Slip_Entry, [] { B_Slip_Main_Show(); });
}

}  // namespace orvane

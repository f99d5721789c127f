/*
 * Registers the masters' screen openers with the shared menu, and hooks the customer registration
 * and detail screens into the callbacks the customer list uses.
 */
#include "app/masters/masters_menu.h"

#include "app/core/screens/menu_entries.h"
#include "app/masters/b_print_main.h"
#include "app/masters/b_todoke_list.h"
#include "app/masters/b_tokuisaki_list.h"
#include "app/masters/b_tokuisaki_ment.h"
#include "app/masters/b_tokuisaki_update.h"
#include "app/masters/tokuisaki_ment_open.h"

namespace orvane {

namespace {
// The menu entry numbers passed to Set_Menu_Opener; they must equal the entries the menu bar
// itself numbers.
constexpr int Menu_Customers = 8;
constexpr int Menu_Destinations = 9;
constexpr int Menu_Promotion = 10;
}  // namespace

void Masters_Menu_Install() {
    Set_Menu_Opener(Menu_Customers, B_Tokuisaki_List_Show);
    Set_Menu_Opener(Menu_Destinations, B_Todoke_List_Show);
    Set_Menu_Opener(Menu_Promotion, B_Print_Main_Show);
    Set_Tokuisaki_Update_Show(B_Tokuisaki_Update_Show);
    Set_Tokuisaki_Ment_Show(B_Tokuisaki_Ment_Show);
}

}  // namespace orvane

#include "app/masters/masters_menu.h"

#include "app/core/menu_entries.h"
#include "app/masters/b_tokuisaki_list.h"

namespace orvane {

namespace {
constexpr int Menu_Customers = 8;
}  // namespace

void Masters_Menu_Install() { Set_Menu_Opener(Menu_Customers, B_Tokuisaki_List_Show); }

}  // namespace orvane

/*
 * Hooks F_System_Show to main menu entry 11 through Set_Menu_Opener.
 */
#include "app/settings/settings_menu.h"

#include "app/core/screens/menu_entries.h"
#include "app/settings/f_system.h"

namespace orvane {

namespace {
constexpr int Menu_Settings = 11;
}  // namespace

void Settings_Menu_Install() { Set_Menu_Opener(Menu_Settings, F_System_Show); }

}  // namespace orvane

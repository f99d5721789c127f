#pragma once
// Installs the menu-bar openers of the masters' screens (Set_Menu_Opener):
// entry 8 "得意先" opens the customer list.

namespace orvane {

void Masters_Menu_Install();

}  // namespace orvane

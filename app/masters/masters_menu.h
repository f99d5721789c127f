#pragma once
// Installs the menu-bar openers of the masters' screens (Set_Menu_Opener):
// entry 8 "得意先" opens the customer list, entry 9 "届け先" the
// delivery-destination list, entry 10 "販促帳票" the promotion label sheet;
// the customer list's new-customer button opens the registration screen and
// a picked customer opens the detail screen.

namespace orvane {

void Masters_Menu_Install();

}  // namespace orvane

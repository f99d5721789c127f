#pragma once
// Installs what the settings screen's maintenance buttons do: the layout
// screen of the chosen delivery-slip form (N1), the change of the database
// folder (DbBtn), the manual backup (S1, after the slip-entry screen has
// been closed and the database checked for other users), the purge of
// unneeded data (S2, then the data counts again when it ran) and the code
// masters (S3), each screen modal over the settings screen. The program
// calls it at start-up, beside the menu bar's openers.

#include <string>

namespace orvane {

void Maintenance_Actions_Install();

// What N1 opens for a delivery-slip form value: "F_System_Nohinsho2" for
// blank paper (-1) and the relay colour slip (1), "F_System_Nohinsho" for
// the pre-printed slip (0), "" otherwise.
std::string Layout_Screen_For(int nohinsho);

}  // namespace orvane

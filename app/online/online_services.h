#pragma once
// What the online part gives the rest of the program at start-up.

namespace orvane {

// Installs the start-up version check: i_UpdateChk, shown while the
// automatic version check of the settings is on (Autocheck 0).
void Online_Install();

}  // namespace orvane

#pragma once
// Hooks the sales-slip entry screen into the menu bar.

namespace orvane {

// Makes menu entry 0 open B_Slip_Main (loading it the first time).
void Slip_Entry_Menu_Install();

}  // namespace orvane

#pragma once
// The relay order entry screen J_Slip_Main, opened from the relay screens'
// buttons. This version of the program does not have it yet: its place
// shows the pending screen under its name, which the menu closes with the
// other relay screens.

namespace orvane {

void Relay_Order_Entry_Show();

}  // namespace orvane

#pragma once
// Installs the relay client into the program: menu entry 3 "JFTD取引"
// opens the monthly relay order status, and a slip saved with the choice
// to send is sent (its group gathered into the work table, then the send),
// and the slip screens' partner-shop search opens the member directory.

namespace orvane {

void Relay_Menu_Install();

}  // namespace orvane

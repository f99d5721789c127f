/*
 * Shows the pending screen J_Slip_Main, captioned J注文入力.
 */
#include "app/relay/relay_order_entry.h"

#include "app/core/pending_screen.h"

namespace orvane {

void Relay_Order_Entry_Show() { Pending_Screen_Show("J_Slip_Main", "J注文入力"); }

}  // namespace orvane

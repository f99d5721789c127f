#pragma once

namespace orvane {

// Makes the slip screens' Print_Slip (their print hook) run
// Print_Slip_Request.
void Slip_Print_Install();

}  // namespace orvane

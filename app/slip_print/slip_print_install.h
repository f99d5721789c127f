#pragma once

namespace orvane {

// Makes the slip screens print through Print_Slip (their print hook).
void Slip_Print_Install();

}  // namespace orvane

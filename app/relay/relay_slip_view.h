#pragma once
// Opening the read-only view of a slip from the relay screens (a row of the
// batch send list or of a day's orders). The slip views are another part of
// the program; it installs its opener here. Until one is installed a row
// pick opens nothing.

#include <cstdint>
#include <functional>

namespace orvane {

void Set_Relay_Slip_View(std::function<void(std::int64_t dno)> open);

// Opens the view of slip `dno` (0 does nothing).
void Relay_Slip_View_Open(std::int64_t dno);

}  // namespace orvane

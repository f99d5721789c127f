#pragma once
// The ticks of the invoice candidates in W_SEIKYU: one tick of one row, and
// the cycle of the all-rows button (every row ticked, the ticks as the
// aggregation leaves them, every tick cleared), which ignores the screen's
// filters.

#include <cstdint>

namespace orvane {

// The two tick columns of the grid.
inline constexpr int Seikyu_Close_Column = 1;  // SIMEFLG
inline constexpr int Seikyu_Print_Column = 2;  // PRINTFLG

// Sets the close tick (column 1) or the print tick (column 2) of the
// candidate `tscd`; the other tick stays as it is.
void Seikyu_Tick(int column, bool on, std::int64_t tscd);

// The next state of the all-rows cycle after `cycle` (0 -> 1 -> 2 -> 0),
// written to every row in one transaction; returns it.
int Seikyu_Tick_All(int cycle);

}  // namespace orvane

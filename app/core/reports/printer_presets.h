#pragma once
// The paper of a report, given to the drawing control's current printer
// before a print routine starts its document: the control is reset first
// (Initialize, which abandons whatever it still had open and makes the
// system's default printer its current printer), then the printer gets the
// paper, a scale of 100 percent and portrait orientation. The settings
// travel into the document that the next StartDocument writes.
//
// Each returns 0 when the control is ready, otherwise a negative result of
// the engine: Initialize's own (-7, -2 or -40 after it abandoned an open
// printer job, document or option job; -9 without a default printer), or
// -9 when no printer is installed (checked last, after the settings). What
// the printer object raises while a setting is made passes to the caller;
// so does the absence of the control (std::runtime_error).

#include <cstdint>

namespace orvane {

// A4 (paper code 9).
std::int32_t Printer_Set_A4();
// A user-defined square sheet of 228.6 mm x 228.6 mm.
std::int32_t Printer_Set_Square();
// A user-defined sheet 114.3 mm long and 228.6 mm wide.
std::int32_t Printer_Set_Half();

}  // namespace orvane

#pragma once
// The message of a report-engine result code, as the print routines and the
// print preview show it.

#include <cstdint>
#include <string>

namespace orvane {

// The Japanese text of a result of the drawing control (or of the viewer,
// whose codes it shares). A code without a text of its own gives
// "(Err=n)d" with n and d the number and description of a run-time error
// pending in the program; none ever is, so such a code reads "(Err=0)".
// The code is written to the program's log then, so that it is not lost.
std::string Report_Error_Text(std::int32_t code);

}  // namespace orvane

/*
 * Answers the engine's question about the platform line with a fixed value.
 */
#include "platform/system/system_info.h"

namespace fv {

bool IsWindowsNT() { return true; }

}  // namespace fv

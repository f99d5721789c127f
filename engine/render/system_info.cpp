#include "engine/render/system_info.h"

namespace fv {

bool IsWindowsNT() { return true; }

}  // namespace fv

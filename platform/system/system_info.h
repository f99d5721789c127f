#pragma once
// What the engine asks about the system it runs on.

namespace fv {

// The engine's choices between the two lines of the original platform
// (registry keys, printer code) take the newer line's way here: true.
bool IsWindowsNT();

}  // namespace fv

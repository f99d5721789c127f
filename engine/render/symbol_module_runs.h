#pragma once
// The dark modules of one 2-D symbol gathered into runs: a module that
// continues the last run along its row (or its column) lengthens it, and
// the runs reach the device context in one call when the symbol is done.
// A module the painter gives as a framed rectangle covers exactly the
// pixels of the same rectangle filled (the renderer selects a one-pixel pen
// in the brush's colour for symbols), so the runs are filled with the
// selected brush; a degenerate rectangle, which the frame alone paints,
// goes to the device as it is.

#include <vector>

#include "engine/base/geometry.h"
#include "platform/gdi/device_context.h"

namespace fv {

class SymbolModuleRuns {
public:
    explicit SymbolModuleRuns(platform::gdi::DeviceContext& dc) : dc_(dc) {}
    SymbolModuleRuns(const SymbolModuleRuns&) = delete;
    SymbolModuleRuns& operator=(const SymbolModuleRuns&) = delete;
    ~SymbolModuleRuns() { Flush(); }

    void Add(const Rect& module);
    // Paints the runs gathered so far.
    void Flush();

private:
    platform::gdi::DeviceContext& dc_;
    std::vector<platform::gdi::Rect> runs_;
};

}  // namespace fv

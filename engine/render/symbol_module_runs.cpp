/*
 * Merges module rectangles into runs and paints them with one FillRects call on Flush, which the
 * destructor also calls. Only the last run is tried, so a module next to an earlier run starts a
 * new run.
 */
#include "engine/render/symbol_module_runs.h"

namespace fv {
namespace {

// Widens `run` by `module` when the module touches it end to end along a
// row or a column.
bool Continues(platform::gdi::Rect& run, const Rect& module) {
    if (module.top == run.top && module.bottom == run.bottom) {
        if (module.left == run.right) return run.right = module.right, true;
        if (module.right == run.left) return run.left = module.left, true;
    }
    if (module.left == run.left && module.right == run.right) {
        if (module.top == run.bottom) return run.bottom = module.bottom, true;
        if (module.bottom == run.top) return run.top = module.top, true;
    }
    return false;
}

}  // namespace

void SymbolModuleRuns::Add(const Rect& module) {
    // Empty or inverted rectangles skip the runs and reach the device at once, ahead of any runs
    // still gathered.
    if (module.right <= module.left || module.bottom <= module.top) {
        dc_.Rectangle(module.left, module.top, module.right, module.bottom);
        return;
    }
    if (!runs_.empty() && Continues(runs_.back(), module)) return;
    runs_.push_back(platform::gdi::Rect{module.left, module.top, module.right, module.bottom});
}

void SymbolModuleRuns::Flush() {
    if (runs_.empty()) return;
    dc_.FillRects(runs_);
    runs_.clear();
}

}  // namespace fv

/*
 * Lets a print job skip resetting its device context when the next page's device mode matches the
 * cached one. ResetDC consults IsUnchanged and then caches through Store; Reset forces the next
 * reset.
 */
#include "controls/printers/dev_mode_cache.h"

namespace fvcore {

void CDevModeCache::Reset() {
    first_ = true;
    cached_ = {};
}

bool CDevModeCache::IsUnchanged(const platform::printing::DevMode& d) const {
    const auto& c = cached_;
    return c.orientation == d.orientation && c.paper_size == d.paper_size && c.paper_length == d.paper_length &&
           c.paper_width == d.paper_width && c.copies == d.copies && c.default_source == d.default_source &&
           c.print_quality == d.print_quality && c.color == d.color && c.duplex == d.duplex &&
           c.y_resolution == d.y_resolution && c.tt_option == d.tt_option &&
           c.form_name.substr(0, 32) == d.form_name.substr(0, 32);
}

void CDevModeCache::Store(const platform::printing::DevMode& dev_mode) { cached_ = dev_mode; }

bool CDevModeCache::ResetDC(platform::printing::PrintJob& job, const platform::printing::DevMode& dev_mode) {
    // The first call resets even when the mode equals the default-constructed cache.
    if (!first_ && IsUnchanged(dev_mode)) return true;
    first_ = false;
    // The second attempt runs only when the first one fails.
    const bool reset = job.ResetDC(dev_mode) || job.ResetDC(dev_mode);
    Store(dev_mode);
    return reset;
}

}  // namespace fvcore

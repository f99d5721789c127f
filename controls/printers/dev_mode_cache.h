#pragma once
// CDevModeCache: per print job, the settings the job's device context was
// last reset with, so that pages whose printing fields are unchanged do not
// reset it again. Scale and collation do not count; the form name counts by
// its first 32 bytes.

#include "platform/printing/dev_mode.h"
#include "platform/printing/print_job.h"

namespace fvcore {

class CDevModeCache {
public:
    // Forgets the cached settings: the next ResetDC always resets.
    void Reset();
    // Resets the job's device context with `dev_mode` unless it equals the
    // cached one (after the first call); a failed reset is tried once more;
    // the settings are then cached. True when the context is (already)
    // set so.
    bool ResetDC(platform::printing::PrintJob& job, const platform::printing::DevMode& dev_mode);
    bool IsUnchanged(const platform::printing::DevMode& dev_mode) const;
    void Store(const platform::printing::DevMode& dev_mode);

private:
    bool first_ = true;
    platform::printing::DevMode cached_;
};

}  // namespace fvcore

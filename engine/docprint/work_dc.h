#pragma once
// CWorkDC: a device context with a device scale of its own, for the page
// outputs that measure or record for a printer without printing on it. The
// context is either made here (an information context of a printer, owned
// and let go here) or a caller's, only attached.

#include <memory>
#include <string>

#include "engine/base/units.h"

namespace platform::gdi {
class DeviceContext;
}
namespace platform::printing {
class InfoContext;
}

namespace fv {

class CWorkDC {
public:
    // No context; the scale at 0 × 0 dpi and 100 %.
    CWorkDC();
    ~CWorkDC();
    CWorkDC(const CWorkDC&) = delete;
    CWorkDC& operator=(const CWorkDC&) = delete;

    // Lets the current context go, then makes an information context of the
    // printer `device` with the printer's own settings and takes the scale
    // from it at 100 %: 1, or 0 when the printer is unknown (or the server
    // cannot be reached) and no context is held. The driver names the
    // original platform's printer driver; the printing layer has one for all.
    int CreatePrinterDC(const std::string& driver, const std::string& device);
    // Holds a caller's context without owning it (the current one is let go).
    void Attach(platform::gdi::DeviceContext& dc);
    // An owned context is deleted, an attached one only let go.
    void Release();

    // Null while no context is held.
    platform::gdi::DeviceContext* GetDC() const { return dc_; }
    bool OwnsHandle() const { return owned_ != nullptr; }
    CDeviceScale& GetDeviceScale() { return scale_; }
    const CDeviceScale& GetDeviceScale() const { return scale_; }

private:
    platform::gdi::DeviceContext* dc_ = nullptr;
    std::unique_ptr<platform::printing::InfoContext> owned_;
    CDeviceScale scale_{0, 0, 100};
};

}  // namespace fv

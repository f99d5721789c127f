#pragma once
// The device context as the surface 2-D symbols are painted on: their
// rectangles drawn with the pen and brush the renderer selected.

#include "engine/barcode/barcode_rect_sink.h"
#include "platform/gdi/device_context.h"

namespace fv {

class DcRectSink final : public BarcodeRectSink {
public:
    explicit DcRectSink(platform::gdi::DeviceContext& dc) : dc_(dc) {}
    Size Resolution() const override {
        return Size{dc_.GetDeviceCaps(platform::gdi::LOGPIXELSX), dc_.GetDeviceCaps(platform::gdi::LOGPIXELSY)};
    }
    void SaveState() override { dc_.SaveDC(); }
    void RestoreState() override { dc_.RestoreDC(-1); }
    void PaintRectangle(const Rect& r) override { dc_.Rectangle(r.left, r.top, r.right, r.bottom); }

private:
    platform::gdi::DeviceContext& dc_;
};

}  // namespace fv

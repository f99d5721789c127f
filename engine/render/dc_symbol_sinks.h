#pragma once
// The device context as the surface 2-D symbols are painted on: PDF417
// rectangles and QR modules drawn with the pen and brush the renderer
// selected.

#include "engine/barcode/barcode_rect_sink.h"
#include "engine/barcode/qr/qr_module_sink.h"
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

class DcQRSink final : public QRModuleSink {
public:
    explicit DcQRSink(platform::gdi::DeviceContext& dc) : dc_(dc) {}
    int LogPixelsX() const override { return dc_.GetDeviceCaps(platform::gdi::LOGPIXELSX); }
    int LogPixelsY() const override { return dc_.GetDeviceCaps(platform::gdi::LOGPIXELSY); }
    Rect ClipBox() const override {
        platform::gdi::Rect box;
        dc_.GetClipBox(&box);
        return Rect{box.left, box.top, box.right, box.bottom};
    }
    void SaveState() override { dc_.SaveDC(); }
    void RestoreState() override { dc_.RestoreDC(-1); }
    void FillModule(const Rect& m) override { dc_.Rectangle(m.left, m.top, m.right, m.bottom); }
    void SetPixel(int x, int y, std::uint32_t color) override { dc_.SetPixelV(platform::gdi::Point{x, y}, color); }
    void FrameRect(const Rect& frame, std::uint32_t color) override {
        const platform::gdi::LogPen pen = dc_.SelectPen(platform::gdi::LogPen{platform::gdi::PS_SOLID, 0, color});
        const platform::gdi::LogBrush brush = dc_.SelectBrush(platform::gdi::LogBrush::Null());
        dc_.Rectangle(frame.left, frame.top, frame.right, frame.bottom);
        dc_.SelectBrush(brush);
        dc_.SelectPen(pen);
    }

private:
    platform::gdi::DeviceContext& dc_;
};

}  // namespace fv

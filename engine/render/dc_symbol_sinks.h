/*
 * Both sinks queue what they are given instead of drawing it: rectangles and modules go into a
 * SymbolModuleRuns bound to the same device context, and RestoreState flushes that queue before
 * popping the saved device state. Callers therefore bracket a symbol with SaveState and
 * RestoreState, and the queued shapes are painted with whatever the renderer selected in between.
 * The QR sink's pixels and frames bypass the queue and reach the device at once.
 */
#pragma once
// The device context as the surface 2-D symbols are painted on: PDF417
// rectangles and QR modules drawn with the pen and brush the renderer
// selected, gathered into runs and painted when the symbol is done.

#include "engine/barcode/barcode_rect_sink.h"
#include "engine/barcode/qr/qr_module_sink.h"
#include "engine/render/symbol_module_runs.h"
#include "platform/gdi/device_context.h"

namespace fv {

class DcRectSink final : public BarcodeRectSink {
public:
    explicit DcRectSink(platform::gdi::DeviceContext& dc) : dc_(dc), runs_(dc) {}
    Size Resolution() const override {
        return Size{dc_.GetDeviceCaps(platform::gdi::LOGPIXELSX), dc_.GetDeviceCaps(platform::gdi::LOGPIXELSY)};
    }
    void SaveState() override { dc_.SaveDC(); }
    void RestoreState() override {
        // The flush has to come before RestoreDC; once the saved state is popped, the pen and
        // brush selected since SaveState are gone.
        runs_.Flush();
        dc_.RestoreDC(-1);
    }
    void PaintRectangle(const Rect& r) override { runs_.Add(r); }

private:
    platform::gdi::DeviceContext& dc_;
    SymbolModuleRuns runs_;
};

class DcQRSink final : public QRModuleSink {
public:
    explicit DcQRSink(platform::gdi::DeviceContext& dc) : dc_(dc), runs_(dc) {}
    int LogPixelsX() const override { return dc_.GetDeviceCaps(platform::gdi::LOGPIXELSX); }
    int LogPixelsY() const override { return dc_.GetDeviceCaps(platform::gdi::LOGPIXELSY); }
    Rect ClipBox() const override {
        platform::gdi::Rect box;
        dc_.GetClipBox(&box);
        return Rect{box.left, box.top, box.right, box.bottom};
    }
    void SaveState() override { dc_.SaveDC(); }
    void RestoreState() override {
        // Same order as the rectangle sink: paint the queued modules before the selections made
        // since SaveState are undone.
        runs_.Flush();
        dc_.RestoreDC(-1);
    }
    void FillModule(const Rect& m) override { runs_.Add(m); }
    void SetPixel(int x, int y, std::uint32_t color) override { dc_.SetPixelV(platform::gdi::Point{x, y}, color); }
    void FrameRect(const Rect& frame, std::uint32_t color) override {
        // A solid pen of width 0 in the frame colour and a null brush outline the rectangle
        // without filling it. Both earlier selections are put back afterwards, so the queued
        // modules keep the renderer's pen and brush.
        const platform::gdi::LogPen pen = dc_.SelectPen(platform::gdi::LogPen{platform::gdi::PS_SOLID, 0, color});
        const platform::gdi::LogBrush brush = dc_.SelectBrush(platform::gdi::LogBrush::Null());
        dc_.Rectangle(frame.left, frame.top, frame.right, frame.bottom);
        dc_.SelectBrush(brush);
        dc_.SelectPen(pen);
    }

private:
    platform::gdi::DeviceContext& dc_;
    SymbolModuleRuns runs_;
};

}  // namespace fv

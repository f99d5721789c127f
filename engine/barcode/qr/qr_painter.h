#pragma once
// CQRPainter paints a square module matrix as rectangles following a
// QRDrawBlock: cell size, direction, ink corrections, scale and colour.
// CQRSample paints the fixed sample symbol that stands for a QR object in
// sample drawing.

#include <cstdint>
#include <span>

#include "engine/barcode/barcode_modules_blocks.h"
#include "engine/barcode/qr/qr_module_sink.h"
#include "engine/base/geometry.h"

namespace fv {

class CQRPainter {
public:
    // Binds the block; with a device it keeps the device's state and takes
    // the resolutions, without one they are all 0.
    void Begin(QRDrawBlock* block);
    // Paints the n x n matrix (n rows of (n + 7) / 8 bytes, module j of a
    // row in bit j % 8 of byte j / 8, set = dark). In fill mode the symbol
    // is stretched pixel by pixel over the block's rectangle, or replaced by
    // the does-not-fit mark when it is larger. Writes the symbol's extent
    // into the block. 0, or 4 without a device.
    int PaintModules(std::span<const std::uint8_t> matrix, int n, bool fill_mode);
    // Brings the device's state back.
    void End();

private:
    struct Geometry;
    Geometry Measure(int n, bool fill_mode);
    void PaintDoesNotFit(const Geometry& g);
    void Paint(std::span<const std::uint8_t> matrix, int n, const Geometry& g);
    void Emit(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);

    QRDrawBlock* block_ = nullptr;
    QRModuleSink* sink_ = nullptr;
    bool saved_ = false;
    int convert_dpi_x_ = 0;  // form units to pixels
    int convert_dpi_y_ = 0;
    int device_dpi_x_ = 0;  // the origin
    int device_dpi_y_ = 0;
};

// The sample symbol: a fixed 21 x 21 matrix with the three finder patterns,
// filling the object's rectangle.
class CQRSample {
public:
    // The rectangle in form units, direction 1-4, scale in percent, colour.
    CQRSample(const Rect& rect, std::int32_t direction, std::int32_t scale_percent, std::uint32_t color);
    void Draw(QRModuleSink* device) const;

    static std::span<const std::uint8_t> Matrix();
    static constexpr int kModules = 21;

private:
    Rect rect_;
    std::int32_t direction_;
    std::int32_t scale_;
    std::uint32_t color_;
};

}  // namespace fv

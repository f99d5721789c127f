#include "engine/barcode/pdf417/pdf417_units.h"

#include <limits>
#include <utility>

#include "engine/barcode/barcode_rect_sink.h"

namespace fv {
namespace {

std::int32_t Saturate(std::int64_t value) {
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// A resolution the sizing can divide by: a zero or negative value (a record
// field nobody set) counts as 300 dpi.
std::int32_t Usable(std::int32_t dpi) { return dpi > 0 ? dpi : 300; }

}  // namespace

std::int32_t PdfFormToPixels(std::int64_t form_units, std::int32_t dpi) {
    const std::int64_t product = form_units * dpi;
    std::int64_t quotient = product / kPdfFormUnitsPerInch;
    const std::int64_t remainder = product % kPdfFormUnitsPerInch;
    if (2 * (remainder < 0 ? -remainder : remainder) >= kPdfFormUnitsPerInch) quotient += product < 0 ? -1 : 1;
    return Saturate(quotient);
}

std::int32_t PdfPixelsToForm(std::int64_t pixels, std::int32_t dpi) {
    dpi = Usable(dpi);
    std::int64_t value = pixels * kPdfFormUnitsPerInch / dpi;
    int last_step = 0;
    for (int i = 0; i < 50000; ++i) {
        const std::int64_t back = PdfFormToPixels(value, dpi);
        if (back == pixels) break;
        const int step = back < pixels ? 1 : -1;
        if (last_step != 0 && step != last_step) {
            // Passed over the pixel count: the smaller value of the two that
            // converts to more pixels.
            if (step == 1) ++value;
            break;
        }
        last_step = step;
        value += step;
    }
    return Saturate(value);
}

Size PdfSizingResolution(const FvPdfParam& r) {
    Size dpi{300, 300};
    if (r.AdjustType == 1) {
        dpi = {Usable(r.DpiX), Usable(r.DpiY)};
    } else if (r.Dc != nullptr) {
        const Size device = static_cast<const BarcodeRectSink*>(r.Dc)->Resolution();
        dpi = {Usable(device.cx), Usable(device.cy)};
    }
    if (r.Rotation == 256 || r.Rotation == 768) std::swap(dpi.cx, dpi.cy);
    return dpi;
}

}  // namespace fv

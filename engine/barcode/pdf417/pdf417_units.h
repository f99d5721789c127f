#pragma once
// Form units (1/1000 twip, 1,440,000 per inch) and device pixels as the
// PDF417 encoder converts them, and the resolution a symbol is sized at.

#include <cstdint>

#include "engine/barcode/barcode_modules_blocks.h"
#include "engine/base/geometry.h"

namespace fv {

inline constexpr std::int64_t kPdfFormUnitsPerInch = 1440000;

// form units × dpi ÷ 1,440,000, rounded half away from zero (saturating).
std::int32_t PdfFormToPixels(std::int64_t form_units, std::int32_t dpi);

// The form units that convert back to exactly `pixels` at `dpi` (> 0): from
// the truncated quotient, stepped one unit at a time (at most 50,000
// steps); when no value converts exactly, the smallest that gives more.
std::int32_t PdfPixelsToForm(std::int64_t pixels, std::int32_t dpi);

// The resolution a symbol is sized at: DpiX/DpiY with AdjustType 1, else
// the device's (the record's sink's) resolution, 300 where a value is not
// positive; x and y exchanged for rotations 256 and 768.
Size PdfSizingResolution(const FvPdfParam& record);

}  // namespace fv

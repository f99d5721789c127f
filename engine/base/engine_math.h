#pragma once
// Numeric helpers shared by the model and the renderer: the engine's one
// rounding rule, pixels to form units (1/1000 twip), code-page-932 lead
// bytes, and the constant flag values handed out by GetPropertyPtr.

#include <cstdint>

namespace fv {

// Half away from zero. Values outside the 32-bit range saturate and NaN
// gives 0 (a plain conversion would be undefined there).
std::int32_t RoundToLong(double x);

// pixels × 1440 ÷ dpi × 1000, truncated toward zero (saturating like
// RoundToLong; a dpi of 0 gives 0).
std::int32_t PixelsToFormUnits(std::int32_t pixels, std::int32_t dpi);

// `length` becomes 2 for a lead byte of code page 932, else 1; answers
// whether the byte is a lead byte.
bool GetMbcsCharLength(std::uint8_t byte, int& length);

// A pointer to a constant 32-bit 1 or 0.
const std::int32_t* BoolValuePtr(bool value);

// A double truncated toward zero into 32 bits, saturating; NaN gives 0.
std::int32_t TruncateToLong(double x);

}  // namespace fv

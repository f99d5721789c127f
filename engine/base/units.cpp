/*
 * Describes each unit by a factor and a flag for linear or per-inch pitch, and converts values
 * between units through unrounded form units with an optional overflow check. Also maps the host's
 * seven units to table ids and back. CDeviceScale holds one device's resolution and zoom, and
 * turns form units into truncated pixels and back. The pixel unit's factor depends on a resolution
 * shared by the whole process, which SetPixelUnitResolution sets.
 */
#include "engine/base/units.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>
#include <limits>

#include "engine/base/app_exception.h"
#include "engine/base/engine_strings.h"
#include "platform/gdi/device_caps.h"

namespace fv {
namespace {

// 1,440,000 ÷ 25.4 ≈ 56,692.91 form units per millimetre. This is not a whole number, so
// millimetre values usually leave a fraction.
constexpr double kMm = kFormUnitsPerInch / 25.4;

// Searched in this order.
constexpr UnitInfo kUnits[] = {
    {kUnitMm, "ミリ", kMm, false},
    {kUnitInch, "インチ", 1440000, false},
    {kUnitPoint, "ポイント", 20000, false},
    {kUnitMm100, "1/100ミリ", kMm / 100, false},
    {kUnitTwip, "TWIP", 1000, false},
    {kUnitLpi, "LPI", 1440000, true},
    {kUnitCpi, "CPI", 1440000, true},
    {kUnitMm10, "1/10ミリ", kMm / 10, false},
    {kUnitPoint10, "1/10ポイント", 2000, false},
    {kUnitInch100, "1/100インチ", 14400, false},
    {kUnitCpi10, "1/10CPI", 14400000, true},
    {kUnitLpi10, "1/10LPI", 14400000, true},
    {kUnitPoint100, "1/100ポイント", 200, false},
    {kUnitPixel, "ピクセル", 0, false},  // factor from the pixel resolution
    {kUnitFormUnits, "変換無し", 1, false},
    {kUnitMm1000, "1/1000ミリ", kMm / 1000, false},
    {kUnitMm10000, "1/10000ミリ", kMm / 10000, false},
    {kUnitInch1000, "1/1000インチ", 1440, false},
    {kUnitCpi100, "1/100CPI", 144000000, true},
    {kUnitLpi100, "1/100LPI", 144000000, true},
};

// Atomic, so a conversion on one thread may read it while another thread sets it.
std::atomic<int> pixel_resolution{96};

// 1/1,440,000 as the double the conversions have always multiplied by (a
// hair above the true value: 1,440,000 form units at 300 dpi are 300 pixels,
// not 299).
constexpr long double kInverseInch = 6.944444444444445e-7;

// Half away from zero: +0.5 for a positive value, -0.5 for zero or less,
// then toward zero. Callers have checked the range when they asked to.
std::int32_t Round(double x) {
    // Zero takes the negative branch, but -0.5 still truncates to 0.
    const double r = x > 0 ? x + 0.5 : x - 0.5;
    // Clamped before the cast, because casting a double outside the 32-bit range is undefined.
    return static_cast<std::int32_t>(std::clamp(std::trunc(r), -2147483648.0, 2147483647.0));
}

std::int32_t Truncate(long double x) {
    // NaN would pass through the clamp unchanged and then reach the cast.
    if (std::isnan(x)) return 0;
    return static_cast<std::int32_t>(std::clamp<long double>(std::trunc(x), -2147483648.0L, 2147483647.0L));
}

// A value in a unit as unrounded form units.
double ToFormUnitsExact(double value, const UnitInfo& unit, double factor) {
    // A pitch divides instead of multiplying: 10 CPI is 1,440,000 ÷ 10 = 144,000 form units per
    // character.
    if (!unit.per_inch) return value * factor;
    return value == 0 ? 0 : factor / value;
}

double FromFormUnitsExact(double form_units, const UnitInfo& unit, double factor) {
    if (!unit.per_inch) return form_units / factor;
    // The inverse uses the same division: 144,000 form units at the CPI factor are 1,440,000 ÷
    // 144,000 = 10.
    return form_units == 0 ? 0 : factor / form_units;
}

}  // namespace

const UnitInfo* FindUnitInfo(int unit_id) {
    const auto* it =
        std::find_if(std::begin(kUnits), std::end(kUnits), [&](const UnitInfo& u) { return u.id == unit_id; });
    return it == std::end(kUnits) ? nullptr : it;
}

double GetUnitFactor(int unit_id) {
    // At 96 dpi this gives 15,000 form units per pixel. The resolution is read on every call, so a
    // new one takes effect at once.
    if (unit_id == kUnitPixel) return kFormUnitsPerInch / pixel_resolution.load();
    const UnitInfo* unit = FindUnitInfo(unit_id);
    return unit ? unit->factor : 0;
}

void SetPixelUnitResolution(int dpi) {
    // A zero or negative dpi is ignored, and the previous resolution stays.
    if (dpi > 0) pixel_resolution = dpi;
}

double CheckUnitRange(double x, bool check) {
    // NaN is tested on its own because it fails both range comparisons.
    if (check && (std::isnan(x) || x < -2147483648.0 || x > 2147483647.0)) ThrowAppException(kMsgOverflow);
    return x;
}

std::int32_t UnitToFormUnits(double value, int unit_id, bool check) {
    const UnitInfo* unit = FindUnitInfo(unit_id);
    if (!unit) return 0;
    // The check applies to the unrounded value, before Round or Truncate can saturate it.
    const double form_units = CheckUnitRange(ToFormUnitsExact(value, *unit, GetUnitFactor(unit_id)), check);
    // Linear units truncate while pitches round, so the 566,929.1 form units from 10 mm stay
    // 566,929.
    return unit->per_inch ? Round(form_units) : Truncate(form_units);
}

std::int32_t FormUnitsToUnit(double form_units, int unit_id, bool check) {
    const UnitInfo* unit = FindUnitInfo(unit_id);
    if (!unit) return 0;
    return Round(CheckUnitRange(FromFormUnitsExact(form_units, *unit, GetUnitFactor(unit_id)), check));
}

std::int32_t ConvertUnits(int target_unit, double value, int source_unit, bool check) {
    const UnitInfo* source = FindUnitInfo(source_unit);
    // The target is looked up only so that an unknown target id gives 0 without converting
    // anything.
    if (!source || !FindUnitInfo(target_unit)) return 0;
    // The source value is passed on unrounded, so the only rounding is the one in the target unit.
    return FormUnitsToUnit(ToFormUnitsExact(value, *source, GetUnitFactor(source_unit)), target_unit, check);
}

int UnitIdOfFolUnit(int fol_unit) {
    // The index is the folUnit: 0 mm, 1 1/100 mm, 2 1/10 point, 3 1/100 inch, 4 twip, 5 1/10 CPI,
    // 6 1/10 LPI.
    constexpr int kIds[] = {kUnitMm, kUnitMm100, kUnitPoint10, kUnitInch100, kUnitTwip, kUnitCpi10, kUnitLpi10};
    return fol_unit >= 0 && fol_unit < static_cast<int>(std::size(kIds)) ? kIds[fol_unit] : kUnitInvalid;
}

int FolUnitOfUnitId(int unit_id) {
    switch (unit_id) {
    case kUnitMm: return 0;
    case kUnitMm100: return 1;
    case kUnitTwip: return 4;
    case kUnitInch100: return 3;
    case kUnitPoint10: return 2;
    case kUnitCpi10: return 5;
    case kUnitLpi10: return 6;
    default: return 1;
    }
}

CDeviceScale::CDeviceScale(int resolution_x, int resolution_y, int scale_percent)
    : resolution_x_(resolution_x), resolution_y_(resolution_y), scale_(scale_percent * 0.01) {}

void CDeviceScale::SetResolution(int resolution_x, int resolution_y) {
    resolution_x_ = resolution_x;
    resolution_y_ = resolution_y;
}

void CDeviceScale::AttachDC(const platform::gdi::DeviceCapsSource& dc, int scale_percent) {
    // X and Y resolutions are read separately, so a device with unequal resolutions gets different
    // pixel sizes on each axis.
    SetResolution(dc.GetDeviceCaps(platform::gdi::LOGPIXELSX), dc.GetDeviceCaps(platform::gdi::LOGPIXELSY));
    SetScale(scale_percent);
}

// resolution × scale × form units × 1/1,440,000, in that order and in
// extended precision, so that results match to the last pixel.
std::int32_t CDeviceScale::ToDeviceX(std::int32_t form_units) const {
    // For example, 300 dpi × scale 1 × 1,440,000 form units × kInverseInch lands a hair above 300
    // and truncates to 300.
    return Truncate(static_cast<long double>(resolution_x_) * scale_ * form_units * kInverseInch);
}

std::int32_t CDeviceScale::ToDeviceY(std::int32_t form_units) const {
    return Truncate(static_cast<long double>(resolution_y_) * scale_ * form_units * kInverseInch);
}

std::int32_t CDeviceScale::FontSizeToDeviceX(std::int32_t size) const {
    return ToDeviceX(
        static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{size} * 200, INT32_MIN, INT32_MAX)));
}

std::int32_t CDeviceScale::FontSizeToDeviceY(std::int32_t size) const {
    return ToDeviceY(
        static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{size} * 200, INT32_MIN, INT32_MAX)));
}

// A device without resolution or zoom has no form units to give: 0.
std::int32_t CDeviceScale::ToFormUnitsX(std::int32_t pixels) const {
    if (resolution_x_ == 0 || scale_ == 0) return 0;
    // Multiplies before dividing, in extended precision: 600 pixels at 600 dpi and 100% are 600 ×
    // 1,440,000 ÷ 600 ÷ 1 = 1,440,000.
    return Truncate(static_cast<long double>(pixels) * 1440000.0L / resolution_x_ / scale_);
}

std::int32_t CDeviceScale::ToFormUnitsY(std::int32_t pixels) const {
    if (resolution_y_ == 0 || scale_ == 0) return 0;
    return Truncate(static_cast<long double>(pixels) * 1440000.0L / resolution_y_ / scale_);
}

}  // namespace fv

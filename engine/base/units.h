#pragma once
// Lengths of the report engine. Every position and size of a form is held in
// form units (1/1000 twip: 1 inch = 1,440,000); the automation side speaks
// in the unit its host chose; renderers turn form units into device pixels.
// This is the one place that knows the units and how to convert them.

#include <cstdint>
#include <string_view>

namespace platform::gdi {
class DeviceCapsSource;
}

namespace fv {

inline constexpr double kFormUnitsPerInch = 1440000.0;

// A unit: linear (value × factor = form units) or a pitch per inch (form
// units = factor ÷ value, as characters or lines per inch).
struct UnitInfo {
    int id = 0;
    std::string_view label;
    double factor = 0;
    bool per_inch = false;
};

// Unit ids of the table.
enum : int {
    kUnitMm = 2,
    kUnitMm100 = 3,
    kUnitInch = 4,
    kUnitPoint = 5,
    kUnitTwip = 6,
    kUnitCpi = 7,
    kUnitLpi = 8,
    kUnitInch100 = 9,
    kUnitMm10 = 10,
    kUnitPoint10 = 11,
    kUnitCpi10 = 12,
    kUnitLpi10 = 13,
    kUnitPoint100 = 14,
    kUnitPixel = 15,
    kUnitFormUnits = 16,
    kUnitMm1000 = 17,
    kUnitMm10000 = 18,
    kUnitInch1000 = 19,
    kUnitCpi100 = 20,
    kUnitLpi100 = 21,
};

// What a host's unit (folUnit) maps to when it is not one of the seven.
inline constexpr int kUnitInvalid = -999;

// The table entry of a unit id; nullptr for an id the table lacks.
const UnitInfo* FindUnitInfo(int unit_id);
// Form units per unit; for pixels 1,440,000 over the pixel resolution.
// An id the table lacks is a caller error: it answers 0.
double GetUnitFactor(int unit_id);
// The resolution the pixel unit divides by (96 dpi until set).
void SetPixelUnitResolution(int dpi);

// Raises the engine's overflow error (30008) when `check` is on and x lies
// outside the signed 32-bit range; answers x otherwise.
double CheckUnitRange(double x, bool check);

// value in `unit_id` → form units: linear values are truncated toward zero,
// pitches rounded half away from zero; a pitch of 0 gives 0.
std::int32_t UnitToFormUnits(double value, int unit_id, bool check);
// form units → `unit_id`, rounded half away from zero; a pitch of 0 gives 0.
std::int32_t FormUnitsToUnit(double form_units, int unit_id, bool check);
// value in `source_unit` → `target_unit` through unrounded form units.
std::int32_t ConvertUnits(int target_unit, double value, int source_unit, bool check);

// The host's unit (folUnit 0-6) as a unit id, kUnitInvalid for any other;
// and back (any id but the seven gives folUnitMm100, 1).
int UnitIdOfFolUnit(int fol_unit);
int FolUnitOfUnitId(int unit_id);

// Form units to the pixels of one device at a zoom, and back. Each renderer
// and each stored-document printer owns one.
class CDeviceScale {
public:
    CDeviceScale(int resolution_x = 0, int resolution_y = 0, int scale_percent = 100);
    virtual ~CDeviceScale() = default;

    void SetResolution(int resolution_x, int resolution_y);
    // The resolution of the device context's attribute surface (LOGPIXELSX,
    // LOGPIXELSY), then the scale as SetScale sets it.
    void AttachDC(const platform::gdi::DeviceCapsSource& dc, int scale_percent);
    void SetScale(int scale_percent) { scale_ = scale_percent * 0.01; }
    // Any zoom, not only whole percents (a stored document prints at its own).
    void SetScaleFactor(double scale) { scale_ = scale; }

    int ResolutionX() const { return resolution_x_; }
    int ResolutionY() const { return resolution_y_; }
    double Scale() const { return scale_; }

    // Truncated toward zero, never floored: -4,799 form units at 300 dpi is 0.
    std::int32_t ToDeviceX(std::int32_t form_units) const;
    std::int32_t ToDeviceY(std::int32_t form_units) const;
    // A font size in 1/100 point.
    std::int32_t FontSizeToDeviceX(std::int32_t size) const;
    std::int32_t FontSizeToDeviceY(std::int32_t size) const;
    std::int32_t ToFormUnitsX(std::int32_t pixels) const;
    std::int32_t ToFormUnitsY(std::int32_t pixels) const;

    template <class PointT>
    PointT ToDevicePoint(const PointT& p) const {
        return PointT{ToDeviceX(p.x), ToDeviceY(p.y)};
    }
    // The two corners each on their own; the rectangle is not normalised.
    template <class RectT>
    RectT ToDeviceRect(const RectT& r) const {
        return RectT{ToDeviceX(r.left), ToDeviceY(r.top), ToDeviceX(r.right), ToDeviceY(r.bottom)};
    }
    template <class PointT>
    PointT ToFormUnitsPoint(const PointT& p) const {
        return PointT{ToFormUnitsX(p.x), ToFormUnitsY(p.y)};
    }
    template <class RectT>
    RectT ToFormUnitsRect(const RectT& r) const {
        return RectT{ToFormUnitsX(r.left), ToFormUnitsY(r.top), ToFormUnitsX(r.right), ToFormUnitsY(r.bottom)};
    }

private:
    int resolution_x_;
    int resolution_y_;
    double scale_;
};

}  // namespace fv

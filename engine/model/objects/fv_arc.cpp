/*
 * Builds the arc on the circle: the ellipse corners, centre, radii, pen and Frame come from
 * FvCircle, and this code adds ArcType and the two angles. Serialize writes the circle part first,
 * then its own version and fields, and a reader must follow the same order. GetAnglePoint and
 * GetPointAngle convert between angles in 1/100 degree and points, and HitTest uses both to test
 * the covered ring, the chord or the pie radii. Changes go to the circle before the arc applies
 * its own, while copies set the arc fields before the circle's.
 */
#include "engine/model/objects/fv_arc.h"

#include <cmath>

#include "engine/base/engine_math.h"
#include "engine/model/core/coord_math.h"
#include "engine/model/core/outline_hit_test.h"
#include "engine/model/properties/change_operations.h"
#include "engine/model/serial/record_fields.h"

namespace fv {
namespace {

constexpr std::uint32_t kArcRecordVersion = 20;
constexpr std::int32_t kArcClassNumber = 8;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;

}  // namespace

FV_IMPLEMENT_SERIAL(FvArc, FvCircle, 20)

FvArc::FvArc() { InitDefaults(); }

FvArc::~FvArc() = default;

void FvArc::InitDefaults() {
    // The circle constructor has already stored its number 7 in SeqNo; this replaces it with the
    // arc's 8.
    SeqNo = kArcClassNumber;
    EndCap = 0;
    Join = 0;
}

void FvArc::Serialize(CArchive& ar) {
    SerializeBasePart<FvCircle>(*this, ar);
    SerializeOwnVersion(ar, kArcRecordVersion, kLegacyRecordVersion);
    SerializeFields(ar, ArcType, StartAngle, EndAngle);
}

void FvArc::SerializeTagged(CArchive& ar) { SerializeTaggedAs<FvArc>(*this, ar); }

Point FvArc::GetAnglePoint(std::int32_t angle) const {
    // Example: 27000 becomes 270 degrees, then -90, so theta lies in (-180, 180].
    double degrees = angle * 0.01;
    if (degrees > 180) degrees -= 360;
    const double theta = degrees * kRadiansPerDegree;
    const double rx = RadiusX, ry = RadiusY;
    const double a = rx * std::sin(theta);
    const double b = ry * std::cos(theta);
    // The radius of an ellipse at polar angle theta is rx*ry/g. With rx=100, ry=50 and angle 9000,
    // a=100 and b≈0, so g=100 and the point is (CenterX, CenterY+50), below the centre.
    const double g = std::sqrt(a * a + b * b);
    // When both radii are 0, g is 0 and the division below cannot be made, so the start corner is
    // returned instead.
    if (a == 0 && b == 0) return {StartX, StartY};
    return {AddCoord(CenterX, TruncateToLong(rx * ry * std::cos(theta) / g)),
            AddCoord(CenterY, TruncateToLong(rx * ry * std::sin(theta) / g))};
}

std::int32_t FvArc::GetPointAngle(std::int32_t x, std::int32_t y) const {
    double dx = static_cast<double>(x) - CenterX;
    double dy = static_cast<double>(y) - CenterY;
    // A point on the centre is given the direction (1, -1), which yields 31500.
    if (dx == 0 && dy == 0) dx = 1, dy = -1;
    double degrees = std::atan2(dy, dx) * kDegreesPerRadian;
    if (degrees < 0) degrees += 360;
    return TruncateToLong(degrees * 100);
}

int FvArc::HitTest(const Rect& area) const {
    if (!IsSinglePoint(area)) return FvCircle::HitTest(area);
    const Point p{area.left, area.top};
    const Rect r = HitRect();
    const Point c{AddCoord(r.left, (std::int64_t{r.right} - r.left) / 2),
                  AddCoord(r.top, (std::int64_t{r.bottom} - r.top) / 2)};

    if (RingHit(p, r, LineWidth)) {
        if (p.x == c.x || p.y == c.y) return 0;
        // Whole degrees; the covered angles run from EndAngle up to StartAngle.
        std::int32_t a = GetPointAngle(p.x, p.y) / 100;
        // Example: Start 4500 and End 31500 give s=45 and e=315, so s becomes 405. A point at 10
        // degrees becomes 370, which lies within 315..405 and is a hit. When s equals e, the whole
        // ring counts.
        std::int32_t s = StartAngle / 100;
        const std::int32_t e = EndAngle / 100;
        if (s < e) s += 360;
        if (a < e) a += 360;
        if (s == e || (e <= a && a <= s)) return 1;
    }
    // Off the covered ring, a chord tests its closing segment and a pie tests both radii to the
    // hit-rectangle centre. A plain arc misses.
    const Point start = GetAnglePoint(StartAngle);
    const Point end = GetAnglePoint(EndAngle);
    switch (ArcType) {
    case kArcChord: return SegmentHit(p, start, end, LineWidth) ? 1 : 0;
    case kArcPie: return SegmentHit(p, start, c, LineWidth) || SegmentHit(p, end, c, LineWidth) ? 1 : 0;
    default: return 0;
    }
}

void FvArc::ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) {
    FvCircle::ApplyChanges(changes, records);
    for (const auto& [code, value] : changes) {
        switch (code) {
        case kPropCodeArcType: ApplyLongChange(records, code, ArcType, value); break;
        case kPropCodeStartAngle: ApplyLongChange(records, code, StartAngle, value); break;
        case kPropCodeEndAngle: ApplyLongChange(records, code, EndAngle, value); break;
        default: break;
        }
    }
}

void FvArc::AssignDefaultName(FvFedObject& form) { MakeUniqueName(form, "Arc"); }

std::unique_ptr<FvObject> FvArc::Clone() const {
    auto copy = std::make_unique<FvArc>();
    copy->CopyFrom(*this);
    return copy;
}

bool FvArc::HasProperty(std::uint16_t code) const {
    return FvCircle::HasProperty(code) || code == kPropCodeArcType || code == kPropCodeStartAngle ||
           code == kPropCodeEndAngle || code == kPropCodeEndCap || code == kPropCodeJoin;
}

// Only the three arc codes are answered here, each as a long; every other code is handled by the
// circle.
bool FvArc::GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const {
    switch (code) {
    case kPropCodeArcType: value = &ArcType; break;
    case kPropCodeStartAngle: value = &StartAngle; break;
    case kPropCodeEndAngle: value = &EndAngle; break;
    default: return FvCircle::GetPropertyPtr(code, value, type);
    }
    type = kPropLong;
    return true;
}

// The arc fields are copied first and the circle part after them.
void FvArc::CopyFrom(const FvArc& source) {
    ArcType = source.ArcType;
    EndAngle = source.EndAngle;
    StartAngle = source.StartAngle;
    FvCircle::CopyFrom(source);
}

}  // namespace fv

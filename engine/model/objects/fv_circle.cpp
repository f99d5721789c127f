/*
 * Implements an ellipse kept in two forms: the corners (StartX, StartY)-(EndX, EndY), and a centre
 * with two radii. SetRect and ApplyChanges keep the two forms in step in both directions.
 * Serialize writes the graphic part, then its own version, then the end corner, centre, radii and
 * Frame, and reads follow that order. Offset moves the end corner and the centre along with the
 * start.
 */
#include "engine/model/objects/fv_circle.h"

#include "engine/model/core/coord_math.h"
#include "engine/model/core/outline_hit_test.h"
#include "engine/model/properties/change_operations.h"
#include "engine/model/serial/record_fields.h"

namespace fv {
namespace {

constexpr std::uint32_t kCircleRecordVersion = 20;
constexpr std::int32_t kCircleClassNumber = 7;

}  // namespace

FV_IMPLEMENT_SERIAL(FvCircle, FvGraphic, 20)

FvCircle::FvCircle() { InitDefaults(); }

FvCircle::~FvCircle() = default;

void FvCircle::InitDefaults() {
    SeqNo = kCircleClassNumber;
    Frame = 1;
}

void FvCircle::Serialize(CArchive& ar) {
    SerializeBasePart<FvGraphic>(*this, ar);
    SerializeOwnVersion(ar, kCircleRecordVersion, kLegacyRecordVersion);
    SerializeFields(ar, EndX, EndY, CenterX, CenterY, RadiusX, RadiusY, Frame);
}

void FvCircle::SerializeTagged(CArchive& ar) { SerializeTaggedAs<FvCircle>(*this, ar); }

// The corners are returned as stored, so the rectangle may be reversed.
Rect FvCircle::GetRect(bool with_pen) const {
    const Rect rect{StartX, StartY, EndX, EndY};
    return with_pen && Frame != 0 ? InflatedRect(rect, FrameInflation()) : rect;
}

void FvCircle::SetRect(const Rect& rect) {
    StartX = rect.left;
    StartY = rect.top;
    EndX = rect.right;
    EndY = rect.bottom;
    // Example: the corners (10,20)-(0,0) normalise to (0,0)-(10,20), which gives radii 5 and 10
    // and centre (5,10). An odd width of 11 gives radius 5, so the corners may differ from centre
    // ± radius by one unit.
    const Rect r = NormalizedRect(rect);
    RadiusX = ClampToLong((std::int64_t{r.right} - r.left) / 2);
    RadiusY = ClampToLong((std::int64_t{r.bottom} - r.top) / 2);
    CenterX = AddCoord(r.left, RadiusX);
    CenterY = AddCoord(r.top, RadiusY);
}

// The hit rectangle is normalised and one unit larger on each side; the arc also uses it to find
// its centre.
Rect FvCircle::HitRect() const { return InflatedRect(NormalizedRect(GetRect(false)), 1); }

int FvCircle::HitTest(const Rect& area) const {
    if (!IsSinglePoint(area)) return AreaHitsRect(area, GetRect(true)) ? 1 : 0;
    return RingHit({area.left, area.top}, HitRect(), LineWidth) ? 1 : 0;
}

void FvCircle::ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) {
    FvGraphic::ApplyChanges(changes, records);
    bool centre_given = false;
    bool corner_given = false;
    for (const auto& [code, value] : changes) {
        corner_given |= code == kPropCodeEndX || code == kPropCodeEndY;
        // Any code from CenterX up to RadiusY counts as a change to the centre or the radii.
        centre_given |= code >= kPropCodeCenterX && code <= kPropCodeRadiusY;
        switch (code) {
        case kPropCodeFrame: ApplyLongChange(records, code, Frame, value); break;
        case kPropCodeEndX: ApplyLongChange(records, code, EndX, value); break;
        case kPropCodeEndY: ApplyLongChange(records, code, EndY, value); break;
        case kPropCodeCenterX: ApplyLongChange(records, code, CenterX, value); break;
        case kPropCodeCenterY: ApplyLongChange(records, code, CenterY, value); break;
        case kPropCodeRadiusX: ApplyLongChange(records, code, RadiusX, value); break;
        case kPropCodeRadiusY: ApplyLongChange(records, code, RadiusY, value); break;
        default: break;
        }
    }
    // The corners are rebuilt from the centre and the radii. Example: CenterX 50 and RadiusX 20
    // give StartX 30 and EndX 70.
    if (centre_given) {
        StartX = AddCoord(CenterX, -std::int64_t{RadiusX});
        StartY = AddCoord(CenterY, -std::int64_t{RadiusY});
        EndX = AddCoord(CenterX, RadiusX);
        EndY = AddCoord(CenterY, RadiusY);
    }
    // This runs after the centre step. When both kinds of change are given, the corners derived
    // from the centre and radii win, and SetRect then derives the centre and radii again from
    // them.
    if (corner_given) SetRect(GetRect(false));
}

void FvCircle::AssignDefaultName(FvFedObject& form) { MakeUniqueName(form, "Circle"); }

void FvCircle::Offset(const Size& d) {
    // The radii are left unchanged because a move keeps the size.
    FvObject::Offset(d);
    EndX = AddCoord(EndX, d.cx);
    EndY = AddCoord(EndY, d.cy);
    CenterX = AddCoord(CenterX, d.cx);
    CenterY = AddCoord(CenterY, d.cy);
}

std::unique_ptr<FvObject> FvCircle::Clone() const {
    auto copy = std::make_unique<FvCircle>();
    copy->CopyFrom(*this);
    return copy;
}

bool FvCircle::HasProperty(std::uint16_t code) const {
    return code == 2 || code == 3 || (code >= 6 && code <= 12) ||
           (code >= kPropCodeCenterX && code <= kPropCodeRadiusY) || code == kPropCodeVisible;
}

bool FvCircle::GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const {
    // The start and end corner codes return false with a null value and a zero type, so a caller
    // reads this ellipse only through the centre and radius codes.
    value = nullptr;
    type = 0;
    switch (code) {
    case kPropCodeStartX:
    case kPropCodeStartY:
    case kPropCodeEndX:
    case kPropCodeEndY: return false;
    case kPropCodeFrame: value = &Frame; break;
    case kPropCodeCenterX: value = &CenterX; break;
    case kPropCodeCenterY: value = &CenterY; break;
    case kPropCodeRadiusX: value = &RadiusX; break;
    case kPropCodeRadiusY: value = &RadiusY; break;
    default: return FvGraphic::GetPropertyPtr(code, value, type);
    }
    type = kPropLong;
    return true;
}

// The circle fields are copied first and the graphic part after them.
void FvCircle::CopyFrom(const FvCircle& source) {
    Frame = source.Frame;
    CenterX = source.CenterX;
    CenterY = source.CenterY;
    EndX = source.EndX;
    EndY = source.EndY;
    RadiusX = source.RadiusX;
    RadiusY = source.RadiusY;
    FvGraphic::CopyFrom(source);
}

}  // namespace fv

/*
 * Implements the line object on top of FvGraphic. The start point is moved and scaled by the base
 * calls, and the methods here handle the end point and the six arrow fields. The record written
 * here adds EndX and EndY, plus the arrow fields from version 21 on. Property access serves
 * LineColor, the end point and the arrow fields, hides the fill codes and passes everything else
 * to FvGraphic.
 */
#include "engine/model/objects/fv_line.h"

#include "engine/base/engine_math.h"
#include "engine/model/core/coord_math.h"
#include "engine/model/core/outline_hit_test.h"
#include "engine/model/properties/change_operations.h"
#include "engine/model/serial/record_fields.h"

namespace fv {
namespace {

constexpr std::uint32_t kLineRecordVersion = 21;
constexpr std::int32_t kLineClassNumber = 5;

}  // namespace

FV_IMPLEMENT_SERIAL(FvLine, FvGraphic, 20)

FvLine::FvLine() { InitDefaults(); }

// points must hold at least two entries: the first becomes the start and the second the end.
// InitDefaults runs after the base has taken the template's attributes, so SeqNo and the arrow
// settings come from the line's defaults, not from the template.
FvLine::FvLine(const Point* points, const FvGraphic& attributes) : FvGraphic(AttributesOf{attributes}) {
    InitDefaults();
    StartX = points[0].x;
    StartY = points[0].y;
    EndX = points[1].x;
    EndY = points[1].y;
}

FvLine::~FvLine() = default;

void FvLine::InitDefaults() {
    SeqNo = kLineClassNumber;
    EndCap = 0;
    // Both ends default to factor 3 for extent and length with no arrow type, so a new line draws
    // no heads until a type is set.
    StartArrowExtent = EndArrowExtent = kArrowFactorMiddle;
    StartArrowLength = EndArrowLength = kArrowFactorMiddle;
    StartArrowType = EndArrowType = kArrowNone;
}

void FvLine::Serialize(CArchive& ar) {
    SerializeBasePart<FvGraphic>(*this, ar);
    const std::uint32_t version = SerializeOwnVersion(ar, kLineRecordVersion, kLegacyRecordVersion);
    // StartX and StartY are not written here. The arrow fields are read only from version 21 on,
    // so an older record leaves them at the values InitDefaults gave the new line.
    SerializeFields(ar, EndX, EndY);
    if (version >= 21)
        SerializeFields(ar, StartArrowType, EndArrowType, StartArrowExtent, EndArrowExtent, StartArrowLength,
                        EndArrowLength);
}

void FvLine::SerializeTagged(CArchive& ar) { SerializeTaggedAs<FvLine>(*this, ar); }

// The rectangle is taken as start and end without normalising, so a rect with left greater than
// right gives a line drawn from right to left.
void FvLine::SetRect(const Rect& rect) {
    StartX = rect.left;
    StartY = rect.top;
    EndX = rect.right;
    EndY = rect.bottom;
}

int FvLine::HitTest(const Rect& area) const {
    // An area query tests the pen-widened rectangle, arrow heads included. A single point is
    // tested against the segment itself, with the pen width as the tolerance.
    if (!IsSinglePoint(area)) return AreaHitsRect(area, GetRect(true)) ? 1 : 0;
    return SegmentHit({area.left, area.top}, {StartX, StartY}, {EndX, EndY}, LineWidth) ? 1 : 0;
}

void FvLine::ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) {
    FvGraphic::ApplyChanges(changes, records);
    for (const auto& [code, value] : changes) {
        switch (code) {
        // LineColor is applied here as well as any codes the base may have handled.
        case kPropCodeLineColor: ApplyLongChange(records, code, LineColor, value); break;
        case kPropCodeEndX: ApplyLongChange(records, code, EndX, value); break;
        case kPropCodeEndY: ApplyLongChange(records, code, EndY, value); break;
        case kPropCodeStartArrowExtent: ApplyLongChange(records, code, StartArrowExtent, value); break;
        case kPropCodeEndArrowExtent: ApplyLongChange(records, code, EndArrowExtent, value); break;
        case kPropCodeStartArrowLength: ApplyLongChange(records, code, StartArrowLength, value); break;
        case kPropCodeEndArrowLength: ApplyLongChange(records, code, EndArrowLength, value); break;
        case kPropCodeStartArrowType: ApplyLongChange(records, code, StartArrowType, value); break;
        case kPropCodeEndArrowType: ApplyLongChange(records, code, EndArrowType, value); break;
        default: break;
        }
    }
}

void FvLine::AssignDefaultName(FvFedObject& form) { MakeUniqueName(form, "Line"); }

void FvLine::Offset(const Size& d) {
    FvObject::Offset(d);
    EndX = AddCoord(EndX, d.cx);
    EndY = AddCoord(EndY, d.cy);
}

void FvLine::Scale(const Size& from, const Size& to) {
    FvObject::Scale(from, to);
    // The ratio is formed in double before the product is truncated. For example, EndX 100 scaled
    // from 3 to 2 gives 100 * 0.667 = 66.67 before TruncateToLong.
    EndX = TruncateToLong(EndX * (static_cast<double>(to.cx) / from.cx));
    EndY = TruncateToLong(EndY * (static_cast<double>(to.cy) / from.cy));
}

std::unique_ptr<FvObject> FvLine::Clone() const {
    auto copy = std::make_unique<FvLine>();
    copy->CopyFrom(*this);
    return copy;
}

bool FvLine::HasProperty(std::uint16_t code) const {
    // Codes 203 and 204 are claimed here although GetPropertyPtr has no case for them and hands
    // them to FvGraphic.
    return (code >= 2 && code <= 5) || (code >= 9 && code <= 11) || code == kPropCodeEndX || code == kPropCodeEndY ||
           code == kPropCodeEndCap || code == kPropCodeJoin || (code >= 203 && code <= 210) || code == kPropCodeVisible;
}

bool FvLine::GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const {
    // Both outputs are cleared first, so a false return for the fill codes leaves no stale pointer
    // or type behind.
    value = nullptr;
    type = 0;
    switch (code) {
    // Text colour and line colour both read LineColor, since a line has only one colour.
    case kPropCodeTextColor:
    case kPropCodeLineColor: value = &LineColor; break;
    case kPropCodeFillColor:
    case kPropCodeFillPattern: return false;
    case kPropCodeEndX: value = &EndX; break;
    case kPropCodeEndY: value = &EndY; break;
    case kPropCodeStartArrowExtent: value = &StartArrowExtent; break;
    case kPropCodeEndArrowExtent: value = &EndArrowExtent; break;
    case kPropCodeStartArrowLength: value = &StartArrowLength; break;
    case kPropCodeEndArrowLength: value = &EndArrowLength; break;
    case kPropCodeStartArrowType: value = &StartArrowType; break;
    case kPropCodeEndArrowType: value = &EndArrowType; break;
    default: return FvGraphic::GetPropertyPtr(code, value, type);
    }
    // Every case that breaks out of the switch points at an int32 field, so one type assignment
    // covers all of them.
    type = kPropLong;
    return true;
}

void FvLine::CopyFrom(const FvLine& source) {
    EndX = source.EndX;
    EndY = source.EndY;
    StartArrowExtent = source.StartArrowExtent;
    EndArrowExtent = source.EndArrowExtent;
    StartArrowLength = source.StartArrowLength;
    EndArrowLength = source.EndArrowLength;
    StartArrowType = source.StartArrowType;
    EndArrowType = source.EndArrowType;
    FvGraphic::CopyFrom(source);
}

}  // namespace fv

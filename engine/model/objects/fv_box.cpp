/*
 * Implements a box stored as a start corner plus Width and Height, with a corner radius RoundSize
 * and a Frame flag. Serialize writes the graphic part, then its own version, then Width, Height,
 * RoundSize and Frame, and reads follow that same order. GetRect rebuilds the rectangle from these
 * fields. SetRect takes a rectangle back and keeps the radius between 0 and half the smaller side.
 * HitTest checks an area against the pen rectangle, and checks a single point against the straight
 * edges and then the four rounded corners.
 */
#include "engine/model/objects/fv_box.h"

#include <algorithm>

#include "engine/base/engine_math.h"
#include "engine/model/core/coord_math.h"
#include "engine/model/core/outline_hit_test.h"
#include "engine/model/properties/change_operations.h"
#include "engine/model/serial/record_fields.h"

namespace fv {
namespace {

constexpr std::uint32_t kBoxRecordVersion = 20;
constexpr std::int32_t kBoxClassNumber = 6;

}  // namespace

FV_IMPLEMENT_SERIAL(FvBox, FvGraphic, 20)

FvBox::FvBox() { InitDefaults(); }

// The pen and fill are taken from the template first. The sizes are the 64-bit corner differences
// clamped to a long, so a reversed rectangle gives a negative Width or Height. Unlike SetRect,
// this constructor stores round_size without limiting it.
FvBox::FvBox(const Rect& rect, std::int32_t round_size, bool frame, const FvGraphic& attributes)
    : FvGraphic(AttributesOf{attributes}) {
    InitDefaults();
    StartX = rect.left;
    StartY = rect.top;
    Width = ClampToLong(std::int64_t{rect.right} - rect.left);
    Height = ClampToLong(std::int64_t{rect.bottom} - rect.top);
    RoundSize = round_size;
    Frame = frame ? 1 : 0;
}

FvBox::~FvBox() = default;

void FvBox::InitDefaults() {
    // The graphic base sets its own defaults first; the box then sets class number 6 and a drawn
    // frame.
    SeqNo = kBoxClassNumber;
    Frame = 1;
    RoundSize = 0;
}

void FvBox::Serialize(CArchive& ar) {
    SerializeBasePart<FvGraphic>(*this, ar);
    SerializeOwnVersion(ar, kBoxRecordVersion, kLegacyRecordVersion);
    SerializeFields(ar, Width, Height, RoundSize, Frame);
}

void FvBox::SerializeTagged(CArchive& ar) { SerializeTaggedAs<FvBox>(*this, ar); }

Rect FvBox::GetRect(bool with_pen) const {
    const Rect rect{StartX, StartY, AddCoord(StartX, Width), AddCoord(StartY, Height)};
    // The pen inflation is applied only when asked for and when the frame is drawn; without a
    // frame, the pen rectangle equals the plain one.
    return with_pen && Frame != 0 ? InflatedRect(rect, FrameInflation()) : rect;
}

void FvBox::SetRect(const Rect& rect) {
    StartX = rect.left;
    StartY = rect.top;
    Width = ClampToLong(std::int64_t{rect.right} - rect.left);
    Height = ClampToLong(std::int64_t{rect.bottom} - rect.top);
    // Example: Width 30 and Height 11 give a half side of 5, so a RoundSize of 8 becomes 5. A
    // negative size gives a negative half side, and the radius then falls to 0.
    const std::int32_t half_side = std::min(Width, Height) / 2;
    if (half_side < RoundSize) RoundSize = half_side;
    if (RoundSize < 0) RoundSize = 0;
}

int FvBox::HitTest(const Rect& area) const {
    if (!IsSinglePoint(area)) return AreaHitsRect(area, GetRect(true)) ? 1 : 0;
    // Normalising first lets reversed boxes be tested the same way as ordinary ones. The extra
    // unit widens the box on every side.
    const Rect r = InflatedRect(NormalizedRect(GetRect(false)), 1);
    const double x = area.left, y = area.top;
    const double t = static_cast<double>(SegmentTolerance(LineWidth));
    const double round = RoundSize;
    auto within = [](double v, double low, double high) { return low <= v && v <= high; };

    // The straight parts of the outline stop RoundSize short of each corner, and every test is
    // widened by the pen tolerance t.
    const bool on_horizontal_span = within(x, r.left + round - t, r.right - round + t);
    const bool on_vertical_span = within(y, r.top + round - t, r.bottom - round + t);
    if (on_horizontal_span && (within(y, r.top - t, r.top + t) || within(y, r.bottom - t, r.bottom + t))) return 1;
    if (on_vertical_span && (within(x, r.left - t, r.left + t) || within(x, r.right - t, r.right + t))) return 1;
    // Square corners are fully covered by the edge tests above.
    if (RoundSize == 0) return 0;

    // Each rounded corner is a quarter of an ellipse of 2R × 2R in that
    // corner of the box.
    const std::int64_t d = 2 * std::int64_t{RoundSize};
    const Point p{area.left, area.top};
    const Rect top_left{r.left, r.top, AddCoord(r.left, d), AddCoord(r.top, d)};
    const Rect top_right{AddCoord(r.right, -d), r.top, r.right, AddCoord(r.top, d)};
    const Rect bottom_left{r.left, AddCoord(r.bottom, -d), AddCoord(r.left, d), r.bottom};
    const Rect bottom_right{AddCoord(r.right, -d), AddCoord(r.bottom, -d), r.right, r.bottom};
    // Each corner rectangle holds one whole 2R ellipse. The degree range passed for it picks the
    // quarter of that ellipse which faces outwards from the box.
    const bool corner =
        RingQuadrantHit(p, top_left, LineWidth, 180, 270) || RingQuadrantHit(p, top_right, LineWidth, 270, 360) ||
        RingQuadrantHit(p, bottom_left, LineWidth, 90, 180) || RingQuadrantHit(p, bottom_right, LineWidth, 0, 90);
    return corner ? 1 : 0;
}

void FvBox::ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) {
    FvGraphic::ApplyChanges(changes, records);
    for (const auto& [code, value] : changes) {
        switch (code) {
        case kPropCodeFrame: ApplyLongChange(records, code, Frame, value); break;
        // Width, Height and RoundSize are taken here as given; the radius is not limited as it is
        // in SetRect.
        case kPropCodeWidth: ApplyLongChange(records, code, Width, value); break;
        case kPropCodeHeight: ApplyLongChange(records, code, Height, value); break;
        case kPropCodeRoundSize: ApplyLongChange(records, code, RoundSize, value); break;
        default: break;
        }
    }
}

void FvBox::AssignDefaultName(FvFedObject& form) { MakeUniqueName(form, "Box"); }

void FvBox::Scale(const Size& from, const Size& to) {
    // The base scales the start corner, and the sizes are then scaled by the ratio of the two
    // sizes and truncated. Example: a Width of 100 scaled from 3 to 2 becomes 66.
    FvObject::Scale(from, to);
    Width = TruncateToLong(Width * (static_cast<double>(to.cx) / from.cx));
    Height = TruncateToLong(Height * (static_cast<double>(to.cy) / from.cy));
}

std::unique_ptr<FvObject> FvBox::Clone() const {
    auto copy = std::make_unique<FvBox>();
    copy->CopyFrom(*this);
    return copy;
}

// Codes 2 through 15 cover the shared graphic codes together with the box's own codes 12 to 15.
bool FvBox::HasProperty(std::uint16_t code) const { return (code >= 2 && code <= 15) || code == kPropCodeVisible; }

bool FvBox::GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const {
    switch (code) {
    case kPropCodeFrame: value = &Frame; break;
    case kPropCodeWidth: value = &Width; break;
    case kPropCodeHeight: value = &Height; break;
    case kPropCodeRoundSize: value = &RoundSize; break;
    default: return FvGraphic::GetPropertyPtr(code, value, type);
    }
    type = kPropLong;
    return true;
}

// The box fields are copied first and the graphic part after them.
void FvBox::CopyFrom(const FvBox& source) {
    Frame = source.Frame;
    Height = source.Height;
    RoundSize = source.RoundSize;
    Width = source.Width;
    FvGraphic::CopyFrom(source);
}

}  // namespace fv

/*
 * Stores, loads, edits and copies a polygon's vertex list. The size of the vertex vector is its
 * capacity, and PolyCount says how many leading entries are real. Every loop here stops at
 * PolyCount. ReadVertices and ApplyChanges check counts and indexes against those bounds before
 * touching the array.
 */
#include "engine/model/objects/fv_polygon.h"

#include <limits>

#include "engine/base/app_exception.h"
#include "engine/base/engine_strings.h"
#include "engine/model/core/coord_math.h"
#include "engine/model/properties/change_operations.h"
#include "engine/model/serial/record_fields.h"
#include "engine/model/serial/save_mode.h"

namespace fv {
namespace {

constexpr std::uint32_t kPolygonRecordVersion = 20;
constexpr std::int32_t kPolygonClassNumber = 11;

// Rounds a count up to the next multiple of the step: 0 stays 0, 1 and 10 give 10, and 11 gives
// 20.
std::size_t RoundUpToStep(std::size_t count) {
    const std::size_t step = FvPolygon::kCapacityStep;
    return (count + step - 1) / step * step;
}

}  // namespace

FV_IMPLEMENT_SERIAL(FvPolygon, FvGraphic, 20)

FvPolygon::FvPolygon() { InitDefaults(); }

// InitDefaults runs after the base takes the template's attributes, so only the anchor and Frame
// differ from a default polygon.
FvPolygon::FvPolygon(const Point& origin, bool frame, const FvGraphic& attributes)
    : FvGraphic(AttributesOf{attributes}) {
    InitDefaults();
    StartX = origin.x;
    StartY = origin.y;
    Frame = frame ? 1 : 0;
}

FvPolygon::~FvPolygon() = default;

void FvPolygon::InitDefaults() {
    SeqNo = kPolygonClassNumber;
    PolyCount = 0;
    Vertices.clear();
    Frame = 1;
    PolyType = kPolyPolygon;
    EndCap = 0;
    Join = 0;
}

void FvPolygon::Serialize(CArchive& ar) {
    SerializeBasePart<FvGraphic>(*this, ar);
    SerializeRecordVersion(ar, kPolygonRecordVersion, kPolygonRecordVersion);
    if (ar.is_loading()) {
        ReadVertices(ar);
        return;
    }
    // Written in the order ReadVertices reads them: type, count, frame, then count x, y pairs.
    SerializeFields(ar, PolyType, PolyCount, Frame);
    for (std::int32_t i = 0; i < PolyCount; ++i) {
        ar.write_i32(Vertices[i].x);
        ar.write_i32(Vertices[i].y);
    }
}

// The count comes from the file: a negative count, or one whose vertices
// cannot be in the rest of the stream, is an error, never an allocation or
// a write beyond the array.
void FvPolygon::ReadVertices(CArchive& ar) {
    PolyType = ar.read_i32();
    const std::int32_t count = ar.read_i32();
    Frame = ar.read_i32();
    constexpr std::uint64_t kVertexBytes = 8;
    // Each vertex is two 32-bit values, 8 bytes. With 80 bytes left, a count of 10 passes and 11
    // is refused. Dividing the remaining bytes, rather than multiplying the count, keeps the test
    // free of overflow.
    if (count < 0 || static_cast<std::uint64_t>(count) > ar.remaining() / kVertexBytes)
        ThrowAppException(kMsgUnexpectedFileFormat);
    // The array gets the rounded capacity, so a count of 13 yields 20 entries, and AddPoint has
    // room before it must grow.
    Vertices.assign(RoundUpToStep(static_cast<std::size_t>(count)), Point{});
    for (std::int32_t i = 0; i < count; ++i) {
        Vertices[i].x = ar.read_i32();
        Vertices[i].y = ar.read_i32();
    }
    PolyCount = count;
}

void FvPolygon::SerializeTagged(CArchive& ar) { SerializeTaggedAs<FvPolygon>(*this, ar); }

// Vertex and count changes are checked against the array: a vertex index
// outside the vertices in use and a count beyond the capacity (or below 0)
// are ignored, so no change reads or writes past the array.
void FvPolygon::ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) {
    FvGraphic::ApplyChanges(changes, records);
    for (const auto& [code, value] : changes) {
        switch (code) {
        case kPropCodeFrame: ApplyLongChange(records, code, Frame, value); break;
        case kPropCodePolyType: ApplyLongChange(records, code, PolyType, value); break;
        case kPropCodeVertex: {
            const auto& vertex = PropertyValueAs<CPolygonVertex>(value, code);
            // Only vertices in use may change; an index at or past PolyCount is dropped even when
            // the capacity holds it.
            if (vertex.index < 0 || vertex.index >= PolyCount) break;
            CPolygonVertex member{vertex.leading, vertex.index, Vertices[vertex.index]};
            ApplyVertexChange(records, code, member, vertex);
            Vertices[vertex.index] = member.point;
            break;
        }
        case kPropCodeVertexCount: {
            const std::int32_t count = PropertyValueAs<std::int32_t>(value, code);
            // The count may grow into the spare capacity but not past it: with 20 entries, 20 is
            // taken and 21 ignored. Entries exposed by growing keep whatever the array holds
            // there.
            if (count < 0 || count > GetCapacity()) break;
            ApplyLongChange(records, code, PolyCount, count);
            break;
        }
        default: break;
        }
    }
}

void FvPolygon::AssignDefaultName(FvFedObject& form) { MakeUniqueName(form, "Polygon"); }

void FvPolygon::Offset(const Size& d) {
    for (std::int32_t i = 0; i < PolyCount; ++i) {
        Vertices[i].x = AddCoord(Vertices[i].x, d.cx);
        Vertices[i].y = AddCoord(Vertices[i].y, d.cy);
    }
}

std::unique_ptr<FvObject> FvPolygon::Clone() const {
    auto copy = std::make_unique<FvPolygon>();
    copy->CopyFrom(*this);
    return copy;
}

// A fixed list of codes. The vertex codes 180 and 181 and the count code 121 are not in it,
// although GetPropertyPtr answers 121.
bool FvPolygon::HasProperty(std::uint16_t code) const {
    return code == 2 || code == 3 || (code >= 6 && code <= 12) || code == kPropCodePolyType ||
           code == kPropCodeEndCap || code == kPropCodeJoin || code == kPropCodeVisible;
}

bool FvPolygon::GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const {
    value = nullptr;
    type = 0;
    // The anchor and end coordinates are answered false here instead of being passed on to
    // FvGraphic.
    switch (code) {
    case kPropCodeStartX:
    case kPropCodeStartY:
    case kPropCodeEndX:
    case kPropCodeEndY: return false;
    case kPropCodeFrame: value = &Frame; break;
    case kPropCodePolyType: value = &PolyType; break;
    case kPropCodePolyCount: value = &PolyCount; break;
    default: return FvGraphic::GetPropertyPtr(code, value, type);
    }
    type = kPropLong;
    return true;
}

int FvPolygon::PrepareForLegacyFormat(int mode) {
    if (mode != kSaveModeLegacy) return kLegacyKeep;
    // A curve becomes a polyline (3 to 1) and a closed curve a polygon (4 to 2). Other types pass
    // unchanged, and the answer in the legacy mode is kLegacyConverted either way.
    if (PolyType == kPolyCurve) PolyType = kPolyLine;
    if (PolyType == kPolyClosedCurve) PolyType = kPolyPolygon;
    return kLegacyConverted;
}

void FvPolygon::CopyFrom(const FvPolygon& source) {
    Frame = source.Frame;
    PolyType = source.PolyType;
    PolyCount = source.PolyCount;
    Vertices = source.Vertices;
    FvGraphic::CopyFrom(source);
}

void FvPolygon::AddPoint(const Point& point) {
    // A point equal to the last vertex is dropped, so repeating a point adds no zero-length edge.
    if (PolyCount > 0 && Vertices[PolyCount - 1] == point) return;
    // A full array grows by one step. The first point of a new polygon grows the array from 0 to
    // 10, and the 11th grows it from 10 to 20.
    if (PolyCount >= GetCapacity()) Vertices.resize(Vertices.size() + kCapacityStep);
    Vertices[PolyCount++] = point;
}

}  // namespace fv

/*
 * Implements the part shared by every drawing object. The common record is read or written field
 * by field, with version gates, and property maps are applied through change helpers that record
 * real changes. Anchors and extents are converted between the four directions. When storing, the
 * owning layer's save mode picks the legacy version and format, so Layer must be set before a
 * save. CopyFrom copies the Layer pointer as well, and CloneForLayer then points the copy at its
 * new layer.
 */
#include "engine/model/form/fv_object.h"

#include <chrono>

#include "engine/base/engine_math.h"
#include "engine/model/core/coord_math.h"
#include "engine/model/core/outline_hit_test.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/properties/change_operations.h"
#include "engine/model/serial/record_fields.h"
#include "platform/clock/clock.h"

namespace fv {
namespace {

// The version word written outside the legacy save mode: above 10 it brings in the reserved block,
// and above 20 it brings in Visible, EndCap and Join.
constexpr std::uint32_t kObjectRecordVersion = 21;

// The current time in seconds, as the stamp of a new object counts it.
std::int64_t SecondsNow() {
    // Days since the epoch times 86400, plus the time of day; day 1 at 01:00:05 gives 86400 + 3605
    // = 90005.
    const platform::clock::DateTime now = platform::clock::now();
    const auto days = std::chrono::sys_days(now.date()).time_since_epoch().count();
    return std::int64_t{days} * 86400 + now.hour * 3600 + now.minute * 60 + now.second;
}

}  // namespace

FV_IMPLEMENT_SERIAL(FvObject, FvObjectBase, 20)

FvObject::FvObject()
    : CreationStamp(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(this) + SecondsNow())) {}

FvObject::~FvObject() = default;

// An object without a layer never counts as a legacy save, so it is stored in the tagged format
// with the current version.
bool FvObject::IsLegacySave() const { return Layer != nullptr && Layer->GetSaveMode() == kSaveModeLegacy; }

bool FvObject::IsTaggedFormat(const CArchive& ar) const {
    // Only storing asks the form's save mode; loading goes by what the base class reads from the
    // archive.
    return ar.is_storing() ? !IsLegacySave() : FvObjectBase::IsTaggedFormat(ar);
}

std::uint32_t FvObject::SerializeOwnVersion(CArchive& ar, std::uint32_t current, std::uint32_t when_absent) const {
    // In the legacy save mode the word is kLegacyRecordVersion whatever `current` is, which drops
    // the fields gated above 10.
    return SerializeRecordVersion(ar, IsLegacySave() ? kLegacyRecordVersion : current, when_absent);
}

void FvObject::SerializeFlag(CArchive& ar, std::uint32_t flag) {
    // Stored as a word of 0 or 1; on loading, any non-zero word sets the flag and 0 clears it.
    std::uint32_t value = (Flags & flag) != 0 ? 1 : 0;
    SerializeField(ar, value);
    if (ar.is_loading()) SetFlag(flag, value != 0);
}

void FvObject::Serialize(CArchive& ar) {
    // `when_absent` equals the current version, so a record without a version word loads every
    // field.
    const std::uint32_t version = SerializeOwnVersion(ar, kObjectRecordVersion, kObjectRecordVersion);
    SerializeFields(ar, Name, SeqNo, ReservedValue, StartX, StartY);
    SerializeFlag(ar, kFlagTransparent);
    SerializeFields(ar, BackColor, DrawSeq);
    // A version-10 record has neither this block nor Visible, EndCap and Join, so on loading those
    // members keep the values they had before.
    if (version > 10) SerializeField(ar, ReservedBlock);
    if (version > 20) {
        SerializeFlag(ar, kFlagVisible);
        SerializeFields(ar, EndCap, Join);
    }
}

void FvObject::SerializeTagged(CArchive& ar) { SerializeTaggedAs<FvObject>(*this, ar); }

Rect FvObject::GetRect(bool) const { return {}; }

Rect FvObject::GetUpdateRect(bool) const { return {}; }

void FvObject::SetRect(const Rect&) {}

int FvObject::HitTest(const Rect& area) const { return AreaHitsRect(area, GetRect(true)) ? 1 : 0; }

void FvObject::ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) {
    for (const auto& [code, value] : changes) {
        switch (code) {
        case kPropCodeBackColor: ApplyLongChange(records, code, BackColor, value); break;
        case kPropCodeStartX: ApplyLongChange(records, code, StartX, value); break;
        case kPropCodeStartY: ApplyLongChange(records, code, StartY, value); break;
        case kPropCodeEndCap: ApplyLongChange(records, code, EndCap, value); break;
        case kPropCodeJoin: ApplyLongChange(records, code, Join, value); break;
        case kPropCodeName: ApplyStringChange(records, code, Name, value); break;
        case kPropCodeTransparent:
        case kPropCodeVisible: {
            // The flag travels as a 32-bit 0 or 1; bit 0 of the result is kept.
            const std::uint32_t flag = code == kPropCodeTransparent ? kFlagTransparent : kFlagVisible;
            // The flag goes through a local long so that ApplyLongChange can compare it and record
            // it like any other value. A new value of 2 has bit 0 clear, so it clears the flag.
            std::int32_t bit = (Flags & flag) != 0 ? 1 : 0;
            ApplyLongChange(records, code, bit, value);
            SetFlag(flag, (bit & 1) != 0);
            break;
        }
        default: break;
        }
    }
}

void FvObject::AssignDefaultName(FvFedObject&) {}

void FvObject::Offset(const Size& d) {
    StartX = AddCoord(StartX, d.cx);
    StartY = AddCoord(StartY, d.cy);
}

void FvObject::Scale(const Size& from, const Size& to) {
    // Each axis is scaled by to ÷ from and then truncated; from 100 to 150, StartX 1000 becomes
    // 1500.
    StartX = TruncateToLong(static_cast<double>(to.cx) / from.cx * StartX);
    StartY = TruncateToLong(static_cast<double>(to.cy) / from.cy * StartY);
}

Rect FvObject::GetDirectedRect(int direction, std::int32_t width, std::int32_t height) const {
    const std::int32_t x = StartX, y = StartY;
    switch (direction) {
    // The anchor is the top-right corner, so the rectangle runs left by the height and down by the
    // width; at (100, 50) with width 30 and height 10 it is {90, 50, 100, 80}.
    case kDirectionQuarter: return {AddCoord(x, -std::int64_t{height}), y, x, AddCoord(y, width)};
    // The anchor is the bottom-right corner, so both extents run back from it.
    case kDirectionUpsideDown: return {AddCoord(x, -std::int64_t{width}), AddCoord(y, -std::int64_t{height}), x, y};
    // The anchor is the bottom-left corner; the rectangle runs up by the width and right by the
    // height.
    case kDirectionThreeQuarter: return {x, AddCoord(y, -std::int64_t{width}), AddCoord(x, height), y};
    default: return {x, y, AddCoord(x, width), AddCoord(y, height)};
    }
}

void FvObject::SetDirectedRect(std::int32_t& width, std::int32_t& height, int direction, const Rect& rect) {
    // The rectangle is normalized first, and the extents are taken in 64 bits and clamped, so a
    // reversed or very wide rectangle still gives extents that are not negative.
    const Rect r = NormalizedRect(rect);
    const std::int32_t w = ClampToLong(std::int64_t{r.right} - r.left);
    const std::int32_t h = ClampToLong(std::int64_t{r.bottom} - r.top);
    switch (direction) {
    // Turned a quarter, the object's width runs vertically, so the extents swap; {90, 50, 100, 80}
    // gives anchor (100, 50), width 30 and height 10, which undoes GetDirectedRect.
    case kDirectionQuarter: StartX = r.right, StartY = r.top, width = h, height = w; break;
    case kDirectionUpsideDown: StartX = r.right, StartY = r.bottom, width = w, height = h; break;
    case kDirectionThreeQuarter: StartX = r.left, StartY = r.bottom, width = h, height = w; break;
    default: StartX = r.left, StartY = r.top, width = w, height = h; break;
    }
}

Point FvObject::GetAnchorPoint(int new_direction, int current_direction, std::int32_t width,
                               std::int32_t height) const {
    if (new_direction == current_direction) return {StartX, StartY};
    // The anchor goes to the corner that the new direction uses, measured from the current bounds,
    // so the turned rectangle keeps the same left and top; a quarter turn puts it at (left +
    // height, top).
    const Rect r = NormalizedRect(GetRect(false));
    switch (new_direction) {
    case kDirectionQuarter: return {AddCoord(r.left, height), r.top};
    case kDirectionUpsideDown: return {AddCoord(r.left, width), AddCoord(r.top, height)};
    case kDirectionThreeQuarter: return {r.left, AddCoord(r.top, width)};
    default: return {r.left, r.top};
    }
}

void FvObject::SetSize(std::int32_t& width, std::int32_t& height, int direction) {
    // An upright rectangle is built from the anchor and extents and then read back in the given
    // direction; at (100, 50) with width 30, height 10 and a quarter turn, the anchor becomes
    // (130, 50), the width 10 and the height 30.
    const Rect r{StartX, StartY, AddCoord(StartX, width), AddCoord(StartY, height)};
    SetDirectedRect(width, height, direction, r);
}

std::unique_ptr<FvObject> FvObject::CloneForLayer(FvLayer* layer) const {
    std::unique_ptr<FvObject> copy = Clone();
    // Clone answers null for classes that are never copied, and the null is passed on.
    if (copy) copy->Layer = layer;
    return copy;
}

bool FvObject::GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const {
    // The outputs are reset, so a false answer leaves a null pointer and type 0.
    value = nullptr;
    type = 0;
    switch (code) {
    case kPropCodeBackColor: value = &BackColor; break;
    case kPropCodeStartX: value = &StartX; break;
    case kPropCodeStartY: value = &StartY; break;
    case kPropCodeEndCap: value = &EndCap; break;
    case kPropCodeJoin: value = &Join; break;
    case kPropCodeTransparent: value = BoolValuePtr(IsTransparent()); break;
    case kPropCodeVisible: value = BoolValuePtr(IsVisible()); break;
    case kPropCodeName:
        value = &Name;
        type = kPropString;
        return true;
    default: return false;
    }
    // Every case that reaches here holds a long; only Name leaves earlier, as text.
    type = kPropLong;
    return true;
}

// CreationStamp is not copied, so the copy keeps the stamp made by its own constructor.
void FvObject::CopyFrom(const FvObject& source) {
    Name = source.Name;
    SeqNo = source.SeqNo;
    ReservedValue = source.ReservedValue;
    StartX = source.StartX;
    StartY = source.StartY;
    BackColor = source.BackColor;
    DrawSeq = source.DrawSeq;
    Flags = source.Flags;
    EndCap = source.EndCap;
    Join = source.Join;
    NameMode = source.NameMode;
    Layer = source.Layer;
    ReservedWord = source.ReservedWord;
    ReservedBlock = source.ReservedBlock;
}

}  // namespace fv

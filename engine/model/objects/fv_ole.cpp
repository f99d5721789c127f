/*
 * Stores, loads and edits an object that owns an optional embedded item inside a framed rectangle.
 * Serialize writes the base part, a version word and OmitItem, then the sizes, then the item
 * unless it is omitted, then the frame fields. SerializeTagged sets chunk_end_ while loading so
 * SerializeItem can tell the item loader where the item's bytes stop. With KeepRatio set, SetRect
 * and a KeepRatio change fit the size to the item's extent. SetItem keeps the item's Owner
 * pointing back at this object.
 */
#include "engine/model/objects/fv_ole.h"

#include "engine/model/core/coord_math.h"
#include "engine/model/core/resize_rect.h"
#include "engine/model/properties/change_operations.h"
#include "engine/model/serial/record_fields.h"

namespace fv {
namespace {

constexpr std::uint32_t kOleRecordVersion = 20;
constexpr std::uint32_t kOleLegacyRecordVersion = 11;
constexpr std::int32_t kOleClassNumber = 20;
// Frame, LineStyle, LineWidth, LineColor, KeepRatio: what follows the item.
constexpr std::uint64_t kFrameFieldBytes = 4 + 2 + 4 + 4 + 4;

}  // namespace

FV_IMPLEMENT_SERIAL(FvOle, FvObject, 20)

FvOle::FvOle() { InitDefaults(); }

FvOle::~FvOle() = default;

// The class number is kept in SeqNo.
void FvOle::InitDefaults() { SeqNo = kOleClassNumber; }

// Older records are read by schema. Below 10 there is no version word, version 10 has no OmitItem,
// and below 2 there are no frame fields, so defaults are set instead. Storing always writes both
// the version and OmitItem.
void FvOle::Serialize(CArchive& ar) {
    SerializeBasePart<FvObject>(*this, ar);
    if (ar.is_storing()) {
        ar.write_u32(IsLegacySave() ? kOleLegacyRecordVersion : kOleRecordVersion);
        ar.write_i32(OmitItem);
    } else if (ar.object_schema() >= 10) {
        const std::uint32_t version = ar.read_u32();
        OmitItem = version > 10 ? ar.read_i32() : 0;
    } else {
        OmitItem = 0;
    }
    SerializeFields(ar, Width, Height, ItemExtent.cx, ItemExtent.cy);
    if (OmitItem == 0) SerializeItem(ar);
    if (ar.is_loading() && ar.object_schema() < 2) {
        Frame = 0;
        LineStyle = 1;
        LineWidth = 15000;
        LineColor = 0;
        KeepRatio = 0;
        return;
    }
    SerializeFields(ar, Frame, LineStyle, LineWidth, LineColor, KeepRatio);
}

// Storing writes the null record for an object without an item, which
// reads back as none.
void FvOle::SerializeItem(CArchive& ar) {
    if (ar.is_storing()) {
        ar.write_object(Item.get());
        return;
    }
    std::uint64_t item_end = 0;
    // Inside a tagged chunk, the item ends 18 bytes (4+2+4+4+4) before the chunk end, where the
    // frame fields start. For schema below 2 there are no frame fields, so it ends at the chunk
    // end. Outside a chunk the end is 0.
    if (chunk_end_ != 0) item_end = ar.object_schema() < 2 ? chunk_end_ : chunk_end_ - kFrameFieldBytes;
    FvOleItem::SetLoadEnd(item_end);
    platform::archive::LoadedObject loaded;
    try {
        loaded = ar.read_object(&FvOleItem::classFvOleItem);
    } catch (...) {
        // Cleared on every path, including a throw, so a later load never sees a stale end.
        FvOleItem::SetLoadEnd(0);
        throw;
    }
    FvOleItem::SetLoadEnd(0);
    // A reference would name an item another object owns: this one keeps none.
    std::unique_ptr<FvOleItem> item(loaded.is_new() ? static_cast<FvOleItem*>(loaded.owned.release()) : nullptr);
    SetItem(std::move(item));
}

void FvOle::SerializeTagged(CArchive& ar) {
    CTaggedChunk chunk(GetClassTag());
    chunk.Begin(ar);
    // Only loading needs the end; storing leaves it 0.
    chunk_end_ = ar.is_loading() ? ar.position() + chunk.GetLength() : 0;
    try {
        // Qualified so the base serialization runs inside this chunk and is not dispatched
        // virtually.
        FvOle::Serialize(ar);
    } catch (...) {
        chunk_end_ = 0;
        throw;
    }
    chunk_end_ = 0;
    chunk.End(ar);
}

Rect FvOle::GetRect(bool with_pen) const {
    const Rect rect{StartX, StartY, AddCoord(StartX, Width), AddCoord(StartY, Height)};
    // For example, a LineWidth of 15000 inflates each side by (15000+3)/2 = 7501.
    return with_pen && Frame != 0 ? InflatedRect(rect, (std::int64_t{LineWidth} + 3) / 2) : rect;
}

// Drags the bottom-right handle onto its own corner, so ResizeRectByHandle only applies the
// aspect. An item with no extent uses a 1:1 aspect.
Size FvOle::FittedSize(bool cover) const {
    Rect rect{StartX, StartY, AddCoord(StartX, Width), AddCoord(StartY, Height)};
    Point corner{rect.right, rect.bottom};
    Size aspect = ItemExtent.cx == 0 && ItemExtent.cy == 0 ? Size{1, 1} : ItemExtent;
    int handle = 5;  // bottom-right
    ResizeRectByHandle(rect, corner, aspect, cover, handle);
    return {rect.Width(), rect.Height()};
}

void FvOle::SetRect(const Rect& rect) {
    const std::int32_t previous_width = Width;
    StartX = rect.left;
    StartY = rect.top;
    Width = ClampToLong(std::int64_t{rect.right} - rect.left);
    Height = ClampToLong(std::int64_t{rect.bottom} - rect.top);
    // Without KeepRatio the rectangle is taken exactly.
    if (KeepRatio == 0) return;
    const Size fitted = FittedSize(previous_width < Width || previous_width < Height);
    Width = fitted.cx;
    Height = fitted.cy;
}

void FvOle::ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) {
    FvObject::ApplyChanges(changes, records);
    for (const auto& [code, value] : changes) {
        switch (code) {
        case kPropCodeOleLineWidth: ApplyLongChange(records, code, LineWidth, value); break;
        case kPropCodeOleLineColor: ApplyLongChange(records, code, LineColor, value); break;
        case kPropCodeOleFrame: ApplyLongChange(records, code, Frame, value); break;
        case kPropCodeOleWidth: ApplyLongChange(records, code, Width, value); break;
        case kPropCodeOleHeight: ApplyLongChange(records, code, Height, value); break;
        case kPropCodeOleLineStyle: ApplyShortChange(records, code, LineStyle, value); break;
        case kPropCodeOleSnapshotFile: ApplyStringChange(records, code, SnapshotFile, value); break;
        case kPropCodeOleKeepRatio:
            ApplyLongChange(records, code, KeepRatio, value);
            // Turning the ratio on refits the current size at once and records width and height as
            // separate changes.
            if (KeepRatio != 0) {
                const Size fitted = FittedSize(false);
                ApplyLongChange(records, kPropCodeOleWidth, Width, fitted.cx);
                ApplyLongChange(records, kPropCodeOleHeight, Height, fitted.cy);
            }
            break;
        default: break;
        }
    }
}

void FvOle::AssignDefaultName(FvFedObject& form) { MakeUniqueName(form, "Ole"); }

std::unique_ptr<FvObject> FvOle::Clone() const {
    auto copy = std::make_unique<FvOle>();
    copy->CopyFrom(*this);
    return copy;
}

bool FvOle::HasProperty(std::uint16_t code) const {
    return (code >= 2 && code <= 5) || (code >= 9 && code <= 14) || code == kPropCodeOleKeepRatio ||
           code == kPropCodeVisible || code == kPropCodeOleSnapshotFile;
}

bool FvOle::GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const {
    // Set before the switch so the long cases need not set it.
    type = kPropLong;
    switch (code) {
    case kPropCodeOleLineWidth: value = &LineWidth; return true;
    case kPropCodeOleLineColor: value = &LineColor; return true;
    case kPropCodeOleFrame: value = &Frame; return true;
    case kPropCodeOleWidth: value = &Width; return true;
    case kPropCodeOleHeight: value = &Height; return true;
    case kPropCodeOleKeepRatio: value = &KeepRatio; return true;
    case kPropCodeOleLineStyle: value = &LineStyle, type = kPropShort; return true;
    case kPropCodeOleSnapshotFile: value = &SnapshotFile, type = kPropString; return true;
    default: return FvObject::GetPropertyPtr(code, value, type);
    }
}

void FvOle::CopyFrom(const FvOle& source) {
    Width = source.Width;
    Height = source.Height;
    ItemExtent = source.ItemExtent;
    KeepRatio = source.KeepRatio;
    Frame = source.Frame;
    LineStyle = source.LineStyle;
    LineWidth = source.LineWidth;
    LineColor = source.LineColor;
    OmitItem = source.OmitItem;
    // The item is never copied; the copy starts without one.
    SetItem(nullptr);
    SnapshotFile.clear();  // a snapshot belongs to the object it was made for
    // The FvObject part is copied last.
    FvObject::CopyFrom(source);
}

void FvOle::SetItem(std::unique_ptr<FvOleItem> item) {
    // A null item simply clears it; a non-null one learns its owner.
    Item = std::move(item);
    if (Item) Item->Owner = this;
}

}  // namespace fv

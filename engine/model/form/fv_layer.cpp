/*
 * Implements a layer: its record, the drawing objects it owns and the conversion between positions
 * and grid cells. Serialize writes the layer fields, then the objects, then the grid fields that
 * later schemas added. Objects go out as tagged elements unless the owning form's save mode is
 * legacy; in that case objects the legacy format cannot hold are removed first and the rest go out
 * as an object list. After a load, AdoptObjects points every object, list cell and group-kept
 * member at this layer. Clone and CopyFrom rebuild the object list through each object's
 * CloneForLayer.
 */
#include "engine/model/form/fv_layer.h"

#include <algorithm>

#include "engine/base/engine_math.h"
#include "engine/model/core/coord_math.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_group.h"
#include "engine/model/properties/change_operations.h"
#include "engine/model/serial/record_fields.h"
#include "engine/model/serial/tagged_elements.h"

namespace fv {

FV_IMPLEMENT_SERIAL(FvLayer, FvObjectBase, 20)

FvLayer::FvLayer() = default;

FvLayer::~FvLayer() = default;

void FvLayer::Serialize(CArchive& ar) {
    // Taken first, because both the object list format and the grid field defaults depend on the
    // stored schema.
    const std::uint32_t schema = ar.object_schema();
    SerializeFields(ar, DrawSeq, Name, VisibleAtDesign, VisibleAtPrint, TransparentAtDesign, TransparentAtPrint,
                    GridSpacingX, GridSpacingY, PrintDpiX, PrintDpiY, LayerMode, LayerFlag, BackColor);
    // The objects sit between the base fields and the grid fields, so this order is part of the
    // record and cannot change alone.
    SerializeObjects(ar);
    if (ar.is_storing() || schema >= 1) {
        SerializeFields(ar, GridColor, GridType, GridAttach);
    } else {
        // Defaults for schema 0 records, which end after the objects.
        GridColor = 0xFFC8C8;
        GridType = 1;
        GridAttach = 0;
    }
    if (ar.is_storing() || schema >= 2)
        SerializeField(ar, GridUnit);
    else
        GridUnit = 7;
    // Runs after every field is read, so the objects that groups handed over are in Objects too.
    if (ar.is_loading()) AdoptObjects();
}

void FvLayer::SerializeObjects(CArchive& ar) {
    if (ar.is_storing()) {
        // The save mode comes from the owning form; a layer with no owner writes the tagged
        // format.
        if (GetSaveMode() == kSaveModeLegacy) {
            // Removal comes before the list is built, so the written list and the form's
            // identifier map both leave those objects out.
            RemoveObjectsForLegacyFormat();
            std::vector<const CObject*> objects;
            for (const auto& object : Objects) objects.push_back(object.get());
            ar.write_object_list(objects);
        } else {
            std::vector<FvObject*> objects;
            for (const auto& object : Objects) objects.push_back(object.get());
            WriteTaggedElements<FvObject>(ar, objects);
        }
        return;
    }
    if (ar.object_schema() >= 20) {
        // Each chunk's tag picks the class through CreateFromClassTag, and each object made is
        // appended in file order.
        ReadTaggedElements(
            ar, [](std::uint32_t tag) { return FvObject::CreateFromClassTag(tag); },
            [this](std::unique_ptr<FvObject> object) { Objects.push_back(std::move(object)); });
    } else {
        ReadObjectList(ar);
    }
}

// The legacy list holds object records. A null record is refused, as the
// identifier map of the form cannot take it. A reference names an object
// met earlier in the file: when a group of this layer read it as a member,
// the layer takes it over from the group; any other reference is left
// where it is, since the layer cannot hold an object twice.
void FvLayer::ReadObjectList(CArchive& ar) {
    const std::uint32_t count = ar.read_count(2);
    for (std::uint32_t i = 0; i < count; ++i) {
        platform::archive::LoadedObject loaded = ar.read_object(FV_RUNTIME_CLASS(FvObject));
        if (loaded.object == nullptr) throw CArchiveException(CArchiveException::Cause::bad_index, {});
        if (loaded.is_new()) {
            Objects.emplace_back(static_cast<FvObject*>(loaded.owned.release()));
            continue;
        }
        const auto* named = static_cast<const FvObject*>(loaded.object);
        // Only the first group that releases the object is used; with groups A and B both listing
        // an object first read inside A, A hands it over and the loop stops.
        for (const auto& object : Objects) {
            if (object->GetObjectType() != kObjectTypeGroup) continue;
            if (auto taken = static_cast<FvGroup&>(*object).ReleaseLoadedMember(named)) {
                Objects.push_back(std::move(taken));
                break;
            }
        }
    }
}

// Before a legacy write: objects that the legacy format cannot hold leave
// the layer and the form's identifier map and are deleted; the others may
// adapt their values.
void FvLayer::RemoveObjectsForLegacyFormat() {
    // Collected first and removed afterwards, because removal erases from Objects and would break
    // the loop over it.
    std::vector<FvObject*> removed;
    for (const auto& object : Objects)
        if (object->PrepareForLegacyFormat(kSaveModeLegacy) == kLegacyRemove) removed.push_back(object.get());
    for (FvObject* object : removed) {
        // With an owner, the form does the removal, which also clears the identifier map and the
        // groups and deletes the object.
        if (Owner != nullptr) {
            Owner->RemoveObject(object, this, false);
            continue;
        }
        // Without an owner, the returned pointer is discarded, which deletes the object, and each
        // group in this layer drops it from its members.
        DetachObject(object);
        for (const auto& other : Objects)
            if (other->GetObjectType() == kObjectTypeGroup) static_cast<FvGroup&>(*other).ForgetMember(object);
    }
}

// After a read the objects, the cells of lists and the members that groups
// keep belong to this layer.
void FvLayer::AdoptObjects() {
    for (const auto& object : Objects) {
        object->Layer = this;
        // List cells are not entries of Objects, so they are reached through ForEachListCell.
        object->ForEachListCell([this](FvObject& cell) { cell.Layer = this; });
        if (object->GetObjectType() == kObjectTypeGroup) static_cast<FvGroup&>(*object).SetLayerOfKeptMembers(this);
    }
}

void FvLayer::SerializeTagged(CArchive& ar) { SerializeTaggedAs<FvLayer>(*this, ar); }

void FvLayer::CopyFrom(const FvLayer& source) {
    DrawSeq = source.DrawSeq;
    Name = source.Name;
    VisibleAtDesign = source.VisibleAtDesign;
    VisibleAtPrint = source.VisibleAtPrint;
    TransparentAtDesign = source.TransparentAtDesign;
    TransparentAtPrint = source.TransparentAtPrint;
    GridSpacingX = source.GridSpacingX;
    GridSpacingY = source.GridSpacingY;
    PrintDpiX = source.PrintDpiX;
    PrintDpiY = source.PrintDpiY;
    LayerMode = source.LayerMode;
    LayerFlag = source.LayerFlag;
    BackColor = source.BackColor;
    GridColor = source.GridColor;
    GridType = source.GridType;
    GridAttach = source.GridAttach;
    GridUnit = source.GridUnit;
    OffsetX = source.OffsetX;
    OffsetY = source.OffsetY;
    // The source's owner is copied here; CloneFor then replaces it with the target form.
    Owner = source.Owner;
    // An object whose CloneForLayer returns null is left out, so a copy holds no groups.
    for (const auto& object : source.Objects)
        if (auto copy = object->CloneForLayer(this)) Objects.push_back(std::move(copy));
}

std::unique_ptr<FvLayer> FvLayer::CloneFor(FvFedObject* form) const {
    std::unique_ptr<FvLayer> copy = Clone();
    copy->Owner = form;
    return copy;
}

std::unique_ptr<FvLayer> FvLayer::Clone() const {
    auto copy = std::make_unique<FvLayer>();
    copy->CopyFrom(*this);
    return copy;
}

void FvLayer::ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) {
    for (const auto& [code, value] : changes) {
        switch (code) {
        case kPropCodeLayerName: ApplyStringChange(records, code, Name, value); break;
        case kPropCodeBackColor: ApplyLongChange(records, code, BackColor, value); break;
        case kPropCodeLayerDrawSeq: ApplyLongChange(records, code, DrawSeq, value); break;
        case kPropCodeVisibleAtDesign: ApplyLongChange(records, code, VisibleAtDesign, value); break;
        case kPropCodeVisibleAtPrint: ApplyLongChange(records, code, VisibleAtPrint, value); break;
        case kPropCodeTransparentAtDesign: ApplyLongChange(records, code, TransparentAtDesign, value); break;
        case kPropCodeTransparentAtPrint: ApplyLongChange(records, code, TransparentAtPrint, value); break;
        case kPropCodeGridSpacingX: ApplyLongChange(records, code, GridSpacingX, value); break;
        case kPropCodeGridSpacingY: ApplyLongChange(records, code, GridSpacingY, value); break;
        case kPropCodePrintDpiX: ApplyLongChange(records, code, PrintDpiX, value); break;
        case kPropCodePrintDpiY: ApplyLongChange(records, code, PrintDpiY, value); break;
        case kPropCodeLayerMode: ApplyLongChange(records, code, LayerMode, value); break;
        case kPropCodeLayerFlag: ApplyLongChange(records, code, LayerFlag, value); break;
        case kPropCodeGridColor: ApplyLongChange(records, code, GridColor, value); break;
        case kPropCodeGridType: ApplyLongChange(records, code, GridType, value); break;
        case kPropCodeGridAttach: ApplyLongChange(records, code, GridAttach, value); break;
        case kPropCodeLayerOffsetX: ApplyLongChange(records, code, OffsetX, value); break;
        case kPropCodeLayerOffsetY: ApplyLongChange(records, code, OffsetY, value); break;
        case kPropCodeGridUnit: GridUnit = PropertyValueAs<std::int32_t>(value, code); break;  // never recorded
        default: break;
        }
    }
}

// A layer not yet attached to a form counts as the current save mode.
std::int32_t FvLayer::GetSaveMode() const { return Owner != nullptr ? Owner->SaveMode : kSaveModeCurrent; }

// Numbers start at 1, so three objects get 1, 2 and 3. With last_only, only the last object gets
// the count, which keeps the order right after an append to a list already numbered.
void FvLayer::RenumberDrawSeq(bool last_only) {
    if (Objects.empty()) return;
    if (last_only) {
        Objects.back()->DrawSeq = static_cast<std::int32_t>(Objects.size());
        return;
    }
    std::int32_t seq = 0;
    for (const auto& object : Objects) object->DrawSeq = ++seq;
}

// A spacing of 0 gives column 0 instead of dividing by zero; otherwise the quotient goes through
// RoundToLong, so position 30 with spacing 10 gives 3.
std::int32_t FvLayer::PositionToColumn(std::int32_t position) const {
    return GridSpacingX == 0 ? 0 : RoundToLong(static_cast<double>(position) / GridSpacingX);
}

std::int32_t FvLayer::PositionToRow(std::int32_t position) const {
    return GridSpacingY == 0 ? 0 : RoundToLong(static_cast<double>(position) / GridSpacingY);
}

// The product is formed in 64 bits and passed to ClampToLong, so a large column times spacing does
// not overflow 32 bits before the clamp.
std::int32_t FvLayer::ColumnToPosition(std::int32_t column) const {
    return ClampToLong(std::int64_t{column} * GridSpacingX);
}

std::int32_t FvLayer::RowToPosition(std::int32_t row) const { return ClampToLong(std::int64_t{row} * GridSpacingY); }

// Layer is set before the move, because object is empty afterwards; the returned pointer stays
// valid while the layer holds the object.
FvObject* FvLayer::AppendObject(std::unique_ptr<FvObject> object) {
    object->Layer = this;
    Objects.push_back(std::move(object));
    return Objects.back().get();
}

// Null when this layer does not hold the object; otherwise ownership passes to the caller, and the
// remaining objects keep their order and their DrawSeq values.
std::unique_ptr<FvObject> FvLayer::DetachObject(const FvObject* object) {
    const auto it = std::find_if(Objects.begin(), Objects.end(), [object](const auto& o) { return o.get() == object; });
    if (it == Objects.end()) return nullptr;
    std::unique_ptr<FvObject> detached = std::move(*it);
    Objects.erase(it);
    return detached;
}

}  // namespace fv

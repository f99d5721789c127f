/*
 * Reads and writes the form root in two layouts: a legacy one of object records and object lists,
 * and a tagged one of chunks. Storing chooses the layout by SaveMode, loading by what the archive
 * reports. After the parts are read, Load applies the editor-version rule to TrailerValue. It then
 * builds the map from sequence numbers to objects over all layers and list cells, and points every
 * part back at the root. The map is kept in step with the layers: RemoveObject unmaps what it
 * detaches, CopyFrom rebuilds it, and AddToObjectMap hands out free numbers. FvFedObjectField
 * reuses this code under a run-time class of its own that accepts only an empty signature.
 */
#include "engine/model/form/fv_fed_object.h"

#include <algorithm>

#include "engine/model/core/csv_splitter.h"
#include "engine/model/core/decimal_text.h"
#include "engine/model/form/fv_group.h"
#include "engine/model/serial/tagged_elements.h"

namespace fv {
namespace {

// Errors raised for a bad form carry no file name.
[[noreturn]] void ThrowBadForm(CArchiveException::Cause cause) { throw CArchiveException(cause, {}); }

template <class Part>
std::vector<const CObject*> RecordsOf(const std::vector<std::unique_ptr<Part>>& parts) {
    std::vector<const CObject*> records;
    records.reserve(parts.size());
    for (const auto& part : parts) records.push_back(part.get());
    return records;
}

template <class Part>
std::vector<Part*> PointersOf(const std::vector<std::unique_ptr<Part>>& parts) {
    std::vector<Part*> pointers;
    pointers.reserve(parts.size());
    for (const auto& part : parts) pointers.push_back(part.get());
    return pointers;
}

// A legacy list of form parts: object records of one class. Null records
// and references (a part named twice) are left out: the root owns each
// part once.
template <class Part, class Add>
void ReadPartList(CArchive& ar, const CRuntimeClass* part_class, Add&& add) {
    // Every one of the count records is read, even those then left out, so the archive ends up
    // after the whole list.
    const std::uint32_t count = ar.read_count(2);
    for (std::uint32_t i = 0; i < count; ++i) {
        platform::archive::LoadedObject loaded = ar.read_object(part_class);
        if (loaded.is_new()) add(std::unique_ptr<Part>(static_cast<Part*>(loaded.owned.release())));
    }
}

void ForEachGroup(const FvFedObject& form, const std::function<void(FvGroup&)>& visit) {
    for (const auto& layer : form.Layers)
        for (const auto& object : layer->Objects)
            if (object->GetObjectType() == kObjectTypeGroup) visit(static_cast<FvGroup&>(*object));
}

}  // namespace

FV_IMPLEMENT_SERIAL(FvFedObject, FvObjectBase, 20)

FvFedObject::FvFedObject() = default;

FvFedObject::~FvFedObject() = default;

bool FvFedObject::IsTaggedFormat(const CArchive& ar) const {
    // Storing follows SaveMode; loading follows what the archive reports for the stored root.
    return ar.is_storing() ? SaveMode != kSaveModeLegacy : FvObjectBase::IsTaggedFormat(ar);
}

void FvFedObject::CheckSignature(std::string_view text) const {
    // Both signatures are accepted on load, whatever SaveMode is.
    if (text != kFormSignatureLegacy && text != kFormSignatureCurrent)
        ThrowBadForm(CArchiveException::Cause::bad_index);
}

std::string FvFedObject::GetSignature() {
    if (SaveMode == kSaveModeCurrent) return std::string(kFormSignatureCurrent);
    // kSaveModeLegacySignatureOnce writes the legacy signature one time and then switches the root
    // to current mode. Every mode other than current writes the legacy signature.
    if (SaveMode == kSaveModeLegacySignatureOnce) {
        SaveMode = kSaveModeCurrent;
        SaveModeExtra = 0;
    }
    return std::string(kFormSignatureLegacy);
}

std::unique_ptr<FvFedObject> FvFedObject::Clone() const {
    auto copy = std::make_unique<FvFedObject>();
    copy->CopyFrom(*this);
    return copy;
}

void FvFedObject::Serialize(CArchive& ar) {
    if (ar.is_storing())
        Store(ar);
    else
        Load(ar);
}

void FvFedObject::Load(CArchive& ar) {
    const std::uint32_t schema = ar.object_schema();
    const bool tagged = IsTaggedFormat(ar);
    // Reset before reading, so a record below schema 2, which has no trailer field, ends with 1.
    TrailerValue = 1;
    CTaggedChunk chunk(kTagFvFedObject);
    if (tagged) {
        ar.read_u32();  // the root's tag, not checked
        chunk.Begin(ar);
    }
    // A schema-0 record has no signature.
    if (schema > 0) CheckSignature(ar.read_mbcs());
    if (tagged)
        LoadTaggedParts(ar);
    else
        LoadLegacyParts(ar);
    if (schema >= 2) TrailerValue = ar.read_i32();
    ApplyEditorVersionRule();
    // BuildObjectMap does not read its second argument.
    BuildObjectMap(schema, true);
    SetOwners();
    if (tagged) chunk.End(ar);
}

void FvFedObject::LoadTaggedParts(CArchive& ar) {
    // For any other first tag, the chunk is skipped and FormInfo stays null, so the check below
    // refuses the form.
    if (ar.read_u32() == kTagFvFormInfo) {
        FormInfo = std::make_unique<FvFormInfo>();
        FormInfo->SerializeTagged(ar);
    } else {
        FvObjectBase::SkipChunk(ar);
    }
    // A form without form information cannot be used; nothing further is read.
    if (!FormInfo) ThrowBadForm(CArchiveException::Cause::bad_class);

    // Only font and layer tags get an object; the factory lambdas answer null for every other tag.
    ReadTaggedElements(
        ar, [](std::uint32_t tag) { return tag == kTagFvFontDesc ? std::make_unique<FvFontDesc>() : nullptr; },
        [this](std::unique_ptr<FvFontDesc> font) { Fonts.push_back(std::move(font)); });
    ReadTaggedElements(
        ar,
        [this](std::uint32_t tag) {
            if (tag != kTagFvLayer) return std::unique_ptr<FvLayer>();
            auto layer = std::make_unique<FvLayer>();
            layer->Owner = this;  // its objects ask the form how they are stored
            return layer;
        },
        [this](std::unique_ptr<FvLayer> layer) { Layers.push_back(std::move(layer)); });
}

void FvFedObject::LoadLegacyParts(CArchive& ar) {
    platform::archive::LoadedObject info = ar.read_object(FV_RUNTIME_CLASS(FvFormInfo));
    // A legacy form must begin with a new FvFormInfo record; a null or referenced record is
    // refused.
    if (!info.is_new()) ThrowBadForm(CArchiveException::Cause::bad_class);
    FormInfo.reset(static_cast<FvFormInfo*>(info.owned.release()));
    ReadPartList<FvFontDesc>(ar, FV_RUNTIME_CLASS(FvFontDesc),
                             [this](std::unique_ptr<FvFontDesc> font) { Fonts.push_back(std::move(font)); });
    ReadPartList<FvLayer>(ar, FV_RUNTIME_CLASS(FvLayer),
                          [this](std::unique_ptr<FvLayer> layer) { Layers.push_back(std::move(layer)); });
}

void FvFedObject::Store(CArchive& ar) {
    // A root made empty has no form information yet; it is written with a
    // new one rather than without.
    if (!FormInfo) SetFormInfo(std::make_unique<FvFormInfo>());
    // Decided before GetSignature, which may change SaveMode. A LegacySignatureOnce root therefore
    // writes the tagged layout with the legacy signature.
    const bool legacy = SaveMode == kSaveModeLegacy;
    CTaggedChunk chunk(kTagFvFedObject);
    if (!legacy) chunk.Begin(ar);
    ar.write_mbcs(GetSignature());
    if (legacy) {
        ar.write_object(FormInfo.get());
        ar.write_object_list(RecordsOf(Fonts));
        ar.write_object_list(RecordsOf(Layers));
    } else {
        FormInfo->SerializeTagged(ar);
        WriteTaggedElements<FvFontDesc>(ar, PointersOf(Fonts));
        WriteTaggedElements<FvLayer>(ar, PointersOf(Layers));
    }
    // Applied again before writing, so the trailer stored follows the current editor version.
    ApplyEditorVersionRule();
    ar.write_i32(TrailerValue);
    if (!legacy) chunk.End(ar);
}

void FvFedObject::ApplyEditorVersionRule() {
    if (!FormInfo) return;
    CCsvSplitter splitter;
    splitter.SetSeparator(",");
    // For example, EditorVersion "5,2,0" splits into three fields and the third reads 0, so
    // TrailerValue becomes 1. "5,2" or "5,2,7" leaves it as it was.
    if (splitter.Split(FormInfo->EditorVersion) >= 3 && ReadLeadingDecimal(splitter.GetField(2).text) == 0)
        TrailerValue = 1;
}

void FvFedObject::BuildObjectMap(std::uint32_t schema, bool) {
    ObjectMap.RemoveAll();
    std::vector<FvObject*> set_aside;
    // The first object with a number keeps it. A duplicate is set aside and renumbered only after
    // all layers and list cells are mapped, so it never takes a number that an object visited
    // later still holds.
    auto map_or_set_aside = [&](FvObject& object) {
        if (ObjectMap.IsFree(object.SeqNo))
            ObjectMap.SetAt(object.SeqNo, &object);
        else
            set_aside.push_back(&object);
    };
    for (const auto& layer : Layers) {
        std::int32_t index = 0;
        for (const auto& object : layer->Objects) {
            // Below schema 4 each top-level object takes its index in its layer. The first objects
            // of layers 0 and 1 then both get 0, and the second of them is set aside.
            if (schema < 4) object->SeqNo = index;
            map_or_set_aside(*object);
            ++index;
        }
    }
    for (const auto& layer : Layers)
        for (const auto& object : layer->Objects)
            if (object->GetObjectType() == kObjectTypeList) object->ForEachListCell(map_or_set_aside);
    for (FvObject* object : set_aside) AddToObjectMap(*object, true);
}

void FvFedObject::RebuildObjectMap(bool renumber) {
    ObjectMap.RemoveAll();
    // With renumber, top-level objects and their list cells are numbered 0, 1, 2, … in layer
    // order, each object followed by its cells.
    std::int32_t counter = 0;
    auto map = [&](FvObject& object) {
        if (renumber) object.SeqNo = counter;
        ObjectMap.SetAt(object.SeqNo, &object);
        ++counter;
    };
    for (const auto& layer : Layers) {
        for (const auto& object : layer->Objects) {
            map(*object);
            object->ForEachListCell(map);
        }
    }
}

void FvFedObject::AddToObjectMap(FvObject& object, bool new_identifier) {
    // The first object put into an empty map always gets 0, whatever it carried.
    if (ObjectMap.IsEmpty()) {
        object.SeqNo = 0;
    } else if (new_identifier || !ObjectMap.IsFree(object.SeqNo)) {
        // The current count is tried first; for example, objects mapped as 0..4 give 5. If the
        // count is taken, because the numbers have gaps, the smallest free number is used. The
        // INT32_MAX test keeps the cast from overflowing.
        const std::size_t count = ObjectMap.GetCount();
        const bool count_free =
            count <= static_cast<std::size_t>(INT32_MAX) && ObjectMap.IsFree(static_cast<std::int32_t>(count));
        object.SeqNo = count_free ? static_cast<std::int32_t>(count) : ObjectMap.SmallestFreeId();
    }
    ObjectMap.SetAt(object.SeqNo, &object);
}

bool FvFedObject::RemoveObject(FvObject* object, FvLayer* layer, bool renumber_draw_seq) {
    if (object == nullptr || layer == nullptr) return false;
    // Checked before detaching, while the layer still holds the object. Removing the last object
    // needs no renumbering.
    const bool was_last = !layer->Objects.empty() && layer->Objects.back().get() == object;
    std::unique_ptr<FvObject> removed = layer->DetachObject(object);
    if (!removed) return false;
    if (renumber_draw_seq && !was_last) layer->RenumberDrawSeq(false);

    // Unmaps only an entry that still points at this object, so a number shared with another
    // object leaves the other one mapped.
    auto unmap = [this](FvObject& o) {
        if (ObjectMap.Lookup(o.SeqNo) == &o) ObjectMap.RemoveKey(o.SeqNo);
    };
    unmap(*removed);
    removed->ForEachListCell(unmap);
    // Every group in every layer is told to forget the object. The object is destroyed when
    // removed leaves scope.
    ForEachGroup(*this, [object](FvGroup& group) { group.ForgetMember(object); });
    return true;
}

const FvFontDesc* FvFedObject::FindFont(std::int32_t font_no) const {
    // Linear search; if numbers repeat, the first matching font wins.
    const auto it = std::find_if(Fonts.begin(), Fonts.end(), [font_no](const auto& f) { return f->FontNo == font_no; });
    return it == Fonts.end() ? nullptr : it->get();
}

std::string FvFedObject::GetFontName(std::int32_t font_no) const {
    const FvFontDesc* font = FindFont(font_no);
    // An unknown font number gives an empty name, not an error.
    return font != nullptr ? font->FontName : std::string();
}

void FvFedObject::SetEmbedData(bool embed) {
    for (const auto& layer : Layers)
        for (const auto& object : layer->Objects) object->SetEmbedData(embed);
}

void FvFedObject::SetTempFileList(CTempFileList* list) {
    // Only top-level objects of the image and image-field types are given the list.
    for (const auto& layer : Layers)
        for (const auto& object : layer->Objects)
            if (const int type = object->GetObjectType(); type == kObjectTypeImage || type == kObjectTypeImageField)
                object->SetTempFileList(list);
}

void FvFedObject::SetOwners() {
    if (FormInfo) FormInfo->Owner = this;
    for (const auto& font : Fonts) font->Owner = this;
    for (const auto& layer : Layers) layer->Owner = this;
}

void FvFedObject::CopyFrom(const FvFedObject& source) {
    // Layers and fonts are appended to what this root already holds. Clone starts from an empty
    // root, so there the result is an exact copy.
    ReservedFlag = source.ReservedFlag;
    TrailerValue = source.TrailerValue;
    SaveMode = source.SaveMode;
    SaveModeExtra = source.SaveModeExtra;
    if (source.FormInfo) {
        if (FormInfo) {
            FormInfo->CopyFrom(*source.FormInfo);
            FormInfo->Owner = this;  // the copy took the source's owner; it stays ours
        } else
            FormInfo = source.FormInfo->CloneFor(this);
    }
    for (const auto& layer : source.Layers) Layers.push_back(layer->CloneFor(this));
    for (const auto& font : source.Fonts) Fonts.push_back(font->CloneFor(this));
    // Keeps the copied SeqNo values and maps this root's own copies, not the source's objects.
    RebuildObjectMap(false);
}

// ObjectMap is not updated for the objects of the added layer.
FvLayer* FvFedObject::AppendLayer(std::unique_ptr<FvLayer> layer) {
    layer->Owner = this;
    Layers.push_back(std::move(layer));
    return Layers.back().get();
}

FvFontDesc* FvFedObject::AppendFont(std::unique_ptr<FvFontDesc> font) {
    font->Owner = this;
    Fonts.push_back(std::move(font));
    return Fonts.back().get();
}

FvFormInfo* FvFedObject::SetFormInfo(std::unique_ptr<FvFormInfo> info) {
    info->Owner = this;
    FormInfo = std::move(info);
    return FormInfo.get();
}

// Its run-time class names no model base, so a reader that asks for an
// FvFedObject does not take it.
const CRuntimeClass FvFedObjectField::classFvFedObjectField{
    "FvFedObjectField", 20 | platform::archive::versionable_schema, nullptr, &FvFedObjectField::CreateObject};

std::unique_ptr<CObject> FvFedObjectField::CreateObject() { return std::make_unique<FvFedObjectField>(); }

const CRuntimeClass& FvFedObjectField::GetRuntimeClass() const { return classFvFedObjectField; }

void FvFedObjectField::CheckSignature(std::string_view text) const {
    // A field root must carry an empty signature; any text is refused.
    if (!text.empty()) ThrowBadForm(CArchiveException::Cause::bad_index);
}

std::unique_ptr<FvFedObject> FvFedObjectField::Clone() const {
    // Makes a field, so the copy keeps the field's run-time class and its signature check.
    auto copy = std::make_unique<FvFedObjectField>();
    copy->CopyFrom(*this);
    return copy;
}

}  // namespace fv

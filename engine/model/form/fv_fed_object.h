#pragma once
// FvFedObject: the root of one form. It owns the form information, the
// font table and the layers (each with its drawing objects), keeps the map
// from object identifier (SeqNo) to object, and reads and writes the whole
// form as the first object record of a form file.
//
// Tagged record (stored schema 20 or more): the chunk 0xF3F10100 holding
// the signature, the form information (its tag and chunk), a count and the
// fonts (tag and chunk each), a count and the layers likewise, and
// TrailerValue. Legacy record (schema below 20): no chunk; the signature
// from schema 1 on; the form information as an object record; fonts and
// layers as object lists; TrailerValue from schema 2 on.
//
// FvFedObjectField is a second root class with the same record and an
// empty signature, which a reader asking for an FvFedObject refuses.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/form/fv_font_desc.h"
#include "engine/model/form/fv_form_info.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/form/object_id_map.h"
#include "engine/model/serial/class_tags.h"
#include "engine/model/serial/object_base.h"
#include "engine/model/serial/save_mode.h"
#include "engine/model/serial/serial_class.h"

namespace fv {

class CTempFileList;

// The signatures that mark a form (compared byte for byte).
inline constexpr std::string_view kFormSignatureCurrent = "Folivra Ver8 Tarvel Quissen Ombrat";
inline constexpr std::string_view kFormSignatureLegacy = "Folivra Ver7.1 Tarvel Quissen Ombrat";

class FvFedObject : public FvObjectBase {
    FV_DECLARE_SERIAL(FvFedObject)
public:
    FvFedObject();
    ~FvFedObject() override;
    FvFedObject(const FvFedObject&) = delete;
    FvFedObject& operator=(const FvFedObject&) = delete;

    void Serialize(CArchive& ar) override;
    // Nothing: the root writes its own chunk inside Serialize.
    void SerializeTagged(CArchive&) override {}
    std::uint32_t GetClassTag() const override { return kTagFvFedObject; }
    // Storing: false in the legacy save mode.
    bool IsTaggedFormat(const CArchive& ar) const override;
    // Accepts either signature; anything else raises the archive exception
    // with cause bad_index.
    virtual void CheckSignature(std::string_view text) const;
    // SaveMode 0: the current signature; any other: the legacy one, and
    // SaveMode 3 then returns to 0.
    virtual std::string GetSignature();
    virtual std::unique_ptr<FvFedObject> Clone() const;

    // After a read (and before an interchange write, with schema 7): maps
    // every object and list cell; with a stored schema below 4 identifiers
    // restart at 0 in every layer; an identifier met twice is replaced by
    // AddToObjectMap. The map holds no null objects, so `fail_on_null` has
    // nothing to refuse.
    void BuildObjectMap(std::uint32_t schema, bool fail_on_null);
    // Empties the map and maps every object and cell again, numbering them
    // 0, 1, 2 … first when asked (a later duplicate replaces an earlier one).
    void RebuildObjectMap(bool renumber);
    // Maps the object under its SeqNo, or under a new identifier when asked
    // or when its own is taken: the entry count when that is free, else the
    // smallest free one. The first object of an empty map gets 0.
    void AddToObjectMap(FvObject& object, bool new_identifier);
    // Takes the object out of the layer (renumbering the drawing order when
    // asked and it was not the last), out of the identifier map (with the
    // cells of a list) and out of every group, and deletes it. False when
    // the layer does not hold it.
    bool RemoveObject(FvObject* object, FvLayer* layer, bool renumber_draw_seq);

    // The first font entry with that number, or null; its face name or "".
    const FvFontDesc* FindFont(std::int32_t font_no) const;
    std::string GetFontName(std::int32_t font_no) const;
    void SetEmbedData(bool embed);
    // Gives every picture object and picture field the list in which their
    // embedded pictures are placed.
    void SetTempFileList(CTempFileList* list);
    // Makes this root the owner of its form information, fonts and layers.
    void SetOwners();
    // Copies the modes and the form information, appends clones of the
    // source's layers and fonts, then maps the objects again.
    void CopyFrom(const FvFedObject& source);

    // Appending parts built in memory (they now belong to this root).
    FvLayer* AppendLayer(std::unique_ptr<FvLayer> layer);
    FvFontDesc* AppendFont(std::unique_ptr<FvFontDesc> font);
    FvFormInfo* SetFormInfo(std::unique_ptr<FvFormInfo> info);

    std::unique_ptr<FvFormInfo> FormInfo;
    std::vector<std::unique_ptr<FvFontDesc>> Fonts;
    std::vector<std::unique_ptr<FvLayer>> Layers;  // in drawing order
    std::int32_t ReservedFlag = 0;                 // copied, never stored
    std::int32_t TrailerValue = 0;                 // stored last in the record
    CObjectIdMap ObjectMap;
    std::int32_t SaveMode = kSaveModeCurrent;
    std::int32_t SaveModeExtra = 0;  // cleared together with SaveMode 3

private:
    void Load(CArchive& ar);
    void Store(CArchive& ar);
    void LoadTaggedParts(CArchive& ar);
    void LoadLegacyParts(CArchive& ar);
    // An EditorVersion whose third number is 0 sets TrailerValue to 1.
    void ApplyEditorVersionRule();
};

class FvFedObjectField : public FvFedObject {
    FV_DECLARE_SERIAL(FvFedObjectField)
public:
    // Accepts only its own (empty) signature.
    void CheckSignature(std::string_view text) const override;
    std::string GetSignature() override { return {}; }
    std::unique_ptr<FvFedObject> Clone() const override;
};

}  // namespace fv

#pragma once
// FvObject: the base of every drawing object of a form (lines, boxes,
// circles, arcs, polygons, texts, fields, lists, pictures, barcodes, OLE
// objects, groups). It holds what every object has (name, identifier,
// anchor point, background colour, drawing order, transparent and visible
// flags, pen end cap and join, owning layer), stores the common part of
// every object record, applies the common property codes, and provides the
// direction-aware geometry of rotated objects and unique default names.
//
// Common record (FvObject::Serialize): version (10 in the legacy save mode,
// else 21; read only when the object schema is 10 or more, else taken as
// 21), Name, SeqNo, ReservedValue, StartX, StartY, Transparent (0 or 1),
// BackColor, DrawSeq; from version 11 on the 16 reserved bytes; from
// version 21 on Visible (0 or 1), EndCap and Join.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/geometry.h"
#include "engine/model/properties/change_data_list.h"
#include "engine/model/properties/property_map.h"
#include "engine/model/serial/class_tags.h"
#include "engine/model/serial/object_base.h"
#include "engine/model/serial/serial_class.h"

namespace fv {

class CTempFileList;
class FvFedObject;
class FvGroup;
class FvLayer;

// Internal object types (GetObjectType). The automation's object-type
// enumeration differs; the drawing control maps between them.
enum FvObjectType : int {
    kObjectTypeObject = 0,  // FvObject and FvGraphic
    kObjectTypeText = 1,
    kObjectTypeLine = 2,
    kObjectTypeBox = 3,
    kObjectTypeCircle = 4,
    kObjectTypeArc = 5,
    kObjectTypePolygon = 6,
    kObjectTypeImage = 7,
    kObjectTypeData = 8,
    kObjectTypeBarcode = 9,
    kObjectTypeList = 10,
    kObjectTypeTextField = 11,
    kObjectTypeImageField = 12,
    kObjectTypeOle = 13,
    kObjectTypeGroup = 14,
    kObjectTypePdf417 = 17,  // FvPdf417 and FvMacroPdf
    kObjectTypeQR = 18,
};

// Answers of PrepareForLegacyFormat.
enum LegacyPreparation : int {
    kLegacyKeep = 0,       // stored as it is
    kLegacyRemove = 1,     // cannot be stored in the legacy format: removed and deleted
    kLegacyConverted = 2,  // kept after its values were adapted
};

// Directions of rotated objects: 1 upright (anchor top-left), 2 a quarter
// turn clockwise (anchor top-right), 3 upside down (anchor bottom-right), 4 a
// quarter turn anticlockwise (anchor bottom-left); any other value acts as 1.
enum FvDirection : int {
    kDirectionUpright = 1,
    kDirectionQuarter = 2,
    kDirectionUpsideDown = 3,
    kDirectionThreeQuarter = 4
};

// Property codes common to every drawing object.
enum CommonPropertyCode : std::uint16_t {
    kPropCodeBackColor = 2,
    kPropCodeTransparent = 3,
    kPropCodeStartX = 4,
    kPropCodeStartY = 5,
    kPropCodeName = 6,
    kPropCodeEndCap = 129,
    kPropCodeJoin = 130,
    kPropCodeVisible = 1000,
};

class FvObject : public FvObjectBase {
    FV_DECLARE_SERIAL(FvObject)
public:
    static constexpr std::uint32_t kFlagTransparent = 1;  // bit 0
    static constexpr std::uint32_t kFlagVisible = 2;      // bit 1

    FvObject();
    ~FvObject() override;
    FvObject(const FvObject&) = delete;
    FvObject& operator=(const FvObject&) = delete;

    void Serialize(CArchive& ar) override;
    void SerializeTagged(CArchive& ar) override;
    std::uint32_t GetClassTag() const override { return kTagFvObject; }
    // Loading: the object schema is 20 or more. Storing: not in the legacy
    // save mode of the object's form.
    bool IsTaggedFormat(const CArchive& ar) const override;

    // The object's bounds (widened by the pen when asked); empty here.
    virtual Rect GetRect(bool with_pen) const;
    // What drawing the object covers, rotation included; empty here.
    virtual Rect GetUpdateRect(bool with_pen) const;
    virtual void SetRect(const Rect& rect);
    // Non-zero when the area (or the point of a one-point area) hits the
    // object; classes may answer which part was hit.
    virtual int HitTest(const Rect& area) const;
    virtual int GetObjectType() const { return kObjectTypeObject; }
    // Applies the codes of the map that this class knows, recording real
    // changes in `records` (may be null).
    virtual void ApplyChanges(const CPropertyMap& changes, CChangeDataList* records);
    virtual void AssignDefaultName(FvFedObject& form);
    virtual int GetEditFlags() const { return 16; }
    virtual void Offset(const Size& d);
    virtual std::uint32_t GetForeColor() const { return 0; }
    // Position times to ÷ from on each axis.
    virtual void Scale(const Size& from, const Size& to);
    // The rectangle (left, top, right, bottom) of an object of that
    // direction and extents anchored at StartX, StartY.
    virtual Rect GetDirectedRect(int direction, std::int32_t width, std::int32_t height) const;
    // Takes the anchor and the extents of an object of that direction from
    // a rectangle.
    virtual void SetDirectedRect(std::int32_t& width, std::int32_t& height, int direction, const Rect& rect);
    // The anchor the object would have in `new_direction`.
    virtual Point GetAnchorPoint(int new_direction, int current_direction, std::int32_t width,
                                 std::int32_t height) const;
    virtual void SetSize(std::int32_t& width, std::int32_t& height, int direction);
    virtual std::int32_t GetFieldNumber() const { return -1; }
    virtual void SetFieldNumber(std::int32_t) {}
    // A Clone that belongs to `layer`; this object's Layer stays.
    virtual std::unique_ptr<FvObject> CloneForLayer(FvLayer* layer) const;
    // A new object of the same class made by CopyFrom; null for classes
    // that are never copied (FvObject, FvGraphic, FvGroup).
    virtual std::unique_ptr<FvObject> Clone() const { return nullptr; }
    virtual bool IsField() const { return false; }
    virtual bool HasProperty(std::uint16_t) const { return false; }
    // The member behind a property code and its value type (2 long, 3 text
    // ...); false for a code the class does not answer.
    virtual bool GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const;
    virtual void SetEmbedData(bool) {}
    // Asked before the form is saved in the legacy format (mode 1).
    virtual int PrepareForLegacyFormat(int) { return kLegacyKeep; }

    // The cells of a list field (columns outer, rows inner), which share the
    // form's identifier map and their list's layer; none for other objects.
    virtual void ForEachListCell(const std::function<void(FvObject&)>&) {}
    // Picture objects place their embedded pictures in these temporary files.
    virtual void SetTempFileList(CTempFileList*) {}

    // Every member but CreationStamp, Layer included.
    void CopyFrom(const FvObject& source);
    // A default name unique in the form: the base name (or, with NameMode 2,
    // the stem of the current name) and one more than the largest number
    // that other objects carry after that stem.
    void MakeUniqueName(FvFedObject& form, std::string_view base_name);
    // An empty object of the class of a tag in a layer's list; null for any
    // tag that makes no object (the caller skips its chunk).
    static std::unique_ptr<FvObject> CreateFromClassTag(std::uint32_t tag);

    bool IsTransparent() const { return (Flags & kFlagTransparent) != 0; }
    void SetTransparent(bool on) { SetFlag(kFlagTransparent, on); }
    bool IsVisible() const { return (Flags & kFlagVisible) != 0; }
    void SetVisible(bool on) { SetFlag(kFlagVisible, on); }
    // Whether the object's form is being stored in its legacy save mode.
    bool IsLegacySave() const;

    std::string Name;                                       // 6
    std::int32_t SeqNo = 1;                                 // object identifier, key of the form's identifier map
    std::int32_t ReservedValue = 0;                         // stored and copied, no other effect
    std::int32_t StartX = 0;                                // 4, anchor point in form units
    std::int32_t StartY = 0;                                // 5
    std::uint32_t BackColor = 0xFFFFFF;                     // 2, 0x00BBGGRR
    std::int32_t DrawSeq = 0;                               // drawing order in the layer, 1 = first drawn
    std::uint32_t Flags = kFlagTransparent | kFlagVisible;  // 3, 1000
    std::int32_t EndCap = 0;                                // 129, pen end-cap bits (0 round)
    std::int32_t Join = 0;                                  // 130, pen join bits (0 round)
    std::int32_t NameMode = 1;                     // 1: default names from the base name; 2: from the stem of Name
    FvLayer* Layer = nullptr;                      // the layer that holds the object
    FvGroup* ReservedWord = nullptr;               // copied, never stored; a PDF417 symbol may keep a group here
    std::array<std::uint8_t, 16> ReservedBlock{};  // stored from record version 11 on and copied
    std::uint32_t CreationStamp = 0;               // address plus time of creation; neither copied nor stored

protected:
    void SetFlag(std::uint32_t flag, bool on) { Flags = on ? Flags | flag : Flags & ~flag; }
    // The version word of a derived class's record: `current` outside the
    // legacy save mode, 10 in it; a record without one counts as
    // `when_absent`.
    std::uint32_t SerializeOwnVersion(CArchive& ar, std::uint32_t current, std::uint32_t when_absent) const;

private:
    void SerializeFlag(CArchive& ar, std::uint32_t flag);
};

}  // namespace fv

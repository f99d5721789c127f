#pragma once
// FvLayer: a named drawing plane of a form with its own visibility, its
// character grid (column width and row height for positions on the grid in
// LP mode) and its drawing objects in drawing order. The layer owns its
// objects.
//
// Record: DrawSeq, Name, VisibleAtDesign, VisibleAtPrint,
// TransparentAtDesign, TransparentAtPrint, GridSpacingX, GridSpacingY,
// PrintDpiX, PrintDpiY, LayerMode, LayerFlag, BackColor; the objects
// (object schema 20 or more: a count, then per object its class tag and
// chunk; older: an object list of object records); GridColor, GridType,
// GridAttach (from schema 1 on) and GridUnit (from schema 2 on). OffsetX
// and OffsetY are never stored.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/model/form/fv_object.h"
#include "engine/model/properties/change_data_list.h"
#include "engine/model/properties/property_map.h"
#include "engine/model/serial/class_tags.h"
#include "engine/model/serial/object_base.h"
#include "engine/model/serial/save_mode.h"
#include "engine/model/serial/serial_class.h"

namespace fv {

class FvFedObject;

// Property codes of a layer.
enum LayerPropertyCode : std::uint16_t {
    kPropCodeLayerDrawSeq = 71,
    kPropCodeLayerName = 72,
    kPropCodeVisibleAtDesign = 73,
    kPropCodeVisibleAtPrint = 74,
    kPropCodeTransparentAtDesign = 75,
    kPropCodeTransparentAtPrint = 76,
    kPropCodeGridSpacingX = 77,
    kPropCodeGridSpacingY = 78,
    kPropCodePrintDpiX = 79,
    kPropCodePrintDpiY = 80,
    kPropCodeLayerMode = 81,
    kPropCodeLayerFlag = 82,
    kPropCodeGridColor = 83,
    kPropCodeGridType = 84,
    kPropCodeGridAttach = 85,
    kPropCodeGridUnit = 102,
    kPropCodeLayerOffsetX = 1515,
    kPropCodeLayerOffsetY = 1516,
};

class FvLayer : public FvObjectBase {
    FV_DECLARE_SERIAL(FvLayer)
public:
    FvLayer();
    ~FvLayer() override;
    FvLayer(const FvLayer&) = delete;
    FvLayer& operator=(const FvLayer&) = delete;

    void Serialize(CArchive& ar) override;
    void SerializeTagged(CArchive& ar) override;
    std::uint32_t GetClassTag() const override { return kTagFvLayer; }

    // Every member but the object list (the owner included); then each of
    // the source's objects cloned for this layer is appended. Objects that
    // make no clone (groups) are left out.
    void CopyFrom(const FvLayer& source);
    std::unique_ptr<FvLayer> CloneFor(FvFedObject* form) const;
    std::unique_ptr<FvLayer> Clone() const;

    void ApplyChanges(const CPropertyMap& changes, CChangeDataList* records);
    // The owner's SaveMode (0 without an owner).
    std::int32_t GetSaveMode() const;
    // true: the last object's DrawSeq becomes the object count; false: the
    // objects are numbered 1, 2, 3 … in list order.
    void RenumberDrawSeq(bool last_only);

    // Grid positions: a position in form units to the nearest column or row
    // (halves away from zero; 0 when the spacing is 0), and back.
    std::int32_t PositionToColumn(std::int32_t position) const;
    std::int32_t PositionToRow(std::int32_t position) const;
    std::int32_t ColumnToPosition(std::int32_t column) const;
    std::int32_t RowToPosition(std::int32_t row) const;

    // Appends an object (it now belongs to this layer) and answers it.
    FvObject* AppendObject(std::unique_ptr<FvObject> object);
    // Takes the object out of the list and hands it back (null when it is
    // not in this layer).
    std::unique_ptr<FvObject> DetachObject(const FvObject* object);

    std::int32_t DrawSeq = 0;                        // 71
    std::string Name;                                // 72
    std::int32_t VisibleAtDesign = 1;                // 73
    std::int32_t VisibleAtPrint = 1;                 // 74
    std::int32_t TransparentAtDesign = 1;            // 75
    std::int32_t TransparentAtPrint = 1;             // 76
    std::int32_t GridSpacingX = 144000;              // 77, column width of the character grid
    std::int32_t GridSpacingY = 240000;              // 78, row height of the character grid
    std::int32_t PrintDpiX = 600;                    // 79
    std::int32_t PrintDpiY = 600;                    // 80
    std::int32_t LayerMode = 1;                      // 81: 1 normal, 2 LP mode (positions on the grid)
    std::int32_t LayerFlag = 1;                      // 82
    std::uint32_t BackColor = 0xFFFFFF;              // 2
    std::vector<std::unique_ptr<FvObject>> Objects;  // in drawing order
    std::uint32_t GridColor = 0xFFC8C8;              // 83
    std::int32_t GridType = 1;                       // 84
    std::int32_t GridAttach = 0;                     // 85
    std::int32_t GridUnit = 7;                       // 102
    std::int32_t OffsetX = 0;                        // 1515, print offset (never stored)
    std::int32_t OffsetY = 0;                        // 1516
    FvFedObject* Owner = nullptr;                    // the form root

private:
    void SerializeObjects(CArchive& ar);
    void ReadObjectList(CArchive& ar);
    void RemoveObjectsForLegacyFormat();
    void AdoptObjects();
};

}  // namespace fv

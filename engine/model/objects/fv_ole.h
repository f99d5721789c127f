#pragma once
// FvOle: an OLE object (a linked or embedded document of another
// application) placed on a form with an optional frame. It owns its client
// item (FvOleItem), which a form file stores inside the object's record;
// the drawing control keeps a picture of it in SnapshotFile (an enhanced
// metafile) for the pages it writes. On this platform the item is kept as
// read and never runs.
//
// Record: the FvObject part (a nested chunk when tagged), a version (11 in
// the legacy save mode, else 20; absent below object schema 10), OmitItem
// (from version 11 on), Width, Height, ItemExtent (cx, cy), the item as an
// object record unless OmitItem is set; from object schema 2 on Frame,
// LineStyle (16 bits), LineWidth, LineColor, KeepRatio. SnapshotFile is
// never stored.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/model/form/fv_object.h"
#include "engine/model/objects/fv_ole_item.h"

namespace fv {

enum OlePropertyCode : std::uint16_t {
    kPropCodeOleLineWidth = 9,
    kPropCodeOleLineStyle = 10,
    kPropCodeOleLineColor = 11,
    kPropCodeOleFrame = 12,
    kPropCodeOleWidth = 13,
    kPropCodeOleHeight = 14,
    kPropCodeOleKeepRatio = 61,
    kPropCodeOleSnapshotFile = 1002,
};

class FvOle : public FvObject {
    FV_DECLARE_SERIAL(FvOle)
public:
    FvOle();
    ~FvOle() override;

    void Serialize(CArchive& ar) override;
    // The chunk, with the end of its body told to the item being read.
    void SerializeTagged(CArchive& ar) override;
    std::uint32_t GetClassTag() const override { return kTagFvOle; }
    // (X, Y, X + Width, Y + Height); with the pen and Frame inflated by
    // (LineWidth + 3) / 2.
    Rect GetRect(bool with_pen) const override;
    Rect GetUpdateRect(bool with_pen) const override { return GetRect(with_pen); }
    // Takes the rectangle; with KeepRatio the size is fitted to the
    // proportions of ItemExtent.
    void SetRect(const Rect& rect) override;
    int GetObjectType() const override { return kObjectTypeOle; }
    void ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) override;
    void AssignDefaultName(FvFedObject& form) override;
    int GetEditFlags() const override { return 24; }
    std::unique_ptr<FvObject> Clone() const override;
    bool HasProperty(std::uint16_t code) const override;
    bool GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const override;
    // Set: the item is left out when the object is stored.
    void SetEmbedData(bool omit) override { OmitItem = omit ? 1 : 0; }

    // The frame, size, ItemExtent, KeepRatio and OmitItem, then the FvObject
    // members; the copy has no item and no snapshot.
    void CopyFrom(const FvOle& source);

    // Takes an item (it now belongs to this object); null removes it.
    void SetItem(std::unique_ptr<FvOleItem> item);
    FvOleItem* GetItem() const { return Item.get(); }

    std::int32_t Width = 0;          // 13
    std::int32_t Height = 0;         // 14
    Size ItemExtent;                 // natural size of the item, the aspect KeepRatio keeps
    std::int32_t KeepRatio = 1;      // 61
    std::int32_t Frame = 0;          // 12
    std::int16_t LineStyle = 1;      // 10
    std::int32_t LineWidth = 15000;  // 9
    std::uint32_t LineColor = 0;     // 11
    std::int32_t OmitItem = 0;       // the item is left out when stored
    std::string SnapshotFile;        // 1002

private:
    void InitDefaults();
    void SerializeItem(CArchive& ar);
    // Width and Height fitted to the proportions of ItemExtent by moving
    // the bottom-right corner.
    Size FittedSize(bool cover) const;

    std::unique_ptr<FvOleItem> Item;
    std::uint64_t chunk_end_ = 0;  // while a tagged record is read: where its body ends
};

}  // namespace fv

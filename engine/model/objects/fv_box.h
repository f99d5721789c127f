#pragma once
// FvBox: a rectangle with its top-left corner at (StartX, StartY) and
// optional rounded corners.
//
// Record: the FvGraphic part (a nested chunk when tagged), a version (10 in
// the legacy save mode, else 20; absent below object schema 10), Width,
// Height, RoundSize, Frame. A stored box is thus the chunk 0xF3F10503
// holding the chunk 0xF3F10501, which holds the chunk 0xF3F10500.

#include <cstdint>
#include <memory>

#include "engine/model/objects/fv_graphic.h"

namespace fv {

enum BoxPropertyCode : std::uint16_t {
    kPropCodeWidth = 13,
    kPropCodeHeight = 14,
    kPropCodeRoundSize = 15,
};

class FvBox : public FvGraphic {
    FV_DECLARE_SERIAL(FvBox)
public:
    FvBox();
    // Immediate drawing: a box of the rectangle with the pen and fill of
    // the template.
    FvBox(const Rect& rect, std::int32_t round_size, bool frame, const FvGraphic& attributes);
    ~FvBox() override;

    void Serialize(CArchive& ar) override;
    void SerializeTagged(CArchive& ar) override;
    std::uint32_t GetClassTag() const override { return kTagFvBox; }
    // (X, Y, X + Width, Y + Height); with the pen and Frame inflated by
    // (LineWidth + 3) / 2.
    Rect GetRect(bool with_pen) const override;
    Rect GetUpdateRect(bool with_pen) const override { return GetRect(with_pen); }
    // Takes the rectangle; a corner radius above half the smaller side
    // shrinks to it, a negative one becomes 0.
    void SetRect(const Rect& rect) override;
    // A point hits the outline (edges and rounded corners) within the pen
    // tolerance; an area hits the pen rectangle.
    int HitTest(const Rect& area) const override;
    int GetObjectType() const override { return kObjectTypeBox; }
    void ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) override;
    void AssignDefaultName(FvFedObject& form) override;
    int GetEditFlags() const override { return 25; }
    void Scale(const Size& from, const Size& to) override;
    std::unique_ptr<FvObject> Clone() const override;
    bool HasProperty(std::uint16_t code) const override;
    bool GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const override;

    void CopyFrom(const FvBox& source);

    std::int32_t Width = 0;      // 13
    std::int32_t Height = 0;     // 14
    std::int32_t RoundSize = 0;  // 15, corner radius; 0 square corners
    std::int32_t Frame = 1;      // 12, the outline is drawn and counts in the pen rectangle

private:
    void InitDefaults();
};

}  // namespace fv

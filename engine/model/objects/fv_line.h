#pragma once
// FvLine: a straight line from (StartX, StartY) to (EndX, EndY) with
// optional arrow heads at both ends.
//
// Record: the FvGraphic part (a nested chunk when tagged), a version (10 in
// the legacy save mode, else 21; absent below object schema 10, then 10),
// EndX, EndY; from version 21 on StartArrowType, EndArrowType,
// StartArrowExtent, EndArrowExtent, StartArrowLength, EndArrowLength.

#include <cstdint>
#include <memory>

#include "engine/model/objects/fv_graphic.h"

namespace fv {

enum LinePropertyCode : std::uint16_t {
    kPropCodeTextColor = 1,
    kPropCodeStartArrowExtent = 205,
    kPropCodeEndArrowExtent = 206,
    kPropCodeStartArrowLength = 207,
    kPropCodeEndArrowLength = 208,
    kPropCodeStartArrowType = 209,
    kPropCodeEndArrowType = 210,
};

// Arrow types: 0 none, 1 arrow (filled triangle), 2 open arrow (two
// strokes), 3 stealth arrow (notched), 4 diamond, 5 oval.
enum ArrowType : std::int32_t {
    kArrowNone = 0,
    kArrow = 1,
    kArrowOpen = 2,
    kArrowStealth = 3,
    kArrowDiamond = 4,
    kArrowOval = 5
};
// Extent and length factors multiply the pen width: 2 low, 3 middle, 5 high.
enum ArrowFactor : std::int32_t { kArrowFactorLow = 2, kArrowFactorMiddle = 3, kArrowFactorHigh = 5 };

// The geometry of one arrow head.
struct ArrowHead {
    Point base;   // where the line body ends
    Point wing1;  // the two outer corners of the head
    Point wing2;
    Point line_end;  // the far end of the head on the line
    Size size;       // length and width of the head
};

class FvLine : public FvGraphic {
    FV_DECLARE_SERIAL(FvLine)
public:
    FvLine();
    // Immediate drawing: a line between two points with the pen of the
    // template.
    FvLine(const Point* points, const FvGraphic& attributes);
    ~FvLine() override;

    void Serialize(CArchive& ar) override;
    void SerializeTagged(CArchive& ar) override;
    std::uint32_t GetClassTag() const override { return kTagFvLine; }
    // (StartX, StartY, EndX, EndY), not normalised; with the pen widened
    // over the arrow heads and inflated in the line's own direction.
    Rect GetRect(bool with_pen) const override;
    Rect GetUpdateRect(bool with_pen) const override { return GetRect(with_pen); }
    void SetRect(const Rect& rect) override;
    int HitTest(const Rect& area) const override;
    int GetObjectType() const override { return kObjectTypeLine; }
    void ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) override;
    void AssignDefaultName(FvFedObject& form) override;
    void Offset(const Size& d) override;
    std::uint32_t GetForeColor() const override { return LineColor; }
    void Scale(const Size& from, const Size& to) override;
    std::unique_ptr<FvObject> Clone() const override;
    bool HasProperty(std::uint16_t code) const override;
    bool GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const override;

    void CopyFrom(const FvLine& source);

    // The head at the start point (which 1) or the end point (which 2);
    // false when that end has none or the line has no length.
    bool CalcArrowHead(int which, ArrowHead& head) const;

    std::int32_t EndX = 0;                               // 33
    std::int32_t EndY = 0;                               // 34
    std::int32_t StartArrowExtent = kArrowFactorMiddle;  // 205
    std::int32_t EndArrowExtent = kArrowFactorMiddle;    // 206
    std::int32_t StartArrowLength = kArrowFactorMiddle;  // 207
    std::int32_t EndArrowLength = kArrowFactorMiddle;    // 208
    std::int32_t StartArrowType = kArrowNone;            // 209
    std::int32_t EndArrowType = kArrowNone;              // 210

private:
    void InitDefaults();
};

}  // namespace fv

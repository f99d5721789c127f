#pragma once
// FvGraphic: the base of the line-art objects (lines, boxes, circles, arcs,
// polygons). It adds the pen and the fill to FvObject. A bare FvGraphic is
// never stored in a form and makes no clone; the renderer builds short-lived
// instances as attribute templates for the frames and rules it draws.
//
// Record: the FvObject part (a nested chunk when tagged), a version (10 in
// the legacy save mode, else 20; absent below object schema 10, then 10),
// FillPattern (16 bits), FillColor, LineStyle (16 bits), LineWidth,
// LineColor.

#include <cstdint>
#include <memory>

#include "engine/model/form/fv_object.h"

namespace fv {

enum GraphicPropertyCode : std::uint16_t {
    kPropCodeFillColor = 7,
    kPropCodeFillPattern = 8,
    kPropCodeLineWidth = 9,
    kPropCodeLineStyle = 10,
    kPropCodeLineColor = 11,
    kPropCodeFrame = 12,
    kPropCodeEndX = 33,  // the second point of lines and circles
    kPropCodeEndY = 34,
};

// Stored fill patterns: 0 none, 1 solid, 2-7 bitmap patterns 1-6, 8-13
// hatches (horizontal, vertical, forward diagonal, backward diagonal,
// cross, diagonal cross), 100-121 gradations.
enum FillPatternCode : std::int16_t { kFillNone = 0, kFillSolid = 1 };
// Stored line styles: 0 none, 1 solid, 2 dash, 3 dot, 4 dash-dot,
// 5 dash-dot-dot.
enum LineStyleCode : std::int16_t {
    kLineNone = 0,
    kLineSolid = 1,
    kLineDash = 2,
    kLineDot = 3,
    kLineDashDot = 4,
    kLineDashDotDot = 5
};

class FvGraphic : public FvObject {
    FV_DECLARE_SERIAL(FvGraphic)
public:
    FvGraphic();
    // Immediate drawing: a default object that takes from the template only
    // Transparent, BackColor and the pen and fill.
    struct AttributesOf {
        const FvGraphic& source;
    };
    explicit FvGraphic(AttributesOf attributes);
    ~FvGraphic() override;

    void Serialize(CArchive& ar) override;
    void SerializeTagged(CArchive& ar) override;
    std::uint32_t GetClassTag() const override { return kTagFvGraphic; }
    void SetRect(const Rect&) override {}
    void ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) override;
    std::uint32_t GetForeColor() const override { return FillColor; }
    bool GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const override;

    // The pen and fill, then the FvObject members.
    void CopyFrom(const FvGraphic& source);

    std::int16_t FillPattern = kFillNone;  // 8
    std::uint32_t FillColor = 0;           // 7, 0x00BBGGRR
    std::int16_t LineStyle = kLineSolid;   // 10
    std::int32_t LineWidth = 15000;        // 9, form units
    std::uint32_t LineColor = 0;           // 11

protected:
    // Half the pen and a little more: how far a framed outline reaches out.
    std::int64_t FrameInflation() const { return (std::int64_t{LineWidth} + 3) / 2; }

private:
    void InitDefaults();
};

}  // namespace fv

#pragma once
// FvCircle: an ellipse inscribed in a rectangle. The ellipse is held twice,
// as its rectangle ((StartX, StartY) and the opposite corner (EndX, EndY))
// and as centre and radii; every operation updates both together.
//
// Record: the FvGraphic part (a nested chunk when tagged), a version (10 in
// the legacy save mode, else 20; absent below object schema 10), EndX,
// EndY, CenterX, CenterY, RadiusX, RadiusY, Frame.

#include <cstdint>
#include <memory>

#include "engine/model/objects/fv_graphic.h"

namespace fv {

enum CirclePropertyCode : std::uint16_t {
    kPropCodeCenterX = 117,
    kPropCodeCenterY = 118,
    kPropCodeRadiusX = 119,
    kPropCodeRadiusY = 120,
};

class FvCircle : public FvGraphic {
    FV_DECLARE_SERIAL(FvCircle)
public:
    FvCircle();
    ~FvCircle() override;

    void Serialize(CArchive& ar) override;
    void SerializeTagged(CArchive& ar) override;
    std::uint32_t GetClassTag() const override { return kTagFvCircle; }
    // (X, Y, EndX, EndY) as stored; with the pen and Frame inflated by
    // (LineWidth + 3) / 2.
    Rect GetRect(bool with_pen) const override;
    Rect GetUpdateRect(bool with_pen) const override { return GetRect(with_pen); }
    // The corners as given; centre and radii from the normalised rectangle
    // (integer halves).
    void SetRect(const Rect& rect) override;
    // A point hits the pen-wide ring of the ellipse; an area the pen
    // rectangle.
    int HitTest(const Rect& area) const override;
    int GetObjectType() const override { return kObjectTypeCircle; }
    // After the codes: centre or radii given rebuild the rectangle; then a
    // corner given rebuilds centre and radii from it (so centre and radii
    // win when both arrive).
    void ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) override;
    void AssignDefaultName(FvFedObject& form) override;
    int GetEditFlags() const override { return 24; }
    void Offset(const Size& d) override;
    std::unique_ptr<FvObject> Clone() const override;
    bool HasProperty(std::uint16_t code) const override;
    bool GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const override;

    void CopyFrom(const FvCircle& source);

    std::int32_t EndX = 0;     // 33
    std::int32_t EndY = 0;     // 34
    std::int32_t CenterX = 0;  // 117
    std::int32_t CenterY = 0;  // 118
    std::int32_t RadiusX = 0;  // 119
    std::int32_t RadiusY = 0;  // 120
    std::int32_t Frame = 1;    // 12

protected:
    // The rectangle from GetRect without the pen, normalised and inflated by 1.
    Rect HitRect() const;

private:
    void InitDefaults();
};

}  // namespace fv

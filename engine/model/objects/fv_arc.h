#pragma once
// FvArc: an elliptic arc, chord or pie slice cut from the ellipse of an
// FvCircle by two angles. Angles are in 1/100 degree from the positive x
// axis, growing clockwise on the page (y grows downwards); the curve covers
// the angles from EndAngle up to StartAngle.
//
// Record: the FvCircle part (a nested chunk when tagged), a version (10 in
// the legacy save mode, else 20; absent below object schema 10), ArcType,
// StartAngle, EndAngle.

#include <cstdint>
#include <memory>

#include "engine/model/objects/fv_circle.h"

namespace fv {

enum ArcPropertyCode : std::uint16_t {
    kPropCodeArcType = 27,
    kPropCodeStartAngle = 39,
    kPropCodeEndAngle = 40,
};

enum ArcTypeCode : std::int32_t { kArcArc = 1, kArcChord = 2, kArcPie = 3 };

class FvArc : public FvCircle {
    FV_DECLARE_SERIAL(FvArc)
public:
    FvArc();
    ~FvArc() override;

    void Serialize(CArchive& ar) override;
    void SerializeTagged(CArchive& ar) override;
    std::uint32_t GetClassTag() const override { return kTagFvArc; }
    // A point hits the covered part of the ring, or the chord, or the two
    // radii of a pie.
    int HitTest(const Rect& area) const override;
    int GetObjectType() const override { return kObjectTypeArc; }
    void ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) override;
    void AssignDefaultName(FvFedObject& form) override;
    int GetEditFlags() const override { return 26; }
    std::unique_ptr<FvObject> Clone() const override;
    bool HasProperty(std::uint16_t code) const override;
    bool GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const override;

    void CopyFrom(const FvArc& source);

    // The point of the ellipse (centre, radii) at the angle; the anchor
    // point when both radii make it degenerate.
    Point GetAnglePoint(std::int32_t angle) const;
    // The angle of a point around the centre, 0 up to below 36000.
    std::int32_t GetPointAngle(std::int32_t x, std::int32_t y) const;

    std::int32_t ArcType = kArcArc;  // 27: 1 arc, 2 chord, 3 pie
    std::int32_t StartAngle = 0;     // 39
    std::int32_t EndAngle = 0;       // 40

private:
    void InitDefaults();
};

}  // namespace fv

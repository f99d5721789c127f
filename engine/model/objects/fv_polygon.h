#pragma once
// FvPolygon: a polyline, polygon or smooth curve through a list of
// vertices (absolute form coordinates). The anchor (StartX, StartY) is the
// origin given at construction and does not follow the vertices. The
// polygon owns its vertex array, whose capacity grows in steps of 10.
//
// Record: the FvGraphic part (a nested chunk when tagged), a version (20 in
// both save modes; absent below object schema 10), PolyType, the vertex
// count, Frame, then the vertices as count pairs of 32-bit x, y. A count
// that is negative or longer than the rest of the file is refused.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/model/objects/fv_graphic.h"
#include "engine/model/objects/spline_curve.h"

namespace fv {

enum PolygonPropertyCode : std::uint16_t {
    kPropCodePolyType = 30,
    kPropCodePolyCount = 121,    // read
    kPropCodeVertex = 180,       // one vertex (CPolygonVertex)
    kPropCodeVertexCount = 181,  // set
};

enum PolyTypeCode : std::int32_t { kPolyLine = 1, kPolyPolygon = 2, kPolyCurve = 3, kPolyClosedCurve = 4 };

class FvPolygon : public FvGraphic {
    FV_DECLARE_SERIAL(FvPolygon)
public:
    // The curve is sampled 20 times per distinct vertex.
    static constexpr std::int32_t kSamplesPerVertex = 20;
    static constexpr std::int32_t kCapacityStep = 10;

    FvPolygon();
    // Immediate drawing: an empty polygon at the origin with the pen and
    // fill of the template; the caller sets PolyType and adds the vertices.
    FvPolygon(const Point& origin, bool frame, const FvGraphic& attributes);
    ~FvPolygon() override;

    void Serialize(CArchive& ar) override;
    void SerializeTagged(CArchive& ar) override;
    std::uint32_t GetClassTag() const override { return kTagFvPolygon; }
    // The bounds of the vertices (of the curve's samples too, for a curve
    // of more than two distinct vertices), normalised; (0, 0, 0, 0) without
    // vertices.
    Rect GetRect(bool with_pen) const override;
    Rect GetUpdateRect(bool with_pen) const override { return GetRect(with_pen); }
    // Stretches the vertices from the current bounds onto the rectangle.
    void SetRect(const Rect& rect) override;
    // A point: the 1-based number of the first edge it hits (for a curve,
    // of the vertex-to-vertex span that holds it), 0 for none.
    int HitTest(const Rect& area) const override;
    int GetObjectType() const override { return kObjectTypePolygon; }
    void ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) override;
    void AssignDefaultName(FvFedObject& form) override;
    int GetEditFlags() const override { return 24; }
    void Offset(const Size& d) override;
    std::unique_ptr<FvObject> Clone() const override;
    bool HasProperty(std::uint16_t code) const override;
    bool GetPropertyPtr(std::uint16_t code, const void*& value, int& type) const override;
    // The legacy format has no curves: a curve becomes a polyline and a
    // closed curve a polygon (answer 2 in the legacy mode).
    int PrepareForLegacyFormat(int mode) override;

    void CopyFrom(const FvPolygon& source);

    // Appends a vertex, dropping one equal to the last; a full array grows
    // by 10.
    void AddPoint(const Point& point);
    std::int32_t GetCapacity() const { return static_cast<std::int32_t>(Vertices.size()); }
    bool IsCurve() const { return PolyType == kPolyCurve || PolyType == kPolyClosedCurve; }
    // The spline through the vertices (the first once more at the end for a
    // closed curve).
    void BuildCurve(CSplineCurve& curve) const;

    std::int32_t Frame = 1;                // 12, the outline counts in the pen rectangle
    std::int32_t PolyType = kPolyPolygon;  // 30
    std::int32_t PolyCount = 0;            // 181 / 121, vertices in use
    std::vector<Point> Vertices;           // size() is the capacity; the first PolyCount are in use

private:
    void InitDefaults();
    void ReadVertices(CArchive& ar);
    // The points whose connecting edges make the outline: the vertices, or
    // the samples of the curve.
    std::vector<Point> OutlinePoints(const CSplineCurve& curve) const;
};

}  // namespace fv

// Lines, boxes, circles, arcs and polygons.

#include "engine/model/objects/fv_arc.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_circle.h"
#include "engine/model/objects/fv_line.h"
#include "engine/model/objects/fv_polygon.h"
#include "tools/formc/vocabulary_parts.h"

namespace formc {
namespace {

using namespace fv;

// Attributes go in this order: those every object shares, then pen and fill, then the line's own.
// The arrow attributes start from 0 for type and 3 for extent and length.
ElementKind LineKind() {
    KindBuilder<FvLine> k("FvLine");
    AddObjectAttributes(k);
    AddGraphicAttributes(k);
    k.Int("EndX", &FvLine::EndX, 0)
        .Int("EndY", &FvLine::EndY, 0)
        .Int("StartArrowType", &FvLine::StartArrowType, 0)
        .Int("EndArrowType", &FvLine::EndArrowType, 0)
        .Int("StartArrowExtent", &FvLine::StartArrowExtent, 3)
        .Int("EndArrowExtent", &FvLine::EndArrowExtent, 3)
        .Int("StartArrowLength", &FvLine::StartArrowLength, 3)
        .Int("EndArrowLength", &FvLine::EndArrowLength, 3);
    return k.Build();
}

ElementKind BoxKind() {
    KindBuilder<FvBox> k("FvBox");
    AddObjectAttributes(k);
    AddGraphicAttributes(k);
    k.Int("Width", &FvBox::Width, 0)
        .Int("Height", &FvBox::Height, 0)
        .Int("RoundSize", &FvBox::RoundSize, 0)
        .Int("Frame", &FvBox::Frame, 1);
    return k.Build();
}

// Written as a template so FvArc can reuse it. The FvCircle member pointers work with
// KindBuilder<FvArc> because the builder accepts members of a base class, so C must be FvCircle or
// derive from it.
template <class C>
void AddCircleAttributes(KindBuilder<C>& k) {
    AddObjectAttributes(k);
    AddGraphicAttributes(k);
    k.Int("EndX", &FvCircle::EndX, 0)
        .Int("EndY", &FvCircle::EndY, 0)
        .Int("CenterX", &FvCircle::CenterX, 0)
        .Int("CenterY", &FvCircle::CenterY, 0)
        .Int("RadiusX", &FvCircle::RadiusX, 0)
        .Int("RadiusY", &FvCircle::RadiusY, 0)
        .Int("Frame", &FvCircle::Frame, 1);
}

ElementKind CircleKind() {
    KindBuilder<FvCircle> k("FvCircle");
    AddCircleAttributes(k);
    return k.Build();
}

ElementKind ArcKind() {
    KindBuilder<FvArc> k("FvArc");
    AddCircleAttributes(k);
    // An arc is a circle's attributes plus ArcType, StartAngle and EndAngle.
    k.Int("ArcType", &FvArc::ArcType, 1).Int("StartAngle", &FvArc::StartAngle, 0).Int("EndAngle", &FvArc::EndAngle, 0);
    return k.Build();
}

// The vertices in use, as <Point X="…" Y="…"/> in order.
ChildContent PolygonPoints() {
    return ChildContent{"Point",
                        [](const FvObjectBase& o, XmlWriter& out, const WriteContext&) {
                            const auto& polygon = static_cast<const FvPolygon&>(o);
                            // Only the first PolyCount vertices are written; any spare capacity in
                            // Vertices is left out.
                            for (std::int32_t i = 0; i < polygon.PolyCount; ++i) {
                                out.StartElement("Point");
                                out.Attribute("X", IntegerText(polygon.Vertices[i].x));
                                out.Attribute("Y", IntegerText(polygon.Vertices[i].y));
                                out.EndElement();
                            }
                        },
                        [](FvObjectBase& o, const std::vector<const XmlElement*>& found, const ReadContext&) {
                            auto& polygon = static_cast<FvPolygon&>(o);
                            const std::size_t step = FvPolygon::kCapacityStep;
                            // The vertex array is rebuilt zero-filled, rounded up to a multiple of
                            // kCapacityStep. For a step s, n points give ceil(n/s)*s entries, so 5
                            // points with a step of 4 give 8. No points give an empty array.
                            polygon.Vertices.assign((found.size() + step - 1) / step * step, Point{});
                            for (std::size_t i = 0; i < found.size(); ++i) {
                                const std::string* x = found[i]->FindAttribute("X");
                                const std::string* y = found[i]->FindAttribute("Y");
                                // Both coordinates are required, and each is range-checked as a
                                // signed 32-bit value.
                                if (x == nullptr || y == nullptr) throw FormError("a <Point> needs X and Y");
                                polygon.Vertices[i] =
                                    Point{static_cast<std::int32_t>(ParseInteger(*x, INT32_MIN, INT32_MAX)),
                                          static_cast<std::int32_t>(ParseInteger(*y, INT32_MIN, INT32_MAX))};
                            }
                            // The count is set only after every point has parsed, so an error
                            // above leaves PolyCount as it was.
                            polygon.PolyCount = static_cast<std::int32_t>(found.size());
                        }};
}

ElementKind PolygonKind() {
    KindBuilder<FvPolygon> k("FvPolygon");
    AddObjectAttributes(k);
    AddGraphicAttributes(k);
    // The points are child content, written after all attributes.
    k.Int("PolyType", &FvPolygon::PolyType, 2).Int("Frame", &FvPolygon::Frame, 1).Content(PolygonPoints());
    return k.Build();
}

}  // namespace

// Kinds are appended in this order, which is also the order FindObjectKind searches.
void AddLineArtKinds(std::vector<ElementKind>& kinds) {
    kinds.push_back(LineKind());
    kinds.push_back(BoxKind());
    kinds.push_back(CircleKind());
    kinds.push_back(ArcKind());
    kinds.push_back(PolygonKind());
}

}  // namespace formc

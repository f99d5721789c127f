#pragma once
// Points and rectangles between the engine's geometry and the device
// context's: the same integers, in two vocabularies because the device
// layer lies below the engine.

#include <span>
#include <vector>

#include "engine/base/geometry.h"
#include "platform/gdi/gdi_types.h"

namespace fv {

inline platform::gdi::Point ToGdi(const Point& p) { return platform::gdi::Point{p.x, p.y}; }
inline Point FromGdi(const platform::gdi::Point& p) { return Point{p.x, p.y}; }
inline platform::gdi::Rect ToGdi(const Rect& r) { return platform::gdi::Rect{r.left, r.top, r.right, r.bottom}; }

inline std::vector<platform::gdi::Point> ToGdi(std::span<const Point> points) {
    std::vector<platform::gdi::Point> out;
    out.reserve(points.size());
    for (const Point& p : points) out.push_back(ToGdi(p));
    return out;
}

inline std::vector<Point> FromGdi(std::span<const platform::gdi::Point> points) {
    std::vector<Point> out;
    out.reserve(points.size());
    for (const platform::gdi::Point& p : points) out.push_back(FromGdi(p));
    return out;
}

}  // namespace fv

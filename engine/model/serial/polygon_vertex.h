#pragma once
// CPolygonVertex: one vertex of a polygon as a property value (code 180): a
// leading 32-bit value carried unchanged, the vertex's index and its point.

#include <cstdint>

#include "engine/base/geometry.h"
#include "engine/model/serial/archive_types.h"

namespace fv {

class CPolygonVertex {
public:
    std::int32_t leading = 0;
    std::int32_t index = 0;
    Point point;

    // Archive form: the leading value and the index, then x and y (16 bytes;
    // a change record counts the vertex as 20).
    void Serialize(CArchive& ar);
    bool operator==(const CPolygonVertex&) const = default;
};

}  // namespace fv

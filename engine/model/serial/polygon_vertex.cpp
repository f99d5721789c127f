/*
 * Writes or reads the four 32-bit fields in one fixed order (leading, index, x, y); both branches
 * must keep it.
 */
#include "engine/model/serial/polygon_vertex.h"

namespace fv {

void CPolygonVertex::Serialize(CArchive& ar) {
    if (ar.is_storing()) {
        ar.write_i32(leading);
        ar.write_i32(index);
        ar.write_i32(point.x);
        ar.write_i32(point.y);
    } else {
        leading = ar.read_i32();
        index = ar.read_i32();
        point.x = ar.read_i32();
        point.y = ar.read_i32();
    }
}

}  // namespace fv

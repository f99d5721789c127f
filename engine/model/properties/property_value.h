#pragma once
// A property value of any type of the property-type table, held by value.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>

#include "engine/base/geometry.h"
#include "engine/model/core/byte_buffer.h"
#include "engine/model/properties/property_types.h"
#include "engine/model/serial/polygon_vertex.h"
#include "engine/model/serial/string_list.h"

namespace fv {

// monostate: no value; int16_t: type 1; int32_t: types 2 and 6; string
// (UTF-8): types 3 and 7; Rect: type 4; Point: type 5 (a pair); then
// vertex (9), bytes (10) and string list (11).
using PropertyValue = std::variant<std::monostate, std::int16_t, std::int32_t, std::string, Rect, Point, CPolygonVertex,
                                   CByteBuffer, CStringList>;

// The value as the type a property's member has; std::invalid_argument when
// the map was given a value of another type for the code.
template <typename T>
const T& PropertyValueAs(const PropertyValue& value, std::uint16_t code) {
    if (const T* v = std::get_if<T>(&value)) return *v;
    throw std::invalid_argument("property " + std::to_string(code) + " holds a value of another type");
}

}  // namespace fv

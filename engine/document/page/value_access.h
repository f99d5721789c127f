#pragma once
// Reading a stored value as the type a record writes it in, whatever the
// change record happens to hold: the writers of both document forms take
// their values through these.

#include <cstdint>

#include "engine/model/properties/property_value.h"

namespace fv {

template <class T>
T ValueOr(const PropertyValue& value, T fallback) {
    if (const T* held = std::get_if<T>(&value)) return *held;
    return fallback;
}

// A 16-bit value may arrive as a 32-bit one and the other way round.
inline std::int32_t IntegerOf(const PropertyValue& value) {
    if (const auto* v = std::get_if<std::int16_t>(&value)) return *v;
    return ValueOr<std::int32_t>(value, 0);
}

}  // namespace fv

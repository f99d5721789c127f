#pragma once
// Which drawing-object properties may be used where: each property id (a
// number of the automation layer, the row of a member, not its dispatch id)
// is allowed on layers in AP mode, in LP mode or both, and a few only on
// some kinds of object (TextColor not on lines and boxes, ListText and
// FvListCell only on lists, EndColumn and EndRow only on lines, FvPdf417
// and FvQR only on their own kinds).

#include <cstdint>
#include <string_view>

namespace fv {

inline constexpr std::uint32_t kValidityModeAP = 1;  // bit 0
inline constexpr std::uint32_t kValidityModeLP = 2;  // bit 1

struct PropertyValidity {
    int id;
    std::string_view name;
    std::uint32_t modes;
};

// The table entry of an id; null for an id without one (83-85, 97, others).
const PropertyValidity* FindPropertyValidity(int id);

// Whether the property may be used on an object of `object_type` (internal
// type) in a layer of internal mode `layer_mode` (1 AP, anything else LP).
bool IsPropertyValid(int layer_mode, int object_type, int id);

// Raises 0x800A01A6 with message 20003 when IsPropertyValid is false (an id
// without an entry included).
void CheckPropertyValidity(int layer_mode, int object_type, int id);

}  // namespace fv

#pragma once
// Property code 93 of directed objects: a new direction that keeps the
// object's rectangle at its top-left corner.

#include <cstdint>

#include "engine/model/form/fv_object.h"
#include "engine/model/properties/change_data_list.h"
#include "engine/model/properties/property_value.h"

namespace fv {

// The anchor moves to where GetAnchorPoint puts it for the new direction;
// `direction` takes the value (recorded as 93), StartX and StartY the anchor
// (recorded as 4 and 5).
void ApplyTurnKeepingAnchor(FvObject& object, std::int32_t& direction, std::int32_t width, std::int32_t height,
                            const PropertyValue& value, CChangeDataList* records);

}  // namespace fv

/*
 * Applies property 93, a new direction, to a rotated object. The anchor for the new direction is
 * first worked out from the current bounds. Then the direction, StartX and StartY are each changed
 * and recorded, so the object's left and top edges stay where they were.
 */
#include "engine/model/form/turn_keeping_anchor.h"

#include "engine/model/properties/change_operations.h"

namespace fv {

namespace {
constexpr std::uint16_t kPropCodeTurnKeepingAnchor = 93;
}  // namespace

void ApplyTurnKeepingAnchor(FvObject& object, std::int32_t& direction, std::int32_t width, std::int32_t height,
                            const PropertyValue& value, CChangeDataList* records) {
    const std::int32_t new_direction = PropertyValueAs<std::int32_t>(value, kPropCodeTurnKeepingAnchor);
    // Asked before the turn: the anchor follows from the current rectangle.
    const Point anchor = object.GetAnchorPoint(new_direction, direction, width, height);
    ApplyLongChange(records, kPropCodeTurnKeepingAnchor, direction, new_direction);
    ApplyLongChange(records, kPropCodeStartX, object.StartX, anchor.x);
    ApplyLongChange(records, kPropCodeStartY, object.StartY, anchor.y);
}

}  // namespace fv

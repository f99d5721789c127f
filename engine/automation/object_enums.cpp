/*
 * Maps each fol enumeration value to the model's internal code and back. It dispatches on FolEnum
 * to the matching pair of functions of enum_mappings.h. FolObjectTypeOf forwards object types the
 * same way. The result for a value outside an enumeration comes from those functions.
 */
#include "engine/automation/object_enums.h"

#include "engine/automation/enum_mappings.h"

namespace fv {

std::int32_t FolToInternal(FolEnum enumeration, std::int32_t value) {
    // The switch names every FolEnum member. The return after it is reached only for a FolEnum
    // value outside those members, such as one cast from an integer. That value gives kFolOutside,
    // the same result as a value the enumeration does not know.
    switch (enumeration) {
    case FolEnum::kFillPattern: return FillPatternToInternal(value);
    case FolEnum::kLineStyle: return LineStyleToInternal(value);
    case FolEnum::kArcType: return ArcTypeToInternal(value);
    case FolEnum::kPolyType: return PolyTypeToInternal(value);
    case FolEnum::kBarcodeType: return BarcodeTypeToInternal(value);
    case FolEnum::kDirection: return DirectionToInternal(value);
    case FolEnum::kAngle: return AngleToInternal(value);
    case FolEnum::kAlignment: return AlignmentToInternal(value);
    case FolEnum::kVerticalAlignment: return VerticalAlignmentToInternal(value);
    case FolEnum::kDecorateLine: return DecorateLineToInternal(value);
    case FolEnum::kBarAdjust: return BarAdjustToInternal(value);
    case FolEnum::kArrowType: return ArrowTypeToInternal(value);
    case FolEnum::kArrowExtent: return ArrowExtentToInternal(value);
    case FolEnum::kTextEffects: return TextEffectsToInternal(value);
    }
    return kFolOutside;
}

std::int32_t InternalToFol(FolEnum enumeration, std::int32_t internal) {
    // A FolEnum value outside the named members gives 0 here.
    switch (enumeration) {
    case FolEnum::kFillPattern: return FillPatternFromInternal(internal);
    case FolEnum::kLineStyle: return LineStyleFromInternal(internal);
    case FolEnum::kArcType: return ArcTypeFromInternal(internal);
    case FolEnum::kPolyType: return PolyTypeFromInternal(internal);
    case FolEnum::kBarcodeType: return BarcodeTypeFromInternal(internal);
    case FolEnum::kDirection: return DirectionFromInternal(internal);
    case FolEnum::kAngle: return AngleFromInternal(internal);
    case FolEnum::kAlignment: return AlignmentFromInternal(internal);
    case FolEnum::kVerticalAlignment: return VerticalAlignmentFromInternal(internal);
    case FolEnum::kDecorateLine: return DecorateLineFromInternal(internal);
    case FolEnum::kBarAdjust: return BarAdjustFromInternal(internal);
    case FolEnum::kArrowType: return ArrowTypeFromInternal(internal);
    case FolEnum::kArrowExtent: return ArrowExtentFromInternal(internal);
    case FolEnum::kTextEffects: return TextEffectsFromInternal(internal);
    }
    return 0;
}

std::int32_t FolObjectTypeOf(int internal_type) { return ObjectTypeFromInternal(internal_type); }

}  // namespace fv

#pragma once
// Between the fol enumerations of the host and the model's internal codes.
// Each ...ToInternal gives kNotInEnumeration for a value outside its
// enumeration (the caller raises the enumeration's error, MessageOfMapping);
// each ...FromInternal gives a default for any internal value it does not
// know and never fails.

#include <cstdint>

namespace fv {

inline constexpr std::int32_t kNotInEnumeration = -999;

// The internal code a ...ToInternal gave; for kNotInEnumeration the
// automation error `scode` with the message `message_id` is raised.
std::int32_t InternalOrRaise(std::int32_t internal, std::uint32_t scode, std::uint32_t message_id);

std::int32_t UnitToInternal(std::int32_t value);  // folUnit -> unit id
std::int32_t UnitFromInternal(std::int32_t unit_id);
std::int32_t BarcodeTypeToInternal(std::int32_t value);
std::int32_t BarcodeTypeFromInternal(std::int32_t internal);
std::int32_t DirectionToInternal(std::int32_t value);
std::int32_t DirectionFromInternal(std::int32_t internal);
std::int32_t AlignmentToInternal(std::int32_t value);
std::int32_t AlignmentFromInternal(std::int32_t internal);
// folVerticalAlignment and folArcType share one mapping.
std::int32_t VerticalAlignmentToInternal(std::int32_t value);
std::int32_t VerticalAlignmentFromInternal(std::int32_t internal);
std::int32_t ArcTypeToInternal(std::int32_t value);
std::int32_t ArcTypeFromInternal(std::int32_t internal);
std::int32_t FillPatternToInternal(std::int32_t value);
std::int32_t FillPatternFromInternal(std::int32_t internal);
std::int32_t LineStyleToInternal(std::int32_t value);
std::int32_t LineStyleFromInternal(std::int32_t internal);
std::int32_t PolyTypeToInternal(std::int32_t value);
std::int32_t PolyTypeFromInternal(std::int32_t internal);
std::int32_t DecorateLineToInternal(std::int32_t value);
std::int32_t DecorateLineFromInternal(std::int32_t internal);
// folAngle <-> hundredths of a degree; reading rounds to the nearest
// quarter turn (half away from zero).
std::int32_t AngleToInternal(std::int32_t value);
std::int32_t AngleFromInternal(std::int32_t internal);
std::int32_t BarAdjustToInternal(std::int32_t value);  // folBarAdjust of AdjustType
std::int32_t BarAdjustFromInternal(std::int32_t internal);
std::int32_t CharacterRatioToInternal(std::int32_t value);
std::int32_t CharacterRatioFromInternal(std::int32_t internal);
std::int32_t DocumentHeaderToInternal(std::int32_t value);
std::int32_t SeparatorTypeToInternal(std::int32_t value);
std::int32_t PdfEccSelectToInternal(std::int32_t value);
std::int32_t ArrowTypeToInternal(std::int32_t value);
std::int32_t ArrowTypeFromInternal(std::int32_t internal);
// folArrowExtent and folArrowLength share one mapping.
std::int32_t ArrowExtentToInternal(std::int32_t value);
std::int32_t ArrowExtentFromInternal(std::int32_t internal);
std::int32_t TextEffectsToInternal(std::int32_t value);
std::int32_t TextEffectsFromInternal(std::int32_t internal);
// folLayerMode of a layer's internal mode (2: LP).
std::int32_t LayerModeFromInternal(std::int32_t internal);
// folObjectType of an internal object type (0 for groups and the base).
std::int32_t ObjectTypeFromInternal(int internal_type);
// The DEVMODE paper code of a form's internal paper id (256, the user
// size, for any id without one).
std::int32_t PaperSizeOfPaperId(std::int32_t paper_id);

}  // namespace fv

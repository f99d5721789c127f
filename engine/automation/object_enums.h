#pragma once
// The fol enumerations the drawing-object members take and give, and the
// conversions between them and the model's internal codes (the tables live
// with the enumerations; this is the drawing-object wrapper's view of them).

#include <cstdint>

namespace fv {

enum class FolEnum {
    kFillPattern,
    kLineStyle,
    kArcType,
    kPolyType,
    kBarcodeType,
    kDirection,
    kAngle,
    kAlignment,
    kVerticalAlignment,
    kDecorateLine,
    kBarAdjust,
    kArrowType,
    kArrowExtent,  // also the arrow lengths
    kTextEffects,
};

// The internal value of an enumeration value; kFolOutside when the value is
// not one of the enumeration's.
inline constexpr std::int32_t kFolOutside = -999;
std::int32_t FolToInternal(FolEnum enumeration, std::int32_t value);
// The enumeration value of an internal value (a default for any other).
std::int32_t InternalToFol(FolEnum enumeration, std::int32_t internal);

// folObjectType of an internal object type (0 for groups and the base).
std::int32_t FolObjectTypeOf(int internal_type);

}  // namespace fv

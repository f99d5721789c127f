/*
 * Translates between the host's fol enumeration values and the model's internal codes. Most
 * mappings are small tables: Through uses the host value as an index, and Back searches for the
 * index whose entry matches and returns a per-mapping fallback when none does. Sparse or offset
 * cases use range checks or arithmetic instead, as for fill patterns and angles. Failure on the
 * way in is the sentinel kNotInEnumeration, which InternalOrRaise turns into an automation error;
 * the way back always yields some host value.
 */
#include "engine/automation/enum_mappings.h"

#include <cmath>
#include <cstdlib>

#include "engine/automation/object_error.h"
#include "engine/base/units.h"

namespace fv {

namespace {

// A value of an enumeration 0 … count-1 through a table.
template <std::size_t N>
std::int32_t Through(const std::int32_t (&table)[N], std::int32_t value) {
    // Negative values and values past the end both fail: Through(kDirections, 2) gives 2, and
    // Through(kDirections, 4) gives kNotInEnumeration.
    return value >= 0 && value < static_cast<std::int32_t>(N) ? table[value] : kNotInEnumeration;
}

// The enumeration value whose table entry is `internal`; `fallback` when none.
template <std::size_t N>
std::int32_t Back(const std::int32_t (&table)[N], std::int32_t internal, std::int32_t fallback) {
    // A linear search where the first match wins; the tables hold at most 11 entries.
    for (std::size_t i = 0; i < N; ++i)
        if (table[i] == internal) return static_cast<std::int32_t>(i);
    return fallback;
}

// Eleven entries, one per folBarcodeType 0 to 10; folBarcodeNw7 (0) goes to internal 5.
constexpr std::int32_t kBarcodeTypes[] = {5, 1, 3, 2, 4, 6, 11, 12, 13, 15, 16};
constexpr std::int32_t kDirections[] = {1, 3, 2, 4};
constexpr std::int32_t kAlignments[] = {1, 2, 3, 4};
constexpr std::int32_t kThreeStep[] = {1, 2, 3};  // vertical alignment, arc type
constexpr std::int32_t kPolyTypes[] = {2, 1, 3, 4};
// The last two entries are crossed: folDecorateLineDouble (6) goes to 7 and folDecorateLineBold
// (7) goes to 6.
constexpr std::int32_t kDecorateLines[] = {0, 1, 2, 3, 4, 5, 7, 6};
// The index is the negated folAngle, so folAngle180 (-2) becomes 18000 hundredths of a degree.
constexpr std::int32_t kAngles[] = {0, 9000, 18000, 27000};  // folAngle0, -1, -2, -3
constexpr std::int32_t kBarAdjusts[] = {1, 2, 3, 4};
// Back uses fallback 1 (middle) here, not 0, because index 0 is the low value.
constexpr std::int32_t kArrowExtents[] = {2, 3, 5};

// Six blocks with distinct results, so the inverse is unambiguous: 2 goes to 8, 8 goes to 2, 14
// goes to 104, 18 goes to 100, and 22 to 35 go to 108 to 121.
std::int32_t FillPatternTable(std::int32_t value) {
    if (value == 0 || value == 1) return value;
    if (value >= 2 && value <= 7) return value + 6;
    if (value >= 8 && value <= 13) return value - 6;
    if (value >= 14 && value <= 17) return value + 90;
    if (value >= 18 && value <= 21) return value + 82;
    if (value >= 22 && value <= 35) return value + 86;
    return kNotInEnumeration;
}

}  // namespace

// On success the internal code is returned unchanged, so a call can wrap a ...ToInternal inline.
std::int32_t InternalOrRaise(std::int32_t internal, std::uint32_t scode, std::uint32_t message_id) {
    if (internal == kNotInEnumeration) RaiseObjectError(scode, message_id);
    return internal;
}

std::int32_t UnitToInternal(std::int32_t value) { return UnitIdOfFolUnit(value); }
std::int32_t UnitFromInternal(std::int32_t unit_id) { return FolUnitOfUnitId(unit_id); }

std::int32_t BarcodeTypeToInternal(std::int32_t value) { return Through(kBarcodeTypes, value); }
std::int32_t BarcodeTypeFromInternal(std::int32_t internal) { return Back(kBarcodeTypes, internal, 0); }

std::int32_t DirectionToInternal(std::int32_t value) { return Through(kDirections, value); }
// Internal 1 (left to right) and anything unknown read as 0.
std::int32_t DirectionFromInternal(std::int32_t internal) { return Back(kDirections, internal, 0); }

std::int32_t AlignmentToInternal(std::int32_t value) { return Through(kAlignments, value); }
std::int32_t AlignmentFromInternal(std::int32_t internal) { return Back(kAlignments, internal, 0); }

std::int32_t VerticalAlignmentToInternal(std::int32_t value) { return Through(kThreeStep, value); }
std::int32_t VerticalAlignmentFromInternal(std::int32_t internal) { return Back(kThreeStep, internal, 0); }
std::int32_t ArcTypeToInternal(std::int32_t value) { return Through(kThreeStep, value); }
std::int32_t ArcTypeFromInternal(std::int32_t internal) { return Back(kThreeStep, internal, 0); }

std::int32_t FillPatternToInternal(std::int32_t value) { return FillPatternTable(value); }
// A brute-force inverse over every host value; an unmatched internal code reads as 0 (none).
std::int32_t FillPatternFromInternal(std::int32_t internal) {
    for (std::int32_t value = 0; value <= 35; ++value)
        if (FillPatternTable(value) == internal) return value;
    return 0;
}

// Host 0 to 5 pass through as they are; reading back, internal 0 and any unknown code both give 0.
std::int32_t LineStyleToInternal(std::int32_t value) { return value >= 0 && value <= 5 ? value : kNotInEnumeration; }
std::int32_t LineStyleFromInternal(std::int32_t internal) { return internal >= 1 && internal <= 5 ? internal : 0; }

std::int32_t PolyTypeToInternal(std::int32_t value) { return Through(kPolyTypes, value); }
std::int32_t PolyTypeFromInternal(std::int32_t internal) { return Back(kPolyTypes, internal, 0); }

std::int32_t DecorateLineToInternal(std::int32_t value) { return Through(kDecorateLines, value); }
std::int32_t DecorateLineFromInternal(std::int32_t internal) { return Back(kDecorateLines, internal, 0); }

// Only 0, -1, -2 and -3 are accepted; any positive value is refused.
std::int32_t AngleToInternal(std::int32_t value) { return value <= 0 ? Through(kAngles, -value) : kNotInEnumeration; }
std::int32_t AngleFromInternal(std::int32_t internal) {
    // C++ % keeps the sign: for 13500, 1.5 rounds to 2 and gives 180, which maps to -2; for -9000
    // the result is -90, plus 360 is 270, which maps to -3; for 35000, 3.89 rounds to 4 and 360 %
    // 360 is 0.
    const double quarters = std::round(static_cast<double>(internal % 36000) / 9000.0);  // half away from zero
    std::int32_t degrees = static_cast<std::int32_t>(quarters) * 90 % 360;
    if (degrees < 0) degrees += 360;
    switch (degrees) {
    case 90: return -1;
    case 180: return -2;
    case 270: return -3;
    default: return 0;
    }
}

std::int32_t BarAdjustToInternal(std::int32_t value) { return Through(kBarAdjusts, value); }
// Internal 1 and anything unknown read as 0.
std::int32_t BarAdjustFromInternal(std::int32_t internal) { return Back(kBarAdjusts, internal, 0); }

std::int32_t CharacterRatioToInternal(std::int32_t value) {
    return value == 0 || value == 1 ? value : kNotInEnumeration;
}
// Any internal value other than 1 reads back as 0.
std::int32_t CharacterRatioFromInternal(std::int32_t internal) { return internal == 1 ? 1 : 0; }

// Used by CXUserHeader::SetFlags; no reverse mapping exists.
std::int32_t DocumentHeaderToInternal(std::int32_t value) {
    return value == 0 || value == 1 ? value : kNotInEnumeration;
}

// Accepts 1 to 3 as they are, so 0 is refused.
std::int32_t SeparatorTypeToInternal(std::int32_t value) {
    return value >= 1 && value <= 3 ? value : kNotInEnumeration;
}

std::int32_t PdfEccSelectToInternal(std::int32_t value) { return value == 1 || value == 2 ? value : kNotInEnumeration; }

std::int32_t ArrowTypeToInternal(std::int32_t value) { return value >= 0 && value <= 5 ? value : kNotInEnumeration; }
std::int32_t ArrowTypeFromInternal(std::int32_t internal) { return internal >= 1 && internal <= 5 ? internal : 0; }

std::int32_t ArrowExtentToInternal(std::int32_t value) { return Through(kArrowExtents, value); }
std::int32_t ArrowExtentFromInternal(std::int32_t internal) { return Back(kArrowExtents, internal, 1); }

std::int32_t TextEffectsToInternal(std::int32_t value) { return value >= 0 && value <= 5 ? value : kNotInEnumeration; }
// 0 to 5 read back as themselves; anything else reads as 1.
std::int32_t TextEffectsFromInternal(std::int32_t internal) {
    return internal >= 0 && internal <= 5 && internal != 1 ? internal : 1;
}

// Only internal mode 2 is LP; every other mode reads as AP.
std::int32_t LayerModeFromInternal(std::int32_t internal) { return internal == 2 ? 1 : 0; }

// The numbering differs between the two sides: internal 8 and 9 go to folData (8) and folBarcode
// (7), and internal 11 to 13 go to 12, 10 and 11. Unlisted types read as folLabel.
std::int32_t ObjectTypeFromInternal(int internal_type) {
    switch (internal_type) {
    case 1: return 0;    // fixed text: folLabel
    case 2: return 1;    // folLine
    case 3: return 2;    // folBox
    case 4: return 3;    // folCircle
    case 5: return 4;    // folArc
    case 6: return 5;    // folPolygon
    case 7: return 6;    // picture: folPicture
    case 8: return 8;    // data field: folData
    case 9: return 7;    // 1-D barcode: folBarcode
    case 10: return 9;   // folList
    case 11: return 12;  // text field: folText
    case 12: return 10;  // picture field: folImage
    case 13: return 11;  // folOle
    case 17: return 13;  // folPdf417
    case 18: return 14;  // folQR
    default: return 0;
    }
}

// The results are standard Windows DMPAPER codes.
std::int32_t PaperSizeOfPaperId(std::int32_t paper_id) {
    switch (paper_id) {
    case 0: return 8;     // A3
    case 1: return 12;    // B4
    case 2: return 9;     // A4
    case 3: return 13;    // B5
    case 4: return 11;    // A5
    case 5: return 43;    // postcard
    default: return 256;  // user size, and any id without a paper
    }
}

}  // namespace fv

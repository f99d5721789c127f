/*
 * Checks the conversions between automation enumeration values and the engine's internal values. A
 * table of Mapping records drives one loop. Every listed pair must convert forward and, where a
 * reverse function exists, back again. Values outside the enumeration must give kNotInEnumeration,
 * and an unknown internal value must read as a set fallback. Further tests cover one-way mappings,
 * angles rounded to quarter turns, object types, paper sizes, and the FolEnum view over the same
 * tables.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/automation/enum_mappings.h"
#include "engine/automation/fol_enums.h"
#include "engine/automation/object_enums.h"

namespace {

using namespace fv;
using Map = std::function<std::int32_t(std::int32_t)>;

// A null from_internal marks a mapping that has no reverse function in this table. Angle is such a
// mapping, and its reading is checked in its own test.
struct Mapping {
    const char* name;
    Map to_internal;
    Map from_internal;
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;  // enumeration value, internal value
    std::vector<std::int32_t> refused;                         // values outside the enumeration
    std::int32_t fallback;                                     // reading an unknown internal value
    // This is the internal value fed to from_internal, which must answer with fallback. For
    // example, Unit reads 10 as 1, and ArrowExtent reads 4 as 1.
    std::int32_t unknown_internal;
};

std::vector<Mapping> Mappings() {
    // The fill pattern table is built in runs. Values 0 and 1 map to themselves. 2–7 map to 8–13,
    // and 8–13 map back to 2–7. 14–17 map to 104–107, 18–21 to 100–103, and 22–35 to 108–121. For
    // example, v=14 gives 104 + 0 = 104, which matches the FolEnum check further down. 36 is the
    // first refused value.
    std::vector<std::pair<std::int32_t, std::int32_t>> fills = {{0, 0}, {1, 1}};
    for (int v = 2; v <= 7; ++v) fills.push_back({v, v + 6});
    for (int v = 8; v <= 13; ++v) fills.push_back({v, v - 6});
    for (int v = 14; v <= 17; ++v) fills.push_back({v, 104 + v - 14});
    for (int v = 18; v <= 21; ++v) fills.push_back({v, 100 + v - 18});
    for (int v = 22; v <= 35; ++v) fills.push_back({v, 108 + v - 22});
    return {
        {"Unit",
         UnitToInternal,
         UnitFromInternal,
         {{0, 2}, {1, 3}, {2, 11}, {3, 9}, {4, 6}, {5, 12}, {6, 13}},
         {-1, 7},
         1,
         10},
        {"BarcodeType",
         BarcodeTypeToInternal,
         BarcodeTypeFromInternal,
         {{0, 5}, {1, 1}, {2, 3}, {3, 2}, {4, 4}, {5, 6}, {6, 11}, {7, 12}, {8, 13}, {9, 15}, {10, 16}},
         {-1, 11},
         0,
         14},
        {"Direction", DirectionToInternal, DirectionFromInternal, {{0, 1}, {1, 3}, {2, 2}, {3, 4}}, {4, -1}, 0, 0},
        {"Alignment", AlignmentToInternal, AlignmentFromInternal, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}, {4}, 0, 9},
        {"VerticalAlignment",
         VerticalAlignmentToInternal,
         VerticalAlignmentFromInternal,
         {{0, 1}, {1, 2}, {2, 3}},
         {3},
         0,
         4},
        {"ArcType", ArcTypeToInternal, ArcTypeFromInternal, {{0, 1}, {1, 2}, {2, 3}}, {-1, 3}, 0, 0},
        {"FillPattern", FillPatternToInternal, FillPatternFromInternal, fills, {36, -1}, 0, 99},
        {"LineStyle",
         LineStyleToInternal,
         LineStyleFromInternal,
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}},
         {6},
         0,
         6},
        {"PolyType", PolyTypeToInternal, PolyTypeFromInternal, {{0, 2}, {1, 1}, {2, 3}, {3, 4}}, {4}, 0, 7},
        {"DecorateLine",
         DecorateLineToInternal,
         DecorateLineFromInternal,
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 7}, {7, 6}},
         {8},
         0,
         8},
        {"Angle", AngleToInternal, nullptr, {{0, 0}, {-1, 9000}, {-2, 18000}, {-3, 27000}}, {1, -4, 90}, 0, 0},
        {"BarAdjust", BarAdjustToInternal, BarAdjustFromInternal, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}, {4}, 0, 7},
        {"CharacterRatio", CharacterRatioToInternal, CharacterRatioFromInternal, {{0, 0}, {1, 1}}, {2}, 0, 5},
        {"ArrowType",
         ArrowTypeToInternal,
         ArrowTypeFromInternal,
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}},
         {6},
         0,
         9},
        {"ArrowExtent", ArrowExtentToInternal, ArrowExtentFromInternal, {{0, 2}, {1, 3}, {2, 5}}, {3}, 1, 4},
        {"TextEffects",
         TextEffectsToInternal,
         TextEffectsFromInternal,
         {{0, 0}, {2, 2}, {3, 3}, {4, 4}, {5, 5}},
         {6},
         1,
         9},
    };
}

TEST(EnumMappings, EveryValueMapsBothWaysAndOutsidersAreRefused) {
    for (const Mapping& m : Mappings()) {
        // Each pair is checked in both directions. The reverse check catches two enumeration
        // values that would map to one internal value.
        for (auto [value, internal] : m.pairs) {
            EXPECT_EQ(m.to_internal(value), internal) << m.name << " " << value;
            if (m.from_internal) {
                EXPECT_EQ(m.from_internal(internal), value) << m.name << " " << internal;
            }
        }
        for (std::int32_t value : m.refused) EXPECT_EQ(m.to_internal(value), kNotInEnumeration) << m.name << value;
        if (m.from_internal) {
            // Only mappings with a reverse function are asked how they read an internal value they
            // do not know.
            EXPECT_EQ(m.from_internal(m.unknown_internal), m.fallback) << m.name;
        }
    }
    // Single-way mappings.
    EXPECT_EQ(DocumentHeaderToInternal(1), 1);
    // A value outside a one-way mapping is refused with the same kNotInEnumeration as in the
    // table.
    EXPECT_EQ(DocumentHeaderToInternal(2), kNotInEnumeration);
    EXPECT_EQ(SeparatorTypeToInternal(folSeparatorTab), 3);
    EXPECT_EQ(SeparatorTypeToInternal(0), kNotInEnumeration);
    EXPECT_EQ(PdfEccSelectToInternal(folPdfEccLevel), 2);
    EXPECT_EQ(PdfEccSelectToInternal(3), kNotInEnumeration);
    // Layer mode reads 2 as LP. Every other value, including 1 and 7, reads as AP.
    EXPECT_EQ(LayerModeFromInternal(2), folLayerModeLP);
    EXPECT_EQ(LayerModeFromInternal(1), folLayerModeAP);
    EXPECT_EQ(LayerModeFromInternal(7), folLayerModeAP);
}

TEST(EnumMappings, AnglesReadAsTheNearestQuarterTurn) {
    // Angles round to the nearest quarter turn, and a value exactly halfway rounds up: 4499 gives
    // 0, but 4500 gives -1. Angles wrap around a full turn. -9000 reads like 27000 (-3), and 40500
    // reads like 4500 (-1). 31500, halfway between 27000 and 36000, rounds up to 36000 and so
    // reads 0.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {0, 0},     {4499, 0},   {4500, -1},  {9000, -1},   {13500, -2}, {18000, -2}, {27000, -3},
        {36000, 0}, {-9000, -3}, {-4500, -3}, {-18000, -2}, {40500, -1}, {31500, 0},
    };
    for (auto [internal, value] : cases) EXPECT_EQ(AngleFromInternal(internal), value) << internal;
}

TEST(EnumMappings, ObjectTypesAndPaperSizes) {
    // Internal types 14 and 0 have no automation type and give 0.
    const std::pair<int, std::int32_t> types[] = {
        {1, folLabel},   {2, folLine},    {3, folBox},     {4, folCircle}, {5, folArc},   {6, folPolygon},
        {7, folPicture}, {8, folData},    {9, folBarcode}, {10, folList},  {11, folText}, {12, folImage},
        {13, folOle},    {17, folPdf417}, {18, folQR},     {14, 0},        {0, 0}};
    for (auto [internal, value] : types) EXPECT_EQ(FolObjectTypeOf(internal), value) << internal;
    // Paper ids 0–5 map to their codes. Any other id, such as 6 or -1, gives 256, and 256 itself
    // also maps to 256.
    const std::pair<std::int32_t, std::int32_t> papers[] = {{0, 8},  {1, 12},    {2, 9},   {3, 13},  {4, 11},
                                                            {5, 43}, {256, 256}, {6, 256}, {-1, 256}};
    for (auto [id, code] : papers) EXPECT_EQ(PaperSizeOfPaperId(id), code) << id;
}

// FolToInternal and InternalToFol pick the table by FolEnum, so they must agree with the direct
// functions above. Direction 9 gives kFolOutside here rather than kNotInEnumeration.
TEST(EnumMappings, TheDrawingObjectsViewAgreesWithTheTables) {
    EXPECT_EQ(FolToInternal(FolEnum::kFillPattern, 14), 104);
    EXPECT_EQ(InternalToFol(FolEnum::kFillPattern, 104), 14);
    EXPECT_EQ(FolToInternal(FolEnum::kArrowExtent, 2), 5);
    EXPECT_EQ(FolToInternal(FolEnum::kDirection, 9), kFolOutside);
    EXPECT_EQ(InternalToFol(FolEnum::kAngle, 13500), -2);
}

}  // namespace

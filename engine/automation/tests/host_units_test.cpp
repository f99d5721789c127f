/*
 * Tests conversions between the host's chosen unit and form units for lengths, font sizes and grid
 * positions, along with the errors raised outside each range. The boolean argument widens what is
 * accepted: negatives for lengths and zero for font sizes. For grid conversions it selects the X
 * spacing instead of the Y.
 */
#include "engine/automation/host_units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/automation/object_error.h"
#include "engine/automation/tests/fixture_support.h"
#include "engine/base/units.h"
#include "engine/model/form/fv_layer.h"

namespace fv {
namespace {

using testing::ErrorOf;

// The seven units a host can choose, as unit ids.
std::vector<int> HostUnits() {
    std::vector<int> units;
    for (int fol = 0; fol <= 6; ++fol) units.push_back(UnitIdOfFolUnit(fol));
    return units;
}

// Pitches (characters and lines per inch) grow finer than a form unit can
// tell apart only far beyond what a form uses.
TEST(HostUnits, WholeValuesRoundTripInEveryUnit) {
    for (int unit : HostUnits()) {
        for (double value : {1.0, 7.0, 25.0, 100.0, 1000.0, 1999.0}) {
            const std::int32_t form_units = HostToFormUnits(value, unit, true);
            EXPECT_EQ(FormUnitsToHost(form_units, unit), value) << "unit " << unit << ", value " << value;
        }
    }
}

TEST(HostUnits, KnownLengths) {
    // Each input is one inch, or 1440000 form units, so one twip is 1000 form units and one tenth
    // of a point is 2000.
    EXPECT_EQ(HostToFormUnits(25.4, kUnitMm, false), 1440000);  // an inch
    EXPECT_EQ(HostToFormUnits(100, kUnitInch100, false), 1440000);
    EXPECT_EQ(HostToFormUnits(1440, kUnitTwip, false), 1440000);
    EXPECT_EQ(HostToFormUnits(720, kUnitPoint10, false), 1440000);
    // 1440000 / 25.4 = 56692.9 form units per mm, so 56693 gives 1, and a negative length keeps
    // its sign.
    EXPECT_EQ(FormUnitsToHost(56693, kUnitMm), 1);
    EXPECT_EQ(FormUnitsToHost(-1440000, kUnitMm100), -2540);
}

TEST(HostUnits, LengthsOutsideTheFormOrNegativeWhereRefusedRaise20040) {
    // The largest coordinate in 1/100 mm; its floor is accepted, while anything past its ceiling
    // is refused even with negatives allowed, as are NaN and infinity.
    const double max_mm100 = kMaxFormCoordinate / 566.9291338582677;
    EXPECT_EQ(ErrorOf([] { HostToFormUnits(-1, kUnitMm100, false); }).message, kMsgLength);
    EXPECT_EQ(ErrorOf([] { HostToFormUnits(-1, kUnitMm100, true); }).scode, 0u);
    EXPECT_EQ(ErrorOf([&] { HostToFormUnits(std::floor(max_mm100), kUnitMm100, false); }).scode, 0u);
    for (double bad : {std::ceil(max_mm100) + 1, -std::ceil(max_mm100) - 1, 1e300, -1e300,
                       std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        const auto error = ErrorOf([&] { HostToFormUnits(bad, kUnitMm100, true); });
        EXPECT_EQ(error.scode, kErrInvalidValue) << bad;
        EXPECT_EQ(error.message, kMsgLength) << bad;
        EXPECT_EQ(error.description, "座標、幅、高さの値が不正です。") << bad;
    }
}

TEST(HostUnits, FontSizesConvertAndKeepTheirRange) {
    EXPECT_EQ(HostToFontSize(105, kUnitPoint10, false), 1050);  // 10.5 pt
    EXPECT_EQ(FontSizeToHost(1050, kUnitPoint10), 105);
    // 10.5 pt × 25.4 / 72 = 3.704 mm, reported as 370 hundredths.
    EXPECT_EQ(FontSizeToHost(1050, kUnitMm100), 370);  // 10.5 pt = 3.70 mm
    EXPECT_EQ(HostToFontSize(0, kUnitPoint10, true), 0);
    // 3000 tenths of a point (300 pt) is the largest size accepted, and 3001 is refused.
    EXPECT_EQ(HostToFontSize(3000, kUnitPoint10, false), 30000);
    for (double bad : {0.0, -1.0, 3001.0, 1e12}) {
        const auto error = ErrorOf([&] { HostToFontSize(bad, kUnitPoint10, false); });
        EXPECT_EQ(error.scode, kErrInvalidValue) << bad;
        // Either message is accepted here; the two checks below fix kMsgFontSize for zero without
        // the flag and for a negative even with it.
        EXPECT_TRUE(error.message == kMsgFontSize || error.message == kMsgLength) << bad;
    }
    EXPECT_EQ(ErrorOf([] { HostToFontSize(0, kUnitPoint10, false); }).message, kMsgFontSize);
    EXPECT_EQ(ErrorOf([] { HostToFontSize(-5, kUnitPoint10, true); }).message, kMsgFontSize);
}

TEST(HostUnits, GridPositionsRoundHalfAwayFromZeroAndNeedAGrid) {
    FvLayer layer;
    layer.GridSpacingX = 144000;
    layer.GridSpacingY = 240000;
    EXPECT_EQ(FormUnitsToGrid(288000, layer, true), 2);
    // 216000 / 144000 = 1.5, which rounds to 2, and -1.5 rounds to -2.
    EXPECT_EQ(FormUnitsToGrid(216000, layer, true), 2);  // 1.5 columns
    EXPECT_EQ(FormUnitsToGrid(-216000, layer, true), -2);
    // false selects GridSpacingY: 480000 / 240000 = 2.
    EXPECT_EQ(FormUnitsToGrid(480000, layer, false), 2);
    EXPECT_EQ(GridToFormUnits(3, layer, false), 720000);
    // 20000 columns of 144000 form units go past the coordinate range.
    EXPECT_EQ(ErrorOf([&] { GridToFormUnits(20000, layer, true); }).message, kMsgLength);
    layer.GridSpacingX = 0;
    // With no grid spacing the position is 0, not a division by zero.
    EXPECT_EQ(FormUnitsToGrid(288000, layer, true), 0);
}

}  // namespace
}  // namespace fv

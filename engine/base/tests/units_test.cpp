/*
 * Checks the unit table, the conversions to and from form units, their overflow checks, the
 * host-unit mapping, and CDeviceScale's pixel arithmetic, each against worked values.
 */
#include "engine/base/units.h"

#include <gtest/gtest.h>

#include "engine/base/app_exception.h"
#include "engine/base/engine_strings.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/image_surface.h"

namespace fv {
namespace {

struct Conversion {
    const char* what;
    std::int32_t (*convert)();
    std::int32_t expected;
};

TEST(Units, ConversionsTruncateLinearValuesAndRoundPitches) {
    // 10 mm is 10 × 56,692.91 = 566,929.1 form units, truncated to 566,929. Converting back,
    // 566,929 ÷ 56,692.91 is just under 10 and rounds up to 10. A pitch of 100 tenths of CPI is
    // 14,400,000 ÷ 100 = 144,000. 2,540 hundredths of a mm are 1,440,000 unrounded form units, and
    // 14,400,000 ÷ 1,440,000 = 10. 500 form units are 0.5 twip, which rounds to 1, and -500 rounds
    // to -1. Id 1 is not in the table, so it gives 0.
    const Conversion cases[] = {
        {"10 mm", [] { return UnitToFormUnits(10, kUnitMm, true); }, 566929},
        {"566,929 back to mm", [] { return FormUnitsToUnit(566929, kUnitMm, true); }, 10},
        {"-10 mm", [] { return UnitToFormUnits(-10, kUnitMm, true); }, -566929},
        {"10.0 cpi as 1/10 cpi", [] { return UnitToFormUnits(100, kUnitCpi10, true); }, 144000},
        {"144,000 as 1/10 cpi", [] { return FormUnitsToUnit(144000, kUnitCpi10, true); }, 100},
        {"pitch 0", [] { return UnitToFormUnits(0, kUnitCpi10, true); }, 0},
        {"0 as a pitch", [] { return FormUnitsToUnit(0, kUnitCpi10, true); }, 0},
        {"25.40 mm as 1/10 cpi", [] { return ConvertUnits(kUnitCpi10, 2540, kUnitMm100, true); }, 10},
        {"100 mm in 1/100 mm", [] { return ConvertUnits(kUnitMm100, 100, kUnitMm, true); }, 10000},
        {"1 inch in twips", [] { return ConvertUnits(kUnitTwip, 1, kUnitInch, true); }, 1440},
        {"form units pass through", [] { return UnitToFormUnits(12345, kUnitFormUnits, true); }, 12345},
        {"half rounds away from zero", [] { return FormUnitsToUnit(500, kUnitTwip, true); }, 1},
        {"minus half too", [] { return FormUnitsToUnit(-500, kUnitTwip, true); }, -1},
        {"unknown id", [] { return UnitToFormUnits(5, 1, true); }, 0},
    };
    for (const Conversion& c : cases) EXPECT_EQ(c.convert(), c.expected) << c.what;
}

TEST(Units, OverflowIsRaisedOnlyWhenChecked) {
    try {
        // 40,000 mm × 56,692.91 is about 2.27 billion form units, which is above the 32-bit
        // maximum of 2,147,483,647.
        UnitToFormUnits(40000, kUnitMm, true);
        FAIL() << "40 m fits no 32-bit form unit";
    } catch (const CAppException& e) {
        EXPECT_EQ(e.GetMessageId(), kMsgOverflow);
    }
    // With factor 1, 2^31 form units is one past the maximum.
    EXPECT_THROW(FormUnitsToUnit(2147483648.0, kUnitFormUnits, true), CAppException);
    // The range check applies to the result in the target unit, which here is form units, so the
    // conversion throws too.
    EXPECT_THROW(ConvertUnits(kUnitFormUnits, 40000, kUnitMm, true), CAppException);
    // With the check off, the value saturates at the 32-bit maximum instead of throwing.
    EXPECT_NO_THROW(UnitToFormUnits(40000, kUnitMm, false));
    EXPECT_EQ(FormUnitsToUnit(2147483647.0, kUnitFormUnits, true), 2147483647);
}

TEST(Units, HostUnitsMapBothWays) {
    const int ids[] = {kUnitMm, kUnitMm100, kUnitPoint10, kUnitInch100, kUnitTwip, kUnitCpi10, kUnitLpi10};
    for (int fol = 0; fol < 7; ++fol) {
        EXPECT_EQ(UnitIdOfFolUnit(fol), ids[fol]);
        EXPECT_EQ(FolUnitOfUnitId(ids[fol]), fol);
    }
    EXPECT_EQ(UnitIdOfFolUnit(7), kUnitInvalid);
    EXPECT_EQ(UnitIdOfFolUnit(-1), kUnitInvalid);
    // kUnitInch is not one of the seven host units, so it maps to the fallback folUnit 1.
    EXPECT_EQ(FolUnitOfUnitId(kUnitInch), 1);
}

TEST(Units, TheTableHasEachIdOnceAndPixelsFollowTheResolution) {
    // Ids 2 to 21 each have an entry; 0, 1 and 22 do not.
    for (int id = 0; id <= 22; ++id) EXPECT_EQ(FindUnitInfo(id) != nullptr, id >= 2 && id <= 21) << id;
    SetPixelUnitResolution(300);
    // At 300 dpi one pixel is 1,440,000 ÷ 300 = 4,800 form units, so 300 pixels make one inch. The
    // resolution is shared by the whole process, so the test sets it back to 96.
    EXPECT_EQ(UnitToFormUnits(300, kUnitPixel, true), 1440000);
    SetPixelUnitResolution(96);
    EXPECT_EQ(UnitToFormUnits(96, kUnitPixel, true), 1440000);
}

TEST(DeviceScale, PixelsAreTruncatedTowardZero) {
    CDeviceScale printer(300, 300, 100);
    // At 300 dpi and 100%, 1,440,000 form units are 300 pixels. 4,799 form units are 0.9998 pixel
    // and -4,799 are -0.9998, and both truncate to 0, while -4,800 is exactly -1.
    EXPECT_EQ(printer.ToDeviceX(1440000), 300);
    EXPECT_EQ(printer.ToDeviceX(4799), 0);
    EXPECT_EQ(printer.ToDeviceX(-4799), 0);
    EXPECT_EQ(printer.ToDeviceX(-4800), -1);
    printer.SetScale(50);
    EXPECT_EQ(printer.ToDeviceX(1440000), 150);

    CDeviceScale fine(600, 600, 100);
    // 1,000 hundredths of a point are 200,000 form units, and 600 × 200,000 ÷ 1,440,000 = 83.3,
    // which truncates to 83.
    EXPECT_EQ(fine.FontSizeToDeviceY(1000), 83);
    EXPECT_EQ(fine.ToFormUnitsX(600), 1440000);

    struct P {
        std::int32_t x, y;
    };
    struct R {
        std::int32_t left, top, right, bottom;
    };
    // At 600 dpi one pixel is 2,400 form units, so the four edges become 1, 2, 0 and -1.
    const R r = fine.ToDeviceRect(R{2400, 4800, 0, -2400});
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.right, 0);
    EXPECT_EQ(r.bottom, -1);  // corners kept as given, not normalised
    const P p = fine.ToFormUnitsPoint(P{1, 2});
    EXPECT_EQ(p.x, 2400);
    EXPECT_EQ(p.y, 4800);
    EXPECT_EQ(CDeviceScale(0, 0, 100).ToFormUnitsX(5), 0);
}

TEST(DeviceScale, AttachTakesTheResolutionOfTheAttributeSurface) {
    platform::gdi::ImageSurface image(10, 10, 200, 400);
    platform::gdi::DeviceContext dc(image);
    CDeviceScale scale;
    // The image surface reports 200 and 400 dpi. At 50%, 1,440,000 form units on Y are 400 × 0.5 =
    // 200 pixels.
    scale.AttachDC(dc, 50);
    EXPECT_EQ(scale.ResolutionX(), 200);
    EXPECT_EQ(scale.ResolutionY(), 400);
    EXPECT_EQ(scale.ToDeviceY(1440000), 200);

    platform::gdi::DeviceMetrics printer;
    printer.logpixels_x = printer.logpixels_y = 600;
    dc.SetAttributeMetrics(printer);
    // After the context is given 600-dpi printer metrics, AttachDC reads those instead of the
    // image's, giving 600 pixels per inch at 100%.
    scale.AttachDC(dc, 100);
    EXPECT_EQ(scale.ToDeviceX(1440000), 600);
}

}  // namespace
}  // namespace fv

// Sizing and placement of the bars: module widths, wide-to-narrow ratios,
// gaps, corrections, the adjust modes, the fitting loop and the geometry of
// the four directions.

#include <climits>

#include <gtest/gtest.h>

#include "barcode1d_test_image.h"
#include "engine/barcode/oned/barcode1d.h"

namespace fv {
namespace {

using barcode_test::MakeBlock;
using barcode_test::Mm;

// A block whose narrow element is forced to n pixels: a tiny requested
// width leaves the minimum module, which 100 dpi turns into 1 pixel; the
// easy mode's minimum raises it to n.
BarcodeEncodeBlock ForcedNarrow(std::int32_t type, const std::string& data, std::int32_t n, std::int32_t c0 = 0) {
    BarcodeEncodeBlock block = MakeBlock(type, data);
    block.dpiX = block.dpiY = 100;
    block.width = 1;
    block.adjustMode = kBarcodeAdjustEasy;
    block.widths = {c0, n};
    EXPECT_GT(CountBarcodeBars(block).count(), 0);
    EXPECT_EQ(FitBarcodeWidth(block), kBarcodeOk);
    return block;
}

int Space(const BarcodeEncodeBlock& b, std::size_t bar) { return b.bars[bar + 1].left - b.bars[bar].right; }

TEST(Barcode1dLayout, WideElementsAndGapsOfCode39) {
    // "*": bars n n W W n, spaces w n n n, then the gap.
    struct Row {
        int n, wideBar, wideSpace, gap;
    };
    const Row rows[] = {{1, 2, 3, 3}, {2, 5, 5, 6}, {3, 8, 8, 9}, {4, 9, 10, 12}, {10, 23, 27, 30}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.n);
        const auto b = ForcedNarrow(kBarcodeCode39, "", r.n);
        EXPECT_EQ(b.bars[0].Width(), r.n);
        EXPECT_EQ(b.bars[2].Width(), r.wideBar);
        EXPECT_EQ(Space(b, 0), r.wideSpace);
        EXPECT_EQ(Space(b, 1), r.n);
        EXPECT_EQ(Space(b, 4), r.gap);
    }
}

TEST(Barcode1dLayout, WideElementsAndGapsOfNw7AndItf) {
    // NW-7 "0": bars n n n W, spaces n n w, then the gap (5n at the minimum module).
    const std::tuple<int, int, int> nw7[] = {{1, 2, 3}, {2, 5, 5}, {3, 8, 8}, {4, 10, 10}, {10, 25, 25}};
    for (const auto& [n, wb, ws] : nw7) {
        SCOPED_TRACE(n);
        const auto b = ForcedNarrow(kBarcodeNw7, "00", n);
        EXPECT_EQ(b.bars[3].Width(), wb);
        EXPECT_EQ(Space(b, 2), ws);
        EXPECT_EQ(Space(b, 3), 5 * n);
    }
    // ITF "12": start n n n n; bars of 1 (W n n n W) and spaces of 2 (n W n n W).
    const std::tuple<int, int, int> itf[] = {{1, 2, 3}, {2, 5, 5}, {3, 8, 8}, {4, 10, 11}, {10, 26, 28}};
    for (const auto& [n, wb, ws] : itf) {
        SCOPED_TRACE(n);
        const auto b = ForcedNarrow(kBarcodeItf, "12", n);
        EXPECT_EQ(Space(b, 1), n);         // the start's second space
        EXPECT_EQ(b.bars[2].Width(), wb);  // first bar of digit 1
        EXPECT_EQ(Space(b, 3), ws);        // second space of digit 2
        EXPECT_EQ(b.bars.back().Width(), n);
        EXPECT_EQ(b.bars[b.bars.size() - 2].Width(), wb);  // stop: wide bar
    }
}

TEST(Barcode1dLayout, Nw7GapNarrowsWithTheModule) {
    // 254 dpi makes n = x / 10 (x in hundredths of a millimetre).
    const std::tuple<double, int, int> rows[] = {{7.2, 2, 5}, {9.0, 3, 4}, {18.0, 6, 3}};  // x 24, 30, 60
    for (const auto& [mm, n, gapFactor] : rows) {
        SCOPED_TRACE(mm);
        BarcodeEncodeBlock b = MakeBlock(kBarcodeNw7, "00");  // x = W / (2 * 14 + 2)
        b.dpiX = b.dpiY = 254;
        b.width = Mm(mm);
        ASSERT_EQ(LayoutBarcodeBars(b), BarcodeResult::Count(8));
        EXPECT_EQ(b.bars[0].Width(), n);
        EXPECT_EQ(Space(b, 3), gapFactor * n);
    }
}

TEST(Barcode1dLayout, EasyCorrectionFromItsThreshold) {
    // Code 39: bars drawn c wider, advance unchanged; only from n = 3.
    auto b = ForcedNarrow(kBarcodeCode39, "", 3, -1);
    EXPECT_EQ(b.bars[0].Width(), 2);
    EXPECT_EQ(b.bars[1].left - b.bars[0].left, 3 + 8);
    b = ForcedNarrow(kBarcodeCode39, "", 2, -1);
    EXPECT_EQ(b.bars[0].Width(), 2);
    // NW-7: drawn 2c wider, every advance c wider.
    b = ForcedNarrow(kBarcodeNw7, "00", 3, 1);
    EXPECT_EQ(b.bars[0].Width(), 5);
    EXPECT_EQ(b.bars[1].left - b.bars[0].left, (3 + 1) * 2);
    // JAN-8 (from n = 2): bars c wider and every module element advances c more.
    b = ForcedNarrow(kBarcodeJan8, "4901234", 2, 1);
    EXPECT_EQ(b.bars[0].Width(), 3);
    EXPECT_EQ(b.bars[1].left - b.bars[0].left, 3 + 3);
    // JAN-13: bars wider, advance unchanged.
    b = ForcedNarrow(kBarcodeJan13, "490123456789", 2, 1);
    EXPECT_EQ(b.bars[0].Width(), 3);
    EXPECT_EQ(b.bars[1].left - b.bars[0].left, 2 + 2);
    // Below the threshold nothing changes.
    b = ForcedNarrow(kBarcodeJan13, "490123456789", 1, 1);
    EXPECT_EQ(b.bars[0].Width(), 1);
}

TEST(Barcode1dLayout, FullAsciiOpensSpacesAndGaps) {
    auto b = ForcedNarrow(kBarcodeCode39FullAscii, "", 2);
    EXPECT_EQ(Space(b, 0), 5 + 1);
    EXPECT_EQ(Space(b, 1), 2 + 1);
    EXPECT_EQ(Space(b, 4), 6 + 1);
    EXPECT_EQ(b.bars[0].Width(), 2);
    b = ForcedNarrow(kBarcodeCode39FullAscii, "", 3);
    EXPECT_EQ(Space(b, 0), 8 + 2);
    EXPECT_EQ(Space(b, 4), 9 + 2);
}

TEST(Barcode1dLayout, DetailWidths) {
    BarcodeEncodeBlock b = MakeBlock(kBarcodeCode39, "");
    b.adjustMode = kBarcodeAdjustDetail;
    b.widths = {2, 3, 5, 6, 4};  // narrow bar, narrow space, wide bar, wide space, gap
    ASSERT_EQ(FitBarcodeWidth(b), kBarcodeOk);
    EXPECT_EQ(b.bars[0].Width(), 2);
    EXPECT_EQ(b.bars[2].Width(), 5);
    EXPECT_EQ(Space(b, 0), 6);
    EXPECT_EQ(Space(b, 1), 3);
    EXPECT_EQ(Space(b, 4), 4);
    EXPECT_EQ(b.measuredWidth, 2 * (2 * 3 + 5 * 2 + 3 * 3 + 6 + 4) * 4800);

    // Without a first entry the widths are fitted as usual.
    b.widths = {0, 3, 5, 6, 4};
    BarcodeEncodeBlock fitted = MakeBlock(kBarcodeCode39, "");
    ASSERT_EQ(LayoutBarcodeBars(b), BarcodeResult::Count(10));
    ASSERT_EQ(LayoutBarcodeBars(fitted), BarcodeResult::Count(10));
    EXPECT_EQ(b.bars, fitted.bars);

    // Module symbologies: the zero-width guard edge takes the 1-module space.
    BarcodeEncodeBlock jan = MakeBlock(kBarcodeJan13, "490123456789");
    const int x0 = 118;
    ASSERT_EQ(FitBarcodeWidth(jan), kBarcodeOk);
    EXPECT_EQ(jan.bars[0].left, x0);
    jan.adjustMode = kBarcodeAdjustDetail;
    jan.widths = {2, 3, 4, 5, 6, 7, 8, 9};
    ASSERT_EQ(FitBarcodeWidth(jan), kBarcodeOk);
    EXPECT_EQ(jan.bars[0].left, x0 + 3);
    EXPECT_EQ(jan.bars[0].Width(), 2);
    EXPECT_EQ(Space(jan, 0), 3);
}

TEST(Barcode1dLayout, MinimumModuleAndStepBack) {
    // Code 39 at 300 dpi: 0.19 mm gives n = 2 (27 pixels a character, gap 6).
    BarcodeEncodeBlock b = MakeBlock(kBarcodeCode39, "ABC");
    b.width = Mm(5);
    ASSERT_EQ(CountBarcodeBars(b), BarcodeResult::Count(25));
    EXPECT_EQ(b.measuredWidth, 5 * 33 * 4800);
    ASSERT_EQ(FitBarcodeWidth(b), kBarcodeOk);
    EXPECT_EQ(b.measuredWidth, 5 * 33 * 4800);
    EXPECT_EQ(b.width, Mm(5));
    EXPECT_EQ(b.bars[0].Width(), 2);

    // JAN-13's minimum of 0.26 mm at 300 dpi: 3 pixels a module.
    BarcodeEncodeBlock jan = MakeBlock(kBarcodeJan13, "490123456789");
    jan.width = Mm(1);
    ASSERT_EQ(FitBarcodeWidth(jan), kBarcodeOk);
    EXPECT_EQ(jan.measuredWidth, 95 * 3 * 4800);
}

TEST(Barcode1dLayout, FittingKeepsWhatFitsAndStepsBackFromOvershoot) {
    // Code 128 "ABC" has 68 modules; at 96 dpi one pixel is 15,000 form units.
    const std::int32_t threeModules = 68 * 3 * 15000;
    for (const std::int32_t w0 : {threeModules, threeModules + 14999}) {
        BarcodeEncodeBlock b = MakeBlock(kBarcodeCode128, "ABC");
        b.dpiX = b.dpiY = 96;
        b.width = w0;
        BarcodeEncodeBlock once = b;
        ASSERT_EQ(LayoutBarcodeBars(once), BarcodeResult::Count(19));
        ASSERT_EQ(FitBarcodeWidth(b), kBarcodeOk);
        EXPECT_EQ(b.measuredWidth, threeModules);
        EXPECT_EQ(b.bars, once.bars);
        EXPECT_EQ(b.width, w0);
    }
    // Grown past the request (4 pixels a module), the fitting steps back to 3.
    BarcodeEncodeBlock b = MakeBlock(kBarcodeCode128, "ABC");
    b.dpiX = b.dpiY = 96;
    b.width = threeModules + 100000;
    ASSERT_EQ(FitBarcodeWidth(b), kBarcodeOk);
    EXPECT_EQ(b.measuredWidth, threeModules);
    EXPECT_EQ(b.bars[0].Width(), 2 * 3);  // Start B begins with a 2-module bar
    // A request that 4 pixels a module fill exactly grows to it.
    b.width = 68 * 4 * 15000 + 7000;
    ASSERT_EQ(FitBarcodeWidth(b), kBarcodeOk);
    EXPECT_EQ(b.measuredWidth, 68 * 4 * 15000);
    // The easy and detail modes are laid out at the request as it is.
    b.adjustMode = kBarcodeAdjustEasy;
    b.widths = {0, 0};
    b.width = threeModules + 100000;
    ASSERT_EQ(FitBarcodeWidth(b), kBarcodeOk);
    EXPECT_EQ(b.measuredWidth, threeModules);
}

// The fitting as a rule over whole layouts: widen the request by 15 twips
// until the symbol lies within one step below it, stepping back once from
// an overshoot. The encoder only measures the steps and lays the bars out
// once; what it settles on must be exactly what this rule gives.
BarcodeEncodeBlock FitByLayouts(const BarcodeEncodeBlock& block, BarcodeResult& result) {
    constexpr std::int32_t step = 15000;
    for (int steps = 1;; ++steps) {
        BarcodeEncodeBlock at = block;
        at.width = block.width + (steps - 1) * step;
        result = LayoutBarcodeBars(at);
        if (!result.ok()) return at;
        if (at.measuredWidth > block.width) {
            at.width -= step;
            result = LayoutBarcodeBars(at);
        } else if (at.measuredWidth < block.width - step && steps < 200) {
            continue;
        }
        at.width = block.width;
        return at;
    }
}

TEST(Barcode1dLayout, FittingSettlesWhereLayingOutEveryStepWould) {
    // Short symbols reach the wide-module sizing of Code 39 and the narrower
    // gaps of NW-7; the customer barcode's sizes never follow the width, so
    // its fitting runs to the step limit.
    const std::pair<std::int32_t, std::string> symbols[] = {
        {kBarcodeCode39, "ORV-20000007"},       {kBarcodeCode39, "A"},     {kBarcodeCode39FullAscii, "Orv-7"},
        {kBarcodeNw7, "A0123456789B"},          {kBarcodeNw7, "A1B"},      {kBarcodeItf, "12345678"},
        {kBarcodeJan13, "490123456789"},        {kBarcodeUpcE, "0123456"}, {kBarcodeCode128, "Ab1234"},
        {kBarcodeCustomer, "1540023-16-4-205"},
    };
    int compared = 0;
    for (const auto& [type, data] : symbols) {
        for (const std::int32_t dpi : {96, 300, 600, 1200}) {
            for (const std::int32_t adjust : {kBarcodeAdjustDefault, kBarcodeAdjustResolution}) {
                for (int mm = 3; mm <= 200; mm += 7) {
                    SCOPED_TRACE(::testing::Message() << type << " " << dpi << " dpi, mode " << adjust << ", " << mm);
                    BarcodeEncodeBlock block = MakeBlock(type, data, 1 + mm % 4);
                    block.dpiX = block.dpiY = dpi;
                    block.adjustMode = adjust;
                    block.width = Mm(mm);
                    BarcodeResult expected;
                    const BarcodeEncodeBlock oracle = FitByLayouts(block, expected);
                    ASSERT_TRUE(expected.ok());
                    ASSERT_EQ(FitBarcodeWidth(block), kBarcodeOk);
                    EXPECT_EQ(block.measuredWidth, oracle.measuredWidth);
                    EXPECT_EQ(block.bars, oracle.bars);
                    EXPECT_EQ(block.width, Mm(mm));
                    ++compared;
                }
            }
        }
    }
    EXPECT_EQ(compared, 10 * 4 * 2 * 29);
}

// Near the end of device coordinates a symbol that is only measured is
// refused exactly when its laid-out bars would leave the 32-bit range: the
// margins run from inside the symbol to beyond its widest bar.
TEST(Barcode1dLayout, MeasuringRefusesExactlyWhatLayingOutRefuses) {
    for (const std::int32_t direction : {kBarcodeLeftToRight, kBarcodeBottomToTop}) {
        BarcodeEncodeBlock block = MakeBlock(kBarcodeCode39, "AB", direction);
        block.dpiX = block.dpiY = 1440000;  // one pixel a form unit
        block.x = block.y = 0;
        BarcodeEncodeBlock probe = block;
        ASSERT_TRUE(FitBarcodeWidth(probe).ok());
        const std::int64_t length = probe.measuredWidth;
        std::int64_t widest = 0;
        for (const Rect& r : probe.bars) widest = std::max<std::int64_t>(widest, std::max(r.Width(), r.Height()));
        int refused = 0, accepted = 0;
        for (std::int64_t margin = length - widest; margin <= length + 2 * widest; margin += widest / 16) {
            SCOPED_TRACE(::testing::Message() << direction << " " << margin);
            const std::int64_t edge = direction == kBarcodeLeftToRight ? INT_MAX - margin : INT_MIN + margin;
            (direction == kBarcodeLeftToRight ? block.x : block.y) = static_cast<std::int32_t>(edge);
            BarcodeEncodeBlock measured = block;
            BarcodeEncodeBlock laid = block;
            const BarcodeResult count = CountBarcodeBars(measured);
            EXPECT_EQ(count, LayoutBarcodeBars(laid));
            EXPECT_EQ(measured.measuredWidth, laid.measuredWidth);
            BarcodeEncodeBlock fitted = block;
            BarcodeResult expected;
            const BarcodeEncodeBlock oracle = FitByLayouts(block, expected);
            EXPECT_EQ(FitBarcodeWidth(fitted).ok(), expected.ok());
            EXPECT_EQ(fitted.bars, expected.ok() ? oracle.bars : std::vector<Rect>{});
            (count.ok() ? accepted : refused) += 1;
        }
        EXPECT_GT(refused, 0);
        EXPECT_GT(accepted, 0);
    }
}

// Each direction is direction 1 turned about the start point.
TEST(Barcode1dLayout, DirectionsTurnTheSymbolAboutItsStart) {
    const std::pair<std::int32_t, std::string> symbols[] = {
        {kBarcodeCode39, "AB-12"},
        {kBarcodeCode39FullAscii, "ab"},
        {kBarcodeNw7, "A123B"},
        {kBarcodeItf, "1234"},
        {kBarcodeJan13, "490123456789"},
        {kBarcodeJan8, "4901234"},
        {kBarcodeUpcA, "01234567890"},
        {kBarcodeUpcE, "0123456"},
        {kBarcodeCode128, "Ab1234"},
        {kBarcodeEan128, "0112345678901231"},
        {kBarcodeCustomer, "15400233-16-4-205"},
    };
    for (const auto& [type, data] : symbols) {
        SCOPED_TRACE(type);
        BarcodeEncodeBlock one = MakeBlock(type, data, 1);
        ASSERT_EQ(FitBarcodeWidth(one), kBarcodeOk);
        const int x0 = 118, y0 = 118;
        EXPECT_EQ(one.bars[0].left, x0);
        for (std::int32_t direction = 2; direction <= 4; ++direction) {
            SCOPED_TRACE(direction);
            BarcodeEncodeBlock turned = MakeBlock(type, data, direction);
            ASSERT_EQ(FitBarcodeWidth(turned), kBarcodeOk);
            ASSERT_EQ(turned.bars.size(), one.bars.size());
            EXPECT_EQ(turned.measuredWidth, one.measuredWidth);
            for (std::size_t i = 0; i < one.bars.size(); ++i) {
                const Rect& r = one.bars[i];
                const int u1 = r.left - x0, u2 = r.right - x0;  // along
                const int v1 = r.top - y0, v2 = r.bottom - y0;  // across, from the top edge
                Rect expected;
                switch (direction) {
                case 2: expected = {x0 - v2, y0 + u1, x0 - v1, y0 + u2}; break;
                case 3: expected = {x0 - u2, y0 - v2, x0 - u1, y0 - v1}; break;
                default: expected = {x0 + v1, y0 - u2, x0 + v2, y0 - u1}; break;
                }
                ASSERT_EQ(turned.bars[i], expected) << "bar " << i;
            }
        }
    }
}

TEST(Barcode1dLayout, BarSpanAndResolutionPerAxis) {
    BarcodeEncodeBlock b = MakeBlock(kBarcodeCode128, "AB");
    b.dpiX = 300;
    b.dpiY = 600;
    b.height = Mm(5);
    ASSERT_EQ(FitBarcodeWidth(b), kBarcodeOk);
    EXPECT_EQ(b.bars[0].left, 118);          // x at 300 dpi
    EXPECT_EQ(b.bars[0].top, 236);           // y at 600 dpi
    EXPECT_EQ(b.bars[0].bottom, 236 + 118);  // 5 mm at 600 dpi
    const std::int32_t px = b.bars.back().right - b.bars[0].left;
    EXPECT_EQ(b.measuredWidth, px * 4800);

    b.direction = kBarcodeTopToBottom;  // along y at 600 dpi, bars leftwards of x
    ASSERT_EQ(FitBarcodeWidth(b), kBarcodeOk);
    EXPECT_EQ(b.bars[0].top, 236);
    EXPECT_EQ(b.bars[0].right, 118);
    EXPECT_EQ(b.bars[0].left, 118 - 59);  // 5 mm at 300 dpi
    EXPECT_EQ(b.measuredWidth, (b.bars.back().bottom - b.bars[0].top) * 2400);
}

TEST(Barcode1dLayout, WidthsBeyondDeviceCoordinatesAreRefused) {
    BarcodeEncodeBlock b = MakeBlock(kBarcodeCode39, "ABC");
    b.adjustMode = kBarcodeAdjustDetail;
    b.widths = {INT_MAX, 1, INT_MAX, 1, 1};
    EXPECT_EQ(CountBarcodeBars(b), BarcodeError::kBadBlock);
    EXPECT_EQ(FitBarcodeWidth(b), BarcodeError::kBadBlock);

    // A correction larger than the elements neither inverts bars nor runs
    // the symbol backwards.
    const auto nw7 = ForcedNarrow(kBarcodeNw7, "A1B", 3, -100);
    for (std::size_t i = 0; i < nw7.bars.size(); ++i) {
        EXPECT_EQ(nw7.bars[i].Width(), 1);
        if (i > 0) {
            EXPECT_GE(nw7.bars[i].left, nw7.bars[i - 1].left);
        }
    }
}

}  // namespace
}  // namespace fv

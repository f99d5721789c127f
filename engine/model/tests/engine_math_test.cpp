// Rounding, pixel conversion and resizing by a handle.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/engine_math.h"
#include "engine/model/core/resize_rect.h"

namespace fv {
namespace {

TEST(EngineMath, RoundToLongRoundsHalfAwayFromZeroAndSaturates) {
    const std::pair<double, std::int32_t> cases[] = {
        {2.5, 3},           {-2.5, -3},
        {0.0, 0},           {2.4999, 2},
        {-0.5, -1},         {0.49, 0},
        {1e20, 2147483647}, {-1e20, -2147483647 - 1},
        {std::nan(""), 0},  {2147483646.6, 2147483647},
    };
    for (auto [x, expected] : cases) EXPECT_EQ(RoundToLong(x), expected) << x;
}

TEST(EngineMath, PixelsToFormUnits) {
    EXPECT_EQ(PixelsToFormUnits(1, 96), 15000);
    EXPECT_EQ(PixelsToFormUnits(3, 120), 36000);
    EXPECT_EQ(PixelsToFormUnits(1, 600), 2400);
    EXPECT_EQ(PixelsToFormUnits(-1, 7), -205714);  // truncated toward zero
    EXPECT_EQ(PixelsToFormUnits(10, 0), 0);
    EXPECT_EQ(PixelsToFormUnits(100000, 1), 2147483647);
}

TEST(EngineMath, LeadBytesAndFlagValues) {
    int length = 0;
    EXPECT_TRUE(GetMbcsCharLength(0x82, length));
    EXPECT_EQ(length, 2);
    EXPECT_FALSE(GetMbcsCharLength(0xB1, length));  // half-width katakana
    EXPECT_EQ(length, 1);
    EXPECT_TRUE(GetMbcsCharLength(0xFC, length));
    EXPECT_FALSE(GetMbcsCharLength('A', length));
    EXPECT_EQ(*BoolValuePtr(true), 1);
    EXPECT_EQ(*BoolValuePtr(false), 0);
}

struct ResizeCase {
    Rect rect;
    Point point;
    Size aspect;
    bool cover;
    int handle;
    Rect expected_rect;
    int expected_handle;
};

TEST(ResizeRectByHandle, KeepsTheProportionsAndFollowsTurnedHandles) {
    const ResizeCase cases[] = {
        // The right handle leads with the width: (0,0,100,50) 2:1 to x 300.
        {{0, 0, 100, 50}, {300, 25}, {2, 1}, false, 4, {0, 0, 300, 150}, 4},
        // The bottom handle leads with the height; the left edge follows.
        {{0, 0, 100, 50}, {50, 100}, {2, 1}, false, 6, {0, 0, 200, 100}, 6},
        // Bottom-right corner: the point's height is relatively larger, so
        // the width leads and the result stays inside the point.
        {{0, 0, 100, 50}, {120, 100}, {2, 1}, false, 5, {0, 0, 120, 60}, 5},
        // The same with cover: the height leads and the result covers it.
        {{0, 0, 100, 50}, {120, 100}, {2, 1}, true, 5, {0, 0, 200, 100}, 5},
        // Top-left corner dragged past the bottom-right: turned both ways.
        {{0, 0, 100, 100}, {150, 150}, {1, 1}, false, 1, {100, 100, 150, 150}, 5},
        // Left handle dragged past the right edge: handle 8 becomes 4 (the
        // left handle moves the top edge, keeping the bottom).
        {{0, 0, 100, 100}, {130, 50}, {1, 1}, false, 8, {100, 70, 130, 100}, 4},
        // A zero aspect counts as 1:1; rounding half away from zero (3 × 0.5).
        {{0, 0, 10, 10}, {3, 5}, {0, 0}, false, 4, {0, 0, 3, 3}, 4},
        {{0, 0, 10, 10}, {3, 5}, {2, 1}, false, 4, {0, 0, 3, 2}, 4},
    };
    for (const ResizeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "handle " << c.handle << " to " << c.point.x << "," << c.point.y);
        Rect rect = c.rect;
        Point point = c.point;
        Size aspect = c.aspect;
        int handle = c.handle;
        ResizeRectByHandle(rect, point, aspect, c.cover, handle);
        EXPECT_EQ(rect, c.expected_rect);
        EXPECT_EQ(handle, c.expected_handle);
        if (c.aspect == Size{0, 0}) {
            EXPECT_EQ(aspect, (Size{1, 1}));
        }
    }
    // Another handle number changes nothing.
    Rect rect{0, 0, 10, 10};
    Point point{5, 5};
    Size aspect{1, 1};
    int handle = 9;
    ResizeRectByHandle(rect, point, aspect, false, handle);
    EXPECT_EQ(rect, (Rect{0, 0, 10, 10}));
}

}  // namespace
}  // namespace fv

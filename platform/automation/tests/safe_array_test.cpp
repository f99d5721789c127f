/*
 * Tests SafeArray's bounds per dimension, its first-index-fastest layout and conversion on put. It
 * also checks that bad indexes, bad sizes and bad types are refused with their codes, and that
 * arrays of Variants built through Variant hold any kind.
 */
#include <gtest/gtest.h>

#include "platform/automation/automation_error.h"
#include "platform/automation/safe_array.h"

using namespace platform::automation;

namespace {

HRESULT code_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const AutomationError& e) {
        return e.code();
    }
    return S_OK;
}

TEST(SafeArray, TwoDimensionsWithTheirOwnBounds) {
    // Each bound is {lower, count}: 3 elements from 1, then 2 from -1.
    SafeArray array(VT_I4, {{1, 3}, {-1, 2}});  // (1 To 3, -1 To 0)
    EXPECT_EQ(array.dimensions(), 2u);
    EXPECT_EQ(array.lower_bound(1), -1);
    EXPECT_EQ(array.upper_bound(0), 3);
    EXPECT_EQ(array.element_count(), 6u);
    const std::int32_t at[] = {3, 0};
    array.put(at, Variant("7"));  // converted to the element type
    EXPECT_EQ(array.get(at), Variant(7));
    // The first index varies fastest.
    EXPECT_EQ(array.elements()[5], Variant(7));
    // Elements not written keep the VT_I4 zero they were created with.
    EXPECT_EQ(array.get(std::vector<std::int32_t>{1, -1}), Variant(0));
}

TEST(SafeArray, RefusesBadIndexesAndSizes) {
    SafeArray array(VT_VARIANT, {{0, 2}});
    EXPECT_EQ(code_of([&] { (void)array.get(2); }), DISP_E_BADINDEX);
    EXPECT_EQ(code_of([&] { (void)array.get(-1); }), DISP_E_BADINDEX);
    EXPECT_EQ(code_of([&] { (void)array.get(std::vector<std::int32_t>{0, 0}); }), DISP_E_BADINDEX);
    EXPECT_EQ(code_of([&] { (void)array.upper_bound(1); }), DISP_E_BADINDEX);
    // 100000 * 100000 elements is far over the cap, so the constructor raises E_OUTOFMEMORY.
    EXPECT_EQ(code_of([] { SafeArray(VT_I4, {{0, 100000}, {0, 100000}}); }), E_OUTOFMEMORY);
    EXPECT_EQ(code_of([] { SafeArray(VT_I4, {}); }), E_INVALIDARG);
    EXPECT_EQ(code_of([] { SafeArray(VT_NULL, {{0, 1}}); }), E_INVALIDARG);
    // The highest index would be INT32_MAX + 1.
    EXPECT_EQ(code_of([] { SafeArray(VT_I4, {{INT32_MAX, 2}}); }), E_INVALIDARG);
    SafeArray bytes = SafeArray::of_bytes(std::vector<std::uint8_t>{});
    EXPECT_EQ(bytes.element_count(), 0u);
    // With no elements the upper bound is one below the lower bound.
    EXPECT_EQ(bytes.upper_bound(0), -1);
    SafeArray small(VT_UI1, {{0, 1}});
    // 300 does not fit in a byte.
    EXPECT_EQ(code_of([&] { small.put(0, Variant(300)); }), DISP_E_OVERFLOW);
}

TEST(SafeArray, ArraysOfVariantsHoldAnyKind) {
    Variant v = Variant::variants({Variant(1), Variant("a"), Variant::null()});
    ASSERT_TRUE(v.is_array());
    EXPECT_EQ(v.type(), VT_ARRAY | VT_VARIANT);
    EXPECT_EQ(v.array()->get(1), Variant("a"));
    EXPECT_TRUE(v.array()->get(2).is_null());
}

}  // namespace

/*
 * Tests the enumerator over a fixed list of Variants: how Next, Skip and Reset move its position
 * and what they return when too few remain, and how a clone starts at its source's position, keeps
 * its own position afterward and holds its source alive.
 */
#include <gtest/gtest.h>

#include "platform/automation/enum_variant.h"

using namespace platform::automation;

namespace {

Ref<EnumVariant> three() { return EnumVariant::create({Variant(1), Variant(2), Variant(3)}); }

TEST(EnumVariant, NextSkipAndReset) {
    auto e = three();
    Variant out[2];
    std::uint32_t fetched = 99;
    EXPECT_EQ(e->Next(2, out, &fetched), S_OK);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(out[1], Variant(2));
    // After 2 of 3 are fetched, Skip(2) can move only 1, stops at position 3 and returns S_FALSE.
    EXPECT_EQ(e->Skip(2), S_FALSE);  // only one was left
    EXPECT_EQ(e->position(), 3u);
    EXPECT_EQ(e->Next(1, out, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(e->Reset(), S_OK);
    EXPECT_EQ(e->Skip(3), S_OK);
    // A count of 0 with no output is accepted, but a count of 1 with no output is E_POINTER.
    EXPECT_EQ(e->Next(0, nullptr, nullptr), S_OK);
    EXPECT_EQ(e->Next(1, nullptr, nullptr), E_POINTER);
}

TEST(EnumVariant, CloneKeepsItsOwnPositionAndOutlivesTheSource) {
    auto e = three();
    EXPECT_EQ(e->Skip(1), S_OK);
    Ref<EnumVariant> clone;
    ASSERT_EQ(e->Clone(&clone), S_OK);
    // Two references: e itself and the one the clone holds.
    EXPECT_EQ(e->ref_count(), 2u);  // the clone holds its source
    Ref<EnumVariant> clone_of_clone;
    ASSERT_EQ(clone->Clone(&clone_of_clone), S_OK);
    e.reset();
    Variant out;
    EXPECT_EQ(clone->Next(1, &out, nullptr), S_OK);
    EXPECT_EQ(out, Variant(2));
    // The clone of the clone was made at position 1, and the clone's Next did not move it.
    EXPECT_EQ(clone_of_clone->position(), 1u);
    clone.reset();
    EXPECT_EQ(clone_of_clone->Next(1, &out, nullptr), S_OK);
    EXPECT_EQ(out, Variant(2));
}

}  // namespace

// The object table of the metafile player: a WMF object takes the lowest
// free slot, slots records cannot name are never filled, and the work of
// finding a slot does not grow with the objects the table holds.

#include <gtest/gtest.h>

#include "platform/gdi/metafile_objects.h"

namespace {

using platform::gdi::LogBrush;
using platform::gdi::MetafileObject;
using platform::gdi::MetafileObjectTable;

MetafileObject Brush(platform::gdi::ColorRef color) {
    MetafileObject object;
    object.kind = MetafileObject::kBrush;
    object.brush = LogBrush::Solid(color);
    return object;
}

platform::gdi::ColorRef ColorIn(const MetafileObjectTable& table, std::uint32_t slot) {
    const MetafileObject* object = table.Find(slot);
    return object != nullptr ? object->brush.color : 0xFFFFFFFFu;
}

TEST(MetafileObjectTable, AWmfObjectTakesTheLowestFreeSlot) {
    MetafileObjectTable table;
    for (platform::gdi::ColorRef c : {10, 11, 12, 13}) table.StoreInLowestFree(Brush(c));
    table.Delete(2);
    table.Delete(0);
    table.Delete(0);  // twice: still one free slot
    table.StoreInLowestFree(Brush(20));
    table.StoreInLowestFree(Brush(21));
    table.StoreInLowestFree(Brush(22));
    EXPECT_EQ(ColorIn(table, 0), 20u);
    EXPECT_EQ(ColorIn(table, 1), 11u);
    EXPECT_EQ(ColorIn(table, 2), 21u);
    EXPECT_EQ(ColorIn(table, 3), 13u);
    EXPECT_EQ(ColorIn(table, 4), 22u);
    EXPECT_EQ(table.Find(5), nullptr);
}

// An EMF names its slots; those it skips are the lowest free ones after.
TEST(MetafileObjectTable, AnEmfObjectTakesTheSlotItsRecordNames) {
    MetafileObjectTable table;
    table.StoreAt(3, Brush(30));
    table.StoreAt(65536, Brush(31));  // beyond what a record can select
    table.StoreInLowestFree(Brush(32));
    EXPECT_EQ(ColorIn(table, 3), 30u);
    EXPECT_EQ(ColorIn(table, 0), 32u);
    EXPECT_EQ(table.Find(65536), nullptr);
}

// 170,000 objects created and never deleted (a megabyte of palette
// records): each costs a slot or two, and the slots past 65,535 that no
// record could select stay empty while a freed one below is taken again.
TEST(MetafileObjectTable, FindingAFreeSlotCostsTheSameHoweverFullTheTableIs) {
    constexpr std::size_t kObjects = 170000;
    MetafileObjectTable table;
    for (std::size_t i = 0; i < kObjects; ++i) table.StoreInLowestFree(Brush(static_cast<std::uint32_t>(i % 1000)));
    EXPECT_LE(table.SlotsVisited(), 2 * kObjects);
    EXPECT_NE(table.Find(65535), nullptr);
    EXPECT_EQ(table.Find(65536), nullptr);
    table.Delete(7);
    table.StoreInLowestFree(Brush(4242));
    EXPECT_EQ(ColorIn(table, 7), 4242u);
    EXPECT_LE(table.SlotsVisited(), 2 * kObjects + 2);
}

}  // namespace

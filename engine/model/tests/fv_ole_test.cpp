// OLE objects: their record with and without the client item, the item's
// bytes kept exactly inside whole forms, old records, size fitting to the
// item's proportions, and copies.

#include <gtest/gtest.h>

#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_ole.h"
#include "object_record_helpers.h"
#include "platform/clock/clock.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

using testing::Bytes;
using testing::LoadTagged;
using testing::StoreTagged;

// Wraps raw bytes as an item's RecordData; no other item field is set.
std::unique_ptr<FvOleItem> Item(std::string bytes) {
    auto item = std::make_unique<FvOleItem>();
    item->RecordData = std::move(bytes);
    return item;
}

void FillOle(FvOle& ole) {
    ole.Name = "貼付";
    ole.StartX = 500;
    ole.Width = 100000;
    ole.Height = 50000;
    ole.ItemExtent = {2000, 1000};
    ole.KeepRatio = 0;
    ole.Frame = 1;
    ole.LineStyle = 3;
    ole.LineWidth = 30000;
    ole.LineColor = 0x00FF00;
}

TEST(OleRecord, ItemBytesAndFrameRoundTrip) {
    RegisterModelClasses();
    FvOle ole;
    FillOle(ole);
    // The length 10 is passed because the bytes contain zeros, and a string built from a plain
    // char pointer would stop at the first one.
    ole.SetItem(Item(std::string("\x02\x00\x00\x00\x07\x00\x00\x00\x01\x00", 10)));
    // Set only to show that the snapshot path is left out of the record.
    ole.SnapshotFile = "/tmp/snapshot.emf";
    const std::string bytes = StoreTagged(ole);
    // 9 is the length of FvOleItem, the class name that follows it.
    EXPECT_NE(bytes.find(Bytes().U16(0xFFFF).U16(0).U16(9).Append("FvOleItem").str()), std::string::npos)
        << "the item as an object record of its class, schema 0";

    FvOle read;
    LoadTagged(read, bytes);
    ASSERT_NE(read.GetItem(), nullptr);
    EXPECT_EQ(read.GetItem()->RecordData, ole.GetItem()->RecordData);
    // The loaded item points back at the object that read it, not at the one that stored it.
    EXPECT_EQ(read.GetItem()->Owner, &read);
    EXPECT_EQ(read.ItemExtent, (Size{2000, 1000}));
    EXPECT_EQ(read.Frame, 1);
    EXPECT_EQ(read.LineStyle, 3);
    EXPECT_EQ(read.LineWidth, 30000);
    EXPECT_EQ(read.LineColor, 0x00FF00u);
    EXPECT_EQ(read.KeepRatio, 0);
    EXPECT_EQ(read.SnapshotFile, "") << "never stored";
    EXPECT_EQ(StoreTagged(read), bytes);
}

TEST(OleRecord, OmittedItemReadsBackAsNoneWithTheFrameIntact) {
    FvOle ole;
    FillOle(ole);
    ole.SetItem(Item("abc"));
    // With embedded data set, the store leaves the item out, and the load reports this through
    // OmitItem.
    ole.SetEmbedData(true);
    FvOle read;
    LoadTagged(read, StoreTagged(ole));
    EXPECT_EQ(read.GetItem(), nullptr);
    EXPECT_EQ(read.OmitItem, 1);
    EXPECT_EQ(read.Frame, 1);
    EXPECT_EQ(read.LineWidth, 30000);
    EXPECT_EQ(read.LineColor, 0x00FF00u);
}

TEST(OleRecord, RecordOfSchemaBelow2HasNoFrame) {
    // No version words, the size, the extent and a null item; nothing after.
    Bytes record;
    record.NewClass("FvOle", 1)
        .Str("Ole1")
        .I32(20)
        .I32(0)
        .I32(10)
        .I32(20)
        .U32(1)
        .U32(0xFFFFFF)
        .I32(1)
        .Zeros(16)
        .U32(1)
        .I32(0)
        .I32(0);
    record.I32(3000).I32(4000).I32(3).I32(4).U16(0);
    auto read = testing::LoadRecord<FvOle>(record.str());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Width, 3000);
    EXPECT_EQ(read->ItemExtent, (Size{3, 4}));
    EXPECT_EQ(read->GetItem(), nullptr);
    EXPECT_EQ(read->OmitItem, 0);
    // This schema has no place for the frame fields, so they keep the values the load gives them:
    // no frame, style 1, width 15000 and colour 0.
    EXPECT_EQ(read->Frame, 0);
    EXPECT_EQ(read->LineStyle, 1);
    EXPECT_EQ(read->LineWidth, 15000);
    EXPECT_EQ(read->LineColor, 0u);
    EXPECT_EQ(read->KeepRatio, 0) << "unlike a new object's 1";
}

TEST(OleRecord, LegacyItemWithoutBoundsCannotBeRead) {
    testing::FormLayer legacy(true);
    FvOle& ole = legacy.Add<FvOle>();
    ole.SetItem(Item("xyz"));
    // The record is stored in legacy mode, and its class schema is rewritten to 10 before loading.
    const std::string record = testing::WithClassSchema(testing::StoreRecord(ole), 10);
    EXPECT_THROW(testing::LoadRecord<FvOle>(record), CArchiveException) << "nothing tells where the item ends";

    ole.SetItem(nullptr);
    auto read = testing::LoadRecord<FvOle>(testing::WithClassSchema(testing::StoreRecord(ole), 10));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetItem(), nullptr) << "a legacy record without an item reads";
}

TEST(OleForm, ItemsKeepTheirBytesAndLaterRecordsContinueTheIndexes) {
    testsupport::ScopedRegistry registry;
    // A fixed clock keeps anything the save takes from the current time equal between the two
    // saves compared below.
    platform::clock::set_now(platform::clock::DateTime{2025, 1, 2, 3, 4, 5});
    auto form = std::make_unique<FvFedObject>();
    form->SetFormInfo(std::make_unique<FvFormInfo>());
    FvLayer* layer = form->AppendLayer(std::make_unique<FvLayer>());
    for (const char* bytes : {"first item", "second"}) {
        auto ole = std::make_unique<FvOle>();
        ole->SetItem(Item(bytes));
        layer->AppendObject(std::move(ole));
    }
    auto box = std::make_unique<FvBox>();
    box->Width = 777;
    layer->AppendObject(std::move(box));
    form->RebuildObjectMap(true);  // distinct identifiers, which a read keeps

    const std::string bytes = testing::SaveForm(*form);
    // Root class 1, root object 2; the first item's class 3 and object 4;
    // the second item is a new object of class 3.
    const std::size_t first = bytes.find("FvOleItem");
    ASSERT_NE(first, std::string::npos);
    // The class name is written once; the second item refers back to it.
    EXPECT_EQ(bytes.find("FvOleItem", first + 1), std::string::npos);
    // 0x8003 is class index 3 with the high bit set, followed directly by the second item's bytes.
    EXPECT_NE(bytes.find(Bytes().U16(0x8003).Append("second").str()), std::string::npos);

    auto loaded = testing::LoadForm(bytes);
    ASSERT_NE(loaded, nullptr);
    const auto& objects = loaded->Layers[0]->Objects;
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(static_cast<FvOle&>(*objects[0]).GetItem()->RecordData, "first item");
    EXPECT_EQ(static_cast<FvOle&>(*objects[1]).GetItem()->RecordData, "second");
    EXPECT_EQ(static_cast<FvBox&>(*objects[2]).Width, 777);
    // A second save of the loaded form matches the first, so the identifiers and item bytes
    // survive the round trip.
    EXPECT_EQ(testing::SaveForm(*loaded), bytes);
    // Restores the real clock for later tests.
    platform::clock::set_now(std::nullopt);
}

TEST(OleSize, KeepRatioFitsTheSizeToTheItemsProportions) {
    struct Case {
        Size extent;
        Size expected;
    };
    for (const Case& c :
         {Case{{2, 1}, {100, 50}}, Case{{1, 1}, {50, 50}}, Case{{0, 0}, {50, 50}}, Case{{1, 2}, {25, 50}}}) {
        FvOle ole;
        ole.KeepRatio = 0;
        ole.Width = 100;
        ole.Height = 50;
        ole.ItemExtent = c.extent;
        CChangeDataList records;
        ole.ApplyChanges(CPropertyMap(kPropCodeOleKeepRatio, std::int32_t{1}), &records);
        EXPECT_EQ((Size{ole.Width, ole.Height}), c.expected) << c.extent.cx << ":" << c.extent.cy;
        EXPECT_EQ(records.GetAt(0).code, kPropCodeOleKeepRatio);
        // Each change records KeepRatio itself; a second record appears only when the width moved,
        // which happens in every case but 2:1.
        EXPECT_EQ(records.GetCount(), c.expected.cx == 100 ? 1u : 2u) << "the new width is recorded when it changed";
    }

    FvOle ole;
    ole.ItemExtent = {1, 1};
    ole.SetRect({0, 0, 300, 100});
    // KeepRatio is 1 on a new object, so a 1:1 item turns 300 by 100 into 300 by 300.
    EXPECT_EQ(ole.GetRect(false), (Rect{0, 0, 300, 300})) << "growing: the larger side leads";
    ole.KeepRatio = 0;
    ole.SetRect({10, 10, 50, 30});
    EXPECT_EQ(ole.GetRect(false), (Rect{10, 10, 50, 30}));
    ole.Frame = 1;
    ole.LineWidth = 15000;
    // With a frame, the outer rect grows on each side by half the line width plus one: 15000 ÷ 2 +
    // 1 = 7501.
    EXPECT_EQ(ole.GetRect(true), (Rect{10 - 7501, 10 - 7501, 50 + 7501, 30 + 7501}));
}

TEST(OleCopy, CloneHasNeitherItemNorSnapshot) {
    FvOle ole;
    FillOle(ole);
    ole.OmitItem = 1;
    ole.SetItem(Item("item"));
    ole.SnapshotFile = "/tmp/x.emf";
    auto copy = ole.Clone();
    auto& clone = static_cast<FvOle&>(*copy);
    EXPECT_EQ(clone.GetItem(), nullptr);
    EXPECT_EQ(clone.SnapshotFile, "");
    EXPECT_EQ(clone.Width, ole.Width);
    EXPECT_EQ(clone.Height, ole.Height);
    EXPECT_EQ(clone.ItemExtent, ole.ItemExtent);
    EXPECT_EQ(clone.KeepRatio, ole.KeepRatio);
    EXPECT_EQ(clone.OmitItem, 1);
    EXPECT_EQ(clone.Frame, ole.Frame);
    EXPECT_EQ(clone.LineStyle, ole.LineStyle);
    EXPECT_EQ(clone.Name, ole.Name);
    // The source's SeqNo is never set, yet the clone reports 20.
    EXPECT_EQ(clone.SeqNo, 20);
}

TEST(OleProperties, CodesOfTheFrameSizeAndSnapshot) {
    FvOle ole;
    CChangeDataList records;
    CPropertyMap changes;
    // Each change uses the value type of its code: a 16-bit short for the line style and a string
    // for the snapshot path.
    changes.SetValue(kPropCodeOleLineStyle, std::int16_t{4});
    changes.SetValue(kPropCodeOleSnapshotFile, std::string("/tmp/s.emf"));
    changes.SetValue(kPropCodeOleFrame, std::int32_t{1});
    ole.ApplyChanges(changes, &records);
    EXPECT_EQ(ole.LineStyle, 4);
    EXPECT_EQ(ole.SnapshotFile, "/tmp/s.emf");
    EXPECT_EQ(ole.Frame, 1);
    const void* value = nullptr;
    int type = 0;
    ASSERT_TRUE(ole.GetPropertyPtr(kPropCodeOleLineStyle, value, type));
    EXPECT_EQ(type, kPropShort);
    ASSERT_TRUE(ole.GetPropertyPtr(kPropCodeOleSnapshotFile, value, type));
    EXPECT_EQ(type, kPropString);
    // Codes the OLE object answers to and codes it refuses; each code is checked on its own, so a
    // failure names it.
    for (std::uint16_t code : {2, 5, 9, 14, 61, 1000, 1002}) EXPECT_TRUE(ole.HasProperty(code)) << code;
    for (std::uint16_t code : {1, 6, 7, 8, 15, 1001}) EXPECT_FALSE(ole.HasProperty(code)) << code;
    EXPECT_EQ(ole.GetEditFlags(), 24);
    EXPECT_EQ(ole.GetObjectType(), kObjectTypeOle);
}

}  // namespace
}  // namespace fv

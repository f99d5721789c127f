// Records of texts, data fields, text fields and lists: golden bytes built
// by Python from the record layout, record versions and the schema-gated
// groups of old records, skipped chunks, and whole forms holding every text
// kind in the current and the legacy format.

#include <gtest/gtest.h>

#include "engine/base/app_exception.h"
#include "engine/base/engine_math.h"
#include "engine/model/files/model_classes.h"
#include "form_test_support.h"
#include "platform/archive/memory_file.h"
#include "platform/clock/clock.h"
#include "platform/text/cp932.h"
#include "testsupport/testsupport.h"
#include "text_test_support.h"

namespace fv {
namespace {

using platform::archive::MemoryFile;
using testing::Bytes;
using testing::GoldenText;
using testing::LoadChunk;
using testing::StoreChunk;

// The values make_text_golden.py writes for one text part.
void FillGolden(FvText& t, const char* name, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                const char* label, const char* mask) {
    t.Name = name;
    t.ReservedValue = 7;
    t.StartX = x;
    t.StartY = y;
    t.SetTransparent(false);
    t.DrawSeq = 3;
    t.Width = w;
    t.Height = h;
    t.Extra87 = 87, t.Extra88 = 88, t.Extra89 = 89, t.Extra90 = 90;
    t.Alignment = 2;
    t.LinePitch = 300000;
    t.SetTextFlag(FvText::kTextWordwrap, true);
    t.Format = mask;
    t.ReplaceCharacter = "#";
    t.HanFontNo = 1, t.HanFontWidth = 450, t.HanFontHeight = 900, t.HanCharacterPitch = 105000;
    t.ZenFontNo = 0, t.ZenFontWidth = 1000, t.ZenFontHeight = 1050, t.ZenCharacterPitch = 210000;
    t.SetTextFlag(FvText::kTextBold, true);
    t.TextColor = 0x112233;
    t.UnderLine = 1, t.UnderLineColor = 0x0000FF;
    t.DeleteLine = 3, t.DeleteLineColor = 0x00FF00;
    t.FillPattern = 1, t.FillColor = 0xF0F0F0;
    t.LineStyle = 2, t.LineWidth = 28346, t.LineColor = 0x808080;
    t.SetTextFlag(FvText::kTextFrame, true);
    t.MarginLeft = 11, t.MarginTop = 12, t.MarginRight = 13, t.MarginBottom = 14;
    t.Text = label;
    t.AuxText = "補足";
    t.SetTextFlag(FvText::kTextDefaultPitch, false);
    t.SetTextFlag(FvText::kTextReverse, true);
    t.VerticalAlignment = 3;
    t.BeforeString = "￥";
    t.AfterString = "円";
    t.SetTextFlag(FvText::kTextComma, true);
    t.TextEffects = 2;
    t.ShrinkToFit = 1;
}

// Adds the field part to the shared text values: a fixed StartY of 2000, the label and mask, a
// field number, a URL and an expiry stamp.
void FillGoldenField(FvData& d, const char* name, std::int32_t x, std::int32_t w, std::int32_t h, std::int32_t number) {
    FillGolden(d, name, x, 2000, w, h, "合計金額", "ZZZZZ9");
    d.FieldNumber = number;
    d.URL = "http://example.invalid/price";
    d.Expire = 1700000000123;
}

TEST(TextRecord, DataFieldIsThreeNestedChunksAsTheLayoutSays) {
    const std::string golden = GoldenText("data");
    FvData data;
    FillGoldenField(data, "金額", 1000, 56693, 28346, 42);
    // The value is not part of the record: the golden bytes match even with this value set.
    data.Value = "not stored";
    EXPECT_EQ(StoreChunk(data), golden);

    FvData read;
    LoadChunk(read, golden);
    testing::ExpectSameText(data, read, "golden", true);
    // The loaded mask is also kept in SavedFormat.
    EXPECT_EQ(read.SavedFormat, "ZZZZZ9");
    // Storing the loaded object again gives the golden bytes.
    EXPECT_EQ(StoreChunk(read), golden);
}

TEST(TextRecord, ListStoresItsGridRowByRow) {
    const std::string golden = GoldenText("list");
    FvList list;
    FillGolden(list, "一覧", 1000, 2000, 70000, 20000, "", "XXXX");
    list.FieldNumber = 9;
    list.URL = "http://example.invalid/list";
    list.Expire = -1;
    FvData cell;
    FillGoldenField(cell, "明細1", 1000, 30000, 20000, 5);
    // The same local is refilled and set again as the cell at column 1.
    list.SetCell(0, 0, &cell);
    FillGoldenField(cell, "明細2", 31000, 40000, 20000, 6);
    cell.SeqNo = 19;
    list.SetCell(1, 0, &cell);
    list.GetCell(0, 0)->Expire = list.GetCell(1, 0)->Expire = 1700000000123;  // clones start without one
    // The grid size is set directly rather than through SetColumns and SetRows.
    list.ListColumns = 2;
    list.ListRows = 1;
    EXPECT_EQ(StoreChunk(list), golden);

    FvList read;
    LoadChunk(read, golden);
    EXPECT_EQ(read.ListColumns, 2);
    EXPECT_EQ(read.ListRows, 1);
    EXPECT_EQ(read.FieldNumber, 9);
    // The list's own expiry of -1 survives the round trip, unlike the cells' expiry.
    EXPECT_EQ(read.Expire, -1);
    EXPECT_EQ(read.Cells.GetCount(), 2u);
    ASSERT_NE(read.GetCell(1, 0), nullptr);
    EXPECT_EQ(read.GetCell(1, 0)->Name, "明細2");
    EXPECT_EQ(read.GetCell(1, 0)->SeqNo, 19);
    EXPECT_EQ(read.GetCell(1, 0)->FieldNumber, 6);
    EXPECT_EQ(read.GetCell(1, 0)->URL, "http://example.invalid/price");
    // A loaded cell is a copy of the one read, and copies fetch anew.
    EXPECT_EQ(read.GetCell(1, 0)->Expire, 0);
}

TEST(TextRecord, ClassRecordsNameTheirBases) {
    RegisterModelClasses();
    const CRuntimeClass& text = FvText::classFvText;
    EXPECT_TRUE(FvData::classFvData.is_derived_from(text));
    EXPECT_TRUE(FvTextField::classFvTextField.is_derived_from(text));
    EXPECT_FALSE(FvList::classFvList.is_derived_from(text)) << "a list is no text to a kind-of test";
    EXPECT_TRUE(FvList::classFvList.is_derived_from(FvObject::classFvObject));
    // The stored schema differs between classes: 21 for the text field and 20 for the data field.
    EXPECT_EQ(FvTextField::classFvTextField.stored_schema(), 21);
    EXPECT_EQ(FvData::classFvData.stored_schema(), 20);
    for (const char* name : {"FvText", "FvData", "FvTextField", "FvList"})
        EXPECT_NE(platform::archive::ClassRegistry::global().find(name), nullptr) << name;
    for (std::uint32_t tag : {kTagFvText, kTagFvData, kTagFvTextField, kTagFvList}) {
        // Creating an object from each tag gives one that reports the same tag.
        auto made = FvObject::CreateFromClassTag(tag);
        ASSERT_NE(made, nullptr) << tag;
        EXPECT_EQ(made->GetClassTag(), tag);
    }
}

// The FvText version word of a stored text chunk: after the text chunk's
// header and the whole nested object chunk.
std::size_t TextVersionOffset(const std::string& chunk) {
    // Bytes 12 and 13 hold the nested object chunk's length, low byte first. A length of 0x0134 =
    // 308, for example, puts the version word at 8 + 8 + 308 = 324.
    const std::size_t object_length = static_cast<unsigned char>(chunk[12]) | static_cast<unsigned char>(chunk[13])
                                                                                  << 8;
    return 8 + 8 + object_length;
}

TEST(TextRecord, VersionTwentyOneHasTextEffectsButNoShrinkToFit) {
    FvText text;
    text.TextEffects = 5;
    text.ShrinkToFit = 1;
    std::string bytes = StoreChunk(text);
    const std::size_t at = TextVersionOffset(bytes);
    // The current writer stores version 22.
    ASSERT_EQ(bytes.substr(at, 4), Bytes().U32(22).str());
    {
        FvText read;
        LoadChunk(read, bytes);
        EXPECT_EQ(read.TextEffects, 5);
        EXPECT_EQ(read.ShrinkToFit, 1);
    }
    // Rewriting the word to 21 makes the loader read TextEffects but not ShrinkToFit.
    bytes.replace(at, 4, Bytes().U32(21).str());
    FvText read;
    LoadChunk(read, bytes);  // the unread ShrinkToFit is skipped by the chunk end
    EXPECT_EQ(read.TextEffects, 5);
    EXPECT_EQ(read.ShrinkToFit, 0);
}

// A layer of a form in the legacy save mode: objects on it store legacy
// records.
struct LegacyLayer {
    FvFedObject form;
    FvLayer* layer;
    LegacyLayer() {
        RegisterModelClasses();
        // The form's legacy save mode reaches the objects on its layer, which Store sets below.
        form.SaveMode = kSaveModeLegacy;
        layer = form.AppendLayer(std::make_unique<FvLayer>());
    }
    std::string Store(FvObject& object) {
        object.Layer = layer;
        MemoryFile file;
        CArchive ar(file, CArchive::Mode::store);
        ar.write_object(&object);
        // The archive is closed before its bytes are taken from the file.
        ar.close();
        // This engine writes its schema 20 even for the legacy format; an
        // older editor wrote 10.
        return testing::WithClassSchema(std::string(file.view()), 10);
    }
    template <class T>
    std::unique_ptr<T> Load(const std::string& bytes) {
        MemoryFile file(bytes);
        CArchive ar(file, CArchive::Mode::load);
        auto loaded = ar.read_object(&T::CreateObject()->runtime_class());
        // No bytes may remain: the record must be consumed exactly.
        EXPECT_EQ(ar.remaining(), 0u);
        // Ownership passes from the archive's result to the returned pointer.
        return std::unique_ptr<T>(static_cast<T*>(loaded.owned.release()));
    }
};

TEST(TextRecord, LegacyRecordsAreVersionTenWithoutTheLaterFields) {
    LegacyLayer legacy;
    FvData data;
    testing::FillText(data, 4, false);
    data.TextEffects = 3;
    data.ShrinkToFit = 1;
    data.FieldNumber = 77;
    data.URL = "http://example.invalid/";
    data.Expire = 99;
    const std::string bytes = legacy.Store(data);
    // The record ends with the text's Comma and the field's version and
    // number: no text effects, no shrinking, no URL, no expiry.
    EXPECT_EQ(bytes.substr(bytes.size() - 12), Bytes().U32(1).U32(10).I32(77).str());

    auto read = legacy.Load<FvData>(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->FieldNumber, 77);
    // The legacy record drops the URL, expiry, text effects and shrinking, so these read back as
    // their defaults.
    EXPECT_EQ(read->URL, "");
    EXPECT_EQ(read->Expire, 0);
    EXPECT_EQ(read->TextEffects, 0);
    EXPECT_EQ(read->ShrinkToFit, 0);
    EXPECT_EQ(read->Text, data.Text);
    EXPECT_EQ(read->AfterString, "円");
    EXPECT_TRUE(read->HasTextFlag(FvText::kTextComma));
}

// An FvText record as editors before object schema 10 wrote it: no version
// words, and only the groups the schema has. The text runs top to bottom
// (direction 2) and was stored 100 wide and 30 high as drawn.
std::string OldTextRecord(std::uint16_t schema) {
    // Strings in these old records are stored in code page 932; the loader returns them as the
    // UTF-8 text checked below.
    auto cp932 = [](const char* text) { return platform::text::to_cp932(text); };
    Bytes b;
    b.NewClass("FvText", schema);
    b.Str("old").I32(5).I32(0).I32(1000).I32(2000).I32(1).U32(0xFFFFFF).I32(1);  // object, taken as version 21
    b.Zeros(16).I32(1).I32(0).I32(0);
    b.I32(100).I32(30).I32(0).I32(0).I32(0).I32(0).I32(2).I32(0).I32(1).I32(40000);  // Width … LinePitch
    b.U32(1).U32(1);                                                                 // Wordwrap, Kinsoku
    b.Str("ZZ9").Str("*");
    b.I32(0).I32(0).I32(500).I32(100000).I32(0).I32(0).I32(500).I32(200000).I32(0);             // fonts, CharacterRatio
    b.U32(1).U32(0).U32(0).I32(0).U32(0).I32(0).U32(0).I32(0).U32(0).I32(1).I32(15000).U32(0);  // … LineColor
    b.U32(0).I32(10).I32(20).Str(cp932("古い")).Str("");                                        // Frame … AuxText
    if (schema >= 1) b.U32(0).U32(1).U32(0);  // DefaultPitch, Reverse, AutoLineFeed
    if (schema >= 3) b.I32(30).I32(40).I32(3).Str(cp932("前")).Str(cp932("後"));
    if (schema >= 4) b.U32(1);  // Comma
    return b.str();
}

TEST(TextRecord, OldSchemasLoadTheirGroupsAndDefaultTheRest) {
    RegisterModelClasses();
    struct Expect {
        std::uint16_t schema;
        bool default_pitch, reverse, auto_line_feed, comma;
        std::int32_t margin_right, vertical_alignment;
        const char* before;
        std::int32_t start_x, width, height;  // schemas 0 and 1 re-derive the extents for the direction
    };
    // Schemas 0 and 1 swap the stored 100 × 30 into 30 wide and 100 high for direction 2, and move
    // StartX to 1000 + 100 = 1100; from schema 2 on, the stored values stand. Schema 0 has no flag
    // group, so DefaultPitch and AutoLineFeed keep their defaults for a new object. Schema 3 adds
    // MarginRight 30, vertical alignment 3 and the prefix, and schema 4 adds Comma.
    for (const Expect& e : {Expect{0, true, false, true, false, 0, 1, "", 1100, 30, 100},
                            Expect{1, false, true, false, false, 0, 1, "", 1100, 30, 100},
                            Expect{2, false, true, false, false, 0, 1, "", 1000, 100, 30},
                            Expect{3, false, true, false, false, 30, 3, "前", 1000, 100, 30},
                            Expect{4, false, true, false, true, 30, 3, "前", 1000, 100, 30}}) {
        MemoryFile file(OldTextRecord(e.schema));
        CArchive ar(file, CArchive::Mode::load);
        auto loaded = ar.read_object(FV_RUNTIME_CLASS(FvText));
        std::unique_ptr<FvText> text(static_cast<FvText*>(loaded.owned.release()));
        ASSERT_NE(text, nullptr);
        // At every schema, the loader reads exactly the groups that were written.
        EXPECT_EQ(ar.remaining(), 0u) << e.schema;
        EXPECT_EQ(text->HasTextFlag(FvText::kTextDefaultPitch), e.default_pitch) << e.schema;
        EXPECT_EQ(text->HasTextFlag(FvText::kTextReverse), e.reverse) << e.schema;
        EXPECT_EQ(text->HasTextFlag(FvText::kTextAutoLineFeed), e.auto_line_feed) << e.schema;
        EXPECT_EQ(text->HasTextFlag(FvText::kTextComma), e.comma) << e.schema;
        EXPECT_EQ(text->MarginRight, e.margin_right) << e.schema;
        EXPECT_EQ(text->VerticalAlignment, e.vertical_alignment) << e.schema;
        EXPECT_EQ(text->BeforeString, e.before) << e.schema;
        EXPECT_EQ(text->StartX, e.start_x) << e.schema;
        EXPECT_EQ(text->Width, e.width) << e.schema;
        EXPECT_EQ(text->Height, e.height) << e.schema;
        EXPECT_EQ(text->Text, "古い");
        EXPECT_EQ(text->SavedFormat, "ZZ9");
        // No old schema stores text effects.
        EXPECT_EQ(text->TextEffects, 0);
    }
}

TEST(TextRecord, ForeignBaseChunkIsSkippedAndTheFieldPartStillReads) {
    std::string bytes = GoldenText("data");
    // The text chunk inside the data field gets another tag.
    ASSERT_EQ(bytes.substr(8, 4), Bytes().U32(kTagFvText).str());
    bytes.replace(8, 4, Bytes().U32(kTagFvBox).str());
    FvData read;
    LoadChunk(read, bytes);
    // The unknown chunk is skipped whole, so the text part keeps the values of a new object.
    EXPECT_EQ(read.Name, "");
    EXPECT_EQ(read.Format, "");
    EXPECT_EQ(read.LineWidth, 15000);
    EXPECT_TRUE(read.HasTextFlag(FvText::kTextDefaultPitch));
    // The field part after the skipped chunk is still read in full.
    EXPECT_EQ(read.FieldNumber, 42);
    EXPECT_EQ(read.URL, "http://example.invalid/price");
    EXPECT_EQ(read.Expire, 1700000000123);
}

class TextForm : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterModelClasses();
        // The clock is fixed, so every save in these tests sees the same time.
        platform::clock::set_now(platform::clock::DateTime{2025, 4, 5, 6, 7, 8});
    }
    // Clears the fixed time so later tests use the real clock.
    void TearDown() override { platform::clock::set_now(std::nullopt); }

    testsupport::ScopedRegistry registry_;
};

// Each list cell must be found in the form's object map under its own SeqNo.
void ExpectCellsMapped(const FvFedObject& form) {
    for (const auto& layer : form.Layers)
        for (const auto& object : layer->Objects)
            object->ForEachListCell([&form](FvObject& cell) { EXPECT_EQ(form.ObjectMap.Lookup(cell.SeqNo), &cell); });
}

TEST_F(TextForm, CurrentFormatRoundTripsByteForByte) {
    auto form = testing::MakeTextForm(false);
    const std::string bytes = testing::SaveForm(*form);
    auto loaded = testing::LoadForm(bytes);
    ASSERT_NE(loaded, nullptr);
    testing::ExpectSameForm(*form, *loaded);
    testing::ExpectSameTexts(*form, *loaded, true);
    ExpectCellsMapped(*loaded);
    // Saving the loaded form gives the same bytes, so loading lost nothing that is stored.
    EXPECT_EQ(testing::SaveForm(*loaded), bytes);
}

TEST_F(TextForm, ACloneWritesTheSameBytesButForTheExpiryStamps) {
    auto form = testing::MakeTextForm(false);
    auto copy = form->Clone();
    // Copies fetch their data anew: no field or list keeps its stamp.
    for (const auto& object : copy->Layers[0]->Objects) {
        if (const auto* field = dynamic_cast<const FvField*>(object.get())) {
            EXPECT_EQ(field->Expire, 0);
        }
        if (const auto* list = dynamic_cast<const FvList*>(object.get())) {
            EXPECT_EQ(list->Expire, 0);
        }
    }
    // The original's stamps are cleared too, so the two saves can be compared byte for byte.
    for (const auto& object : form->Layers[0]->Objects) {
        if (auto* field = dynamic_cast<FvField*>(object.get())) field->Expire = 0;
        if (auto* list = dynamic_cast<FvList*>(object.get())) list->Expire = 0;
    }
    testing::ExpectSameTexts(*form, *copy, false);
    EXPECT_EQ(testing::SaveForm(*copy), testing::SaveForm(*form));
}

TEST_F(TextForm, LegacyFormatRoundTripsByteForByte) {
    auto form = testing::MakeTextForm(true);
    form->SaveMode = kSaveModeLegacy;
    // The schema word is set to 10, as an older editor wrote it.
    const std::string bytes = testing::WithClassSchema(testing::SaveForm(*form), 10);
    auto loaded = testing::LoadForm(bytes);
    ASSERT_NE(loaded, nullptr);
    testing::ExpectSameForm(*form, *loaded);  // the form as the legacy write adapted it
    testing::ExpectSameTexts(*form, *loaded, true);
    ExpectCellsMapped(*loaded);
    // The loaded form is set to legacy again, so the second save takes the same path as the first.
    loaded->SaveMode = kSaveModeLegacy;
    EXPECT_EQ(testing::WithClassSchema(testing::SaveForm(*loaded), 10), bytes);
}

TEST_F(TextForm, LegacyWriteGivesEveryCellTheListsAttributesAndEqualShares) {
    auto form = testing::MakeTextForm(true);
    auto& list = static_cast<FvList&>(*form->Layers[0]->Objects.back());
    list.Width = 300001;  // not a multiple of 3 columns: each share is rounded
    form->SaveMode = kSaveModeLegacy;
    auto loaded = testing::LoadForm(testing::WithClassSchema(testing::SaveForm(*form), 10));
    const auto& read = static_cast<const FvList&>(*loaded->Layers[0]->Objects.back());
    // The first cell is the reference for the mask and text shared by all cells.
    const FvData& first = *read.GetCell(0, 0);
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 2; ++r) {
            const FvData& cell = *read.GetCell(c, r);
            EXPECT_EQ(cell.TextColor, list.TextColor);
            EXPECT_EQ(cell.HanFontHeight, list.HanFontHeight);
            EXPECT_EQ(cell.Format, first.Format);  // the first cell's mask for all
            EXPECT_EQ(cell.VerticalAlignment, 1);
            // Each column takes 300001 / 3 ≈ 100000.33, rounded, so column 1 starts at StartX +
            // 100000 and column 2 at StartX + 200001.
            EXPECT_EQ(cell.StartX, RoundToLong(list.StartX + c * 300001.0 / 3));
            // Row starts use integer division of the list's height by its two rows.
            EXPECT_EQ(cell.StartY, list.StartY + r * list.Height / 2);
            EXPECT_EQ(cell.Width, 100000);
            EXPECT_EQ(cell.FieldNumber, 1000 + 10 * c + r) << "field numbers stay the cells' own";
        }
    }
    // The list itself takes on the first cell's mask and text.
    EXPECT_EQ(read.Format, first.Format);
    EXPECT_EQ(read.Text, first.Text);
}

}  // namespace
}  // namespace fv

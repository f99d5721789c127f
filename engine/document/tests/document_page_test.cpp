// Pages: the order their value maps iterate in (which decides the bytes of
// page records), the value records, and the application of stored values
// to a copy of the form.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/document/page/document_page.h"
#include "engine/document/page/value_record.h"
#include "engine/document/tests/document_test_support.h"
#include "engine/model/core/temp_file_list.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/properties/property_map.h"
#include "engine/model/tests/text_test_support.h"
#include "platform/archive/memory_file.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

using testing::Hex;

// Collects the codes of the map's keys in its iteration order, so tests can check that order.
std::vector<std::int32_t> CodesInOrder(const CPageValueMap& map) {
    std::vector<std::int32_t> codes;
    map.ForEach([&](const CFieldKey& key, const CFieldValue&) { codes.push_back(key.Code); });
    return codes;
}

// With object id, column and row 0 a code's bucket is the code mod 17
// (65536 mod 17 is 1): buckets ascend, the newest key of a bucket first, and
// a replaced value keeps its place.
TEST(PageValueMap, IteratesInTheClassLibrarysOrder) {
    CPageValueMap map;
    // Inserted as 18, 2, 1, 0, the codes fall into buckets 1, 2, 1 and 0. Bucket 0 gives 0; bucket
    // 1 gives 1 before 18 because 1 is newer; then bucket 2 gives 2.
    for (std::int32_t code : {18, 2, 1, 0}) map.SetValue(0, static_cast<std::uint16_t>(code), "x", 0, 0);
    EXPECT_EQ(CodesInOrder(map), (std::vector<std::int32_t>{0, 1, 18, 2}));
    // Replacing code 18 keeps its key where it was and the count at 4; only the value changes.
    map.SetValue(0, 18, "replaced", 0, 0);
    EXPECT_EQ(CodesInOrder(map), (std::vector<std::int32_t>{0, 1, 18, 2}));
    EXPECT_EQ(map.GetCount(), 4u);
    EXPECT_EQ(std::get<std::string>(map.Lookup({0, 18, 0, 0})->Change->value), "replaced");
    // The hash takes the low byte of each key part (object id, code, column, row) from high to
    // low, so 0x34, 0x78, 0x9A and 0xBC give 0x34789ABC.
    EXPECT_EQ(CFieldKeyHash{}({0x1234, 0x5678, 0x9A, 0x0BC}), 0x3478'9ABCu);
}

TEST(PageValueMap, ListCellTextsAreKeptPerCell) {
    CPageValueMap map;
    // Every change uses code 125 and only the text differs. The lookups below show that the key's
    // column and row follow the text's leading column:row: part. The stored size counts the text's
    // zero byte.
    const auto cell = [&](int column, int row, const std::string& text) {
        CObjectChanges changes;
        changes.ObjectId = 7;
        changes.Changes.AddTail(std::make_unique<CChangeData>(
            125, kPropString, static_cast<std::uint32_t>(text.size() + 1), PropertyValue(text)));
        map.AddChanges(changes);
    };
    cell(0, 1, "0:1:first");
    cell(2, 0, "2:0:second");
    // A second text for cell 0:1 replaces the first instead of adding a third entry.
    cell(0, 1, "0:1:again");
    EXPECT_EQ(map.GetCount(), 2u);
    EXPECT_EQ(std::get<std::string>(map.Lookup({7, 125, 0, 1})->Change->value), "0:1:again");
    EXPECT_EQ(std::get<std::string>(map.Lookup({7, 125, 2, 0})->Change->value), "2:0:second");
}

// Stores one value record into memory and checks that the size WriteValueRecord returns equals the
// bytes actually written.
std::string Record(const CFieldValue& value) {
    platform::archive::MemoryFile file;
    CArchive ar(file, CArchive::Mode::store);
    const std::uint32_t size = WriteValueRecord(ar, value);
    ar.close();
    EXPECT_EQ(size, file.length());
    return std::string(file.view());
}

TEST(ValueRecord, EachTypeGivesItsBytesAndReadsBack) {
    struct Case {
        const char* what;
        std::uint16_t code;
        PropertyValue value;
        std::string expected;
    } cases[] = {
        {"short", 8, std::int16_t{-2}, Hex({2, 0, 0, 0, 5, 0, 0, 0, 8, 0, 0, 0, 0xFE, 0xFF})},
        {"long", 2, std::int32_t{0x00AABBCC}, Hex({4, 0, 0, 0, 5, 0, 0, 0, 2, 0, 0, 0, 0xCC, 0xBB, 0xAA, 0})},
        {"text with its zero byte", 35, std::string("花a"),
         Hex({4, 0, 0, 0, 5, 0, 0, 0, 35, 0, 0, 0, 0x89, 0xD4, 'a', 0})},
        {"pair", 19, Point{1, -1}, Hex({8, 0, 0, 0, 5, 0, 0, 0, 19, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"bytes", 3019, CByteBuffer(std::string_view("\0\1", 2)),
         Hex({2, 0, 0, 0, 5, 0, 0, 0, 0xCB, 0x0B, 0, 0, 0, 1})},
        {"string list", 3046, CStringList{"A", ""},
         Hex({15, 0, 0, 0, 5, 0, 0, 0, 0xE6, 0x0B, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 'A', 0, 1, 0, 0, 0, 0})},
    };
    for (Case& c : cases) {
        // Each case is stored under value id 5, compared byte for byte with its expected record,
        // then read back.
        auto change = std::make_unique<CChangeData>(c.code, GetPropertyType(c.code), 0, c.value);
        const CFieldValue value(5, std::move(change), nullptr);
        const std::string bytes = Record(value);
        EXPECT_EQ(bytes, c.expected) << c.what;

        // Four bytes follow the record, so remaining() being 4 shows the reader stops exactly at
        // the record's end. The size reported in stored must equal the whole record's length.
        platform::archive::MemoryFile file(bytes + "MARK");
        CArchive ar(file, CArchive::Mode::load);
        std::int32_t id = 0;
        std::uint32_t stored = 0;
        // The false argument reads text as code-page bytes; the UTF-16 test below passes true.
        const auto read = ReadValueRecord(ar, false, id, stored);
        EXPECT_EQ(id, 5) << c.what;
        EXPECT_EQ(stored, bytes.size()) << c.what;
        EXPECT_EQ(read->value, c.value) << c.what;
        EXPECT_EQ(ar.remaining(), 4u) << c.what;
    }
}

TEST(ValueRecord, Utf16TextIsReadIntoTheCodePage) {
    const std::string record = Hex({6, 0, 0, 0, 1, 0, 0, 0, 0xE9, 3, 0, 0, 0xB1, 0x82, 'b', 0, 0, 0});  // "花b"
    platform::archive::MemoryFile file(record);
    CArchive ar(file, CArchive::Mode::load);
    std::int32_t id = 0;
    std::uint32_t stored = 0;
    // With true, the stored text is read as UTF-16 and converted into the code page.
    const auto read = ReadValueRecord(ar, true, id, stored);
    EXPECT_EQ(std::get<std::string>(read->value), "花b");
    EXPECT_EQ(read->size, 4u);  // code-page bytes and the zero byte
}

TEST(ValueRecord, LengthBeyondTheStreamIsRefused) {
    // The leading length is far beyond the few bytes that follow, so reading must throw
    // CArchiveException rather than run past the stream.
    const std::string record = Hex({0xF0, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0, 35, 0, 0, 0, 'a'});
    platform::archive::MemoryFile file(record);
    CArchive ar(file, CArchive::Mode::load);
    std::int32_t id = 0;
    std::uint32_t stored = 0;
    EXPECT_THROW(ReadValueRecord(ar, false, id, stored), CArchiveException);
}

TEST(FieldValue, EmbeddedFileBecomesATemporaryFile) {
    testsupport::TempDir dir("page");
    const std::string folder = dir.path().string();
    // Temporary files go into the test's own folder, so the effect of DeleteAll can be checked
    // there.
    CTempFileList temp_files(&folder);
    auto change = std::make_unique<CChangeData>(69, kPropFilePath, 4, CByteBuffer(std::string_view("\x89PNG")));
    // With a temp file list, adding the value to a property map writes the embedded bytes to a
    // temporary file and puts that file's path under code 69. The change's type then becomes
    // kPropString.
    CFieldValue value(3, std::move(change), &temp_files);
    CPropertyMap map;
    value.AddToPropertyMap(map);
    const std::string path = std::get<std::string>(*map.Lookup(69));
    EXPECT_EQ(testsupport::read_file(path), "\x89PNG");
    EXPECT_EQ(value.Change->type, kPropString);
    // Deleting the list's files removes that path.
    temp_files.DeleteAll();
    EXPECT_FALSE(std::filesystem::exists(path));

    // types without a form to apply, and values a short record left empty
    CPropertyMap skipped;
    // Each of these codes with an empty value adds nothing to the map.
    for (std::uint16_t code : {19, 65, 125, 180, 8, 35, 2}) {
        CFieldValue other(3, std::make_unique<CChangeData>(code, GetPropertyType(code), 0, PropertyValue()), nullptr);
        other.AddToPropertyMap(skipped);
    }
    EXPECT_TRUE(skipped.IsEmpty());
}

class ApplyValuesTest : public ::testing::Test {
protected:
    // live is the form the recorder changes. PageForm is its clone, taken before any change, so
    // after ApplyValues it must match live.
    void SetUp() override {
        live = testing::MakeTextForm(false);
        testing::ClearFieldValues(*live);
        page.PageForm = live->Clone();
        recorder = std::make_unique<testing::PageRecorder>(*live, page);
    }

    std::unique_ptr<FvFedObject> live;
    CDocumentPage page;
    std::unique_ptr<testing::PageRecorder> recorder;
};

TEST_F(ApplyValuesTest, EveryKindOfValueLandsInThePageForm) {
    FvLayer& layer = *live->Layers[0];
    // On this form's first layer, index 0 is the text, 1 the data field and 3 the list.
    auto& text = static_cast<FvText&>(*layer.Objects[0]);
    auto& data = static_cast<FvField&>(*layer.Objects[1]);
    auto& list = static_cast<FvList&>(*layer.Objects[3]);
    recorder->Form(CPropertyMap(510, std::int32_t{2}));
    recorder->Layer(layer, CPropertyMap(74, std::int32_t{0}));
    recorder->Object(text, CPropertyMap(35, std::string("本日")));
    recorder->Object(text, CPropertyMap(2, std::int32_t{0x00FF00}));
    recorder->Value(data, "12,345");
    // Cells are recorded out of order; each is keyed by its own column and row.
    recorder->Cell(list, 2, 1, "末尾");
    recorder->Cell(list, 0, 0, "先頭");
    recorder->Printer(1500, 2);
    page.ApplyValues();
    testing::ExpectSamePageState(*live, *page.PageForm, "applied");
    EXPECT_EQ(page.PrinterValues.GetCount(), 1u);
}

// Moves are replayed by their sequence numbers, whatever order the map
// keeps them in.
TEST_F(ApplyValuesTest, OrderMovesAreReplayedBySequence) {
    FvLayer& layer = *live->Layers[0];
    FvObject* objects[4];
    for (int i = 0; i < 4; ++i) objects[i] = layer.Objects[i].get();
    // The four moves alternate between end and front, and the recorder numbers them 1 to 4.
    recorder->MoveObject(*objects[0], true);
    recorder->MoveObject(*objects[2], false);
    recorder->MoveObject(*objects[3], true);
    recorder->MoveObject(*objects[1], false);
    page.ApplyValues();
    testing::ExpectSamePageState(*live, *page.PageForm, "moved");
    std::vector<std::int32_t> sequence;
    // Collecting the sequence values in map order shows the map does not hold them sorted. The
    // matching result above therefore shows ApplyValues replayed them by number.
    page.ObjectValues.ForEach(
        [&](const CFieldKey&, const CFieldValue& v) { sequence.push_back(std::get<std::int32_t>(v.Change->value)); });
    EXPECT_FALSE(std::is_sorted(sequence.begin(), sequence.end())) << "the map should not keep call order here";
}

TEST_F(ApplyValuesTest, LayerMovesAndUnknownIdsPassOver) {
    auto second = std::make_unique<FvLayer>();
    second->Name = "上";
    second->DrawSeq = 5;
    live->AppendLayer(std::move(second));
    // The clone is taken again so that PageForm also has the second layer.
    page.PageForm = live->Clone();
    // The layers start as the original, then 上. The first move gives 上, original; the second moves
    // 上 to the end again. Only replaying both moves in order ends where live does.
    recorder->MoveLayer(*live->Layers[0], true);
    recorder->MoveLayer(*live->Layers[0], true);
    // Object id 999 and layer id 77 match nothing in the form; ApplyValues passes over them and
    // still applies the rest.
    page.ObjectValues.SetValue(999, 35, "nobody", 0, 0);
    CObjectChanges unknown_layer;
    unknown_layer.ObjectId = 77;
    unknown_layer.Changes.AddTail(std::make_unique<CChangeData>(74, 0));
    page.LayerValues.AddChanges(unknown_layer);
    page.ApplyValues();
    testing::ExpectSamePageState(*live, *page.PageForm, "layers moved");
}

TEST_F(ApplyValuesTest, ClearKeepsValuesUnlessAll) {
    recorder->Object(*live->Layers[0]->Objects[0], CPropertyMap(35, std::string("x")));
    FvText added;
    page.SetObjectList(0, {&added});
    // Clear(false) empties the object lists but keeps the recorded values. Clear(true) also
    // empties the values and leaves PageForm null.
    page.Clear(false);
    EXPECT_TRUE(page.ObjectLists.IsEmpty());
    EXPECT_EQ(page.ObjectValues.GetCount(), 1u);
    page.Clear(true);
    EXPECT_TRUE(page.ObjectValues.IsEmpty());
    EXPECT_EQ(page.PageForm, nullptr);
}

}  // namespace
}  // namespace fv

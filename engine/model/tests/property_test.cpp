// Property codes, the property map's order, the change operations and the
// archive form of change records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/model/files/model_classes.h"
#include "engine/model/properties/change_data_list.h"
#include "engine/model/properties/change_operations.h"
#include "engine/model/properties/property_map.h"
#include "engine/model/properties/property_types.h"
#include "platform/archive/memory_file.h"

namespace fv {
namespace {

using platform::archive::MemoryFile;

std::string bytes(std::initializer_list<unsigned> list) {
    std::string out;
    for (unsigned b : list) out += static_cast<char>(b);
    return out;
}

// Checks the code-to-type table by its size, 262 entries, and by sampled codes, including codes
// such as 0 and 3125 that answer kPropUnknown.
TEST(PropertyTypes, TableAnswersTheTypeOfEachCode) {
    EXPECT_EQ(PropertyTypeTable().size(), 262u);
    const std::pair<std::uint16_t, std::uint16_t> cases[] = {
        {1, kPropLong},          {6, kPropString},        {8, kPropShort},      {19, kPropPair},
        {35, kPropString},       {65, kPropDataSize},     {69, kPropFilePath},  {123, kPropShort},
        {180, kPropVertex},      {181, kPropLong},        {200, kPropUnknown},  {214, kPropUnknown},
        {513, kPropUnknown},     {514, kPropUnknown},     {517, kPropString},   {1002, kPropFilePath},
        {1502, kPropShort},      {1512, kPropString},     {1516, kPropLong},    {3008, kPropLong},
        {3019, kPropBuffer},     {3046, kPropStringList}, {3050, kPropBuffer},  {3106, kPropBuffer},
        {3120, kPropStringList}, {3124, kPropLong},       {3125, kPropUnknown}, {0, kPropUnknown},
    };
    for (auto [code, type] : cases) EXPECT_EQ(GetPropertyType(code), type) << "code " << code;
    for (auto [code, type] : PropertyTypeTable()) EXPECT_NE(type, kPropRect) << code;  // no code has type 4

    int colours = 0;
    // Counts the colour codes among 0 to 3999. There are exactly seven, and 83 is one of them.
    for (int code = 0; code < 4000; ++code) colours += IsColorProperty(static_cast<std::uint16_t>(code));
    EXPECT_EQ(colours, 7);
    EXPECT_TRUE(IsColorProperty(83));
    EXPECT_FALSE(IsColorProperty(3));
}

std::vector<std::uint16_t> CodesInOrder(const CPropertyMap& map) {
    std::vector<std::uint16_t> codes;
    for (const auto& [code, value] : map) codes.push_back(code);
    return codes;
}

TEST(PropertyMap, IteratesByBucketAndNewestFirstWithinABucket) {
    CPropertyMap map;
    // Buckets (code ÷ 16) mod 17: 1 and 2 -> 0; 35 -> 2; 272 -> 0 (17 mod 17);
    // 3019 -> 188 mod 17 = 1; 500 -> 31 mod 17 = 14; 1000 -> 62 mod 17 = 11.
    for (std::uint16_t code : {35, 1, 500, 2, 3019, 272, 1000}) map.SetValue(code, std::int32_t{code});
    // With the buckets above, iteration runs bucket 0 (272, 2, 1, last set first), then bucket 1
    // (3019), 2 (35), 11 (1000) and 14 (500). The first code is therefore 272, the newest entry of
    // the lowest bucket.
    EXPECT_EQ(CodesInOrder(map), (std::vector<std::uint16_t>{272, 2, 1, 3019, 35, 1000, 500}));
    EXPECT_EQ(map.GetFirstCode(), 272);

    map.SetValue(1, std::int32_t{9});  // replacing keeps the place
    EXPECT_EQ(CodesInOrder(map), (std::vector<std::uint16_t>{272, 2, 1, 3019, 35, 1000, 500}));
    EXPECT_EQ(std::get<std::int32_t>(*map.Lookup(1)), 9);
    EXPECT_TRUE(map.RemoveKey(272));
    // Removing 272 makes 2 the first code, since it is the next newest entry in bucket 0.
    EXPECT_EQ(map.GetFirstCode(), 2);
    EXPECT_EQ(map.GetCount(), 6u);
    map.RemoveAllValues();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.begin(), map.end());
    EXPECT_EQ(CPropertyMap(35, std::string("x")).GetFirstCode(), 35);
}

// Every change operation: an equal value records nothing; a different one
// records the old value in an undo list and the new one otherwise.
TEST(ChangeOperations, EqualValuesAreNeitherAppliedNorRecorded) {
    // Runs every check twice: once with an undo list, which records old values, and once with a
    // list that records new values.
    for (bool old_values : {true, false}) {
        SCOPED_TRACE(old_values ? "undo list" : "new-value list");
        CChangeDataList list;
        list.SetRecordOldValues(old_values);

        std::int16_t s = 5;
        ApplyShortChange(&list, 8, s, std::int16_t{5});
        std::int32_t l = 7;
        ApplyLongChange(&list, 1, l, 7);
        std::uint32_t u = 0xFFFFFFFF;
        // 0xFFFFFFFF has the same bits as -1, so the values count as equal and nothing is
        // recorded.
        ApplyLongChange(&list, 2, u, -1);
        std::int32_t e = 0x10003;  // 3 in its 16 bits
        // Only the low 16 bits of the enum member are compared with the short value, so the high
        // 0x1 in e does not make the values differ.
        ApplyEnumChange(&list, 10, e, std::int16_t{3});
        std::string t = "花";
        ApplyStringChange(&list, 35, t, std::string("花"));
        CByteBuffer b(std::string_view("abc"));
        ApplyBufferChange(&list, 3019, b, CByteBuffer(std::string_view("abc")));
        CPolygonVertex v{1, 2, {10, 20}};
        ApplyVertexChange(&list, 180, v, CPolygonVertex{9, 9, {10, 20}});  // compared by point only
        CStringList sl{"a", "b"};
        ApplyStringListChange(&list, 3046, sl, CStringList{"a", "b"});
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(e, 0x10003);  // untouched
        EXPECT_EQ(v.index, 2);

        // The second round changes six of the members and leaves the buffer out, so exactly six
        // records follow, in call order.
        ApplyShortChange(&list, 8, s, std::int16_t{6});
        ApplyLongChange(&list, 1, l, 8);
        ApplyEnumChange(&list, 10, e, std::int16_t{-2});
        ApplyStringChange(&list, 35, t, std::string("花束"));
        ApplyVertexChange(&list, 180, v, CPolygonVertex{9, 9, {11, 20}});
        ApplyStringListChange(&list, 3046, sl, CStringList{"a"});
        ASSERT_EQ(list.GetCount(), 6u);
        // Checks record i's code, type and size. Its value must be the old value in an undo list
        // and the new value otherwise.
        auto expect = [&](std::size_t i, std::uint16_t code, std::uint16_t type, std::uint32_t size,
                          const PropertyValue& old_value, const PropertyValue& new_value) {
            SCOPED_TRACE(code);
            const CChangeData& r = list.GetAt(i);
            EXPECT_EQ(r.code, code);
            EXPECT_EQ(r.type, type);
            EXPECT_EQ(r.size, size);
            EXPECT_TRUE(r.value == (old_values ? old_value : new_value));
        };
        expect(0, 8, kPropShort, 2, std::int16_t{5}, std::int16_t{6});
        expect(1, 1, kPropLong, 4, std::int32_t{7}, std::int32_t{8});
        // The enum change is recorded as a two-byte short, not as a long.
        expect(2, 10, kPropShort, 2, std::int16_t{3}, std::int16_t{-2});
        // "花" is 2 bytes in code page 932, "花束" 4; the size counts the NUL.
        expect(3, 35, kPropString, old_values ? 3 : 5, std::string("花"), std::string("花束"));
        // The vertex record keeps the whole vertex, index included, even though only the point was
        // compared and written back.
        expect(4, 180, kPropVertex, 20, CPolygonVertex{1, 2, {10, 20}}, CPolygonVertex{9, 9, {11, 20}});
        expect(5, 3046, kPropStringList, 1, CStringList{"a", "b"}, CStringList{"a"});

        EXPECT_EQ(s, 6);
        EXPECT_EQ(l, 8);
        EXPECT_EQ(e, -2);  // written back sign-extended
        EXPECT_EQ(t, "花束");
        EXPECT_EQ(v.point, (Point{11, 20}));
        EXPECT_EQ(v.index, 2);  // only the point is taken
        EXPECT_EQ(sl, CStringList{"a"});
    }
}

// Code 69 is recorded with type kPropFilePath only in a list that records new values. An undo list
// records it as kPropString, and code 35 is kPropString in both lists.
TEST(ChangeOperations, PictureFileIsTypeSevenInANewValueList) {
    CChangeDataList undo;
    CChangeDataList page;
    page.SetRecordOldValues(false);
    std::string file = "a.bmp", name = "x";
    ApplyStringChange(&page, 69, file, std::string("b.bmp"));
    ApplyStringChange(&page, 35, name, std::string("y"));
    // The first change left file at "b.bmp". Resetting it makes the undo change differ again, so a
    // record is made.
    file = "a.bmp";
    ApplyStringChange(&undo, 69, file, std::string("b.bmp"));
    EXPECT_EQ(page.GetAt(0).type, kPropFilePath);
    EXPECT_EQ(page.GetAt(1).type, kPropString);
    EXPECT_EQ(undo.GetAt(0).type, kPropString);

    // Without a list the member changes all the same.
    ApplyStringChange(nullptr, 69, file, std::string("c.bmp"));
    EXPECT_EQ(file, "c.bmp");
}

// The undo record holds a copy of the old buffer, and its size is the old length, 10, not the new
// length.
TEST(ChangeOperations, BufferChangeRecordsTheWholeOldBuffer) {
    CChangeDataList undo;
    CByteBuffer member(std::string_view("0123456789"));
    ApplyBufferChange(&undo, 3019, member, CByteBuffer(std::string_view("abc")));
    ASSERT_EQ(undo.GetCount(), 1u);
    const CChangeData& r = undo.GetAt(0);
    EXPECT_EQ(r.type, kPropBuffer);
    EXPECT_EQ(r.size, 10u);
    EXPECT_EQ(std::get<CByteBuffer>(r.value).View(), "0123456789");
    EXPECT_EQ(member.View(), "abc");

    // An empty buffer is recorded with size 0 and no value.
    ApplyBufferChange(&undo, 3019, member, CByteBuffer());
    CChangeDataList page;
    page.SetRecordOldValues(false);
    // The member is empty after the undo change, so changing it to "z" gives the new-value list
    // its first record.
    ApplyBufferChange(&page, 3019, member, CByteBuffer(std::string_view("z")));
    CByteBuffer empty;
    // "q" differs from the empty buffer, so the next change records the empty new value as record
    // 1.
    member = CByteBuffer(std::string_view("q"));
    ApplyBufferChange(&page, 3019, member, empty);
    EXPECT_EQ(page.GetAt(1).size, 0u);
    EXPECT_FALSE(page.GetAt(1).HasValue());

    // A value of the wrong type from a map is refused, not misread.
    std::int32_t l = 0;
    // ApplyLongChange given a PropertyValue that holds a string throws std::invalid_argument.
    EXPECT_THROW(ApplyLongChange(&undo, 1, l, PropertyValue(std::string("x"))), std::invalid_argument);
}

template <typename Write>
std::string Store(Write write) {
    MemoryFile file;
    CArchive ar(file, CArchive::Mode::store);
    write(ar);
    ar.close();
    return std::string(file.view());
}

// Writes the record, hands back its bytes if asked, and reads them into a fresh record. The
// remaining check makes sure the reader consumed exactly what the writer produced.
CChangeData RoundTrip(CChangeData record, std::string* stored = nullptr) {
    const std::string data = Store([&](CArchive& ar) { record.Serialize(ar); });
    if (stored) *stored = data;
    MemoryFile file(data);
    CArchive ar(file, CArchive::Mode::load);
    CChangeData read;
    read.Serialize(ar);
    EXPECT_EQ(ar.remaining(), 0u);
    return read;
}

TEST(ChangeData, ArchiveFormByType) {
    std::string stored;
    CChangeData s = RoundTrip(CChangeData(8, kPropShort, 2, std::int16_t{-3}), &stored);
    // The record holds the code and a type word, each two bytes low byte first, followed by the
    // value. Here -3 is 0xFFFD, low byte first. The size is not among the stored bytes, yet it
    // reads back as 2.
    EXPECT_EQ(stored, bytes({8, 0, 1, 0, 0xFD, 0xFF}));
    EXPECT_EQ(s.size, 2u);
    EXPECT_TRUE(s.value == PropertyValue(std::int16_t{-3}));

    // The two-argument constructor makes a record with type word 2, which reads back with size 4.
    // 0x00FF00 is stored in four bytes, low byte first.
    CChangeData l = RoundTrip(CChangeData(1, 0x00FF00), &stored);
    EXPECT_EQ(stored, bytes({1, 0, 2, 0, 0x00, 0xFF, 0x00, 0x00}));
    EXPECT_EQ(l.size, 4u);

    CChangeData t = RoundTrip(CChangeData(35, kPropString, 5, std::string("花束")), &stored);
    // A string is stored as a four-byte byte count (5 here, the NUL included), then the bytes and
    // the terminating zero.
    EXPECT_EQ(stored, bytes({35, 0, 3, 0, 5, 0, 0, 0, 0x89, 0xD4, 0x91, 0xA9, 0}));
    EXPECT_EQ(t.size, 5u);
    EXPECT_TRUE(t.value == PropertyValue(std::string("花束")));

    CChangeData v = RoundTrip(CChangeData(180, kPropVertex, 20, CPolygonVertex{7, 3, {-1, 2}}), &stored);
    // A vertex is stored as four four-byte values in order: 7, 3, then the point's -1 and 2.
    EXPECT_EQ(stored, bytes({180, 0, 9, 0, 7, 0, 0, 0, 3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0}));
    EXPECT_EQ(v.size, 20u);
    EXPECT_TRUE(v.value == PropertyValue(CPolygonVertex{7, 3, {-1, 2}}));

    CChangeData list = RoundTrip(CChangeData(3046, kPropStringList, 1, CStringList{"QR1", ""}), &stored);
    // Code 3046 is 0x0BE6. The list stores its entry count, 2. Each entry is then a four-byte
    // length that counts the NUL (4 for "QR1", 1 for the empty string), followed by its bytes.
    EXPECT_EQ(stored, bytes({0xE6, 0x0B, 11, 0, 2, 0, 0, 0, 4, 0, 0, 0, 'Q', 'R', '1', 0, 1, 0, 0, 0, 0}));
    EXPECT_TRUE(list.value == PropertyValue(CStringList{"QR1", ""}));
    EXPECT_EQ(list.size, 1u);

    // Bytes and file paths are not stored: read back, they have no value.
    for (std::uint16_t type : {kPropBuffer, kPropFilePath, kPropPair, kPropDataSize}) {
        SCOPED_TRACE(type);
        PropertyValue value =
            type == kPropBuffer ? PropertyValue(CByteBuffer(std::string_view("abc"))) : PropertyValue(std::string("x"));
        CChangeData read = RoundTrip(CChangeData(3019, type, 3, value), &stored);
        // Only the code and type words are written, four bytes in all, whatever the value or the
        // size 3.
        EXPECT_EQ(stored.size(), 4u);
        EXPECT_EQ(read.size, 0u);
        EXPECT_FALSE(read.HasValue());
    }
}

TEST(ChangeData, DamagedRecordsRaiseInsteadOfReadingBeyondTheStream) {
    // Each damaged stream claims more than it holds: a string length of 0x7FFFFFFF, a list count
    // of 0x0FFFFFFF, an entry length of 0xFFFFFFF0, and a vertex with three of its sixteen value
    // bytes.
    for (const std::string& data :
         {bytes({35, 0, 3, 0, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}),
          bytes({0xE6, 0x0B, 11, 0, 0xFF, 0xFF, 0xFF, 0x0F, 1, 0, 0, 0}),
          bytes({0xE6, 0x0B, 11, 0, 1, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0xFF, 'a'}), bytes({180, 0, 9, 0, 1, 2, 3})}) {
        MemoryFile file(data);
        CArchive ar(file, CArchive::Mode::load);
        CChangeData read;
        EXPECT_THROW(read.Serialize(ar), CArchiveException);
    }
}

TEST(ChangeData, ListIsStoredAsObjectRecordsOfClassCChangeData) {
    RegisterModelClasses();
    CChangeDataList list;
    list.AddTail(std::make_unique<CChangeData>(1, 5));
    list.AddTail(std::make_unique<CChangeData>(2, 6));
    const std::string data = Store([&](CArchive& ar) { list.Serialize(ar); });
    // The count, 2, comes first. The first record then names its class in full: two 0xFF bytes,
    // schema 0, the length 11 and the name. The second record is preceded by two bytes in place of
    // the name, so the name is stored only once.
    EXPECT_EQ(data, bytes({2, 0, 0xFF, 0xFF, 0, 0, 11, 0}) + "CChangeData" +
                        bytes({1, 0, 2, 0, 5, 0, 0, 0, 0x01, 0x80, 2, 0, 2, 0, 6, 0, 0, 0}));

    MemoryFile file(data);
    CArchive ar(file, CArchive::Mode::load);
    CChangeDataList read;
    read.Serialize(ar);
    ASSERT_EQ(read.GetCount(), 2u);
    EXPECT_EQ(read.GetAt(1).code, 2);
    EXPECT_TRUE(read.GetAt(1).value == PropertyValue(std::int32_t{6}));

    // A list that names one record twice, and a null element, reads as two
    // separate records.
    const std::string odd = bytes({3, 0, 0xFF, 0xFF, 0, 0, 11, 0}) + "CChangeData" +
                            bytes({1, 0, 2, 0, 5, 0, 0, 0, 0x02, 0x00, 0x00, 0x00});
    MemoryFile odd_file(odd);
    CArchive odd_ar(odd_file, CArchive::Mode::load);
    CChangeDataList twice;
    twice.Serialize(odd_ar);
    // The stream holds three elements, but only two records come back, because the null element
    // adds none.
    ASSERT_EQ(twice.GetCount(), 2u);
    EXPECT_NE(&twice.GetAt(0), &twice.GetAt(1));
}

TEST(StringLists, SizeCopyCompareAndWideEntries) {
    const CStringList list{"ab", "花", ""};
    // Each entry counts its byte length plus five, the four-byte length and the NUL, as in the
    // archive form. For these three entries that is 4 + 7 + 7 + 5 = 23.
    EXPECT_EQ(GetStringListSize(list), 4u + (2 + 5) + (2 + 5) + (0 + 5));
    CStringList copy{"old"};
    CopyStringList(copy, list);
    EXPECT_FALSE(StringListsDiffer(copy, list));
    // A list that is one entry shorter or one entry longer differs, even when the entries they
    // share match.
    EXPECT_TRUE(StringListsDiffer(copy, CStringList{"ab", "花"}));
    EXPECT_TRUE(StringListsDiffer(copy, CStringList{"ab", "花", "x"}));

    // An entry that starts with 0xFE 0xFF holds UTF-16 units.
    const std::string data = bytes({2, 0, 0, 0, 6,   0,   0, 0, 0xFE, 0xFF, 0xB1, 0x82, 0x41, 0x00,  // "花A"
                                    3, 0, 0, 0, 'o', 'k', 0});
    MemoryFile file(data);
    CArchive ar(file, CArchive::Mode::load);
    CStringList read{"stale"};
    SerializeStringList(read, ar);
    EXPECT_EQ(read, (CStringList{"花A", "ok"}));
}

}  // namespace
}  // namespace fv

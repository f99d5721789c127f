// One-dimensional barcode objects: defaults, records field by field
// (current, legacy, older versions and schemas), the bar-size table that a
// form file cannot overflow, property changes, the encoder block and the
// text under the bars.

#include <gtest/gtest.h>

#include "engine/base/app_exception.h"
#include "engine/model/symbols/fv_barcode.h"
#include "object_record_helpers.h"

namespace fv {
namespace {

using testing::Bytes;
using testing::Chunk;
using testing::FormLayer;
using testing::LoadTagged;
using testing::StoreTagged;

// Six bytes with a NUL byte inside, so the length is passed explicitly; a plain literal would stop
// at the NUL. Later tests look for this exact byte run in stored records and check that it
// survives loading, cloning and undo.
const std::string kData(
    "\xCB"
    "AB\0c\x01",
    6);

// Gives the bytes of the common object part alone, so an expected record can be built as this part
// followed by the barcode's own fields.
std::string ObjectPart(FvObject& object) {
    platform::archive::MemoryFile file;
    CArchive ar(file, CArchive::Mode::store);
    // The qualified call skips virtual dispatch, so only the FvObject part is written and none of
    // the barcode's own fields.
    object.FvObject::SerializeTagged(ar);
    ar.close();
    return std::string(file.view());
}

// Gives every member a value different from its default, so a field read at the wrong offset or
// dropped on the way shows up. DummyData and DataKind are set only so that later tests can show
// they are neither stored nor cloned.
void FillBarcode(FvBarcode& b) {
    b.Name = "受注番号";
    b.StartX = 56693;
    b.StartY = 113386;
    b.FieldFlag = 1;
    b.Width = 2267716;
    b.Height = 566929;
    b.BarcodeType = kBarcodeCode128;
    b.BarcodeColor = 0x123456;
    b.CheckDigit = 0;
    b.Direction = kDirectionThreeQuarter;
    b.AdjustType = kBarcodeAdjustDetail;
    b.BarWidth = 3;
    b.BarAdjust = -1;
    b.SupposeLength = 12;
    b.BarSizeCount = 8;
    b.BarSize = {2, 2, 4, 4, 6, 6, 8, 8};
    b.FieldNumber = 17;
    b.StandardSize = 0;
    b.Data = kData;
    b.URL = "https://example.invalid/code";
    b.Expire = 1700000000123;
    b.DummyData = "sample";
    b.DataKind = FvBarcode::kDataKindBytes;
}

// The barcode's own fields up to StandardSize.
Bytes BarcodeFields(const FvBarcode& b, std::uint32_t version) {
    // Writes the version word and then each own field in stored order. The bar-size loop writes
    // exactly BarSizeCount entries, so the caller must keep that count within the eight-entry
    // table.
    Bytes r;
    r.U32(version).I32(b.FieldFlag).I32(b.Width).I32(b.Height).I32(b.BarcodeType).U32(b.BarcodeColor).I32(b.CheckDigit);
    r.I32(b.Direction).I32(b.AdjustType).I32(b.BarWidth).I32(b.BarAdjust).I32(b.SupposeLength).I32(b.BarSizeCount);
    for (std::int32_t i = 0; i < b.BarSizeCount; ++i) r.I32(b.BarSize[i]);
    r.I32(b.FieldNumber).I32(b.StandardSize);
    return r;
}

// A default-constructed barcode is a Code 39 field with a check digit, five bar sizes all zero, no
// data and upright direction.
TEST(BarcodeObject, NewBarcodeIsAFittedCode39FieldWithCheckDigit) {
    FvBarcode b;
    EXPECT_EQ(b.SeqNo, 19);
    EXPECT_EQ(b.FieldFlag, 1);
    EXPECT_TRUE(b.IsField());
    EXPECT_EQ(b.BarcodeType, kBarcodeCode39);
    EXPECT_EQ(b.CheckDigit, 1);
    EXPECT_EQ(b.BarSizeCount, 5);
    EXPECT_EQ(b.BarSize, (std::array<std::int32_t, 8>{}));
    EXPECT_EQ(b.AdjustType, kBarcodeAdjustResolution);
    EXPECT_EQ(b.SupposeLength, 10);
    EXPECT_EQ(b.StandardSize, 1);
    EXPECT_EQ(b.BarWidth, 1);
    EXPECT_EQ(b.BarAdjust, 0);
    EXPECT_EQ(b.Direction, kDirectionUpright);
    EXPECT_EQ(b.GetDataLength(), 0u);
    EXPECT_EQ(b.Expire, 0);
    EXPECT_EQ(b.GetObjectType(), kObjectTypeBarcode);
    EXPECT_EQ(b.GetEditFlags(), 96);
}

TEST(BarcodeRecord, FieldsInTheirOrder) {
    FvBarcode b;
    FillBarcode(b);
    // After the fields at version 22 come the data length (6) and the data bytes, then the URL as
    // a short string, then Expire as its low 32-bit word followed by its high one. The assert on
    // the next line proves that split.
    const std::string own = BarcodeFields(b, 22).U32(6).Append(kData).Str(b.URL).U32(0xCFE5687B).U32(0x18B).str();
    ASSERT_EQ(b.Expire, (std::int64_t{0x18B} << 32) | 0xCFE5687B);
    // Chunk wraps the payload under the barcode tag. Storing must give exactly these bytes, and
    // storing the loaded copy again must give them too.
    const std::string expected = Chunk(kTagFvBarcode, ObjectPart(b) + own);
    EXPECT_EQ(StoreTagged(b), expected);

    FvBarcode read;
    LoadTagged(read, expected);
    EXPECT_EQ(read.Name, "受注番号");
    EXPECT_EQ(read.BarcodeType, kBarcodeCode128);
    EXPECT_EQ(read.Direction, kDirectionThreeQuarter);
    EXPECT_EQ(read.BarSize, b.BarSize);
    EXPECT_EQ(read.FieldNumber, 17);
    EXPECT_EQ(read.StandardSize, 0);
    EXPECT_EQ(read.Data, kData);
    // The loaded data keeps a terminating NUL after its stated length, even though the data itself
    // holds a NUL.
    EXPECT_EQ(read.Data.c_str()[read.GetDataLength()], '\0') << "a NUL byte follows the data";
    EXPECT_EQ(read.URL, b.URL);
    EXPECT_EQ(read.Expire, b.Expire);
    EXPECT_EQ(read.DummyData, "") << "not stored";
    EXPECT_EQ(read.DataKind, FvBarcode::kDataKindNone) << "not stored";
    EXPECT_EQ(StoreTagged(read), expected);
}

TEST(BarcodeRecord, LegacySaveWritesVersionTenWithoutDataOrLink) {
    FormLayer legacy(true);
    auto& b = legacy.Add<FvBarcode>();
    FillBarcode(b);
    b.BarcodeType = kBarcodeJan13;
    // In a legacy layer the record ends with the version-10 field block and nothing after it: no
    // data length, data, URL or expiry.
    const std::string record = testing::StoreRecord(b);
    const std::string tail = BarcodeFields(b, 10).str();
    ASSERT_GE(record.size(), tail.size());
    EXPECT_EQ(record.substr(record.size() - tail.size()), tail);

    struct Case {
        std::int32_t type;
        int answer;
    };
    // PrepareForLegacyFormat answers 1 for Code 128, UPC-E, UPC-A, EAN-128 and Code 39 full ASCII
    // in legacy mode, and 0 for the other symbologies. In current mode it always answers 0.
    for (const Case c :
         {Case{kBarcodeCode39, 0}, Case{kBarcodeJan13, 0}, Case{kBarcodeJan8, 0}, Case{kBarcodeItf, 0},
          Case{kBarcodeNw7, 0}, Case{kBarcodeCustomer, 0}, Case{kBarcodeCode128, 1}, Case{kBarcodeUpcE, 1},
          Case{kBarcodeUpcA, 1}, Case{kBarcodeEan128, 1}, Case{kBarcodeCode39FullAscii, 1}}) {
        SCOPED_TRACE(c.type);
        FvBarcode p;
        p.BarcodeType = c.type;
        EXPECT_EQ(p.PrepareForLegacyFormat(kSaveModeLegacy), c.answer);
        EXPECT_EQ(p.PrepareForLegacyFormat(kSaveModeCurrent), 0);
    }
}

// Object records as older editors wrote them (class schema 10): version 21
// carries the data but no link, version 10 neither.
TEST(BarcodeRecord, OlderVersionsLackTheLaterGroups) {
    FvBarcode fields;
    FillBarcode(fields);
    auto record = [&](std::uint32_t version) {
        Bytes b;
        b.NewClass("FvBarcode", 10);
        // Class schema 10 carries a version word in each part. This is the common object part at
        // version 10 with the name "B".
        b.U32(10).Str("B").I32(19).I32(0).I32(0).I32(0).I32(1).U32(0xFFFFFF).I32(1);  // object part, version 10
        b.Append(BarcodeFields(fields, version).str());
        // Only from version 21 on are the data length and bytes present. Neither version writes
        // the URL or expiry, so those must load as empty and zero.
        if (version >= 21) b.U32(6).Append(kData);
        return b.str();
    };
    auto v21 = testing::LoadRecord<FvBarcode>(record(21));
    EXPECT_EQ(v21->Data, kData);
    EXPECT_EQ(v21->URL, "");
    EXPECT_EQ(v21->Expire, 0);
    EXPECT_EQ(v21->BarSize, fields.BarSize);

    auto v10 = testing::LoadRecord<FvBarcode>(record(10));
    EXPECT_EQ(v10->GetDataLength(), 0u);
    EXPECT_EQ(v10->FieldNumber, 17);
}

// The first schemas: no version words at all (the object part counts as
// version 21), FieldNumber from schema 1 on, StandardSize from schema 2 on.
TEST(BarcodeRecord, FirstSchemasTakeDefaultsForAbsentFields) {
    struct Case {
        std::uint16_t schema;
        std::int32_t field_number;
        std::int32_t standard_size;
    };
    for (const Case c : {Case{0, 0, 1}, Case{1, 5, 1}, Case{2, 5, 0}}) {
        SCOPED_TRACE(c.schema);
        Bytes b;
        b.NewClass("FvBarcode", c.schema);
        // Schemas 0 to 2 have no version words. The common part is followed directly by the own
        // fields.
        b.Str("B").I32(19).I32(0).I32(0).I32(0).I32(1).U32(0xFFFFFF).I32(1).Zeros(16).I32(1).I32(0).I32(0);
        // The own fields in order: field flag 1, width 1000, height 2000, ITF, colour 0, check
        // digit 0, direction 1, adjust 4, bar width 1, bar adjust 0 and suppose length 10.
        b.I32(1).I32(1000).I32(2000).I32(kBarcodeItf).U32(0).I32(0).I32(1).I32(4).I32(1).I32(0).I32(10);
        // A bar-size count of 4 and its four sizes. The loaded table must hold them followed by
        // four zeros.
        b.I32(4).I32(1).I32(1).I32(3).I32(3);
        // FieldNumber exists only from schema 1 on and StandardSize only from schema 2 on. When
        // absent they load as 0 and 1.
        if (c.schema >= 1) b.I32(5);
        if (c.schema >= 2) b.I32(0);
        auto read = testing::LoadRecord<FvBarcode>(b.str());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->BarcodeType, kBarcodeItf);
        EXPECT_EQ(read->BarSize, (std::array<std::int32_t, 8>{1, 1, 3, 3, 0, 0, 0, 0}));
        EXPECT_EQ(read->FieldNumber, c.field_number);
        EXPECT_EQ(read->StandardSize, c.standard_size);
    }
}

// A form file may state more bar sizes than the table holds: the first
// eight are kept, the rest skipped, and what follows is read in its place.
// A count the record cannot hold is refused.
TEST(BarcodeRecord, FormFileCannotOverflowTheBarSizeTable) {
    FvBarcode b;
    FillBarcode(b);
    // Builds a version-22 record that states `count` bar sizes but writes only `sizes_written` of
    // them. Field number 44, data, URL "u" and Expire 1 follow, so a misplaced read shows in those
    // values.
    auto record_with_count = [&](std::uint32_t count, int sizes_written) {
        Bytes own;
        own.U32(22).I32(1).I32(b.Width).I32(b.Height).I32(b.BarcodeType).U32(b.BarcodeColor).I32(0).I32(1).I32(3);
        own.I32(1).I32(0).I32(10).U32(count);
        for (int i = 0; i < sizes_written; ++i) own.I32(100 + i);
        own.I32(44).I32(1).U32(6).Append(kData).Str("u").U32(1).U32(0);
        return Chunk(kTagFvBarcode, ObjectPart(b) + own.str());
    };

    FvBarcode read;
    // Twelve sizes are stated and written. The first eight (100 to 107) fill the table and 108 to
    // 111 are skipped. FieldNumber coming out as 44 rather than 108 proves the skip.
    LoadTagged(read, record_with_count(12, 12));
    EXPECT_EQ(read.BarSizeCount, 8);
    EXPECT_EQ(read.BarSize, (std::array<std::int32_t, 8>{100, 101, 102, 103, 104, 105, 106, 107}));
    EXPECT_EQ(read.FieldNumber, 44);
    EXPECT_EQ(read.Data, kData);
    EXPECT_EQ(read.URL, "u");
    EXPECT_EQ(read.Expire, 1);
    // Stored again, the count is what the table holds.
    const std::string again = StoreTagged(read);
    // The count word is written back as 8, directly followed by the first size 100.
    EXPECT_NE(again.find(Bytes().U32(8).I32(100).str()), std::string::npos);

    FvBarcode short_count;
    // A count below eight fills only that many entries and leaves the rest zero.
    LoadTagged(short_count, record_with_count(3, 3));
    EXPECT_EQ(short_count.BarSizeCount, 3);
    EXPECT_EQ(short_count.BarSize, (std::array<std::int32_t, 8>{100, 101, 102, 0, 0, 0, 0, 0}));

    // With only two sizes present, counts this large cannot fit in the record, so loading throws
    // CAppException instead of reading past the end.
    for (std::uint32_t huge : {0xFFFFFFFFu, 0x80000000u, 1000000u}) {
        SCOPED_TRACE(huge);
        FvBarcode refused;
        EXPECT_THROW(LoadTagged(refused, record_with_count(huge, 2)), CAppException);
    }
}

// Lists the property codes of the change records in the order they were recorded.
std::vector<std::uint16_t> Codes(const CChangeDataList& list) {
    std::vector<std::uint16_t> codes;
    for (const auto& record : list.Records()) codes.push_back(record->code);
    return codes;
}

// Changing the type through ApplyChanges leaves BarSizeCount at 5. IsValidWidthIndex still follows
// the new symbology, which allows indices 0 to 7 for JAN-13.
TEST(BarcodeChanges, TypeAloneLeavesTheWidthTable) {
    FvBarcode b;
    b.ApplyChanges(CPropertyMap(FvBarcode::kPropCodeBarcodeType, std::int32_t{kBarcodeJan13}), nullptr);
    EXPECT_EQ(b.BarcodeType, kBarcodeJan13);
    EXPECT_EQ(b.BarSizeCount, 5);
    EXPECT_TRUE(b.IsValidWidthIndex(7)) << "JAN-13 has eight widths";
    EXPECT_FALSE(b.IsValidWidthIndex(8));
    EXPECT_FALSE(b.IsValidWidthIndex(-1));
    EXPECT_EQ(b.BarSize[5], 0);

    // SetType also resets the count from the symbology: JAN-13 gives 8 and the customer barcode
    // gives 4.
    b.SetType(kBarcodeJan13);
    EXPECT_EQ(b.BarSizeCount, 8);
    b.BarSize[2] = 9;
    b.SetType(9);  // no symbology: the count stays, the table is new
    EXPECT_EQ(b.BarSizeCount, 8);
    EXPECT_EQ(b.BarSize[2], 0);
    b.BarcodeType = 9;
    EXPECT_FALSE(b.IsValidWidthIndex(0));
    b.SetType(kBarcodeCustomer);
    EXPECT_EQ(b.BarSizeCount, 4);
}

// Each numeric code reaches one member. Codes 109 to 116 address BarSize[0] to BarSize[7], so 110
// sets index 1 to 6 and 116 sets index 7 to 7. Code 2 belongs to the common part and sets
// BackColor.
TEST(BarcodeChanges, CodesTakeTheirMembers) {
    FvBarcode b;
    CPropertyMap changes;
    changes.SetValue(7, std::int32_t{0xFF});
    changes.SetValue(13, std::int32_t{1000});
    changes.SetValue(14, std::int32_t{2000});
    changes.SetValue(29, std::int32_t{0});
    changes.SetValue(92, std::int32_t{2});
    changes.SetValue(94, std::int32_t{13});
    changes.SetValue(105, std::int32_t{4});
    changes.SetValue(106, std::int32_t{2});
    changes.SetValue(107, std::int32_t{0});
    changes.SetValue(110, std::int32_t{6});
    changes.SetValue(116, std::int32_t{7});
    changes.SetValue(122, std::int32_t{3});
    changes.SetValue(200, std::string("http://example.invalid/"));
    changes.SetValue(3050, CByteBuffer(kData));
    changes.SetValue(2, std::int32_t{0x00FF00});  // the common part
    CChangeDataList records;
    b.ApplyChanges(changes, &records);
    EXPECT_EQ(b.BarcodeColor, 0xFFu);
    EXPECT_EQ(b.Width, 1000);
    EXPECT_EQ(b.Height, 2000);
    EXPECT_EQ(b.CheckDigit, 0);
    EXPECT_EQ(b.AdjustType, 2);
    EXPECT_EQ(b.SupposeLength, 13);
    EXPECT_EQ(b.BarWidth, 4);
    EXPECT_EQ(b.BarAdjust, 2);
    EXPECT_EQ(b.StandardSize, 0);
    EXPECT_EQ(b.BarSize, (std::array<std::int32_t, 8>{0, 6, 0, 0, 0, 0, 0, 7}));
    EXPECT_EQ(b.FieldNumber, 3);
    EXPECT_EQ(b.URL, "http://example.invalid/");
    EXPECT_EQ(b.Data, kData);
    EXPECT_EQ(b.BackColor, 0x00FF00u);
    // Each changed value gives exactly one change record.
    EXPECT_EQ(records.GetCount(), changes.GetCount());

    // Equal values neither apply nor record.
    CChangeDataList none;
    // Applying the same map again changes nothing, so nothing is recorded.
    b.ApplyChanges(changes, &none);
    EXPECT_TRUE(none.IsEmpty());
    // Emptying the data records the old bytes (an undo list).
    CChangeDataList undo;
    // The single undo record holds the previous six bytes as a CByteBuffer.
    b.ApplyChanges(CPropertyMap(3050, CByteBuffer()), &undo);
    EXPECT_EQ(b.GetDataLength(), 0u);
    ASSERT_EQ(undo.GetCount(), 1u);
    EXPECT_EQ(std::get<CByteBuffer>(undo.GetAt(0).value).View(), kData);
}

TEST(BarcodeChanges, BarSizeCountStaysWithinTheTable) {
    struct Case {
        std::int32_t given;
        std::int32_t kept;
    };
    // A given count is clamped to 0..8. For example, 9 and 0x7FFFFFFF keep 8, and -3 keeps 0.
    for (const Case c : {Case{0, 0}, Case{4, 4}, Case{8, 8}, Case{9, 8}, Case{0x7FFFFFFF, 8}, Case{-3, 0}}) {
        SCOPED_TRACE(c.given);
        FvBarcode b;
        b.ApplyChanges(CPropertyMap(FvBarcode::kPropCodeBarSizeCount, c.given), nullptr);
        EXPECT_EQ(b.BarSizeCount, c.kept);
        // The encoder block never takes more widths than the table has.
        b.AdjustType = kBarcodeAdjustDetail;
        BarcodeEncodeBlock block;
        b.GetEncodeParams(block, 300, 300);
        EXPECT_EQ(block.widths.size(), static_cast<std::size_t>(c.kept));
    }
}

TEST(BarcodeChanges, TurnKeepsTheTopLeftCorner) {
    FvBarcode b;
    b.Width = 100000;
    b.Height = 20000;
    CChangeDataList records;
    // Turning to direction 3 records codes 93, 4 and 5 in that order. The anchor moves to (Width,
    // Height), so the bounding rectangle stays at {0, 0, 100000, 20000}.
    b.ApplyChanges(CPropertyMap(FvBarcode::kPropCodeTurnKeepingAnchor, std::int32_t{3}), &records);
    EXPECT_EQ(Codes(records), (std::vector<std::uint16_t>{93, 4, 5}));
    EXPECT_EQ(b.Direction, 3);
    EXPECT_EQ(b.GetRect(false), (Rect{0, 0, 100000, 20000}));
    EXPECT_EQ(b.StartX, 100000);
    EXPECT_EQ(b.StartY, 20000);
    EXPECT_EQ(b.GetRect(true), b.GetRect(false)) << "no pen widening";
}

TEST(BarcodeEncode, BlockFromTheObject) {
    struct Case {
        std::int32_t adjust;
        std::vector<std::int32_t> widths;
    };
    // The widths the block takes depend on the adjust mode. Easy mode gives BarAdjust and then
    // BarWidth. Detail mode gives the first BarSizeCount sizes (5 by default, so 1 to 5). The
    // other two modes give none.
    const Case cases[] = {
        {kBarcodeAdjustDefault, {}},
        {kBarcodeAdjustEasy, {-2, 3}},  // BarAdjust first
        {kBarcodeAdjustDetail, {1, 2, 3, 4, 5}},
        {kBarcodeAdjustResolution, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adjust);
        FvBarcode b;
        b.StartX = 11;
        b.StartY = 22;
        b.Width = 33;
        b.Height = 44;
        b.Direction = 2;
        b.CheckDigit = 0;
        b.BarAdjust = -2;
        b.BarWidth = 3;
        b.BarSize = {1, 2, 3, 4, 5, 6, 7, 8};
        b.AdjustType = c.adjust;
        BarcodeEncodeBlock block;
        // Stale text and bars must be cleared by GetEncodeParams. The data is left for the caller
        // to fill, as the decode tests do.
        block.text = "stale";
        block.bars.resize(3);
        b.GetEncodeParams(block, 600, 300);
        EXPECT_EQ(block.x, 11);
        EXPECT_EQ(block.y, 22);
        EXPECT_EQ(block.width, 33);
        EXPECT_EQ(block.height, 44);
        EXPECT_EQ(block.direction, 2);
        EXPECT_EQ(block.dpiX, 600);
        EXPECT_EQ(block.dpiY, 300);
        EXPECT_EQ(block.encoderType, kBarcodeCode39);
        EXPECT_EQ(block.checkDigit, 0);
        EXPECT_EQ(block.adjustMode, c.adjust);
        EXPECT_EQ(block.widths, c.widths);
        EXPECT_TRUE(block.text.empty());
        EXPECT_TRUE(block.bars.empty());
        EXPECT_TRUE(block.data.empty());
    }

    // The customer barcode of standard size takes the standard height.
    FvBarcode customer;
    customer.BarcodeType = kBarcodeCustomer;
    customer.Height = 1;
    BarcodeEncodeBlock block;
    customer.GetEncodeParams(block, 300, 300);
    // At standard size the customer barcode writes the standard height back into the object itself
    // as well as into the block. With StandardSize 0 the given height is kept.
    EXPECT_EQ(customer.Height, 204094);
    EXPECT_EQ(block.height, 204094);
    customer.StandardSize = 0;
    customer.Height = 1;
    customer.GetEncodeParams(block, 300, 300);
    EXPECT_EQ(block.height, 1);
}

TEST(BarcodeEncode, TextUnderTheBars) {
    struct Case {
        const char* what;
        std::int32_t type;
        std::int32_t check;
        std::int32_t adjust;
        std::int32_t bar_size_count;
        std::string data;
        int result;
        std::string text;
    };
    // GetText returns 0 on success; -1 for empty data, -2 for lower case in plain Code 39, and -4
    // in detail mode when the count differs from the symbology's (4 given where Code 39 needs 5).
    // Odd-length ITF data gains one digit even with CheckDigit 0, giving 123457.
    const Case cases[] = {
        {"Code 39 with its check character", kBarcodeCode39, 1, 4, 5, "ABC", 0, "*ABCX*"},
        {"Code 39 without", kBarcodeCode39, 0, 4, 5, "ABC", 0, "*ABC*"},
        {"lower case refused", kBarcodeCode39, 1, 4, 5, "abc", -2, ""},
        {"full ASCII expands", kBarcodeCode39FullAscii, 0, 1, 5, "abc", 0, "*+A+B+C*"},
        {"ITF makes the length even", kBarcodeItf, 0, 4, 4, "12345", 0, "123457"},
        {"JAN-13 gets its check digit", kBarcodeJan13, 1, 4, 8, "490123456789", 0, "4901234567894"},
        {"Code 128 text is the data", kBarcodeCode128, 1, 4, 8, "AB12", 0, "AB12"},
        {"empty Code 128", kBarcodeCode128, 1, 4, 8, "", -1, ""},
        {"customer barcode writes no text", kBarcodeCustomer, 1, 4, 4, "1234567", 0, ""},
        {"detail mode with the wrong count", kBarcodeCode39, 1, 3, 4, "ABC", -4, ""},
        {"detail mode with the right count", kBarcodeCode39, 1, 3, 5, "ABC", 0, "*ABCX*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FvBarcode b;
        b.BarcodeType = c.type;
        b.CheckDigit = c.check;
        b.AdjustType = c.adjust;
        b.BarSizeCount = c.bar_size_count;
        b.Width = 2000000;
        b.Height = 400000;
        std::string text = "old";
        EXPECT_EQ(b.GetText(text, c.data), c.result);
        // The text is compared only on success.
        if (c.result == 0) {
            EXPECT_EQ(text, c.text);
        }
    }
}

TEST(BarcodeProperties, OfferedAndAnswered) {
    FvBarcode b;
    std::vector<std::uint16_t> offered;
    // Walks every code below 4000 and collects the ones HasProperty reports. The list must match
    // exactly.
    for (std::uint16_t c = 0; c < 4000; ++c)
        if (b.HasProperty(c)) offered.push_back(c);
    EXPECT_EQ(offered,
              (std::vector<std::uint16_t>{4,   5,   6,   7,   13,  14,  28,  29,  31,  35,  92,  105,  106,  107,
                                          109, 110, 111, 112, 113, 114, 115, 116, 122, 200, 201, 1000, 1001, 3050}));

    const void* value = nullptr;
    int type = 0;
    b.BarSize[7] = 77;
    // GetPropertyPtr also answers 94 and 108, which HasProperty does not offer. It answers none of
    // the common codes 2 and 3.
    for (std::uint16_t code : {7, 13, 14, 28, 29, 31, 92, 94, 105, 106, 107, 108, 109, 116, 122, 4, 5, 1000}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(b.GetPropertyPtr(code, value, type));
        EXPECT_EQ(type, kPropLong);
    }
    ASSERT_TRUE(b.GetPropertyPtr(116, value, type));
    // The pointer leads to the member itself: code 116 reads BarSize[7].
    EXPECT_EQ(*static_cast<const std::int32_t*>(value), 77);
    ASSERT_TRUE(b.GetPropertyPtr(200, value, type));
    EXPECT_EQ(type, kPropString);
    EXPECT_FALSE(b.GetPropertyPtr(2, value, type));
    EXPECT_FALSE(b.GetPropertyPtr(3, value, type));
    b.FieldFlag = 0;
    // The field number is answered only while FieldFlag is set.
    EXPECT_FALSE(b.GetPropertyPtr(122, value, type)) << "a barcode that is no field has no field number";
    EXPECT_EQ(b.GetForeColor(), b.BarcodeColor);
}

TEST(BarcodeObject, CloneCopiesTheDataButNotTheLinkTimeOrSample) {
    FvBarcode b;
    FillBarcode(b);
    auto clone = b.Clone();
    const auto& copy = dynamic_cast<const FvBarcode&>(*clone);
    EXPECT_EQ(copy.Data, kData);
    // The clone has its own data buffer with equal bytes. Expire, DummyData and DataKind go back
    // to their defaults.
    EXPECT_NE(copy.Data.data(), b.Data.data());
    EXPECT_EQ(copy.URL, b.URL);
    EXPECT_EQ(copy.Expire, 0);
    EXPECT_EQ(copy.DummyData, "");
    EXPECT_EQ(copy.DataKind, FvBarcode::kDataKindNone);
    EXPECT_EQ(copy.BarSize, b.BarSize);
    EXPECT_EQ(copy.BarSizeCount, 8);
    EXPECT_EQ(copy.Name, b.Name);
    EXPECT_EQ(copy.StartY, b.StartY);
}

}  // namespace
}  // namespace fv

// QR objects: their record (current, legacy, and from files older than
// record versions), their property codes and changes, copies, and the data
// taken from a file.

#include <gtest/gtest.h>

#include "engine/model/files/model_classes.h"
#include "engine/model/symbols/fv_qr.h"
#include "object_record_helpers.h"
#include "platform/text/cp932.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

using testing::Bytes;
using testing::FormLayer;
using testing::LoadTagged;
using testing::StoreTagged;

// A QR object with every stored member away from its default.
void FillQR(FvQR& qr) {
    qr.Name = "QR伝票";
    qr.StartX = 1000;
    qr.StartY = 2000;
    qr.FieldFlag = 1;
    qr.FieldNumber = 7;
    qr.Width = qr.Height = 300000;
    qr.FillColor = 0x102030;
    qr.Direction = 3;
    qr.Divide = 0;
    qr.Model = 0;
    qr.EccLevel = 1;
    qr.Mask = 5;
    qr.Version = 9;
    // The explicit length of 10 keeps the leading NUL: three raw bytes and the seven letters of
    // "payload".
    qr.Data = CByteBuffer(std::string_view("\x00\x01\xFFpayload", 10));
    qr.DataType = kQRDataBytes;
    qr.DummyInput = 0;
    qr.DummyDataType = 4;
    qr.DummyData = "ダミー";
    qr.DummyLength = 120;
    qr.AdjustType = 4;
    qr.Reserved = 77;
    qr.CellWidth = 6;
    qr.CellHeight = 7;
    qr.CorrectWidth = 1;
    qr.CorrectHeight = 2;
    qr.FixedCell = 1;
    qr.DummyCalcSize = 0;
    qr.DataDivide = kQRDivideOneByOne;
    qr.ParentQR = "親";
    qr.ChildList = {"子1", "子2"};
    qr.URL = "https://example.jp/qr";
    // The two 32-bit halves of Expire differ, so the byte check in the round-trip test can tell
    // which half is written first.
    qr.Expire = 0x0102030405060708;
}

// FieldNumber and FieldFlag are left out of this comparison. The copy test expects the clone to
// differ in both.
void ExpectSameQR(const FvQR& e, const FvQR& a) {
    EXPECT_EQ(a.Name, e.Name);
    EXPECT_EQ(a.StartX, e.StartX);
    EXPECT_EQ(a.Width, e.Width);
    EXPECT_EQ(a.Height, e.Height);
    EXPECT_EQ(a.FillColor, e.FillColor);
    EXPECT_EQ(a.Direction, e.Direction);
    EXPECT_EQ(a.Divide, e.Divide);
    EXPECT_EQ(a.Model, e.Model);
    EXPECT_EQ(a.EccLevel, e.EccLevel);
    EXPECT_EQ(a.Mask, e.Mask);
    EXPECT_EQ(a.Version, e.Version);
    EXPECT_EQ(a.Data, e.Data);
    EXPECT_EQ(a.DataType, e.DataType);
    EXPECT_EQ(a.DummyInput, e.DummyInput);
    EXPECT_EQ(a.DummyDataType, e.DummyDataType);
    EXPECT_EQ(a.DummyData, e.DummyData);
    EXPECT_EQ(a.DummyLength, e.DummyLength);
    EXPECT_EQ(a.AdjustType, e.AdjustType);
    EXPECT_EQ(a.Reserved, e.Reserved);
    EXPECT_EQ(a.CellWidth, e.CellWidth);
    EXPECT_EQ(a.CellHeight, e.CellHeight);
    EXPECT_EQ(a.CorrectWidth, e.CorrectWidth);
    EXPECT_EQ(a.CorrectHeight, e.CorrectHeight);
    EXPECT_EQ(a.FixedCell, e.FixedCell);
    EXPECT_EQ(a.DummyCalcSize, e.DummyCalcSize);
    EXPECT_EQ(a.DataDivide, e.DataDivide);
    EXPECT_EQ(a.ParentQR, e.ParentQR);
    EXPECT_EQ(a.ChildList, e.ChildList);
    EXPECT_EQ(a.URL, e.URL);
    EXPECT_EQ(a.Expire, e.Expire);
}

TEST(QRRecord, RoundTripsEveryStoredMember) {
    FvQR qr;
    FillQR(qr);
    // DivideIndex, DivideTotal and DrawData are set only to show that the record does not keep
    // them.
    qr.DivideIndex = 2;
    qr.DivideTotal = 3;
    qr.DrawData = CByteBuffer(std::string_view("piece"));
    const std::string bytes = StoreTagged(qr);

    FvQR read;
    LoadTagged(read, bytes);
    ExpectSameQR(qr, read);
    EXPECT_EQ(read.FieldNumber, 7);
    EXPECT_EQ(read.DivideIndex, 0) << "not stored";
    EXPECT_EQ(read.DrawData.GetSize(), 0u) << "not stored";
    // Storing the read copy again gives exactly the first record.
    EXPECT_EQ(StoreTagged(read), bytes);
    // The record closes with URL and the 8 bytes of Expire.
    EXPECT_EQ(bytes.substr(bytes.size() - 8), Bytes().U32(0x05060708).U32(0x01020304).str());
}

TEST(QRRecord, LegacyRecordIsVersion10AndEndsAfterTheChildList) {
    FormLayer legacy(true);
    FvQR& qr = legacy.Add<FvQR>();
    FillQR(qr);
    const std::string record = testing::StoreRecord(qr);
    // The legacy record ends with the child count, 2. Each child follows as a length of 4 (its
    // three bytes plus a terminating zero byte), then those bytes and the zero.
    const std::string tail =
        Bytes().U32(2).U32(4).Append("\x8e\x71\x31").U8(0).U32(4).Append("\x8e\x71\x32").U8(0).str();
    EXPECT_EQ(record.substr(record.size() - tail.size()), tail) << "no URL and Expire";

    // An older editor's file: the same record under class schema 10.
    auto read = testing::LoadRecord<FvQR>(testing::WithClassSchema(record, 10));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->ChildList, qr.ChildList);
    // A schema 10 record carries no URL and no Expire, so both keep their defaults.
    EXPECT_EQ(read->URL, "");
    EXPECT_EQ(read->Expire, 0);
}

TEST(QRRecord, RecordWithoutVersionIsReadAsCurrent) {
    // Object schema 9: neither the common part nor the QR part has a
    // version word, and both count as current, so URL and Expire follow.
    Bytes record;
    record.NewClass("FvQR", 9)
        .Str("QR1")
        .I32(1)
        .I32(0)
        .I32(100)
        .I32(200)
        .U32(1)
        .U32(0xFFFFFF)
        .I32(1)
        .Zeros(16)
        .U32(1)
        .I32(0)
        .I32(0);  // reserved block, Visible, EndCap, Join
    record.I32(1)
        .I32(5)
        .I32(1000)
        .I32(1000)
        .U32(0xFF)
        .I32(1)
        .I32(1)
        .I32(1)
        .I32(2)
        .I32(-1)
        .I32(0)
        .U32(3)
        .Append("abc")
        .I32(0)
        .I32(1)
        .I32(1)
        .Str("")
        .I32(300)
        .I32(1)
        .I32(0)
        .I32(5)
        .I32(5)
        .I32(0)
        .I32(0)
        .I32(2)
        .I32(1)
        .I32(0)
        .Str("")
        .U32(0)
        .Str("http://a")
        .U32(9)
        .U32(0);
    auto read = testing::LoadRecord<FvQR>(record.str());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->FieldNumber, 5);
    EXPECT_EQ(read->Data.View(), "abc");
    EXPECT_EQ(read->URL, "http://a");
    EXPECT_EQ(read->Expire, 9);
}

TEST(QRRecord, DataLengthBeyondTheStreamIsRefused) {
    FvQR qr;
    qr.Data = CByteBuffer(std::string_view("abcd"));
    std::string bytes = StoreTagged(qr);
    // Make the data length claim far more than the chunk holds.
    const std::string length = Bytes().U32(4).Append("abcd").str();
    // The search finds the first place where the four-byte length 4 is followed by the data. Only
    // those four length bytes are overwritten, so the chunk keeps its real size.
    const std::size_t at = bytes.find(length);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 4, Bytes().U32(0x7FFFFFF0).str());
    FvQR read;
    // Loading must throw rather than read past the end of the chunk.
    EXPECT_ANY_THROW(LoadTagged(read, bytes));
}

TEST(QRRecord, ALegacyFormLeavesQRObjectsOut) {
    testsupport::ScopedRegistry registry;
    RegisterModelClasses();  // WithClassSchema finds the classes by name
    auto form = std::make_unique<FvFedObject>();
    FvLayer* layer = form->AppendLayer(std::make_unique<FvLayer>());
    layer->AppendObject(std::make_unique<FvQR>());
    form->SaveMode = kSaveModeLegacy;
    auto loaded = testing::LoadForm(testing::WithClassSchema(testing::SaveForm(*form), 10));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->Layers.size(), 1u);
    EXPECT_TRUE(loaded->Layers[0]->Objects.empty());
    FvQR qr;
    // The object itself asks to be removed in legacy mode, which matches the empty layer after the
    // reload.
    EXPECT_EQ(qr.PrepareForLegacyFormat(kSaveModeLegacy), kLegacyRemove);
}

TEST(QRProperties, HeightSetsBothSidesAndWidthIsNotApplied) {
    FvQR qr;
    CChangeDataList records;
    // Old values are not recorded here. The test only looks at which codes were recorded and in
    // what order.
    records.SetRecordOldValues(false);
    // Setting the height also sets the width to the same value, because a QR object is square. The
    // change is recorded under both codes, height first.
    qr.ApplyChanges(CPropertyMap(kPropCodeQRHeight, std::int32_t{100000}), &records);
    EXPECT_EQ(qr.Width, 100000);
    EXPECT_EQ(qr.Height, 100000);
    ASSERT_EQ(records.GetCount(), 2u);
    EXPECT_EQ(records.GetAt(0).code, kPropCodeQRHeight);
    EXPECT_EQ(records.GetAt(1).code, kPropCodeQRWidth);

    // A width code on its own is neither applied nor recorded.
    qr.ApplyChanges(CPropertyMap(kPropCodeQRWidth, std::int32_t{5}), &records);
    EXPECT_EQ(qr.Width, 100000);
    EXPECT_EQ(records.GetCount(), 2u);
}

TEST(QRProperties, TurningKeepsTheTopLeftCorner) {
    FvQR qr;
    qr.Width = qr.Height = 100000;
    CChangeDataList records;
    // Turning to direction 2 moves StartX to 100000, while the bounding rectangle stays at 0, 0,
    // 100000, 100000. Both the new direction and the new StartX are recorded.
    qr.ApplyChanges(CPropertyMap(kPropCodeQRTurn, std::int32_t{2}), &records);
    EXPECT_EQ(qr.Direction, 2);
    EXPECT_EQ(qr.StartX, 100000);
    EXPECT_EQ(qr.StartY, 0);
    EXPECT_EQ(qr.GetRect(false), (Rect{0, 0, 100000, 100000}));
    ASSERT_EQ(records.GetCount(), 2u) << "the direction and the moved X";
    EXPECT_EQ(records.GetAt(0).code, kPropCodeQRTurn);
    EXPECT_EQ(records.GetAt(1).code, kPropCodeStartX);
}

TEST(QRProperties, AnswersAndRefusals) {
    FvQR qr;
    qr.Data = CByteBuffer(std::string_view("12345"));
    const void* value = nullptr;
    int type = 0;
    ASSERT_TRUE(qr.GetPropertyPtr(kPropCodeQRDataLength, value, type));
    // The data length is the byte count of Data: 5 for "12345".
    EXPECT_EQ(*static_cast<const std::int32_t*>(value), 5);
    // A new QR object answers the field number, and it stops answering once FieldFlag is cleared.
    EXPECT_TRUE(qr.GetPropertyPtr(kPropCodeQRFieldNumber, value, type));
    qr.FieldFlag = 0;
    EXPECT_FALSE(qr.GetPropertyPtr(kPropCodeQRFieldNumber, value, type)) << "only while FieldFlag is set";
    for (std::uint16_t code : {kPropCodeBackColor, kPropCodeTransparent})
        EXPECT_FALSE(qr.GetPropertyPtr(code, value, type)) << code;
    // These two codes are accepted but give a null pointer, so a caller has to check the pointer
    // before reading it.
    for (std::uint16_t code : {kPropCodeQRAnswered1, kPropCodeQRAnswered2}) {
        EXPECT_TRUE(qr.GetPropertyPtr(code, value, type)) << code;
        EXPECT_EQ(value, nullptr);
    }
    ASSERT_TRUE(qr.GetPropertyPtr(kPropCodeQRChildList, value, type));
    EXPECT_EQ(type, kPropStringList);
    ASSERT_TRUE(qr.GetPropertyPtr(kPropCodeStartX, value, type)) << "common codes go to the object";

    for (std::uint16_t code : {4, 5, 6, 7, 13, 14, 31, 122, 200, 1000, 3100, 3110, 3122, 3124})
        EXPECT_TRUE(qr.HasProperty(code)) << code;
    // Codes 3123 and 3125 are refused while 3122 and 3124 are offered, so the QR codes are not one
    // continuous range.
    for (std::uint16_t code : {2, 3, 8, 3099, 3123, 3125}) EXPECT_FALSE(qr.HasProperty(code)) << code;
}

TEST(QRProperties, DataChangeRecordsTheOldBytes) {
    FvQR qr;
    qr.Data = CByteBuffer(std::string_view("old"));
    CChangeDataList records;
    qr.ApplyChanges(CPropertyMap(kPropCodeQRData, CByteBuffer(std::string_view("new!"))), &records);
    EXPECT_EQ(qr.Data.View(), "new!");
    ASSERT_EQ(records.GetCount(), 1u);
    // The record holds the old bytes, "old", as a byte buffer. Data itself now holds "new!".
    EXPECT_EQ(std::get<CByteBuffer>(records.GetAt(0).value).View(), "old");
    qr.ApplyChanges(CPropertyMap(kPropCodeQRChildList, CStringList{"a", "b"}), &records);
    EXPECT_EQ(qr.ChildList, (CStringList{"a", "b"}));
}

TEST(QRCopy, CloneKeepsItsOwnFieldNumbering) {
    FvQR qr;
    FillQR(qr);
    // FieldFlag is cleared in the source, yet the clone below has FieldFlag 1 and FieldNumber 0,
    // so field numbering is not copied. DrawData is copied even though the record does not store
    // it.
    qr.FieldFlag = 0;
    qr.DrawData = CByteBuffer(std::string_view("piece"));
    auto copy = qr.Clone();
    auto& clone = static_cast<FvQR&>(*copy);
    ExpectSameQR(qr, clone);
    EXPECT_EQ(clone.FieldNumber, 0);
    EXPECT_EQ(clone.FieldFlag, 1);
    EXPECT_EQ(clone.DrawData.View(), "piece");
    EXPECT_NE(clone.Data.GetData(), qr.Data.GetData()) << "a copy of the bytes";
}

TEST(QRData, FileNameAndFileContents) {
    FvQR qr;
    qr.Data = CByteBuffer(std::string_view("abc"));
    // While DataType means bytes, no file name is reported, whatever Data holds.
    EXPECT_EQ(qr.GetDataFileName(), "") << "bytes, not a file name";
    qr.DataType = kQRDataFile;
    EXPECT_EQ(qr.GetDataFileName(), "abc");
    qr.Data = CByteBuffer(std::string_view("ab\0cd", 5));
    // The file name ends at the first NUL byte, so "ab\0cd" gives "ab".
    EXPECT_EQ(qr.GetDataFileName(), "ab");

    testsupport::TempDir dir;
    testsupport::write_file(dir / "データ.bin", std::string("\x00\x01\x02", 3));
    // The path is handed over in CP932, so the name with Japanese characters has to be converted
    // before it goes into Data.
    qr.Data = CByteBuffer(platform::text::to_cp932((dir / "データ.bin").string()));
    CByteBuffer contents;
    ASSERT_TRUE(qr.ReadDataFile(contents));
    EXPECT_EQ(contents.View(), std::string_view("\x00\x01\x02", 3));
    qr.Data = CByteBuffer((dir / "none.bin").string());
    // A missing file and a folder both give false.
    EXPECT_FALSE(qr.ReadDataFile(contents));
    qr.Data = CByteBuffer(dir.path().string());
    EXPECT_FALSE(qr.ReadDataFile(contents)) << "a folder";
    // This object has no child names, so child 0 gives an empty name.
    EXPECT_EQ(qr.GetChildName(0), "");
}

}  // namespace
}  // namespace fv

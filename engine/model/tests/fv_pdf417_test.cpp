// PDF417 and macro-PDF objects: records of every version, the group a
// symbol may carry, the child list's bytes, property codes and changes,
// copies, and the macro time stamp.

#include <gtest/gtest.h>

#include "engine/model/form/fv_group.h"
#include "engine/model/symbols/fv_macro_pdf.h"
#include "object_record_helpers.h"
#include "platform/clock/clock.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

using testing::Bytes;
using testing::Chunk;
using testing::LoadTagged;
using testing::StoreTagged;

// Gives every member that ExpectSamePdf compares an explicit value, so a member dropped by the
// store or the load shows up as a mismatch. Expire is larger than 2^32, so the round trip also
// checks that its full width is kept.
void FillPdf(FvPdf417& pdf) {
    pdf.Name = "Pdf伝票";
    pdf.ParentMacroPdf = "親";
    pdf.FieldNumber = 3;
    pdf.Width = 400000;
    pdf.Height = 100000;
    pdf.BarcodeColor = 0x0000FF;
    pdf.Direction = 4;
    pdf.EccSelect = 2;
    pdf.EccLevel = 6;
    pdf.EccPercent = 20;
    pdf.Flip = 1;
    pdf.Invert = 1;
    pdf.Truncate = 1;
    pdf.FixedModule = 0;
    pdf.AutoRows = 0;
    pdf.ModuleRows = 30;
    pdf.AutoCols = 0;
    pdf.ModuleColumns = 8;
    pdf.AdjustType = 4;
    pdf.Reserved = 9;
    pdf.FixedElement = 0;
    pdf.ElementWidth = 4;
    pdf.ElementHeight = 12;
    pdf.AspectWidth = 3;
    pdf.AspectHeight = 2;
    pdf.CorrectWidth = 1;
    pdf.CorrectHeight = -1;
    // The length 3 is given because the data is raw bytes rather than text.
    pdf.Data = CByteBuffer(std::string_view("\x01\x02\x03", 3));
    pdf.DataType = kPdfDataBytes;
    pdf.DummyInput = 0;
    pdf.DummyDataType = 3;
    pdf.DummyData = "ダミー";
    pdf.DummyLength = 50;
    pdf.RatioWidth = 2;
    pdf.RatioHeight = 5;
    pdf.DummyCalcSize = 0;
    pdf.URL = "https://example.jp/pdf";
    pdf.Expire = 1234567890123;
}

// e is the expected object and a the actual one. FieldNumber and the macro-level members are
// checked by the callers, since a clone resets FieldNumber.
void ExpectSamePdf(const FvPdf417& e, const FvPdf417& a) {
    EXPECT_EQ(a.Name, e.Name);
    EXPECT_EQ(a.ParentMacroPdf, e.ParentMacroPdf);
    EXPECT_EQ(a.Width, e.Width);
    EXPECT_EQ(a.Height, e.Height);
    EXPECT_EQ(a.BarcodeColor, e.BarcodeColor);
    EXPECT_EQ(a.Direction, e.Direction);
    EXPECT_EQ(a.EccSelect, e.EccSelect);
    EXPECT_EQ(a.EccLevel, e.EccLevel);
    EXPECT_EQ(a.EccPercent, e.EccPercent);
    EXPECT_EQ(a.Flip, e.Flip);
    EXPECT_EQ(a.Invert, e.Invert);
    EXPECT_EQ(a.Truncate, e.Truncate);
    EXPECT_EQ(a.FixedModule, e.FixedModule);
    EXPECT_EQ(a.AutoRows, e.AutoRows);
    EXPECT_EQ(a.ModuleRows, e.ModuleRows);
    EXPECT_EQ(a.AutoCols, e.AutoCols);
    EXPECT_EQ(a.ModuleColumns, e.ModuleColumns);
    EXPECT_EQ(a.AdjustType, e.AdjustType);
    EXPECT_EQ(a.Reserved, e.Reserved);
    EXPECT_EQ(a.FixedElement, e.FixedElement);
    EXPECT_EQ(a.ElementWidth, e.ElementWidth);
    EXPECT_EQ(a.ElementHeight, e.ElementHeight);
    EXPECT_EQ(a.AspectWidth, e.AspectWidth);
    EXPECT_EQ(a.AspectHeight, e.AspectHeight);
    EXPECT_EQ(a.CorrectWidth, e.CorrectWidth);
    EXPECT_EQ(a.CorrectHeight, e.CorrectHeight);
    EXPECT_EQ(a.Data, e.Data);
    EXPECT_EQ(a.DataType, e.DataType);
    EXPECT_EQ(a.DummyInput, e.DummyInput);
    EXPECT_EQ(a.DummyDataType, e.DummyDataType);
    EXPECT_EQ(a.DummyData, e.DummyData);
    EXPECT_EQ(a.DummyLength, e.DummyLength);
    EXPECT_EQ(a.RatioWidth, e.RatioWidth);
    EXPECT_EQ(a.RatioHeight, e.RatioHeight);
    EXPECT_EQ(a.DummyCalcSize, e.DummyCalcSize);
    EXPECT_EQ(a.URL, e.URL);
    EXPECT_EQ(a.Expire, e.Expire);
}

TEST(PdfRecord, BothClassesRoundTripEveryStoredMember) {
    FvPdf417 pdf;
    FillPdf(pdf);
    const std::string bytes = StoreTagged(pdf);
    FvPdf417 read;
    LoadTagged(read, bytes);
    ExpectSamePdf(pdf, read);
    EXPECT_EQ(read.FieldNumber, 3);
    EXPECT_EQ(StoreTagged(read), bytes);

    FvMacroPdf macro;
    FillPdf(macro);
    // A macro symbol has no parent macro, so that field is cleared before comparing.
    macro.ParentMacroPdf.clear();
    macro.FileID = "ID-1";
    macro.FileName = "伝票.csv";
    macro.FileSize = 1;
    macro.Timestamp = 1;
    macro.SenderID = "花屋";
    macro.AddressID = "市場";
    macro.Checksum = 1;
    macro.BlockCount = 1;
    macro.DataDivide = 1;
    macro.ChildList = {"A", "BC"};
    macro.TimeStampValue = 99;
    const std::string macro_bytes = StoreTagged(macro);
    // The macro chunk's tag comes first, and the PDF417 chunk follows its 8-byte header.
    EXPECT_EQ(macro_bytes.substr(0, 4), Bytes().U32(kTagFvMacroPdf).str());
    EXPECT_EQ(macro_bytes.substr(8, 4), Bytes().U32(kTagFvPdf417).str()) << "the PDF417 part as a nested chunk";
    FvMacroPdf read_macro;
    LoadTagged(read_macro, macro_bytes);
    ExpectSamePdf(macro, read_macro);
    EXPECT_EQ(read_macro.FileName, "伝票.csv");
    EXPECT_EQ(read_macro.SenderID, "花屋");
    EXPECT_EQ(read_macro.DataDivide, 1);
    EXPECT_EQ(read_macro.ChildList, macro.ChildList);
    EXPECT_EQ(read_macro.TimeStampValue, 0) << "not stored";
    EXPECT_EQ(StoreTagged(read_macro), macro_bytes);
}

// The FvPdf417 record of an older version: its own fields up to the group
// flag, then what that version has of the rest.
std::string OldRecord(std::uint32_t version, std::int32_t adjust_type, std::int32_t reserved, bool ratios,
                      bool parent) {
    // A default FvObject's tagged chunk forms the common part that comes before the version word.
    FvObject common;
    Bytes body;
    // After the version come a 1 and then the field number 4, which every case reads back.
    body.Append(StoreTagged(common)).U32(version).I32(1).I32(4).I32(100).I32(50).U32(0).U32(0).I32(1).I32(1).Str("");
    // The adjust type and the reserved word are the only fields that vary in this run; the rest
    // are fixed.
    body.I32(1)
        .I32(1)
        .I32(58)
        .I32(1)
        .I32(16)
        .I32(adjust_type)
        .I32(reserved)
        .I32(1)
        .I32(5)
        .I32(10)
        .I32(2)
        .I32(1)
        .I32(0)
        .I32(0)
        .I32(1)
        .I32(3)
        .I32(10)
        .I32(0)
        .I32(1)
        .I32(0)
        .I32(0)
        .I32(0);
    // Versions above 10 add the two ratios and the dummy length, which read back as 7, 8 and 99.
    if (ratios) body.I32(7).I32(8).I32(99);
    // Versions above 11 add the parent name and a 0 that the version-20 case reads as
    // DummyCalcSize; records without it read 1.
    if (parent) body.Str("P").I32(0);
    // Chunk prefixes the body with the PDF417 tag and its length.
    return Chunk(kTagFvPdf417, body.str());
}

TEST(PdfRecord, OlderVersionsLoadWithTheirConversions) {
    struct Case {
        std::uint32_t version;
        std::int32_t stored_adjust;
        std::int32_t adjust;
        std::int32_t ratio_width, ratio_height, reserved;
        std::string parent;
        std::int32_t dummy_calc_size;
    };
    // Version 10 turns a stored adjust type of 1 into 4 and 2 into 1, version 11 also turns 1 into
    // 4, and version 20 keeps 1. The reserved word 3 is read only from version 11 on.
    for (const Case& c : {Case{10, 1, 4, 1, 3, 0, "", 1}, Case{10, 2, 1, 1, 3, 0, "", 1},
                          Case{11, 1, 4, 7, 8, 3, "", 1}, Case{20, 1, 1, 7, 8, 3, "P", 0}}) {
        SCOPED_TRACE(c.version);
        FvPdf417 read;
        // 42 is set before the load to show that a record without a dummy length leaves the member
        // as it was.
        read.DummyLength = 42;
        LoadTagged(read, OldRecord(c.version, c.stored_adjust, 3, c.version > 10, c.version > 11));
        EXPECT_EQ(read.AdjustType, c.adjust);
        EXPECT_EQ(read.RatioWidth, c.ratio_width);
        EXPECT_EQ(read.RatioHeight, c.ratio_height);
        EXPECT_EQ(read.Reserved, c.reserved);
        EXPECT_EQ(read.ParentMacroPdf, c.parent);
        EXPECT_EQ(read.DummyCalcSize, c.dummy_calc_size);
        EXPECT_EQ(read.DummyLength, c.version > 10 ? 99 : 42) << "kept when the record has none";
        EXPECT_EQ(read.URL, "");
        EXPECT_EQ(read.FieldNumber, 4);
    }
}

TEST(PdfRecord, ALegacyRecordReadsBackAsWritten) {
    testing::FormLayer legacy(true);
    FvPdf417& pdf = legacy.Add<FvPdf417>();
    FillPdf(pdf);
    pdf.RatioWidth = 1;  // a version-10 record has room for the height only
    const std::string record = testing::WithClassSchema(testing::StoreRecord(pdf), 10);
    auto read = testing::LoadRecord<FvPdf417>(record);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->AdjustType, 4);
    EXPECT_EQ(read->RatioHeight, 5);
    // As in the version-10 case above, the reserved word is not read and comes back as 0.
    EXPECT_EQ(read->Reserved, 0);
    EXPECT_EQ(read->URL, "");
    // Both classes ask to be removed when a form is saved in legacy mode, even though a version-10
    // record of them reads.
    EXPECT_EQ(pdf.PrepareForLegacyFormat(kSaveModeLegacy), kLegacyRemove);
    FvMacroPdf macro;
    EXPECT_EQ(macro.PrepareForLegacyFormat(kSaveModeLegacy), kLegacyRemove);
}

TEST(PdfRecord, GroupFlagCarriesItsGroupOrTheNullRecord) {
    RegisterModelClasses();
    FvPdf417 pdf;
    pdf.GroupFlag = 1;
    // A flag without a group still writes the record it announces.
    FvPdf417 read;
    const std::string no_group = StoreTagged(pdf);
    LoadTagged(read, no_group);
    EXPECT_EQ(read.ReservedWord, nullptr);
    EXPECT_EQ(read.Expire, 0);

    FvGroup group;
    group.Name = "グループ";
    pdf.ReservedWord = &group;
    // The same read object is loaded a second time, now from a record that carries the group.
    LoadTagged(read, StoreTagged(pdf));
    ASSERT_NE(read.ReservedWord, nullptr);
    EXPECT_EQ(read.ReservedWord->Name, "グループ");
    auto copy = read.Clone();
    EXPECT_EQ(copy->ReservedWord, nullptr) << "the group belongs to the object that read it";
}

TEST(PdfRecord, ChildListBytesAndWideTexts) {
    FvMacroPdf macro;
    macro.ChildList = {"A", "BC"};
    const std::string bytes = StoreTagged(macro);
    // The list's bytes: a count of 2, then each text with a length that includes its terminating
    // zero, 2 for A and 3 for BC.
    const std::string list = Bytes().U32(2).U32(2).Append("A").U8(0).U32(3).Append("BC").U8(0).str();
    EXPECT_EQ(bytes.substr(bytes.size() - list.size()), list);
    // 17 = 4 for the count + 4 + 2 for A + 4 + 3 for BC.
    EXPECT_EQ(GetStringListSize(macro.ChildList), 17u);

    // A stored text that starts with 0xFE 0xFF holds UTF-16 units.
    std::string wide = bytes.substr(0, bytes.size() - list.size());
    // One text of 6 bytes: the 0xFE 0xFF mark, one UTF-16 unit and a zero unit.
    wide += Bytes().U32(1).U32(6).U8(0xFE).U8(0xFF).U16(0x82B1).U16(0).str();
    // The outer chunk's length at offset 4 covers everything after its 8-byte header, so it is
    // patched to the new size.
    const std::uint32_t length = static_cast<std::uint32_t>(wide.size() - 8);
    wide.replace(4, 4, Bytes().U32(length).str());
    FvMacroPdf read;
    LoadTagged(read, wide);
    EXPECT_EQ(read.ChildList, (CStringList{"花"}));
    EXPECT_EQ(read.GetChildName(0), "花");
    // An index past the list's end gives an empty name.
    EXPECT_EQ(read.GetChildName(1), "");
}

TEST(PdfProperties, AnswersAndRefusals) {
    FvMacroPdf macro;
    FvPdf417& pdf = macro;
    const void* value = nullptr;
    int type = 0;
    pdf.FieldNumber = 8;
    ASSERT_TRUE(pdf.GetPropertyPtr(kPropCodePdfFieldNumber, value, type));
    EXPECT_EQ(*static_cast<const std::int32_t*>(value), 8);
    pdf.FieldFlag = 0;
    // With FieldFlag 0 the field number is refused, even though it is set.
    EXPECT_FALSE(pdf.GetPropertyPtr(kPropCodePdfFieldNumber, value, type));
    ASSERT_TRUE(pdf.GetPropertyPtr(kPropCodePdfReserved, value, type));
    ASSERT_TRUE(pdf.GetPropertyPtr(kPropCodeMacroChildList, value, type));
    EXPECT_EQ(type, kPropStringList);
    for (std::uint16_t code : {kPropCodeMacroChildCount, kPropCodeMacroChildName}) {
        EXPECT_TRUE(pdf.GetPropertyPtr(code, value, type));
        // The child count and name are accepted but give no value pointer.
        EXPECT_EQ(value, nullptr);
    }
    EXPECT_FALSE(pdf.GetPropertyPtr(kPropCodePdfParentMacroPdf, value, type)) << "a macro symbol has no parent";
    FvPdf417 plain;
    EXPECT_TRUE(plain.GetPropertyPtr(kPropCodePdfParentMacroPdf, value, type));
    EXPECT_FALSE(plain.GetPropertyPtr(kPropCodeMacroFileID, value, type));
    EXPECT_FALSE(plain.GetPropertyPtr(kPropCodeBackColor, value, type));

    for (std::uint16_t code : {4, 7, 31, 122, 200, 1000, 3000, 3007, 3009, 3037})
        EXPECT_TRUE(plain.HasProperty(code)) << code;
    for (std::uint16_t code : {2, 3, 13, 3008, 3038, 3049}) EXPECT_FALSE(plain.HasProperty(code)) << code;
    // The macro symbol answers to 3038 and 3049, which the plain symbol refuses.
    for (std::uint16_t code : {3038, 3046, 3049}) EXPECT_TRUE(macro.HasProperty(code)) << code;
}

TEST(PdfProperties, ChangesOfBothLevels) {
    FvMacroPdf macro;
    CChangeDataList records;
    CPropertyMap changes;
    changes.SetValue(kPropCodePdfModuleRows, std::int32_t{12});
    changes.SetValue(kPropCodePdfReserved, std::int32_t{5});     // ignored
    changes.SetValue(kPropCodePdfFieldNumber, std::int32_t{5});  // ignored
    changes.SetValue(kPropCodePdfDataLength, std::int32_t{5});   // ignored
    changes.SetValue(kPropCodePdfData, CByteBuffer(std::string_view("xyz")));
    changes.SetValue(kPropCodePdfDummyLength, std::int32_t{80});
    changes.SetValue(kPropCodeMacroFileID, std::string("F-9"));
    changes.SetValue(kPropCodeMacroChildList, CStringList{"c1"});
    changes.SetValue(kPropCodeMacroDataDivide, std::int32_t{1});
    macro.ApplyChanges(changes, &records);
    EXPECT_EQ(macro.ModuleRows, 12);
    EXPECT_EQ(macro.Reserved, 0);
    EXPECT_EQ(macro.FieldNumber, 0);
    EXPECT_EQ(macro.Data.View(), "xyz");
    EXPECT_EQ(macro.DummyLength, 80);
    EXPECT_EQ(macro.FileID, "F-9");
    EXPECT_EQ(macro.ChildList, (CStringList{"c1"}));
    EXPECT_EQ(macro.DataDivide, 1);
    // Six of the nine changes are recorded; the three ignored ones leave no record.
    EXPECT_EQ(records.GetCount(), 6u);

    macro.Width = 100000;
    macro.Height = 20000;
    macro.ApplyChanges(CPropertyMap(kPropCodePdfTurn, std::int32_t{2}), &records);
    EXPECT_EQ(macro.Direction, 2);
    // Turn 2 swaps the sides: 100000 wide by 20000 high becomes 20000 wide by 100000 high.
    EXPECT_EQ(macro.GetRect(false), (Rect{0, 0, 20000, 100000}));
}

TEST(PdfCopy, CloneOwnsItsDataAndKeepsItsOwnFieldNumbering) {
    FvMacroPdf macro;
    FillPdf(macro);
    macro.FieldFlag = 0;
    macro.FileID = "X";
    macro.ChildList = {"a"};
    macro.TimeStampValue = 5;
    macro.Encoded = true;
    auto copy = macro.Clone();
    auto& clone = static_cast<FvMacroPdf&>(*copy);
    ExpectSamePdf(macro, clone);
    // The clone's data lives in its own buffer, not in the source's.
    EXPECT_NE(clone.Data.GetData(), macro.Data.GetData());
    // FieldFlag is 1 again and FieldNumber is 0, though the source had 0 and 3.
    EXPECT_EQ(clone.FieldFlag, 1);
    EXPECT_EQ(clone.FieldNumber, 0);
    EXPECT_EQ(clone.FileID, "X");
    EXPECT_EQ(clone.ChildList, macro.ChildList);
    EXPECT_EQ(clone.TimeStampValue, 0);
    // The time stamp and the encoded state are not copied.
    EXPECT_FALSE(clone.Encoded);
}

TEST(PdfTime, LocalStandardTimeToSecondsSince1970) {
    testsupport::ScopedEnv tz("TZ", "JST-9");
    const platform::clock::DateTime jst{1970, 1, 2, 9, 0, 0};
    // At UTC+9, 09:00 local one day after the epoch is midnight UTC, so the result is 86400
    // seconds, one day.
    EXPECT_EQ(TimeFromSystemTime(&jst), 86400);

    // Daylight saving is not applied: July in New York counts as standard time.
    testsupport::ScopedEnv ny("TZ", "EST5EDT");
    const platform::clock::DateTime july{2020, 7, 1, 12, 0, 0};
    // 1593604800 is the given local clock time counted as if it were UTC; the added 5 hours are
    // EST's offset, not EDT's 4.
    EXPECT_EQ(TimeFromSystemTime(&july), 1593604800 + 5 * 3600);

    platform::clock::set_now(platform::clock::DateTime{2024, 1, 1, 0, 0, 0});
    const platform::clock::DateTime before_1970{1969, 12, 31, 23, 0, 0};
    // A time before 1970 falls back to the current time, which is fixed here.
    EXPECT_EQ(TimeFromSystemTime(&before_1970), TimeFromSystemTime(nullptr)) << "the current time";
    // 1704067200 is the fixed current time counted as UTC, plus EST's 5 hours, since TZ is still
    // EST5EDT.
    EXPECT_EQ(TimeFromSystemTime(nullptr), 1704067200 + 5 * 3600);
    platform::clock::set_now(std::nullopt);
}

TEST(PdfData, FileNameAndFileContents) {
    FvPdf417 pdf;
    testsupport::TempDir dir;
    testsupport::write_file(dir / "pdf.bin", "contents");
    pdf.Data = CByteBuffer((dir / "pdf.bin").string());
    CByteBuffer out;
    // Data holds the file's path, but DataType still marks bytes, so nothing is read.
    EXPECT_FALSE(pdf.ReadDataFile(out)) << "bytes, not a file name";
    pdf.DataType = kPdfDataFile;
    ASSERT_TRUE(pdf.ReadDataFile(out));
    EXPECT_EQ(out.View(), "contents");
    pdf.Data = CByteBuffer();
    // An empty buffer gives no file name, and the read fails.
    EXPECT_FALSE(pdf.ReadDataFile(out)) << "an empty name";
}

}  // namespace
}  // namespace fv

// The fixed records of a document file: golden bytes of the worked
// examples, the fields each version carries, size fields with surplus, and
// damaged records.

#include <gtest/gtest.h>

#include "engine/base/engine_strings.h"
#include "engine/document/records/doc_file_header.h"
#include "engine/document/records/document_indexes.h"
#include "engine/document/records/page_settings.h"
#include "engine/document/records/printer_defaults.h"
#include "engine/document/records/resource_directory.h"
#include "engine/document/tests/document_test_support.h"
#include "engine/model/tests/form_test_support.h"

namespace fv {
namespace {

using testing::AppExceptionOf;
using testing::Bytes;
using testing::Hex;
using testing::Load;
using testing::Store;

// Each Load is fed a record followed by this marker. The result must equal the marker's length,
// which proves the reader took exactly the record's bytes, surplus included, and nothing beyond.
const std::string kMarker = "MARK";

// The settings a document takes without a printer, with PaperName "A4".
std::unique_ptr<CPageSettings> A4Settings() {
    auto settings = std::make_unique<CPageSettings>();
    // A null printer leaves the record with its built-in defaults.
    FillPageSettingsFromDefaultPrinter(*settings, nullptr);
    // Store writes the Size member as the size field, so Size is taken from GetSize before any
    // golden comparison.
    settings->Size = settings->GetSize();
    return settings;
}

TEST(PageSettings, A4RecordGivesTheWorkedOutBytes) {
    auto settings = A4Settings();
    const std::string expected =
        Hex({0x1A, 0x68, 0x70, 0x63, 5,   0,   0, 0, 100, 0, 0, 0,        // magic, version, 98 + 2
             0,    0,    0,    0,    0,   0,   0, 0,                      // PrinterName, DeviceName
             1,    0,    0,    0,    9,   0,   0, 0,                      // Orientation, PaperSize
             0x9A, 0x0B, 0x34, 0x08, 100, 0,   1, 0,                      // 2970, 2100, 100 %, 1 copy
             0xFD, 0xFF, 2,    0,    1,   0,   0, 0, 0,   0, 1, 0, 0, 0,  // -3, colour, simplex ...
             2,    0,    0,    0,    'A', '4',                            // PaperName
             0,    0,                                                     // DefaultSource
             0,    0,    0,    0,    0,   0,   0, 0});                    // ChangeFlag, DirectPrint
    EXPECT_EQ(Store(*settings), expected);
    // The empty-string record is 64 bytes; "A4" adds two bytes, giving 66. The size field, 100, is
    // the formula 98 plus the string length, not the byte count of the record.
    EXPECT_EQ(expected.size(), 66u);
}

TEST(PageSettings, EmptyStringsGive64BytesAndSize98) {
    CPageSettings settings;
    settings.Size = settings.GetSize();
    const std::string bytes = Store(settings);
    EXPECT_EQ(bytes.size(), 64u);
    // Bytes 8 to 11 are the size field, the third 32-bit word after magic and version.
    EXPECT_EQ(bytes.substr(8, 4), Hex({98, 0, 0, 0}));
}

TEST(PageSettings, RoundTripKeepsEveryStoredMember) {
    CPageSettings settings;
    // Multi-byte names check that strings survive the round trip, not only ASCII.
    settings.PrinterName = "事務所のプリンタ";
    settings.DeviceName = "Driver";
    settings.Orientation = 2;
    settings.PaperSize = 70;
    settings.PaperLength = 2286;
    settings.PaperWidth = 1143;
    settings.PrintScale = 90;
    settings.Copies = 3;
    settings.PrintQuality = 600;
    settings.Color = 1;
    settings.Duplex = 2;
    settings.XResolution = 300;
    settings.YResolution = 600;
    settings.TTOption = 2;
    settings.Collate = 1;
    settings.PaperName = "長形3号";
    settings.ChangeFlag = 0x3;
    settings.DefaultSource = 7;
    settings.DirectPrint = 1;
    settings.Size = settings.GetSize();
    CPageSettings back;
    EXPECT_EQ(Load(Store(settings) + kMarker, back), kMarker.size());
    // Comparing two stores covers every stored member at once; only the strings are checked by
    // name.
    EXPECT_EQ(Store(back), Store(settings));
    EXPECT_EQ(back.PrinterName, settings.PrinterName);
    EXPECT_EQ(back.PaperName, settings.PaperName);
}

// Builds a record of the given version with the fields `tail` after
// PaperName; the size field is the reader's own formula plus `surplus`.
std::string OlderRecord(std::uint32_t version, const std::string& tail, std::uint32_t surplus = 0) {
    // The size field is 98 plus 1 for the one-byte PrinterName. The layout then holds an empty
    // DeviceName, Orientation 1, PaperSize 9, eleven 16-bit fields and an empty PaperName.
    Bytes b;
    b.U32(0x6370681A).U32(version).U32(98 + 1 + surplus);
    b.U32(1).Append("P").U32(0).U32(1).U32(9);
    // The sixteen-bit fields get 1 to 11, so the eleventh, Collate, reads 11 in every case.
    for (int i = 0; i < 11; ++i) b.U16(static_cast<std::uint16_t>(i + 1));
    b.U32(0).Append(tail);
    return b.str();
}

// Version 1 ends at PaperName, and version 2 adds DefaultSource. Version 3 adds one 32-bit word
// whose meaning depends on the owning header: ChangeFlag under header version 2, DirectPrint under
// 3, and nothing under 6 or without an owner. Version 5 carries both words.
TEST(PageSettings, EachVersionCarriesItsFields) {
    const std::string two = Hex({7, 0});                      // DefaultSource
    // The first word holds 5 and the second 1, so substr(0, 4) gives ChangeFlag 5 and substr(4)
    // gives DirectPrint 1.
    const std::string words = Hex({5, 0, 0, 0, 1, 0, 0, 0});  // ChangeFlag or DirectPrint
    struct Case {
        const char* what;
        std::uint32_t version;
        std::uint32_t header_version;  // 0: no owner
        std::string tail;
        std::int16_t source;
        std::uint32_t change_flag, direct_print;
    } cases[] = {
        {"version 1: no DefaultSource, no masks", 1, 0, "", 0, 0, 0},
        {"version 2: DefaultSource", 2, 0, two, 7, 0, 0},
        {"version 3 in a header of version 2: ChangeFlag", 3, 2, two + words.substr(0, 4), 7, 5, 0},
        {"version 3 in a header of version 3: DirectPrint", 3, 3, two + words.substr(4), 7, 0, 1},
        {"version 3 in a header of version 6: neither", 3, 6, two, 7, 0, 0},
        {"version 3 without an owner: neither", 3, 0, two, 7, 0, 0},
        {"version 5: both", 5, 6, two + words, 7, 5, 1},
    };
    for (const Case& c : cases) {
        CDocFileHeader header;
        header.Version = c.header_version;
        CPageSettings settings;
        // A header version of 0 leaves Owner unset.
        if (c.header_version > 0) settings.Owner = &header;
        EXPECT_EQ(Load(OlderRecord(c.version, c.tail) + kMarker, settings), kMarker.size()) << c.what;
        EXPECT_EQ(settings.PrinterName, "P") << c.what;
        EXPECT_EQ(settings.Collate, 11) << c.what;
        EXPECT_EQ(settings.DefaultSource, c.source) << c.what;
        EXPECT_EQ(settings.ChangeFlag, c.change_flag) << c.what;
        EXPECT_EQ(settings.DirectPrint, c.direct_print) << c.what;
    }
}

TEST(PageSettings, SizeFieldDecidesWhatIsSkipped) {
    const std::string words = Hex({0, 0, 0, 0, 0, 0, 0, 0});
    CPageSettings settings;
    // a larger size: its surplus is read and discarded
    EXPECT_EQ(Load(OlderRecord(5, Hex({0, 0}) + words + "XYZ", 3) + kMarker, settings), kMarker.size());
    // a smaller size discards nothing
    std::string smaller = OlderRecord(5, Hex({0, 0}) + words);
    // Byte 8 is the low byte of the size field, so the field becomes 10, far below the formula.
    // The reader still takes every field of version 5 and ends exactly at the marker.
    smaller[8] = 10;
    EXPECT_EQ(Load(smaller + kMarker, settings), kMarker.size());
}

TEST(PageSettings, DamagedRecordsAreRefused) {
    CPageSettings settings;
    std::string wrong_magic = OlderRecord(5, std::string(10, '\0'));
    // Only the first magic byte changes, and that alone makes the record refused with the
    // document-format message.
    wrong_magic[0] = 0x1B;
    EXPECT_EQ(AppExceptionOf([&] { Load(wrong_magic, settings); }), kMsgDocumentFormat);
    // Forty bytes end inside the eleven 16-bit fields, which span bytes 29 to 50 after 12 bytes of
    // magic, version and size and the strings and words before them. Running out of data raises an
    // archive exception, not an application message.
    const std::string cut = OlderRecord(5, std::string(10, '\0')).substr(0, 40);
    EXPECT_THROW(Load(cut, settings), CArchiveException);
    // a string count beyond the file is refused before anything is taken
    Bytes huge;
    // The record stops right after PrinterName's count, so no string bytes follow it.
    huge.U32(0x6370681A).U32(5).U32(98).U32(0x7FFFFFF0);
    EXPECT_THROW(Load(huge.str(), settings), CArchiveException);
}

// With TextEncoding 1 in the owner, strings are read as UTF-16 units and converted. The size field
// counts units: 2 for PrinterName, 0 for DeviceName and 2 for PaperName.
TEST(PageSettings, Utf16StringsAreReadIntoTheCodePage) {
    CDocFileHeader header;
    header.TextEncoding = 1;
    Bytes b;
    b.U32(0x6370681A).U32(5).U32(98 + 2 + 0 + 2 + 4);  // counts units, plus 4 surplus bytes
    b.U32(2).U16(0x5370).U16(0x5237);                  // 印刷 (two units, four code-page bytes)
    b.U32(0);
    b.U32(1).U32(9);
    for (int i = 0; i < 11; ++i) b.U16(0);
    b.U32(2).U16('A').U16('4');
    // DefaultSource, ChangeFlag and DirectPrint are followed by the four surplus bytes "SKIP",
    // which must be skipped for the marker to remain.
    b.U16(0).U32(0).U32(0).Append("SKIP");
    CPageSettings settings;
    settings.Owner = &header;
    EXPECT_EQ(Load(b.str() + kMarker, settings), kMarker.size());
    EXPECT_EQ(settings.PrinterName, "印刷");
    EXPECT_EQ(settings.PaperName, "A4");
}

// Clone copies FieldMask, ChangeFlag, DirectPrint and FurtherNames. PortName, FurtherValue and
// Owner come back empty, zero and null.
TEST(PageSettings, CopyFromLeavesPortFurtherValueAndOwner) {
    CDocFileHeader header;
    CPageSettings source;
    source.PrinterName = "P";
    source.PortName = "LPT1:";
    source.FurtherValue = 9;
    source.FieldMask = 0x8000;
    source.ChangeFlag = 0x2000;
    source.DirectPrint = 1;
    source.FurtherNames = {"a", "b", "c"};
    source.Owner = &header;
    auto copy = source.Clone();
    EXPECT_EQ(copy->PrinterName, "P");
    EXPECT_EQ(copy->FieldMask, 0x8000u);
    EXPECT_EQ(copy->ChangeFlag, 0x2000u);
    EXPECT_EQ(copy->DirectPrint, 1u);
    EXPECT_EQ(copy->FurtherNames[2], "c");
    EXPECT_EQ(copy->PortName, "");
    EXPECT_EQ(copy->FurtherValue, 0u);
    EXPECT_EQ(copy->Owner, nullptr);
}

// The kFix bits in ChangeFlag keep Orientation and PaperName against the printer, while
// unprotected members take the printer's values. PrinterName comes from the printer's DeviceName
// and a Scale of 0 becomes 100. The XResolution that was set comes back as 0.
TEST(PageSettings, FixedSettingsKeepTheirValuesWhenFilledFromThePrinter) {
    DefaultPrinterSettings printer;
    printer.DeviceName = "Office";
    printer.Orientation = 2;
    printer.PaperSize = 13;
    printer.PaperLength = 2570;
    printer.PaperWidth = 1820;
    printer.Scale = 0;  // taken as 100
    printer.Copies = 2;
    printer.FormName = "B5";
    printer.DefaultSource = 4;
    CPageSettings settings;
    settings.Orientation = 1;
    settings.PaperName = "A5";
    settings.XResolution = 600;
    settings.ChangeFlag = CPageSettings::kFixOrientation | CPageSettings::kFixPaperName;
    FillPageSettingsFromDefaultPrinter(settings, &printer);
    EXPECT_EQ(settings.Orientation, 1u);
    EXPECT_EQ(settings.PaperName, "A5");
    EXPECT_EQ(settings.PaperSize, 13u);
    EXPECT_EQ(settings.PrintScale, 100);
    EXPECT_EQ(settings.Copies, 2);
    EXPECT_EQ(settings.DefaultSource, 4);
    EXPECT_EQ(settings.XResolution, 0);
    EXPECT_EQ(settings.PrinterName, "Office");

    settings.PrinterName = "kept?";
    // Without a printer the defaults apply: PrinterName is cleared and paper, quality, colour,
    // duplex and TTOption get the values checked below. The fixed Orientation and PaperName still
    // keep their values.
    FillPageSettingsFromDefaultPrinter(settings, nullptr);
    EXPECT_EQ(settings.PrinterName, "");
    EXPECT_EQ(settings.Orientation, 1u);
    EXPECT_EQ(settings.PaperName, "A5");
    EXPECT_EQ(settings.PaperSize, 9u);
    EXPECT_EQ(settings.PaperLength, 2970);
    EXPECT_EQ(settings.PaperWidth, 2100);
    EXPECT_EQ(settings.PrintQuality, -3);
    EXPECT_EQ(settings.Color, 2);
    EXPECT_EQ(settings.Duplex, 1);
    EXPECT_EQ(settings.TTOption, 1);
}

TEST(DocFileHeader, EmptyNormalHeaderGivesTheWorkedOutBytes) {
    CDocFileHeader header;
    // A zero CreationDate makes the stored bytes fixed, so they can be compared.
    header.CreationDate = 0;
    // An empty version-6 header sizes to 68, which is 56 plus the title length plus 12, as the
    // version-6 tests below also use.
    header.Size = header.GetSize();
    EXPECT_EQ(header.Size, 68u);
    Bytes b;
    b.U32(0x6372641A).U32(6).U32(68).U32(0).U32(0).Zeros(8).Zeros(24);
    b.U32(12).U32(1).U32(0).U32(0).U32(0);
    EXPECT_EQ(Store(header), b.str());
    // The magic is written in little-endian order.
    EXPECT_EQ(Store(header).substr(0, 4), Hex({0x1A, 0x64, 0x72, 0x63}));
}

TEST(DocFileHeader, SpoolManagerHeaderRoundTrip) {
    CDocFileHeader header;
    // SetKind installs a CSpoolDocUserHeader as UserHeader and answers true. Kind 2 is refused
    // with false, as checked at the end.
    ASSERT_TRUE(header.SetKind(kDocumentHeaderSpoolManager));
    auto& user = static_cast<CSpoolDocUserHeader&>(*header.UserHeader);
    user.Customer = "山田花店";
    user.CustomerKana = "ﾔﾏﾀﾞﾊﾅﾃﾝ";
    user.DocumentID = "ID-1";
    user.DocumentNameKana = "ﾉｳﾋﾝｼｮ";
    user.Notes = "";
    header.Title = "納品書";
    // DocumentID is not counted: 16 + (4 + 8) + (4 + 8) + (4 + 6) + (4 + 0)
    EXPECT_EQ(user.GetSize(), 54u);
    header.Size = header.GetSize();
    // The header size is 56, plus 6 code-page bytes for the three-character title, plus the 54 of
    // the user header.
    EXPECT_EQ(header.Size, 56u + 6 + 54);
    const std::string bytes = Store(header);
    EXPECT_EQ(bytes.substr(0, 4), Hex({0x73, 0x70, 0x6C, 0x1A}));

    CDocFileHeader back;
    // A reader needs the same kind set first so that a user header exists to load into.
    back.SetKind(kDocumentHeaderSpoolManager);
    EXPECT_EQ(Load(bytes + kMarker, back), kMarker.size());
    const auto& read = static_cast<const CSpoolDocUserHeader&>(*back.UserHeader);
    EXPECT_EQ(read.Customer, "山田花店");
    EXPECT_EQ(read.DocumentID, "ID-1");
    EXPECT_EQ(read.DocumentNameKana, "ﾉｳﾋﾝｼｮ");
    EXPECT_EQ(back.Title, "納品書");

    CDocFileHeader normal;
    // A header of the normal kind refuses the spool magic with kMsgIllegalFormat.
    EXPECT_EQ(AppExceptionOf([&] { Load(bytes, normal); }), kMsgIllegalFormat);
    EXPECT_FALSE(normal.SetKind(2));
}

TEST(DocFileHeader, Version2HasNoLaterFields) {
    Bytes b;
    // The size field is 56 plus 1 for the title "T".
    b.U32(0x6372641A).U32(2).U32(56 + 1).U32(1).Append("T");
    b.Zeros(8).U32(1).U32(0).U32(3).U32(100).U32(200).U32(300);
    CDocFileHeader header;
    // A preset 77 that reads back as 0 shows that Load resets fields a version-2 record does not
    // carry.
    header.GlyphMapPosition = 77;
    EXPECT_EQ(Load(b.str() + kMarker, header), kMarker.size());
    EXPECT_EQ(header.Title, "T");
    EXPECT_EQ(header.TextEncoding, 0u);
    EXPECT_EQ(header.Compressed, 1u);
    EXPECT_EQ(header.PageCount, 3u);
    EXPECT_EQ(header.FontTablePosition, 300u);
    EXPECT_EQ(header.BlankNulls, 0u);
    EXPECT_EQ(header.GlyphMapPosition, 0u);
}

std::string Version6Header(std::uint32_t encoding, std::uint32_t size, const std::string& title_field) {
    Bytes b;
    // Builds a version-6 header from a given text encoding, size field and raw title field; the
    // words after the title are those of the empty header except that BlankNulls is 1.
    b.U32(0x6372641A).U32(6).U32(size).U32(encoding).Append(title_field);
    b.Zeros(8).Zeros(24).U32(12).U32(1).U32(0).U32(1).U32(0);
    return b.str();
}

TEST(DocFileHeader, SizeFieldDecidesWhatIsSkipped) {
    CDocFileHeader header;
    const std::string title = Hex({1, 0, 0, 0, 'T'});
    // A one-byte title gives the formula 69, so a size of 69 plus 3 makes "xyz" the surplus.
    // BlankNulls reading 1 shows the words after the title were still taken.
    EXPECT_EQ(Load(Version6Header(0, 69 + 3, title) + "xyz" + kMarker, header), kMarker.size());
    EXPECT_EQ(header.BlankNulls, 1u);
    // A size of 20, below the formula, skips nothing and rereads nothing.
    EXPECT_EQ(Load(Version6Header(0, 20, title) + kMarker, header), kMarker.size());
}

// A UTF-16 header counts its title in units. With a title whose code-page
// length equals its unit count the surplus is exactly what the size field
// holds beyond the formula, as in a code-page header.
TEST(DocFileHeader, Utf16HeaderFindsItsSurplus) {
    CDocFileHeader header;
    const std::string ascii = Hex({3, 0, 0, 0, 'A', 0, 'B', 0, 'C', 0});
    // "ABC" takes six bytes as three units, but the size counts 3; 56 + 3 + 12 + 4 leaves the four
    // bytes "4444" as surplus.
    EXPECT_EQ(Load(Version6Header(1, 56 + 3 + 12 + 4, ascii) + "4444" + kMarker, header), kMarker.size());
    EXPECT_EQ(header.Title, "ABC");
    const std::string kanji = Hex({2, 0, 0, 0, 0x0D, 0x7D, 0xC1, 0x54});  // 納品
    // Two units whose code-page form is longer than two bytes: a size of 56 + 2 + 12 must yield no
    // surplus.
    EXPECT_EQ(Load(Version6Header(1, 56 + 2 + 12, kanji) + kMarker, header), kMarker.size());
    EXPECT_EQ(header.Title, "納品");
}

TEST(DocumentIndexes, EmptyIndexesGiveTheWorkedOutBytes) {
    CPageIndex pages;
    // An empty page or form index is 16 bytes, with its size field last: 28 for pages and 16 for
    // forms. The resource directory holds one more word before its size of 16.
    EXPECT_EQ(Store(pages), Hex({0x1A, 0x69, 0x70, 0x63, 2, 0, 0, 0, 0, 0, 0, 0, 28, 0, 0, 0}));
    CFormIndex forms;
    EXPECT_EQ(Store(forms), Hex({0x1A, 0x69, 0x66, 0x63, 2, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0}));
    CResourceDirectory directory;
    EXPECT_EQ(Store(directory), Hex({0x1A, 0x72, 0x64, 0x63, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0}));
}

TEST(DocumentIndexes, EntriesRoundTripWithTheirSizeFormulas) {
    CPageIndex pages;
    // Entries are laid out as position, then page number; Find looks entries up by page number.
    for (int i = 1; i <= 3; ++i) pages.AddEntry({100 * i, i, i % 2});
    const std::string page_bytes = Store(pages);
    // Three 12-byte entries follow the 16 empty bytes, so the size field sits at bytes 48 to 51.
    // Its value grows by one per entry, giving 31, while the bytes grow by 12.
    EXPECT_EQ(page_bytes.size(), 16u + 36);
    EXPECT_EQ(page_bytes.substr(48), Hex({31, 0, 0, 0}));  // count + 28
    CPageIndex pages_back;
    EXPECT_EQ(Load(page_bytes + kMarker, pages_back), kMarker.size());
    ASSERT_EQ(pages_back.Entries.size(), 3u);
    EXPECT_EQ(pages_back.Find(3)->Position, 300);

    CFormIndex forms;
    forms.AddEntry({0, 0, 500});
    forms.AddEntry({500, 1, 700});
    const std::string form_bytes = Store(forms);
    // Two entries make 40 bytes, so the size field is the last word; Find uses the second member,
    // and there is no entry keyed 2.
    EXPECT_EQ(form_bytes.substr(36), Hex({40, 0, 0, 0}));  // 12 × count + 16
    CFormIndex forms_back;
    EXPECT_EQ(Load(form_bytes + kMarker, forms_back), kMarker.size());
    EXPECT_EQ(forms_back.Find(1)->Length, 700);
    EXPECT_EQ(forms_back.Find(2), nullptr);

    CResourceDirectory directory;
    directory.FormId = 4;
    directory.AddEntry({kResourceObjectValue, 17, 1000});
    const std::string directory_bytes = Store(directory);
    // One 28-byte entry after the 20 empty bytes puts the size field at offset 28.
    EXPECT_EQ(directory_bytes.substr(28), Hex({44, 0, 0, 0}));  // 28 × count + 16
    CResourceDirectory directory_back;
    EXPECT_EQ(Load(directory_bytes + kMarker, directory_back), kMarker.size());
    EXPECT_EQ(directory_back.FormId, 4);
    EXPECT_EQ(directory_back.Entries.at(0).Position, 1000);
}

TEST(DocumentIndexes, PageSearchFindsNumbersOutOfPlace) {
    CPageIndex pages;
    // The numbers are added out of order and with a gap, so Find must not rely on sorted or
    // consecutive numbers. The gap 6, 0 and -1 all give null.
    for (int number : {5, 1, 2, 9, 3, 4}) pages.AddEntry({number * 10, number, 0});
    for (int number : {1, 2, 3, 4, 5, 9}) EXPECT_EQ(pages.Find(number)->Position, number * 10) << number;
    EXPECT_EQ(pages.Find(6), nullptr);
    EXPECT_EQ(pages.Find(0), nullptr);
    EXPECT_EQ(pages.Find(-1), nullptr);
}

TEST(DocumentIndexes, DamagedIndexesAreRefused) {
    CPageIndex pages;
    EXPECT_EQ(AppExceptionOf([&] {
                  // These are a form index's first bytes, so a page index refuses them with
                  // kMsgDocumentFormat.
                  Load(Hex({0x1A, 0x69, 0x66, 0x63, 2, 0, 0, 0, 0, 0, 0, 0}), pages);
              }),
              kMsgDocumentFormat);
    // a count the file cannot hold
    EXPECT_EQ(AppExceptionOf([&] {
                  // A huge entry count with no entries behind it is refused with
                  // kMsgUnexpectedFileFormat, not an archive exception.
                  Load(Hex({0x1A, 0x69, 0x70, 0x63, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x0F}), pages);
              }),
              kMsgUnexpectedFileFormat);
    CResourceDirectory directory;
    // A well-formed page index fed to the resource directory gives kMsgBadDocumentData, a
    // different message from the page index's wrong-magic case above.
    EXPECT_EQ(AppExceptionOf([&] { Load(Store(pages), directory); }), kMsgBadDocumentData);
}

}  // namespace
}  // namespace fv

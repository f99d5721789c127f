// The interchange document stream: golden bytes of its records, the three
// kinds of file ReadDocument meets, printer defaults, value encodings, and
// the position of each page's directory.

#include <gtest/gtest.h>

#include "engine/base/app_exception.h"
#include "engine/base/engine_strings.h"
#include "engine/document/file/document_file.h"
#include "engine/document/file/interchange_document.h"
#include "engine/document/tests/document_test_support.h"
#include "engine/model/core/temp_file_list.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_text.h"
#include "platform/archive/disk_file.h"
#include "platform/archive/memory_file.h"
#include "platform/clock/clock.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

using platform::archive::MemoryFile;
using testing::AppExceptionOf;
using testing::Hex;
using CDS = CInterchangeDocumentStream;

// Stores through an archive on a memory file and closes the archive before taking the file's
// bytes, so the view holds all the archive wrote.
template <class Write>
std::string Written(Write&& write) {
    MemoryFile file;
    {
        CArchive ar(file, CArchive::Mode::store);
        write(ar);
        ar.close();
    }
    return std::string(file.view());
}

template <class Read>
void ReadFrom(const std::string& bytes, Read&& read) {
    MemoryFile file(bytes);
    CArchive ar(file, CArchive::Mode::load);
    read(ar);
}

TEST(InterchangeDocument, EmptyIndexesAreSixteenBytes) {
    CDS stream;
    // Four magic bytes, the word 2, a count of 0 and the whole length 16, all big-endian; the
    // resource directory carries one more word, making 20.
    EXPECT_EQ(Written([&](CArchive& ar) { stream.WriteFormIndex(ar, CFormIndex()); }),
              Hex({0x73, 0x66, 0x69, 0x1A, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 16}));
    EXPECT_EQ(Written([&](CArchive& ar) { stream.WritePageIndex(ar, CPageIndex()); }),
              Hex({0x73, 0x70, 0x69, 0x1A, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 16}));
    EXPECT_EQ(Written([&](CArchive& ar) { stream.WriteResourceDirectory(ar, CResourceDirectory()); }),
              Hex({0x73, 0x64, 0x72, 0x1A, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20}));
}

TEST(InterchangeDocument, HeaderRecordGivesTheWorkedOutBytes) {
    CDocFileHeader header;
    header.CreationDate = 45000.75;  // truncated to whole days
    header.Compressed = 1;
    header.BlankNulls = 1;
    header.PageCount = 3;
    header.FormIndexPosition = 0x102;
    header.PageIndexPosition = 0x203;
    header.FontTablePosition = 0x304;
    header.Title = "A";
    const std::string expected = Hex({0x73, 0x72, 0x64, 0x1A, 0, 0, 0,    38,                  // magic, 36 + 2
                                      0,    0,    0,    6,    0, 0, 0,    1,    0, 'A',        // version, title
                                      0,    0,    0,    0,    0, 0, 0xAF, 0xC8, 5, 0,   0, 0,  // 45000, flags
                                      0,    0,    0,    3,    0, 0, 1,    2,    0, 0,   2, 3, 0, 0, 3, 4});
    CDS stream;
    const std::string bytes = Written([&](CArchive& ar) { stream.WriteDocumentHeader(ar, header); });
    EXPECT_EQ(bytes, expected);
    CDocFileHeader back;
    // The read starts past the four magic bytes, since ReadDocumentHeader is handed what follows
    // them.
    ReadFrom(bytes.substr(4), [&](CArchive& ar) { stream.ReadDocumentHeader(ar, back); });
    EXPECT_EQ(back.CreationDate, 45000.0);
    EXPECT_EQ(back.Compressed, 1u);
    EXPECT_EQ(back.BlankNulls, 1u);
    EXPECT_EQ(back.ReservedFlag, 0u);
    // Size comes back as the length word written after the magic, 36 plus 2.
    EXPECT_EQ(back.Size, 38u);
    EXPECT_EQ(back.FontTablePosition, 0x304u);
}

// Settings whose bit is clear come from the default printer, or without
// one from the fixed A4 defaults; the given ones stay.
TEST(InterchangeDocument, PageSettingsTakePrinterDefaultsForWhatIsNotGiven) {
    CPageSettings settings;
    // 0x3 keeps only the orientation and paper size: the given paper length and resolution are
    // replaced below.
    settings.ChangeFlag = 0x3;
    settings.Orientation = 2;
    settings.PaperSize = 13;
    settings.PaperLength = 1;
    settings.XResolution = 600;
    settings.PaperName = "B5";
    settings.DirectPrint = 1;
    CDS stream;
    const std::string bytes = Written([&](CArchive& ar) { stream.WritePageSettings(ar, settings); });
    // The length word is 49 + 4.
    EXPECT_EQ(bytes.substr(0, 12), Hex({0x73, 0x70, 0x68, 0x1A, 0, 0, 0, 5, 0, 0, 0, 49 + 4}));

    CPageSettings back;
    ReadFrom(bytes, [&](CArchive& ar) { stream.ReadPageSettings(ar, back); });
    EXPECT_EQ(back.XResolution, 600);
    EXPECT_EQ(back.DirectPrint, 1u);
    // No default printer is set yet, so the fixed A4 values of 2970 by 2100 apply and the
    // resolution goes back to 0.
    stream.ApplyPrinterDefaults(back);
    EXPECT_EQ(back.Orientation, 2u);
    EXPECT_EQ(back.PaperSize, 13u);
    EXPECT_EQ(back.PaperLength, 2970);
    EXPECT_EQ(back.PaperWidth, 2100);
    EXPECT_EQ(back.PaperName, "A4");
    EXPECT_EQ(back.XResolution, 0);

    DefaultPrinterSettings printer = NoPrinterDefaults();
    printer.DeviceName = "Office";
    printer.Copies = 4;
    // Copies and the printer name now come from the printer, while the given orientation still
    // stays.
    stream.SetDefaultPrinter(&printer);
    stream.ApplyPrinterDefaults(back);
    EXPECT_EQ(back.Copies, 4);
    EXPECT_EQ(back.PrinterName, "Office");
    EXPECT_EQ(back.Orientation, 2u);
}

std::string ValueBytes(std::uint16_t code, std::uint32_t size, PropertyValue value) {
    // Object id 9 and a change whose type GetPropertyType gives for the code.
    const CFieldValue field(9, std::make_unique<CChangeData>(code, GetPropertyType(code), size, std::move(value)),
                            nullptr);
    return Written([&](CArchive& ar) { CDS().WriteChangeData(ar, field); });
}

TEST(InterchangeDocument, ValuesAreEncodedByTheirTypes) {
    struct Case {
        const char* what;
        std::uint16_t code;
        std::uint32_t size;
        PropertyValue value, read;
        std::string data;
    } cases[] = {
        {"boolean", 3, 1, std::int32_t{5}, std::int32_t{1}, Hex({1})},
        {"back colour", 2, 4, std::int32_t{0x00332211}, std::int32_t{0x00332211}, Hex({0xFF, 0x11, 0x22, 0x33})},
        {"long", 4, 4, std::int32_t{-2}, std::int32_t{-2}, Hex({0xFF, 0xFF, 0xFF, 0xFE})},
        {"short", 8, 2, std::int16_t{0x102}, std::int16_t{0x102}, Hex({1, 2})},
        {"text", 35, 3, std::string("花"), std::string("花"), Hex({0, 0, 0, 1, 0x82, 0xB1})},
        {"pair", 19, 8, Point{1, 2}, Point{1, 2}, Hex({0, 0, 0, 1, 0, 0, 0, 2})},
        {"bytes", 3019, 2, CByteBuffer(std::string_view("ab")), CByteBuffer(std::string_view("ab")), "ab"},
        {"string list", 3046, 0, CStringList{"x"}, CStringList{"x"}, Hex({0, 0, 0, 1, 0, 0, 0, 1, 0, 'x'})},
    };
    for (Case& c : cases) {
        const std::string bytes = ValueBytes(c.code, c.size, c.value);
        const auto n = static_cast<char>(c.data.size());
        // A data-size word, the object id, the code as a big-endian word, then the data; for
        // "short", code 8: 00 00 00 02, 00 00 00 09, 00 00 00 08, 01 02.
        EXPECT_EQ(bytes, Hex({0, 0, 0}) + n + Hex({0, 0, 0, 9, 0, 0}) + static_cast<char>(c.code >> 8) +
                             static_cast<char>(c.code & 0xFF) + c.data)
            << c.what;
        CFieldValue back(0, nullptr, nullptr);
        // MARK trails the record so the returned count shows ReadChangeData takes only the
        // record's bytes.
        ReadFrom(bytes + "MARK", [&](CArchive& ar) {
            EXPECT_EQ(CDS().ReadChangeData(ar, back), static_cast<StreamBytes>(bytes.size())) << c.what;
        });
        EXPECT_EQ(back.ObjectId, 9) << c.what;
        EXPECT_EQ(back.Change->value, c.read) << c.what;
        // The size read back is the encoded byte count, not the given one: the text given as 3
        // reads as 6, the string list given as 0 reads as 10.
        EXPECT_EQ(back.Change->size, c.data.size()) << c.what;
    }
}

TEST(InterchangeDocument, DamagedRecordsAreRefused) {
    CDS stream;
    CFormIndex index;
    // a whole length smaller than the record
    EXPECT_EQ(AppExceptionOf([&] {
                  // The last word is 12 where the empty index needs 16.
                  ReadFrom(Hex({0x73, 0x66, 0x69, 0x1A, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 12}),
                           [&](CArchive& ar) { stream.ReadFormIndex(ar, index); });
              }),
              kMsgUnexpectedFileFormat);
    // a count the stream cannot hold
    EXPECT_EQ(AppExceptionOf([&] {
                  // The count word starts with 0x7F while nothing follows the record.
                  ReadFrom(Hex({0x73, 0x66, 0x69, 0x1A, 0, 0, 0, 2, 0x7F, 0, 0, 0, 0, 0, 0, 16}),
                           [&](CArchive& ar) { stream.ReadFormIndex(ar, index); });
              }),
              kMsgUnexpectedFileFormat);
    // another record's magic
    CPageIndex pages;
    EXPECT_EQ(AppExceptionOf([&] {
                  // Form-index bytes handed to ReadPageIndex.
                  ReadFrom(Hex({0x73, 0x66, 0x69, 0x1A, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 16}),
                           [&](CArchive& ar) { stream.ReadPageIndex(ar, pages); });
              }),
              kMsgUnexpectedFileFormat);
    // a value larger than the stream, and one that runs past its size
    CFieldValue value(0, nullptr, nullptr);
    EXPECT_EQ(AppExceptionOf([&] {
                  // A size word of 0x7F000000 with only eight bytes after it.
                  ReadFrom(Hex({0x7F, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 35}),
                           [&](CArchive& ar) { stream.ReadChangeData(ar, value); });
              }),
              kMsgUnexpectedFileFormat);
    EXPECT_EQ(AppExceptionOf([&] {
                  // A size of 2, but the text inside needs a length word and two bytes.
                  ReadFrom(Hex({0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 35, 0, 0, 0, 1, 0, 'a'}),
                           [&](CArchive& ar) { stream.ReadChangeData(ar, value); });
              }),
              kMsgUnexpectedFileFormat);
}

class InterchangeDocumentFileTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // Declaration order matters: folder is made from dir and temp_files from folder.
    testsupport::TempDir dir{"interchange-document"};
    std::string folder = dir.path().string();
    CTempFileList temp_files{&folder};
};

// Values before object lists: the page index must point at the directory,
// which follows the object lists, not at the end of the values.
TEST_F(InterchangeDocumentFileTest, PageIndexPointsAtTheDirectory) {
    CDocumentFile document;
    document.SetTempFileList(&temp_files);
    document.BeginInterchangeData();
    CDS stream;
    stream.SetTempFileList(&temp_files);

    CDocumentPage plain_page;
    plain_page.PrinterValues.SetValue(0, 1512, "A4", 0, 0);
    CObjectChanges printer;
    printer.Changes.AddTail(std::make_unique<CChangeData>(1500, 2));
    plain_page.PrinterValues.AddChanges(printer);
    plain_page.ObjectValues.SetValue(4, 35, "本文", 0, 0);
    // AppendPosition before each page makes its page-index entry, whose position must be the
    // page's directory.
    document.AppendPosition();
    stream.WritePageData(document.DataArchive(), plain_page, document);

    CDocumentPage listed_page;
    listed_page.ObjectValues.SetValue(4, 35, "二頁", 0, 0);
    FvText text;
    text.Name = "追加";
    FvBox box;
    listed_page.SetObjectList(1, {&text, &box});
    document.AppendPosition();
    stream.WritePageData(document.DataArchive(), listed_page, document);
    document.EndDataArchive();

    // The first page's directory lists three entries, the second two; the object list adds an
    // entry only to the second.
    const std::vector<std::vector<std::int32_t>> expected_types = {{1, 1, 3}, {3, 4}};
    for (std::size_t p = 0; p < 2; ++p) {
        const CPageIndexEntry& entry = document.PageIndex().Entries.at(p);
        EXPECT_EQ(entry.PageNumber, static_cast<std::int32_t>(p + 1));
        CResourceDirectory directory;
        stream.ReadResourceDirectory(document.SeekForReading(entry.Position), directory);
        std::vector<std::int32_t> types;
        for (const CResourceEntry& e : directory.Entries) types.push_back(e.Type);
        EXPECT_EQ(types, expected_types[p]) << "page " << p + 1;
    }
    // Seeking for reading left the archive open, so it is ended again before the whole document is
    // written.
    document.EndDataArchive();

    // the whole document, compressed, written and read back page by page
    document.Header().Compressed = 1;
    document.Header().PageCount = 2;
    const std::string before(document.DataStream().Bytes());
    {
        platform::archive::DiskFile file(Path("pages.xcd"), platform::archive::DiskFile::Mode::create);
        CArchive ar(file, CArchive::Mode::store);
        stream.WriteDocument(ar, document);
        ar.close();
    }
    CDocumentFile reader;
    reader.SetTempFileList(&temp_files);
    platform::archive::DiskFile file(Path("pages.xcd"), platform::archive::DiskFile::Mode::read);
    CArchive ar(file, CArchive::Mode::load);
    ASSERT_TRUE(CDS().ReadDocument(ar, reader));
    EXPECT_EQ(reader.DataStream().Bytes(), before);
    EXPECT_EQ(reader.PageIndex().Entries.size(), 2u);
}

TEST_F(InterchangeDocumentFileTest, ReadDocumentTellsTheKindsOfFileApart) {
    testsupport::write_file(Path("native.cid"), Hex({0x1A, 0x64, 0x72, 0x63, 6, 0, 0, 0}));
    testsupport::write_file(Path("other.xml"), "<?xml version=\"1.0\"?><Document/>");
    const auto read = [&](const std::string& name, CDS& stream) {
        CDocumentFile document;
        platform::archive::DiskFile file(Path(name), platform::archive::DiskFile::Mode::read);
        CArchive ar(file, CArchive::Mode::load);
        return stream.ReadDocument(ar, document);
    };
    CDS plain;
    // A native file is not read as an interchange document: ReadDocument returns false.
    EXPECT_FALSE(read("native.cid", plain));
    // Without an XML reader, an XML file is an unexpected format.
    EXPECT_EQ(AppExceptionOf([&] { read("other.xml", plain); }), kMsgUnexpectedFileFormat);

    CDS failing;
    failing.SetXmlReader([](platform::archive::File&, CTempFileList*, std::string&, std::string& error) {
        // A reader's error text becomes the exception's text.
        error = "XML の形式が不正です";
    });
    try {
        read("other.xml", failing);
        ADD_FAILURE() << "no exception";
    } catch (const CAppException& e) {
        EXPECT_EQ(e.GetText(), "XML の形式が不正です");
    }
    CDS silent;
    // A reader that gives neither a result nor an error leaves the unexpected-format error.
    silent.SetXmlReader([](platform::archive::File&, CTempFileList*, std::string&, std::string&) {});
    EXPECT_EQ(AppExceptionOf([&] { read("other.xml", silent); }), kMsgUnexpectedFileFormat);

    // a reader whose result is an interchange document stream
    CDocumentFile empty;
    empty.BeginInterchangeData();
    {
        platform::archive::DiskFile file(Path("converted.xcd"), platform::archive::DiskFile::Mode::create);
        CArchive ar(file, CArchive::Mode::store);
        CDS().WriteDocument(ar, empty);
        ar.close();
    }
    CDS converting;
    std::string seen;
    converting.SetXmlReader([&](platform::archive::File& xml, CTempFileList*, std::string& result, std::string&) {
        seen.resize(9);
        // The reader is handed the XML file at its start, as the first nine bytes show.
        xml.read(seen.data(), seen.size());
        // The result is a path to an interchange document, which ReadDocument then reads, so it
        // returns true.
        result = Path("converted.xcd");
    });
    EXPECT_TRUE(read("other.xml", converting));
    EXPECT_EQ(seen, "<?xml ver");
}

}  // namespace
}  // namespace fv

// Interchange records of texts, fields, lists, pictures and barcodes: every
// kind against the independent reader and against the archive's round
// trip, and the rules of the single records.

#include <gtest/gtest.h>

#include "engine/base/engine_strings.h"
#include "engine/model/core/temp_file_list.h"
#include "engine/model/interchange/interchange_stream.h"
#include "engine/model/interchange/interchange_text.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_image.h"
#include "engine/model/objects/fv_image_field.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/objects/fv_text.h"
#include "engine/model/objects/fv_text_field.h"
#include "engine/model/serial/serialize_context.h"
#include "engine/model/symbols/fv_barcode.h"
#include "engine/model/symbols/fv_macro_pdf.h"
#include "engine/model/symbols/fv_pdf417.h"
#include "engine/model/symbols/fv_qr.h"
#include "form_test_support.h"
#include "interchange_test_dump.h"
#include "interchange_test_support.h"
#include "platform/archive/memory_file.h"

namespace fv {
namespace {

using platform::archive::MemoryFile;
using testing::AppExceptionOf;
using testing::BeBytes;
using testing::ReadBytes;
using testing::ReadFormStream;
using testing::WriteBytes;
using testing::WriteFormStream;
using CS = CInterchangeStream;

constexpr std::int64_t kNowMs = 1743800828000;  // the fixture's clock

class InterchangeRecords : public testing::InterchangeTest {
protected:
    // Declared before work_dir_ and work_files_, which are initialized from it in member order:
    // work_dir_ copies its path and work_files_ keeps a pointer to work_dir_. Reordering these
    // three fields would read a member that is not yet built.
    testsupport::TempDir dir_;
    std::string work_dir_ = dir_.path().string();
    CTempFileList work_files_{&work_dir_};
};

// Reads the four bytes at `at` as one big-endian signed 32-bit value: bytes 00 00 01 02 give 258,
// and FF FF FF FF gives -1. The caller keeps at + 4 within the string.
std::int32_t BeLong(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return static_cast<std::int32_t>(v);
}

// Overwrites the four bytes at `at` in place with the big-endian form of value, so the string
// keeps its length and offsets found earlier stay valid.
void SetBeLong(std::string& bytes, std::size_t at, std::int32_t value) {
    const std::string b = BeBytes().Long(value).str();
    bytes.replace(at, 4, b);
}

// The bytes WriteObjectRecord produces for one object, which the tests search for encoded values
// or splice before reading them back.
template <class T>
std::string Record(T& object) {
    return WriteBytes([&](CS& s, CArchive& ar) { s.WriteObjectRecord(ar, object); });
}

// What an object list of these entries reads into.
std::vector<std::unique_ptr<FvObject>> ReadList(const std::string& entries, int count, CTempFileList* files = nullptr) {
    // ReadObjectList expects the object count as a big-endian long ahead of the entries, so the
    // count is prefixed here. files, when given, is the work-file list that embedded picture bytes
    // are read into.
    std::vector<std::unique_ptr<FvObject>> objects;
    ReadBytes(
        BeBytes().Long(count).str() + entries, [&](CS& s, CArchive& ar) { s.ReadObjectList(ar, objects); }, files);
    return objects;
}

TEST_F(InterchangeRecords, EveryKindAgreesWithTheIndependentReader) {
    auto form = testing::MakeEveryKindForm(work_files_);
    const std::string stream = WriteFormStream(*form);
    // The expected dump puts kNowMs in the value after the creation time, so the stream must carry
    // the fixture's clock there. Any field that differs shows up as a differing line.
    EXPECT_EQ(testing::RunDumpScript(stream), testing::ExpectedDump(*form, kNowMs));
}

// The archive writes every stored member, so two forms whose form-file
// bytes are equal are equal; the members the stream does not carry are
// copied over first, each named here.
TEST_F(InterchangeRecords, EveryKindRoundTripsLikeTheArchive) {
    auto form = testing::MakeEveryKindForm(work_files_);
    // The scope lasts to the end of the test, so it covers the archive's save and load as well as
    // the stream read.
    CSerializeContextScope context(&work_files_);
    auto archived = testing::LoadForm(testing::SaveForm(*form));
    auto streamed = ReadFormStream(WriteFormStream(*form), &work_files_);

    streamed->FormInfo->ColorMode = archived->FormInfo->ColorMode;
    // Layer and object counts are asserted before indexing, so a stream that lost or gained an
    // entry stops the test instead of indexing past the end.
    ASSERT_EQ(streamed->Layers.size(), archived->Layers.size());
    for (std::size_t l = 0; l < archived->Layers.size(); ++l) {
        FvLayer &from = *archived->Layers[l], &to = *streamed->Layers[l];
        to.LayerFlag = from.LayerFlag;
        ASSERT_EQ(to.Objects.size(), from.Objects.size()) << "layer " << l;
        for (std::size_t i = 0; i < from.Objects.size(); ++i) {
            FvObject &a = *from.Objects[i], &b = *to.Objects[i];
            // Equal class tags make the static_casts below valid; each dynamic_cast then picks out
            // the members that only that kind carries.
            ASSERT_EQ(a.GetClassTag(), b.GetClassTag());
            b.ReservedValue = a.ReservedValue;
            b.ReservedBlock = a.ReservedBlock;
            const auto copy_text_extras = [](const FvText& x, FvText& y) {
                y.Extra87 = x.Extra87, y.Extra88 = x.Extra88, y.Extra89 = x.Extra89, y.Extra90 = x.Extra90;
                y.AuxText = x.AuxText;
            };
            // Any object that is an FvText gets these extras, lists and data fields included,
            // since both are used as FvText here and in the dump.
            if (const auto* text = dynamic_cast<const FvText*>(&a)) copy_text_extras(*text, static_cast<FvText&>(b));
            if (const auto* list = dynamic_cast<const FvList*>(&a)) {
                // Positions follow the archived list's row and column counts, and GetCell takes
                // the column first. The streamed list must hold a cell at each position, which is
                // asserted before anything is copied.
                for (int row = 0; row < list->ListRows; ++row)
                    for (int column = 0; column < list->ListColumns; ++column) {
                        FvData* cell = static_cast<FvList&>(b).GetCell(column, row);
                        ASSERT_NE(cell, nullptr);
                        cell->ReservedValue = list->GetCell(column, row)->ReservedValue;
                        cell->ReservedBlock = list->GetCell(column, row)->ReservedBlock;
                        copy_text_extras(*list->GetCell(column, row), *cell);
                    }
            }
            if (const auto* image = dynamic_cast<const FvImage*>(&a)) {
                auto& y = static_cast<FvImage&>(b);
                y.Extra66 = image->Extra66, y.Extra67 = image->Extra67, y.Extra68 = image->Extra68;
            }
            if (const auto* pdf = dynamic_cast<const FvPdf417*>(&a)) static_cast<FvPdf417&>(b).DataType = pdf->DataType;
        }
    }
    // The member comparison runs first so a failure names the differing member; the saved bytes
    // must then match exactly.
    testing::ExpectSameForm(*archived, *streamed);
    EXPECT_EQ(testing::SaveForm(*streamed), testing::SaveForm(*archived));
}

TEST_F(InterchangeRecords, TextFlagsTravelOneByOneAndOtherBitsStay) {
    FvText text;
    text.TextFlags = 0;
    text.SetTextFlag(FvText::kTextItalic, true);
    text.Text = "1行目\r\n2行目";
    const std::string bytes = WriteBytes([&](CS& s, CArchive& ar) { s.WriteText(ar, text); });
    // WriteText drops the carriage return, so "1行目\r\n2行目" appears in the stream as the encoding
    // of "1行目\n2行目".
    EXPECT_NE(bytes.find(EncodeInterchangeString("1行目\n2行目")), std::string::npos);

    FvText back;
    constexpr std::uint32_t kOtherBit = 1u << 20;
    // Starts as bold plus bit 20. Reading sets italic and clears bold, because the written text
    // had bold clear, and it leaves bit 20 as it was. So only the flags the record carries are
    // replaced.
    back.TextFlags = FvText::kTextBold | kOtherBit;
    ReadBytes(bytes, [&](CS& s, CArchive& ar) { s.ReadText(ar, back); });
    EXPECT_TRUE(back.HasTextFlag(FvText::kTextItalic));
    EXPECT_FALSE(back.HasTextFlag(FvText::kTextBold));
    EXPECT_TRUE(back.HasTextFlag(kOtherBit));
    EXPECT_EQ(back.Text, "1行目\r\n2行目");
}

TEST_F(InterchangeRecords, OlderTextRecordsLackTheirLastFields) {
    FvText text;
    text.TextEffects = 4;
    text.ShrinkToFit = 1;
    const std::string current = WriteBytes([&](CS& s, CArchive& ar) { s.WriteText(ar, text); });
    // The record opens with its size long at offset 0 and the base record's size at offset 4,
    // followed by the base bytes. A base size of 40, for example, puts the version long at 48.
    const std::size_t version_at = 8 + BeLong(current, 4);  // after the size and the object base record
    ASSERT_EQ(BeLong(current, version_at), 3);
    const FvText fresh;
    struct Case {
        std::int32_t version;
        std::size_t cut;  // bytes of the end that the version lacks
        std::int32_t effects;
        std::int32_t shrink;
    };
    // Version 1 lacks the last 5 bytes, the 4-byte effects long and the 1-byte shrink flag, so
    // both keep a fresh FvText's values. Version 2 lacks only the shrink byte, so effects still
    // reads 4.
    for (const Case& c : {Case{1, 5, fresh.TextEffects, fresh.ShrinkToFit}, Case{2, 1, 4, fresh.ShrinkToFit}}) {
        std::string older = current.substr(0, current.size() - c.cut);
        // The leading size counts the bytes after itself, so it is set to the cut length minus 4:
        // a cut record of 100 bytes gets 96.
        SetBeLong(older, 0, static_cast<std::int32_t>(older.size()) - 4);
        SetBeLong(older, version_at, c.version);
        FvText back;
        ReadBytes(older, [&](CS& s, CArchive& ar) { s.ReadText(ar, back); });
        EXPECT_EQ(back.TextEffects, c.effects) << c.version;
        EXPECT_EQ(back.ShrinkToFit, c.shrink) << c.version;
    }
}

TEST_F(InterchangeRecords, ListCellsGoRowByRowAndAForeignCellDropsTheList) {
    auto form = testing::MakeEveryKindForm(work_files_);
    FvList* list = nullptr;
    // Takes the list from the form's third layer; if that layer held several lists, the last one
    // would be used.
    for (const auto& o : form->Layers[2]->Objects)
        if (o->GetClassTag() == kTagFvList) list = static_cast<FvList*>(o.get());
    ASSERT_NE(list, nullptr);
    const std::string bytes = Record(*list);

    std::size_t last = 0;
    std::vector<std::size_t> name_at;
    // The every-kind list has 3 rows and 2 columns of cells named セル<column>-<row>. Each name must
    // lie after the previous one, so the order (0,0), (1,0), (0,1), (1,1), (0,2), (1,2) shows that
    // the cells are written row by row.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column) {
            const std::string name = "セル" + std::to_string(column) + "-" + std::to_string(row);
            const std::size_t at = bytes.find(EncodeInterchangeString(name));
            ASSERT_NE(at, std::string::npos) << name;
            EXPECT_GT(at, last) << name;
            last = at;
            name_at.push_back(at);
        }

    // Read back, each cell stands at its place and belongs to the layer.
    FvLayer layer;
    // ReadLayerObjects also expects the count first: here 1, for the single list record.
    ReadBytes(BeBytes().Long(1).str() + bytes, [&](CS& s, CArchive& ar) { s.ReadLayerObjects(ar, layer); });
    ASSERT_EQ(layer.Objects.size(), 1u);
    const auto& back = static_cast<const FvList&>(*layer.Objects[0]);
    EXPECT_EQ(back.GetCell(1, 2)->Name, "セル1-2");
    // A cell read back points to the layer that read its list.
    EXPECT_EQ(back.GetCell(1, 2)->Layer, &layer);
    EXPECT_EQ(back.GetCell(0, 0)->Format, "ZZ,ZZ9");

    // The second cell's type number (1, a fixed text) drops the list; the
    // box after it is read.
    std::string damaged = bytes;
    // name_at[1] is the cell at column 1, row 0. The assertion that kInterchangeData sits 24 bytes
    // before its name confirms the offset before the type is changed.
    const std::size_t type_at = name_at[1] - 24;  // type, sizes of data, text and base, version, count
    ASSERT_EQ(BeLong(damaged, type_at), kInterchangeData);
    SetBeLong(damaged, type_at, kInterchangeText);
    FvBox box;
    box.Name = "after";
    // A count of 2 makes the reader go on after the rejected list. Only the box comes back, so the
    // list is dropped whole, and reading resumes at the box's record.
    const auto objects = ReadList(damaged + Record(box), 2);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->Name, "after");
}

TEST_F(InterchangeRecords, ListPositionsWithoutACellTravelAsNewDataFields) {
    FvList list;
    list.ListColumns = 2;
    list.ListRows = 1;
    FvData cell;
    cell.Name = "only";
    list.SetCell(0, 0, &cell);
    // Position (1,0) was never set, so the writer sends a new data field there; the list read back
    // has a cell with an empty name beside the one that was set.
    const auto objects = ReadList(Record(list), 1);
    ASSERT_EQ(objects.size(), 1u);
    const auto& back = static_cast<const FvList&>(*objects[0]);
    ASSERT_NE(back.GetCell(1, 0), nullptr);
    EXPECT_EQ(back.GetCell(1, 0)->Name, "");
    EXPECT_EQ(back.GetCell(0, 0)->Name, "only");
}

TEST_F(InterchangeRecords, BarcodeBarSizesAndData) {
    FvBarcode barcode;
    barcode.BarSizeCount = 3;
    barcode.BarSize = {7, 8, 9, 10, 11, 12, 13, 14};
    barcode.Data = "12345";
    const std::string bytes = Record(barcode);
    // Only BarSizeCount sizes are written: count 3, then 7, 8 and 9, then the data length 5 and
    // its five bytes. Sizes 10 to 14 never reach the stream.
    EXPECT_NE(bytes.find(BeBytes().Long(3).Long(7).Long(8).Long(9).Long(5).str() + "12345"), std::string::npos);

    auto objects = ReadList(bytes, 1);
    ASSERT_EQ(objects.size(), 1u);
    const auto& back = static_cast<const FvBarcode&>(*objects[0]);
    EXPECT_EQ(back.BarSizeCount, 3);
    // Entries past the count read as 0, not as the sender's 10 to 14.
    EXPECT_EQ(back.BarSize, (std::array<std::int32_t, 8>{7, 8, 9, 0, 0, 0, 0, 0}));
    EXPECT_EQ(back.Data, "12345");
    EXPECT_EQ(back.Data.c_str()[5], '\0');

    barcode.Data.clear();
    objects = ReadList(Record(barcode), 1);
    EXPECT_TRUE(static_cast<const FvBarcode&>(*objects[0]).Data.empty());
}

// A count above 8 keeps 8 sizes and passes over the rest; a negative count
// is a damaged stream.
TEST_F(InterchangeRecords, BarcodeBarSizeCountsBeyondTheTable) {
    FvBarcode barcode;
    barcode.BarSizeCount = 0;
    barcode.Data = "9";
    barcode.FieldNumber = 42;
    const std::string bytes = Record(barcode);
    // With count 0 no sizes follow, so the count, the data length 1 and the data byte sit side by
    // side, and finding them gives the count's offset.
    const std::string zero_sizes = BeBytes().Long(0).Long(1).str() + "9";  // count 0, data length 1, data
    const std::size_t count_at = bytes.find(zero_sizes);
    ASSERT_NE(count_at, std::string::npos);

    BeBytes ten;
    ten.Long(10);
    for (int i = 1; i <= 10; ++i) ten.Long(i);
    // The 4-byte count of 0 is replaced by count 10 and ten sizes, 44 bytes in all. The record
    // therefore grows by 40, and its size long at offset 4, after the type number, is raised by
    // the same amount.
    std::string longer = bytes.substr(0, count_at) + ten.str() + bytes.substr(count_at + 4);
    SetBeLong(longer, 4, BeLong(longer, 4) + 40);
    auto objects = ReadList(longer, 1);
    ASSERT_EQ(objects.size(), 1u);
    const auto& back = static_cast<const FvBarcode&>(*objects[0]);
    // The reader keeps sizes 1 to 8, passes over 9 and 10, and still finds the data and field
    // number after them, so the skip moves exactly two longs.
    EXPECT_EQ(back.BarSizeCount, 8);
    EXPECT_EQ(back.BarSize, (std::array<std::int32_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(back.Data, "9");
    EXPECT_EQ(back.FieldNumber, 42);

    std::string negative = bytes;
    // A count of -1 makes the read throw an application exception carrying
    // kMsgUnexpectedFileFormat.
    SetBeLong(negative, count_at, -1);
    EXPECT_EQ(AppExceptionOf([&] { ReadList(negative, 1); }), kMsgUnexpectedFileFormat);
}

TEST_F(InterchangeRecords, TwoDimensionalCodesKeepTheirChildListsAndEmptyData) {
    FvQR qr;
    qr.ChildList = {"一", "二"};
    const std::string bytes = Record(qr);
    // The child list is written as its count, 2, followed by each string in the stream's string
    // encoding.
    EXPECT_NE(bytes.find(BeBytes().Long(2).Str(u"一").Str(u"二").str()), std::string::npos);
    auto objects = ReadList(bytes, 1);
    EXPECT_EQ(static_cast<const FvQR&>(*objects[0]).ChildList, (CStringList{"一", "二"}));

    // Data of length 0 leaves a symbol's data as constructed.
    FvPdf417 pdf;
    // A default FvPdf417 carries data of length 0, and reading it leaves Data equal to a freshly
    // constructed FvPdf417's.
    objects = ReadList(Record(pdf), 1);
    EXPECT_EQ(static_cast<const FvPdf417&>(*objects[0]).Data, FvPdf417().Data);
}

TEST_F(InterchangeRecords, PictureWithoutEmbeddingCarriesNoBytes) {
    FvImage image;
    image.FileName = "none.png";
    image.DataSize = 5;
    // With neither Embed nor DocumentFlag set, WriteImage resets the object it writes: DataSize 5
    // becomes 0, Embed stays 0, and no picture bytes are written.
    const std::string bytes = WriteBytes([&](CS& s, CArchive& ar) { s.WriteImage(ar, image); });
    EXPECT_EQ(image.DataSize, 0u);
    EXPECT_EQ(image.Embed, 0);
    FvImage back;
    ReadBytes(bytes, [&](CS& s, CArchive& ar) { s.ReadImage(ar, back); });
    EXPECT_EQ(back.FileName, "none.png");
    EXPECT_EQ(back.DataSize, 0u);
    EXPECT_EQ(back.EmbedFile, "");
}

// A picture to be stored with its file's bytes takes them from its picture
// file once and keeps them in a work file, so a later write carries the
// same bytes even when the file has gone.
TEST_F(InterchangeRecords, PictureWithDocumentFlagEmbedsItsFile) {
    const std::string picture = work_dir_ + "/logo.bmp";
    testsupport::write_file(picture, "BM picture");
    FvImage image;
    image.FileName = picture;
    image.DocumentFlag = 1;
    image.TempFileList = &work_files_;
    // The first write reads the 10 bytes of the picture file and writes them after their length.
    // It also sets Embed and DataSize on image and copies the bytes into a new work file named by
    // EmbedFile.
    const std::string first = WriteBytes([&](CS& s, CArchive& ar) { s.WriteImage(ar, image); });
    EXPECT_NE(first.find(BeBytes().Long(10).str() + "BM picture"), std::string::npos);
    EXPECT_EQ(image.Embed, 1);
    EXPECT_EQ(image.DataSize, 10u);
    ASSERT_NE(image.EmbedFile, "");
    EXPECT_NE(image.EmbedFile, picture);
    // With the picture file gone, the second write takes the bytes from EmbedFile and must match
    // the first write byte for byte.
    std::filesystem::remove(picture);
    EXPECT_EQ(WriteBytes([&](CS& s, CArchive& ar) { s.WriteImage(ar, image); }), first);

    FvImage back;
    ReadBytes(
        first, [&](CS& s, CArchive& ar) { s.ReadImage(ar, back); }, &work_files_);
    EXPECT_EQ(back.Embed, 1);
    EXPECT_EQ(back.DataSize, 10u);
    EXPECT_EQ(testsupport::read_file(back.EmbedFile), "BM picture");

    // A record whose bytes travel by DocumentFlag alone (Embed clear) reads
    // as an embedded picture too: the bytes it keeps are the ones it draws.
    std::string by_flag = first;
    // The sum skips the base record and the fixed-width fields before the embed byte. The file
    // name takes a 4-byte length plus 2 bytes per character, so a 20-character path takes 44
    // bytes. The assertion confirms the byte holds 1 before it is cleared.
    const std::size_t embed_at = 8 + BeLong(first, 4) + 4 + 1 + 4 + 4 + (4 + 2 * picture.size()) + 1 + 2 + 4 + 4;
    ASSERT_EQ(by_flag[embed_at], 1);
    by_flag[embed_at] = 0;
    FvImage flagged;
    ReadBytes(
        by_flag, [&](CS& s, CArchive& ar) { s.ReadImage(ar, flagged); }, &work_files_);
    EXPECT_EQ(flagged.Embed, 1);
    EXPECT_EQ(testsupport::read_file(flagged.EmbedFile), "BM picture");

    // A picture field never embeds on that account.
    FvImageField field;
    // A picture field with DocumentFlag set still writes no bytes and keeps Embed at 0, so reading
    // it finds no data and creates no work file.
    field.FileName = picture;
    field.DocumentFlag = 1;
    const std::string bytes = WriteBytes([&](CS& s, CArchive& ar) { s.WriteImageField(ar, field); });
    EXPECT_EQ(field.Embed, 0);
    FvImageField field_back;
    ReadBytes(
        bytes, [&](CS& s, CArchive& ar) { s.ReadImageField(ar, field_back); }, &work_files_);
    EXPECT_EQ(field_back.DataSize, 0u);
    EXPECT_EQ(field_back.EmbedFile, "");
}

TEST_F(InterchangeRecords, LargePictureTravelsWhole) {
    // The pattern i * 131 % 251 gives values 0 to 250 that change from byte to byte (i = 1 gives
    // 131, i = 2 gives 11), so a shifted, cut or repeated chunk would not compare equal.
    std::string bytes(2500000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 % 251);
    std::string work_file;
    ASSERT_TRUE(work_files_.CreateTempFile(work_file));
    testsupport::write_file(work_file, bytes);
    FvImage image;
    image.Embed = 1;
    image.EmbedFile = work_file;
    // The 2,500,000 bytes come from the work file named by EmbedFile, and WriteImage sets DataSize
    // from them.
    const std::string stream = WriteBytes([&](CS& s, CArchive& ar) { s.WriteImage(ar, image); });
    EXPECT_EQ(image.DataSize, 2500000u);
    FvImage back;
    ReadBytes(
        stream, [&](CS& s, CArchive& ar) { s.ReadImage(ar, back); }, &work_files_);
    EXPECT_EQ(back.DataSize, 2500000u);
    EXPECT_NE(back.EmbedFile, work_file);
    // EXPECT_TRUE on the comparison keeps gtest from printing both 2.5 MB strings on failure.
    EXPECT_TRUE(testsupport::read_file(back.EmbedFile) == bytes);
}

TEST_F(InterchangeRecords, PictureBytesNeedAWorkFileListAndARecordThatHoldsThem) {
    std::string work_file;
    ASSERT_TRUE(work_files_.CreateTempFile(work_file));
    testsupport::write_file(work_file, "12345");
    FvImage image;
    image.FileName = "a.png";
    image.Embed = 1;
    image.EmbedFile = work_file;
    image.Direction = 3;
    const std::string stream = WriteBytes([&](CS& s, CArchive& ar) { s.WriteImage(ar, image); });

    FvImage back;
    MemoryFile file(stream);
    CArchive ar(file, CArchive::Mode::load);
    // Read through a bare archive with no work-file list, a record that carries picture bytes
    // throws FileException.
    EXPECT_THROW(CS().ReadImage(ar, back), platform::archive::FileException);

    // The flag cleared: the bytes are passed over and the fields after
    // them read.
    const std::size_t embed_at = 8 + BeLong(stream, 4) + 4 + 1 + 4 + 4 + (4 + 10) + 1 + 2 + 4 + 4;
    ASSERT_EQ(stream[embed_at], 1);
    std::string plain = stream;
    plain[embed_at] = 0;
    FvImage skipped;
    // With the flag clear, the reader passes over the 5 bytes by their length and still reads
    // Direction 3 after them, with no work-file list given.
    ReadBytes(plain, [&](CS& s, CArchive& ar) { s.ReadImage(ar, skipped); });
    EXPECT_EQ(skipped.DataSize, 0u);
    EXPECT_EQ(skipped.Direction, 3);

    // A data length beyond the record.
    std::string longer = stream;
    // The data length long sits 1 + 4 + 4 + 1 + 4 = 14 bytes after the embed byte. A value of 1000
    // claims far more than the 5 bytes that follow, so reading fails with
    // kMsgUnexpectedFileFormat.
    SetBeLong(longer, embed_at + 1 + 4 + 4 + 1 + 4, 1000);
    FvImage refused;
    EXPECT_EQ(AppExceptionOf([&] {
                  ReadBytes(
                      longer, [&](CS& s, CArchive& a) { s.ReadImage(a, refused); }, &work_files_);
              }),
              kMsgUnexpectedFileFormat);
}

}  // namespace
}  // namespace fv

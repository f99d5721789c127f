// Macro PDF417: sets encoded with FvPdfMacroEncode and painted segment by
// segment with FvPdfMacroDraw, read by zxing-cpp (segment number, count,
// file id, the joined data) and by zxing's pattern table through
// pdf417_codewords.py (the control block, the checksum against
// binascii.crc_hqx).

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/barcode/pdf417/pdf417_entry_points.h"
#include "engine/barcode/pdf417/pdf417_macro.h"
#include "pdf417_test_image.h"

namespace fv {
namespace {
using namespace pdf417_test;

// A first record and its children, each with fixed element sizes.
struct MacroSet {
    // Index 0 is the first record of the set and every later entry becomes one of its children.
    std::vector<FvPdfParam> records;
    // Pointers into records that reach the encoder through First().Children. They stay valid only
    // because records is never resized after the constructor.
    std::vector<FvPdfParam*> children;

    explicit MacroSet(std::size_t count) : records(count) {
        // Called before any FvPdfInitialize so that this thread uses the current record layout.
        // The param test shows that a thread without this call gets the older layout.
        FvPdfVersionCheck();
        for (FvPdfParam& r : records) {
            FvPdfInitialize(&r);
            // Mode 1 keeps the element size at these pixel values. The module-size test switches
            // to mode 2 so that the size is worked out from Width instead.
            r.ElementMode = 1;
            r.ElementWidth = 3;
            r.ElementHeight = 9;
        }
        for (std::size_t i = 1; i < count; ++i) children.push_back(&records[i]);
        // Only the first record is marked Macro and lists the children. With a count of 1,
        // ChildCount is 0.
        First().Macro = 1;
        First().ChildCount = static_cast<std::int32_t>(children.size());
        First().Children = children.data();
    }
    ~MacroSet() {
        // FvPdfRelease frees each record's buffers; the param test shows that DummyBuffer is null
        // afterwards.
        for (FvPdfParam& r : records) FvPdfRelease(&r);
    }
    FvPdfParam& First() { return records.front(); }

    // Paints every segment that has a pattern and reads them all.
    std::vector<Decoded> Decode(testsupport::TempDir& dir, std::string* joined = nullptr) {
        // A record without a pattern is skipped, so the result can be shorter than records. The
        // later-records test expects two results from three records.
        std::vector<std::filesystem::path> files;
        for (std::size_t i = 0; i < records.size(); ++i) {
            RectRecorder sink;
            records[i].Dc = &sink;
            // Drawing succeeds even for a record that paints nothing, which is why the emptiness
            // check comes after it.
            EXPECT_EQ(FvPdfMacroDraw(&records[i]), 0);
            // Cleared so that the record never points at this loop's stack sink once it goes out
            // of scope.
            records[i].Dc = nullptr;
            if (sink.rects.empty()) continue;
            files.push_back(dir / ("segment-" + std::to_string(i) + ".png"));
            WritePng(files.back(), RenderRects(sink.rects, 12));
        }
        // Files are read in record order. When joined is given, it receives the reader's own join
        // of the whole set.
        return DecodePdf417(files, joined);
    }
};

// Stores only the string's pointer and length, so the string must outlive every encode and draw
// that uses the record.
void SetData(FvPdfParam& r, const std::string& data) {
    r.Data = reinterpret_cast<const std::uint8_t*>(data.data());
    r.DataLength = static_cast<std::int32_t>(data.size());
}

// Deterministic for a given seed. Each char is the low byte of a 32-bit draw, so zero bytes and
// high bytes both occur.
std::string RandomBytes(std::size_t length, unsigned seed) {
    std::mt19937 random(seed);
    std::string s(length, '\0');
    for (char& c : s) c = static_cast<char>(random());
    return s;
}

TEST(Pdf417Macro, AutomaticDivisionWithEveryOptionalField) {
    testsupport::TempDir dir("pdf417-macro");
    KeepWhenAsked(dir);
    // 250 binary bytes followed by UTF-8 text, so both kinds of byte must come through the
    // division and the join unchanged.
    const std::string data = RandomBytes(250, 1) + "花 フラワー";
    MacroSet set(3);
    FvPdfParam& first = set.First();
    SetData(first, data);
    // With DivideAuto the first record's data is spread over the set. DummyLength on every record
    // gives each segment the capacity it is built for.
    first.DivideAuto = 1;
    for (FvPdfParam& r : set.records) r.DummyLength = 100;
    first.BlockCount = 1;
    first.Checksum = 1;
    first.FileSize = 1;
    first.Timestamp = 1;
    first.TimestampValue = 1717200000;
    // Three letters give the two codewords "1 89". The reader prints each codeword as three
    // digits, which yields "001089".
    first.FileID = "ABC";
    first.FileName = "ORDER-0001.TXT";
    first.SenderID = "Shop A";
    first.AddressID = "shop b";
    // Encoding the first record encodes the whole set and fills MacroPattern on each record that
    // receives a segment.
    ASSERT_EQ(FvPdfMacroEncode(&first), 0);

    std::string by_reader;
    const std::vector<Decoded> decoded = set.Decode(dir, &by_reader);
    EXPECT_EQ(by_reader, data) << "the reader joins the set";
    ASSERT_EQ(decoded.size(), 3u);
    std::string joined;
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(decoded[i].found);
        // The reader counts segments from 1, while the macro.index codeword counts from 0 ("00000"
        // for this first segment).
        EXPECT_EQ(decoded[i].segmentNumber, static_cast<int>(i) + 1);
        EXPECT_EQ(decoded[i].segmentCount, 3);
        EXPECT_EQ(decoded[i].fileId, "001089") << "ABC: the text pairs A B and C + padding";
        joined += decoded[i].bytes;
    }
    EXPECT_EQ(joined, data);

    // The control blocks, read with zxing's table.
    const auto head = ReadCodewords(first.MacroPattern, &data);
    ASSERT_EQ(head.count("error"), 0u) << head.at("error");
    EXPECT_EQ(head.at("macro.index"), "00000");
    EXPECT_EQ(head.at("macro.fileId"), "1 89");
    EXPECT_EQ(head.at("macro.segmentCount"), "00003");
    EXPECT_EQ(std::stoi(head.at("macro.checksum")), std::stoi(head.at("crc"))) << "CRC as Python's crc_hqx";
    EXPECT_EQ(std::stoul(head.at("macro.fileSize")), data.size());
    // The file size is always written with ten digits, zero-padded in front of the actual byte
    // count.
    EXPECT_EQ(head.at("macro.fileSize").size(), 10u);
    EXPECT_EQ(head.at("macro.timestamp"), "1717200000");
    EXPECT_EQ(head.at("macro.fileName"), "ORDER-0001.TXT");
    EXPECT_EQ(head.at("macro.sender"), "Shop A");
    EXPECT_EQ(head.at("macro.addressee"), "shop b");
    // A terminator of "0" marks a segment that is not the last. Only record 2 below carries "1".
    EXPECT_EQ(head.at("macro.terminator"), "0");
    // The codeword 900 before the block matches the first-of-several layout checked in the
    // control-block test.
    EXPECT_EQ(head.at("macro.before"), "900");
    EXPECT_EQ(std::stoi(head.at("rows")), first.MacroRows);
    // The children's blocks repeat the index and segment count but leave out the first segment's
    // optional fields.
    for (const std::size_t i : {1u, 2u}) {
        const auto segment = ReadCodewords(set.records[i].MacroPattern);
        EXPECT_EQ(segment.at("macro.index"), i == 1 ? "00001" : "00002");
        EXPECT_EQ(segment.at("macro.segmentCount"), "00003") << "in every segment";
        EXPECT_EQ(segment.count("macro.checksum"), 0u) << "the first segment's only";
        EXPECT_EQ(segment.count("macro.fileName"), 0u);
        EXPECT_EQ(segment.at("macro.terminator"), i == 2 ? "1" : "0");
    }
}

TEST(Pdf417Macro, OneByOneEachRecordBringsItsData) {
    testsupport::TempDir dir("pdf417-macro");
    KeepWhenAsked(dir);
    const std::string parts[] = {"first part of the message ", RandomBytes(40, 2), "3rd PART 12345678901234567890"};
    MacroSet set(3);
    // With DivideAuto 0, each record encodes its own Data instead of receiving a slice of the
    // first record's data.
    set.First().DivideAuto = 0;
    for (std::size_t i = 0; i < 3; ++i) SetData(set.records[i], parts[i]);
    set.records[1].Truncate = 1;  // children keep their own settings without BlockCount
    // 512 is one of the rotations the paint test checks: modules run to the left and rows run
    // upwards. The reader must still find this segment.
    set.records[2].Rotation = 512;
    ASSERT_EQ(FvPdfMacroEncode(&set.First()), 0);
    // Encoding fills each child's Info fields, and the truncated child reports InfoKind 1.
    EXPECT_EQ(set.records[1].InfoKind, 1);
    const std::vector<Decoded> decoded = set.Decode(dir);
    ASSERT_EQ(decoded.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(decoded[i].found);
        EXPECT_EQ(decoded[i].bytes, parts[i]);
        EXPECT_EQ(decoded[i].segmentNumber, static_cast<int>(i) + 1);
    }
    // Without the count field a reader learns the count from the last segment.
    EXPECT_EQ(decoded[2].segmentCount, 3);
}

TEST(Pdf417Macro, DataThatRunOutLeaveTheLaterRecordsWithoutSymbol) {
    testsupport::TempDir dir("pdf417-macro");
    KeepWhenAsked(dir);
    const std::string data = RandomBytes(150, 3);
    // DivideAuto keeps its default of 1 here, so record 2's own data is not encoded.
    const std::string ignored = "children bring no data of their own here";
    MacroSet set(3);
    SetData(set.First(), data);
    SetData(set.records[2], ignored);
    for (FvPdfParam& r : set.records) r.DummyLength = 100;
    ASSERT_EQ(FvPdfMacroEncode(&set.First()), 0);
    // The 150 bytes already fit into the first two records, so the third record gets no pattern.
    EXPECT_NE(set.records[1].MacroPattern, nullptr);
    EXPECT_EQ(set.records[2].MacroPattern, nullptr);
    RectRecorder sink;
    set.records[2].Dc = &sink;
    // A record without a pattern returns 0 and paints nothing, even with a sink attached.
    EXPECT_EQ(FvPdfMacroDraw(&set.records[2]), 0);
    EXPECT_TRUE(sink.rects.empty());
    set.records[2].Dc = nullptr;
    // A record that has a pattern but a null Dc returns -1 instead.
    EXPECT_EQ(FvPdfMacroDraw(&set.records[1]), -1) << "no sink";

    const std::vector<Decoded> decoded = set.Decode(dir);
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_EQ(decoded[0].bytes + decoded[1].bytes, data);
    // The last record that actually received data carries the final terminator, even though a
    // third record exists.
    EXPECT_EQ(ReadCodewords(set.records[1].MacroPattern).at("macro.terminator"), "1");
}

TEST(Pdf417Macro, FailuresLeaveNoPatternOfTheSet) {
    const std::string data = RandomBytes(150, 4);
    {
        // Each block here checks that a failed set encoding leaves MacroPattern null on the first
        // record.
        MacroSet set(2);
        SetData(set.First(), data);
        // Two records sized for 20 dummy bytes each cannot hold 150 bytes.
        for (FvPdfParam& r : set.records) r.DummyLength = 20;
        EXPECT_EQ(FvPdfMacroEncode(&set.First()), -32) << "data remain after the last record";
        EXPECT_EQ(set.First().MacroPattern, nullptr);
    }
    {
        MacroSet set(2);
        SetData(set.First(), data);
        for (FvPdfParam& r : set.records) r.DummyLength = 100;
        // Two rows is refused by the record check, as the param test shows. The check is applied
        // to each child, not only to the first record.
        set.records[1].ModuleRows = 2;
        EXPECT_EQ(FvPdfMacroEncode(&set.First()), -1) << "a record that fails the check";
        EXPECT_EQ(set.First().MacroPattern, nullptr);
    }
    {
        // A child sized on dummy data whose module ratio is out of range; a
        // ratio of 0 must not be scaled into range (it divided by zero).
        MacroSet set(2);
        SetData(set.First(), data);
        set.records[1].ElementMode = 2;
        set.records[1].RatioHeight = 26;
        set.records[1].RatioWidth = 0;
        // On its own, a record with RatioWidth 0 is refused with -1. Inside a set, the dummy-data
        // sizing reports -13 instead.
        EXPECT_EQ(FvPdfMacroEncode(&set.First()), -13);
        EXPECT_EQ(set.First().MacroPattern, nullptr);
    }
    {
        MacroSet set(2);
        // A set without data succeeds and produces no pattern.
        EXPECT_EQ(FvPdfMacroEncode(&set.First()), 0) << "nothing to encode";
        EXPECT_EQ(set.First().MacroPattern, nullptr);
        // A child count with a null Children list is rejected with -1.
        set.First().ChildCount = 1;
        set.First().Children = nullptr;
        EXPECT_EQ(FvPdfMacroEncode(&set.First()), -1);
    }
}

TEST(Pdf417Macro, FileIdsFromTheTickCount) {
    // Six letters with A as 0 encode the tick count in base 26, last letter lowest. 27 = 1 × 26 +
    // 1 gives "AAAABB", and 26^6 wraps back to "AAAAAA".
    EXPECT_EQ(PdfFileIdFromTicks(0), "AAAAAA");
    EXPECT_EQ(PdfFileIdFromTicks(1), "AAAAAB");
    EXPECT_EQ(PdfFileIdFromTicks(27), "AAAABB");
    EXPECT_EQ(PdfFileIdFromTicks(26 * 26 * 26 * 26 * 26 * 26), "AAAAAA");
    EXPECT_EQ(PdfFileIdFromTicks(26 * 26 * 26 * 26 * 26 * 26 - 1), "ZZZZZZ");

    // Without a file id two encodings a little apart carry different ones.
    const std::string data = "FILE ID";
    std::vector<std::string> ids;
    for (int i = 0; i < 2; ++i) {
        MacroSet set(1);
        SetData(set.First(), data);
        // An empty FileID counts as none given, so the id is made from the tick count.
        set.First().FileID = "";  // empty: none given
        ASSERT_EQ(FvPdfMacroEncode(&set.First()), 0);
        const auto read = ReadCodewords(set.First().MacroPattern);
        EXPECT_EQ(read.at("macro.index"), "00000") << "indexes start again with every set";
        // Three codewords hold the six generated letters, two letters to each codeword.
        EXPECT_EQ(Numbers(read.at("macro.fileId")).size(), 3u) << "six letters";
        ids.push_back(read.at("macro.fileId"));
        // The pause lets the tick count move on, so the second set gets a different id.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_NE(ids[0], ids[1]);
}

TEST(Pdf417Macro, ControlBlockOfASingleAndOfAFirstSegment) {
    PdfMacroBlock block;
    // The id codewords 1 and 89 are the ones the letters "ABC" produced in the first test.
    block.fileId = {1, 89};
    block.segmentCount = 1;
    std::vector<std::uint16_t> single;
    // Index 0 is written as 111, 100 after the 928 marker. A single segment closes its block with
    // 922.
    AppendPdfMacroControlBlock(block, 0, single);
    EXPECT_EQ(single, (std::vector<std::uint16_t>{928, 111, 100, 1, 89, 922})) << "100000 = 111 × 900 + 100";
    block.segmentCount = 2;
    std::vector<std::uint16_t> first;
    AppendPdfMacroControlBlock(block, 0, first);
    // The first of two segments opens with 900 and has no 922, so it is still six codewords long.
    EXPECT_EQ(first, (std::vector<std::uint16_t>{900, 928, 111, 100, 1, 89}));
    EXPECT_EQ(PdfMacroControlBlockSize(block, true), 6);
    EXPECT_EQ(PdfMacroChecksum({reinterpret_cast<const std::uint8_t*>("123456789"), 9}), 0x31C3)
        << "CRC-16/XMODEM check";
}

TEST(Pdf417Macro, SegmentsSizedOnDummyDataKeepTheirModuleSize) {
    std::vector<std::int32_t> widths;
    // 30 and 180 bytes of data are encoded, yet both sets are sized on the same 100 dummy bytes.
    for (const std::size_t length : {30u, 180u}) {
        const std::string data = RandomBytes(length, 5);
        MacroSet set(2);
        SetData(set.First(), data);
        for (FvPdfParam& r : set.records) {
            r.ElementMode = 2;
            // 1440000 units are 300 pixels at 300 dpi (48000 units are 10 pixels), so the target
            // width is 600 pixels.
            r.Width = 2 * 1440000;
            r.DummyLength = 100;
        }
        ASSERT_EQ(FvPdfMacroEncode(&set.First()), 0);
        widths.push_back(set.First().ElementWidth);
    }
    EXPECT_EQ(widths[0], widths[1]);
}

}  // namespace
}  // namespace fv

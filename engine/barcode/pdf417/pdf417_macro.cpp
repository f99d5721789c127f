/*
 * Builds Macro PDF417 sets. EncodePdfMacroSet gathers the first record and its children and sizes
 * each one, from dummy data when asked. It then joins the data and compacts it segment by segment
 * before any symbol is written, because every control block needs the final segment count.
 * LoadPdfMacroFields turns the first record's options into a PdfMacroBlock kept in the thread
 * context, and AppendControlBlock writes that block after each segment's data. Each finished
 * symbol's pattern text is copied into its record's MacroPattern, which FreePdfMacroPattern
 * releases; the set's patterns are freed when an encoding starts and when writing fails.
 */
#include "engine/barcode/pdf417/pdf417_macro.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/barcode/pdf417/pdf417_compaction.h"
#include "engine/barcode/pdf417/pdf417_dummy.h"
#include "engine/barcode/pdf417/pdf417_encoder.h"
#include "engine/barcode/pdf417/pdf417_param.h"

namespace fv {
namespace {

// Field numbers that follow the optional-field codeword in a control block; the 16-bit underlying
// type lets them be pushed straight as codewords.
enum MacroField : std::uint16_t {
    kFieldFileName = 0,
    kFieldSegmentCount = 1,
    kFieldTimestamp = 2,
    kFieldSender = 3,
    kFieldAddressee = 4,
    kFieldFileSize = 5,
    kFieldChecksum = 6,
};

// Longest file id and longest text field, in characters, that TextField accepts.
constexpr std::size_t kFileIdLimit = 50;
constexpr std::size_t kTextFieldLimit = 200;

// A zero-terminated text of 1 to `limit` text-compaction characters as
// codewords; nothing when there is none, it is longer or not text.
std::vector<std::uint16_t> TextField(const char* text, std::size_t limit) {
    std::vector<std::uint16_t> out;
    if (text == nullptr) return out;
    // strnlen reads at most limit + 1 characters, so an overlong or unterminated text is caught
    // without reading past that: with limit 50, a 51st character makes length 51 and the field is
    // dropped.
    const std::size_t length = strnlen(text, limit + 1);
    if (length == 0 || length > limit) return out;
    // A text that text compaction rejects leaves no partial codewords behind.
    if (!CompactPdfTextField({text, length}, out)) out.clear();
    return out;
}

// 100,000 + n as two base-900 codewords.
void AppendFiveDigitNumber(int n, std::vector<std::uint16_t>& out) {
    // Adding 100,000 keeps the index at six digits, and for indexes up to kPdfMaxSegments the
    // value stays below 900 × 900, so two codewords suffice: n = 3 gives 100003, which is 111 and
    // 103.
    const int value = 100000 + n;
    out.push_back(static_cast<std::uint16_t>(value / 900));
    out.push_back(static_cast<std::uint16_t>(value % 900));
}

void AppendNumericField(MacroField field, std::uint32_t value, int digits, std::vector<std::uint16_t>& out) {
    char text[16];
    // Zero-padded to `digits` before numeric compaction, so a checksum of 4660 with 5 digits is
    // compacted as "04660"; the 16-byte buffer holds any 32-bit value at 10 digits.
    std::snprintf(text, sizeof text, "%0*u", digits, value);
    out.push_back(kPdfMacroOptionalField);
    out.push_back(field);
    CompactPdfNumeric(text, out);
}

void AppendTextField(MacroField field, const std::vector<std::uint16_t>& codewords, std::vector<std::uint16_t>& out) {
    // An empty list means the field is left out, so not even its marker is written.
    if (codewords.empty()) return;
    out.push_back(kPdfMacroOptionalField);
    out.push_back(field);
    out.insert(out.end(), codewords.begin(), codewords.end());
}

void AppendControlBlock(const PdfMacroBlock& b, int index, bool first, bool last, std::vector<std::uint16_t>& out) {
    // Segments other than the last get the latch before the block and the last gets the terminator
    // after it, one codeword each, so a block has the same length either way;
    // PdfMacroControlBlockSize relies on this.
    if (!last) out.push_back(kPdfTextLatch);
    out.push_back(kPdfMacroControlBlock);
    AppendFiveDigitNumber(index, out);
    out.insert(out.end(), b.fileId.begin(), b.fileId.end());
    // The segment-count field goes into every segment when requested; the name, timestamp, sender,
    // addressee, size and checksum fields only into the first.
    if (b.segmentCountField) {
        out.push_back(kPdfMacroOptionalField);
        out.push_back(kFieldSegmentCount);
        AppendFiveDigitNumber(b.segmentCount, out);
    }
    if (first) {
        AppendTextField(kFieldFileName, b.fileName, out);
        if (b.timestampField) AppendNumericField(kFieldTimestamp, b.timestamp, 10, out);
        AppendTextField(kFieldSender, b.sender, out);
        AppendTextField(kFieldAddressee, b.addressee, out);
        if (b.fileSizeField) AppendNumericField(kFieldFileSize, b.fileSize, 10, out);
        if (b.checksumField) AppendNumericField(kFieldChecksum, b.checksum, 5, out);
    }
    if (last) out.push_back(kPdfMacroTerminator);
}

// Resets the thread's macro-encoding flag however the encoding ends.
struct MacroEncodingScope {
    explicit MacroEncodingScope(PdfThreadContext& c) : context(c) { context.macroEncoding = true; }
    ~MacroEncodingScope() { context.macroEncoding = false; }
    PdfThreadContext& context;
};

// A record sized on its dummy data: the element sizes that sizing gave.
struct DummySizes {
    // used is set only for records sized from a dummy encoding; their sizes are put back on the
    // record after its symbol is written.
    bool used = false;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// A compacted segment waiting for its control block.
struct Segment {
    // Index into the gathered records of the record that paints this segment.
    std::size_t record = 0;
    // Settings captured at compaction time and restored before writing, since preparing later
    // records overwrites context.settings.
    PdfEncoderSettings settings;
    std::vector<std::uint16_t> codewords;
};

int GatherRecords(FvPdfParam& first, std::vector<FvPdfParam*>& records) {
    // Checks the child list and every record's data before anything is changed: -1 for a negative
    // count or length, or a null array, child or data pointer where one is needed. records then
    // holds the first record followed by the children in order.
    if (first.ChildCount < 0 || (first.ChildCount > 0 && first.Children == nullptr)) return -1;
    records.push_back(&first);
    for (int i = 0; i < first.ChildCount; ++i) {
        if (first.Children[i] == nullptr) return -1;
        records.push_back(first.Children[i]);
    }
    for (const FvPdfParam* r : records) {
        if (r->DataLength < 0 || (r->DataLength > 0 && r->Data == nullptr)) return -1;
    }
    return 0;
}

void FreePatterns(const std::vector<FvPdfParam*>& records) {
    for (FvPdfParam* r : records) FreePdfMacroPattern(*r);
}

int StorePattern(FvPdfParam& r, const PdfJob& job) {
    // Copies the text with its terminating zero into an array that FreePdfMacroPattern deletes; -1
    // if allocation fails, leaving MacroPattern unchanged.
    char* text = new (std::nothrow) char[job.text.size() + 1];
    if (text == nullptr) return -1;
    std::memcpy(text, job.text.c_str(), job.text.size() + 1);
    r.MacroPattern = text;
    r.MacroModules = job.modules;
    r.MacroRows = job.rows;
    r.MacroRowChars = job.rowChars;
    return 0;
}

}  // namespace

std::uint16_t PdfMacroChecksum(std::span<const std::uint8_t> data) {
    std::uint16_t crc = 0;
    for (const std::uint8_t byte : data) {
        // Each byte enters the top of the register and is shifted out bit by bit.
        crc ^= static_cast<std::uint16_t>(byte << 8);
        for (int bit = 0; bit < 8; ++bit) crc = static_cast<std::uint16_t>(crc & 0x8000 ? crc << 1 ^ 0x1021 : crc << 1);
    }
    return crc;
}

std::string PdfFileIdFromTicks(std::uint32_t ticks) {
    std::string id(6, 'A');
    // Ticks 27 gives "AAAABB": 27 mod 26 = 1 for the last letter, 27 ÷ 26 = 1 for the one before,
    // 0 for the rest; anything above 26^6 is lost.
    for (int i = 5; i >= 0; --i) {
        id[static_cast<std::size_t>(i)] = static_cast<char>('A' + ticks % 26);
        ticks /= 26;
    }
    return id;
}

std::uint32_t PdfTickCount() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    // Steady-clock milliseconds truncated to 32 bits, so the value wraps.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void LoadPdfMacroFields(const FvPdfParam& r, std::span<const std::uint8_t> data, PdfMacroBlock& b) {
    // Starting from a default block leaves no field of an earlier set and puts segmentCount back
    // to 1.
    b = PdfMacroBlock{};
    b.segmentCountField = r.BlockCount != 0;
    b.checksumField = r.Checksum != 0;
    b.fileName = TextField(r.FileName, kTextFieldLimit);
    b.sender = TextField(r.SenderID, kTextFieldLimit);
    b.addressee = TextField(r.AddressID, kTextFieldLimit);
    b.timestampField = r.Timestamp != 0;
    b.timestamp = static_cast<std::uint32_t>(r.TimestampValue);
    b.fileSizeField = r.FileSize != 0;
    // The size field is the byte count of `data`, not a value read from the record.
    b.fileSize = static_cast<std::uint32_t>(data.size());
    b.fileId = TextField(r.FileID, kFileIdLimit);
    // Without a usable FileID, a six-letter id from the tick count is compacted instead.
    if (b.fileId.empty()) CompactPdfTextField(PdfFileIdFromTicks(PdfTickCount()), b.fileId);
    if (b.checksumField) b.checksum = PdfMacroChecksum(data);
}

int PdfMacroControlBlockSize(const PdfMacroBlock& b, bool first) {
    std::vector<std::uint16_t> block;
    AppendControlBlock(b, 0, first, false, block);
    return static_cast<int>(block.size());
}

void AppendPdfMacroControlBlock(const PdfMacroBlock& b, int index, std::vector<std::uint16_t>& out) {
    // With segmentCount 1, index 0 is both first and last: no latch, all first-segment fields,
    // then the terminator.
    AppendControlBlock(b, index, index == 0, index == b.segmentCount - 1, out);
}

void BuildSinglePdfMacroBlock(PdfThreadContext& context, const FvPdfParam& record, std::span<const std::uint8_t> data,
                              std::vector<std::uint16_t>& control) {
    // An existing block is reused, but LoadPdfMacroFields resets it, so segmentCount is 1.
    if (!context.macro) context.macro = std::make_unique<PdfMacroBlock>();
    LoadPdfMacroFields(record, data, *context.macro);
    control.clear();
    AppendPdfMacroControlBlock(*context.macro, 0, control);
}

void FreePdfMacroPattern(FvPdfParam& r) {
    delete[] r.MacroPattern;
    r.MacroPattern = nullptr;
}

int EncodePdfMacroSet(PdfThreadContext& context, FvPdfParam& first) {
    std::vector<FvPdfParam*> records;
    if (const int gathered = GatherRecords(first, records); gathered != 0) return gathered;
    // A new encoding replaces whatever an earlier one left in the set.
    FreePatterns(records);

    // Sizes from dummy data, and the segment lengths.
    const bool divide_auto = first.DivideAuto != 0;
    // Per record: the element sizes from dummy sizing, and how many data bytes its segment may
    // take.
    std::vector<DummySizes> dummy(records.size());
    std::vector<std::int64_t> lengths(records.size());
    std::int64_t total = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        FvPdfParam& r = *records[i];
        // With automatic division the set's data are the first record's.
        if (i == 0 || !divide_auto) total += r.DataLength;
        bool dummy_made = true;
        // Records not in element mode 1 with DummyCalcSize are sized from a dummy encoding.
        // Otherwise a dummy is made only when DummyPattern is 0, and a failed dummy gives that
        // record no share. With DummyPattern set and no sizing, DummyLength is used as it stands.
        if (r.ElementMode != 1 && r.DummyCalcSize != 0) {
            if (MakePdfDummy(r, true) != 0) return -1;
            if (const int sized = EncodePdfDummy(context, r, i == 0); sized != 0) return sized;
            dummy[i] = {true, r.ElementWidth, r.ElementHeight};
        } else if (r.DummyPattern == 0) {
            dummy_made = MakePdfDummy(r, true) == 0;
        }
        // With automatic division a record's share is its DummyLength, so the first record's data
        // are spread over the records in order; without it each record carries exactly its own
        // data.
        lengths[i] = divide_auto ? (dummy_made ? r.DummyLength : 0) : r.DataLength;
    }
    // A set without data is no error and writes nothing.
    if (total == 0) return 0;
    if (total > kPdfMaxInputLength) return -10;

    std::vector<std::uint8_t> data;
    data.reserve(static_cast<std::size_t>(total));
    // Same condition as for total: with automatic division only the first record's bytes are
    // joined.
    for (std::size_t i = 0; i < records.size() && (i == 0 || !divide_auto); ++i) {
        if (records[i]->DataLength > 0)
            data.insert(data.end(), records[i]->Data, records[i]->Data + records[i]->DataLength);
    }

    // Compaction of every segment, so that the last one is known before any
    // control block is written.
    context.macro = std::make_unique<PdfMacroBlock>();
    // The fields come from the first record and the joined data, so file size and checksum cover
    // the whole set.
    LoadPdfMacroFields(first, data, *context.macro);
    std::vector<Segment> segments;
    std::size_t position = 0;
    {
        MacroEncodingScope scope(context);
        // Stops once the data are used up, so trailing records get no segment and no pattern.
        for (std::size_t i = 0; i < records.size() && position < data.size(); ++i) {
            if (lengths[i] <= 0) continue;
            FvPdfParam& r = *records[i];
            if (CheckPdfParam(r, i > 0) != 0) return -1;
            // The first segment, and every segment when BlockCount is set, is prepared from the
            // first record; otherwise each record is prepared from its own fields.
            FvPdfParam& source = i == 0 || first.BlockCount != 0 ? first : r;
            if (const int prepared = PreparePdfEncoding(context, source, true); prepared != 0) return prepared;
            context.settings.rotation = r.Rotation;  // each symbol is painted by its own record
            // Only the first segment's block carries the first-segment fields, so its overhead is
            // larger and leaves less room for data.
            const int control = PdfMacroControlBlockSize(*context.macro, segments.empty());
            const int capacity = PdfCapacityBound(context.settings, true, control);
            if (capacity < 0) return -10;
            const std::size_t length =
                std::min<std::size_t>(static_cast<std::size_t>(lengths[i]), data.size() - position);
            // codewords starts with one 0 codeword, so compaction is given one less than the
            // bound; it returns how many bytes fit, and 0 means not even one did.
            Segment segment{i, context.settings, {0}};
            const std::size_t taken =
                CompactPdfData(std::span(data).subspan(position, length), capacity - 1, segment.codewords);
            if (taken == 0) return -10;
            position += taken;
            segments.push_back(std::move(segment));
        }
    }
    // Data left after the last record, or more segments than a five-digit index allows, fail with
    // -32 before any symbol is written.
    if (position < data.size() || segments.size() > kPdfMaxSegments) return -32;
    // Set only now, because whether a segment is last depends on the final count.
    context.macro->segmentCount = static_cast<int>(segments.size());

    std::vector<std::uint16_t> control;
    for (std::size_t k = 0; k < segments.size(); ++k) {
        Segment& segment = segments[k];
        FvPdfParam& r = *records[segment.record];
        context.settings = segment.settings;
        control.clear();
        AppendPdfMacroControlBlock(*context.macro, static_cast<int>(k), control);
        int result = WritePdfSymbol(context, segment.codewords, control);
        if (result == 0) result = StorePattern(r, context.job);
        if (result != 0) {
            // A failure while writing frees the patterns already stored, so none of this set
            // remains.
            FreePatterns(records);
            return result;
        }
        StorePdfSymbolResults(r, context.job);
        // Element sizes from dummy sizing are written back after StorePdfSymbolResults, so they
        // are what the record keeps.
        if (dummy[segment.record].used) {
            r.ElementWidth = dummy[segment.record].width;
            r.ElementHeight = dummy[segment.record].height;
        }
    }
    // Clears the job left by the last write; its text is already copied into the records.
    context.job.Clear();
    return 0;
}

}  // namespace fv

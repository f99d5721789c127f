#pragma once
// The two field visitors of the interchange streams. Every record is
// described once, as a function template over the visitor
// (interchange_describe.h); the reader fills the model from the fields, the
// writer writes them from the model, so a read and a write of a record
// cannot disagree. Both offer the same operations:
//
//   Long Short Int64 Bool Byte Color String Time Reserved
//       one field of the encoding of interchange_stream.h
//   Bytes               a long length, then that many bytes
//   Version(current)    the version: written as `current`, answered as read
//   Count(n, min)       a count of items of at least `min` bytes each:
//                       written as n, answered as read and checked first
//   Fits(n, bytes)      refuses n items of `bytes` each that cannot fit
//                       into the rest (a writer has nothing to check)
//   Skip(n)             n bytes that carry nothing (read over; written 0)
//   Record(contents)    a nested record: its size, then `contents`
//
// InterchangeRecordReader reads at the level of the stream or inside a
// record. A record's size is read first and refused (CAppException 61728)
// when it is negative or beyond what is left; fields that run past the
// declared size are refused as soon as they do; what the reader did not
// know is skipped at the record's end. Every count is checked against what
// is left before anything is allocated.
//
// InterchangeRecordWriter writes fields to an archive, or (without one)
// only counts their bytes. Record() runs the same contents twice, counting
// and then writing, so a record's size field always matches what follows
// it; each size is checked against the bytes actually written.

#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/model/core/byte_buffer.h"
#include "engine/model/interchange/interchange_stream.h"
#include "engine/model/serial/archive_types.h"
#include "platform/archive/file.h"

namespace fv {

class CTempFileList;

// A damaged stream: CAppException 61728.
[[noreturn]] void ThrowStreamFormatError();

// The model object as a description sees it: a reader fills it, a writer
// only looks at it.
template <class Io, class T>
using Described = std::conditional_t<Io::kReading, T, const T>;

class InterchangeRecordReader {
public:
    static constexpr bool kReading = true;

    // Reads at the level of the stream: what it reads is bounded by the
    // rest of the stream. `temp_files` receives embedded picture bytes.
    InterchangeRecordReader(CArchive& ar, CTempFileList* temp_files) : ar_(ar), temp_files_(temp_files) {}

    CTempFileList* temp_files() const { return temp_files_; }

    void Long(std::int32_t& value);
    void Long(std::uint32_t& value);
    void Short(std::int16_t& value);
    void Int64(std::int64_t& value);
    // Sets a flag of any integral type to 1 or 0.
    template <std::integral Flag>
    void Bool(Flag& flag) {
        flag = static_cast<Flag>(ReadBool());
    }
    void Byte(std::uint8_t& value);
    void Color(std::uint32_t& color);
    void String(std::string& text);
    void Time(std::string& text);
    void Reserved();
    // A length of 0 or less carries no bytes: the text becomes empty, the
    // buffer stays as it is.
    void Bytes(std::string& bytes);
    void Bytes(CByteBuffer& bytes);
    std::int32_t Version(std::int32_t current);
    template <std::integral N>
    std::int32_t Count(N /*written*/, StreamBytes min_item_bytes) {
        std::int32_t count = 0;
        Long(count);
        Fits(count, min_item_bytes);
        return count;
    }
    void Fits(StreamBytes count, StreamBytes item_bytes);
    void Skip(StreamBytes size);
    template <class Contents>
    void Record(Contents&& contents) {
        InterchangeRecordReader inner(*this);
        contents(inner);
        Add(inner.Finish());
    }

    // `size` raw bytes, refused when they run past what is left.
    std::string RawBytes(StreamBytes size);
    // Bytes not consumed yet: of the declared size, or of the stream.
    StreamBytes Left() const;
    // Bytes consumed so far (a record's size field included).
    StreamBytes Consumed() const { return consumed_; }

private:
    // A record within `outer`: reads its size, refused when it is negative
    // or beyond what `outer` has left.
    explicit InterchangeRecordReader(InterchangeRecordReader& outer);

    bool ReadBool();
    // Bytes consumed by a read made on the archive.
    void Add(StreamBytes consumed);
    // Skips the rest of the record; answers the declared size plus 4.
    StreamBytes Finish();

    CArchive& ar_;
    CTempFileList* temp_files_;
    bool bounded_ = false;  // a record with a declared size
    StreamBytes declared_ = 0;
    StreamBytes consumed_ = 0;
};

class InterchangeRecordWriter {
public:
    static constexpr bool kReading = false;

    // Writes to the archive; without one, only counts. `temp_files` takes
    // the work files of pictures whose bytes are copied from their files.
    explicit InterchangeRecordWriter(CArchive* ar, CTempFileList* temp_files = nullptr)
        : ar_(ar), temp_files_(temp_files) {}

    bool IsWriting() const { return ar_ != nullptr; }
    CTempFileList* temp_files() const { return temp_files_; }
    StreamBytes CountedBytes() const { return count_; }

    void Long(std::int32_t value);
    void Long(std::uint32_t value) { Long(static_cast<std::int32_t>(value)); }
    void Short(std::int16_t value);
    void Int64(std::int64_t value);
    // Written 1 for any non-zero flag.
    template <std::integral Flag>
    void Bool(Flag flag) {
        WriteBool(flag != 0);
    }
    void Byte(std::uint8_t value);
    void Color(std::uint32_t color);
    void String(std::string_view text);
    void Time(std::string_view date_text);
    void CurrentTime();
    void Reserved() { Long(0); }
    void Bytes(std::string_view bytes);
    void Bytes(const CByteBuffer& bytes) { Bytes(bytes.View()); }
    std::int32_t Version(std::int32_t current) {
        Long(current);
        return current;
    }
    template <std::integral N>
    std::int32_t Count(N count, StreamBytes /*min_item_bytes*/) {
        Size(static_cast<StreamBytes>(count));
        return static_cast<std::int32_t>(count);
    }
    void Fits(StreamBytes /*count*/, StreamBytes /*item_bytes*/) {}
    void Skip(StreamBytes size);

    void RawBytes(const void* data, std::size_t size);
    // `length` bytes copied from the file in pieces of kCopyPiece (and into
    // `copy` too, when given); a file that ends early raises the file's
    // exception.
    void FileBytes(const std::string& path, StreamBytes length, platform::archive::File* copy = nullptr);
    // A long holding a size or length, which must fit in 31 bits
    // (CAppException "overflow" otherwise).
    void Size(StreamBytes size);

    // One record: its size, then what `contents` (called with a writer)
    // puts into it. A writer counts each outermost record once, noting the
    // sizes of the records nested in it in the order they start, and then
    // writes it, taking those sizes in the same order.
    template <class Contents>
    void Record(Contents&& contents) {
        if (!ar_) {
            CountRecord(contents);
            return;
        }
        std::vector<StreamBytes> plan;
        const bool outermost = plan_ == nullptr;
        StreamBytes size = 0;
        if (outermost) {
            InterchangeRecordWriter counter(temp_files_, &plan);
            contents(counter);
            size = counter.count_;
        } else {
            size = NextPlannedSize();
        }
        PlanScope scope(*this, outermost ? &plan : plan_);
        Size(size);
        const std::uint64_t start = ar_->position();
        contents(*this);
        if (ar_->position() - start != static_cast<std::uint64_t>(size))
            throw std::logic_error("interchange record written with a size other than counted");
    }

private:
    // A counter that notes the size of every record it counts.
    InterchangeRecordWriter(CTempFileList* temp_files, std::vector<StreamBytes>* sizes)
        : ar_(nullptr), temp_files_(temp_files), sizes_(sizes) {}

    // Makes `plan` the writer's sizes for its lifetime (the outermost record
    // installs it; nested records leave it as it is).
    class PlanScope {
    public:
        PlanScope(InterchangeRecordWriter& writer, std::vector<StreamBytes>* plan)
            : writer_(writer), previous_(writer.plan_), previous_next_(writer.next_) {
            if (plan != previous_) {
                writer.plan_ = plan;
                writer.next_ = 0;
            }
        }
        ~PlanScope() {
            if (writer_.plan_ != previous_) {
                writer_.plan_ = previous_;
                writer_.next_ = previous_next_;
            }
        }
        PlanScope(const PlanScope&) = delete;
        PlanScope& operator=(const PlanScope&) = delete;

    private:
        InterchangeRecordWriter& writer_;
        std::vector<StreamBytes>* previous_;
        std::size_t previous_next_;
    };

    template <class Contents>
    void CountRecord(Contents& contents) {
        std::size_t slot = 0;
        if (sizes_) {
            slot = sizes_->size();
            sizes_->push_back(0);
        }
        InterchangeRecordWriter inner(temp_files_, sizes_);
        contents(inner);
        if (sizes_) (*sizes_)[slot] = inner.count_;
        count_ += 4 + inner.count_;
    }

    void WriteBool(bool value);
    StreamBytes NextPlannedSize();

    CArchive* ar_;
    CTempFileList* temp_files_;
    StreamBytes count_ = 0;
    std::vector<StreamBytes>* sizes_ = nullptr;  // counting: where record sizes are noted
    std::vector<StreamBytes>* plan_ = nullptr;   // writing: the sizes of the records to come
    std::size_t next_ = 0;
};

// What each description relies on; both visitors offer it.
template <class Io>
concept InterchangeFields = requires(Io& io, Described<Io, std::int32_t>& l, Described<Io, std::int16_t>& s,
                                     Described<Io, std::int64_t>& q, Described<Io, std::uint8_t>& b,
                                     Described<Io, std::uint32_t>& c, Described<Io, std::string>& text,
                                     Described<Io, CByteBuffer>& buffer) {
    { Io::kReading } -> std::convertible_to<bool>;
    io.Long(l);
    io.Long(c);
    io.Short(s);
    io.Int64(q);
    io.Bool(l);
    io.Byte(b);
    io.Color(c);
    io.String(text);
    io.Time(text);
    io.Reserved();
    io.Bytes(text);
    io.Bytes(buffer);
    { io.Version(1) } -> std::same_as<std::int32_t>;
    { io.Count(1, 4) } -> std::same_as<std::int32_t>;
    io.Fits(1, 4);
    io.Skip(0);
    io.Record([](Io&) {});
    { io.temp_files() } -> std::same_as<CTempFileList*>;
};
static_assert(InterchangeFields<InterchangeRecordReader>);
static_assert(InterchangeFields<InterchangeRecordWriter>);

}  // namespace fv

#pragma once
// The two sides of one interchange record, used by the record readers and
// writers of CInterchangeStream.
//
// InterchangeRecordReader reads the record's size on construction, counts
// what each field consumes and refuses (CAppException 61728) a size that
// is negative or beyond the end of the stream, and fields that run past
// the declared size as soon as they do. Finish skips what the reader did
// not know.
//
// InterchangeRecordWriter writes fields to an archive, or (without one)
// only counts their bytes. Record() runs the same contents twice, counting
// and then writing, so a record's size field always matches what follows
// it; each size is checked against the bytes actually written.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/interchange/interchange_stream.h"
#include "engine/model/serial/archive_types.h"
#include "platform/archive/file.h"

namespace fv {

// A damaged stream: CAppException 61728.
[[noreturn]] void ThrowStreamFormatError();

class InterchangeRecordReader {
public:
    explicit InterchangeRecordReader(CArchive& ar);

    CArchive& archive() { return ar_; }
    std::int32_t Long();
    std::int16_t Short();
    std::int64_t Int64();
    bool Bool();
    std::uint8_t Byte();
    std::uint32_t Color();
    std::string String();
    std::string Time();
    void Reserved();
    // The record's version (a long).
    std::int32_t Version() { return Long(); }
    // `size` raw bytes, refused when they run past the record.
    std::string Bytes(StreamBytes size);
    // Passes over `size` bytes of the record.
    void Skip(StreamBytes size);
    // A count of items of at least `min_item_bytes` each, refused when it is
    // negative or cannot fit into the rest of the record.
    std::int32_t Count(StreamBytes min_item_bytes);
    // Bytes consumed by a nested record or any read made on the archive.
    void Add(StreamBytes consumed);
    // Bytes of the declared size not consumed yet.
    StreamBytes Left() const { return declared_ - consumed_; }
    // Skips the rest of the record; answers the declared size plus 4.
    StreamBytes Finish();

private:
    CArchive& ar_;
    StreamBytes declared_ = 0;
    StreamBytes consumed_ = 0;
};

class InterchangeRecordWriter {
public:
    // Writes to the archive; without one, only counts.
    explicit InterchangeRecordWriter(CArchive* ar = nullptr) : ar_(ar) {}

    bool IsWriting() const { return ar_ != nullptr; }
    StreamBytes Count() const { return count_; }

    void Long(std::int32_t value);
    void Short(std::int16_t value);
    void Int64(std::int64_t value);
    void Bool(bool value);
    void Byte(std::uint8_t value);
    void Color(std::uint32_t color);
    void String(std::string_view text);
    void Time(std::string_view date_text);
    void CurrentTime();
    void Reserved() { Long(0); }
    void Bytes(const void* data, std::size_t size);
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
            InterchangeRecordWriter counter(&plan);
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
    explicit InterchangeRecordWriter(std::vector<StreamBytes>* sizes) : ar_(nullptr), sizes_(sizes) {}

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
        InterchangeRecordWriter inner(sizes_);
        contents(inner);
        if (sizes_) (*sizes_)[slot] = inner.count_;
        count_ += 4 + inner.count_;
    }

    StreamBytes NextPlannedSize();

    CArchive* ar_;
    StreamBytes count_ = 0;
    std::vector<StreamBytes>* sizes_ = nullptr;  // counting: where record sizes are noted
    std::vector<StreamBytes>* plan_ = nullptr;   // writing: the sizes of the records to come
    std::size_t next_ = 0;
};

}  // namespace fv

/*
 * Implements the two field visitors. The reader passes each field through CInterchangeStream's
 * primitives, and Add checks the bytes each read consumed against the record's declared size. A
 * nested record uses an inner reader whose Finish skips unread bytes and hands the outer reader
 * the declared size plus 4. The writer sends fields to the archive when it has one and always adds
 * their encoded width to count_, so counting and writing give the same total. Nested record sizes
 * come back from the counted plan, in the order the records start.
 */
#include "engine/model/interchange/interchange_record.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/base/app_exception.h"
#include "engine/base/engine_strings.h"
#include "engine/model/interchange/interchange_text.h"
#include "platform/archive/disk_file.h"

namespace fv {

using CS = CInterchangeStream;

InterchangeRecordReader::InterchangeRecordReader(InterchangeRecordReader& outer)
    : ar_(outer.ar_), temp_files_(outer.temp_files_), bounded_(true) {
    // The inner reader reads the size field straight from the archive. Its 4 bytes are charged to
    // the outer reader later, through Finish's result. With 100 bytes left outside, a record may
    // declare at most 96.
    const StreamBytes room = outer.Left() - 4;  // after the size field
    std::int32_t size = 0;
    CS::ReadLong(ar_, size);
    // Refused here, before any field of the record is read, so a damaged size never drives an
    // allocation.
    if (size < 0 || size > room) ThrowStreamFormatError();
    declared_ = size;
}

StreamBytes InterchangeRecordReader::Left() const {
    // At stream level nothing is declared, so the archive's remaining bytes are the limit.
    return bounded_ ? declared_ - consumed_ : static_cast<StreamBytes>(ar_.remaining());
}

void InterchangeRecordReader::Add(StreamBytes consumed) {
    consumed_ += consumed;
    // Checked after the read has already consumed the bytes; the exception aborts the whole read.
    if (bounded_ && consumed_ > declared_) ThrowStreamFormatError();
}

StreamBytes InterchangeRecordReader::Finish() {
    // Skips fields this reader did not know, so the outer reader resumes exactly after the record.
    CS::SkipRest(ar_, consumed_, declared_);
    consumed_ = declared_;
    // The 4 covers the size field the constructor read.
    return declared_ + 4;
}

void InterchangeRecordReader::Long(std::int32_t& value) { Add(CS::ReadLong(ar_, value)); }

void InterchangeRecordReader::Long(std::uint32_t& value) {
    std::int32_t stored = 0;
    Long(stored);
    // The bits are kept as they are: a stored -1 becomes 0xFFFFFFFF.
    value = static_cast<std::uint32_t>(stored);
}

void InterchangeRecordReader::Short(std::int16_t& value) { Add(CS::ReadShort(ar_, value)); }

void InterchangeRecordReader::Int64(std::int64_t& value) { Add(CS::ReadInt64(ar_, value)); }

bool InterchangeRecordReader::ReadBool() {
    bool value = false;
    Add(CS::ReadBool(ar_, value));
    return value;
}

void InterchangeRecordReader::Byte(std::uint8_t& value) {
    if (ar_.read_some(&value, 1) != 1) ThrowStreamFormatError();
    Add(1);
}

void InterchangeRecordReader::Color(std::uint32_t& color) { Add(CS::ReadColor(ar_, color)); }

void InterchangeRecordReader::String(std::string& text) { Add(CS::ReadString(ar_, text)); }

void InterchangeRecordReader::Time(std::string& text) { Add(CS::ReadTime(ar_, text)); }

void InterchangeRecordReader::Reserved() { Add(CS::ReadReserved(ar_)); }

void InterchangeRecordReader::Bytes(std::string& bytes) {
    std::int32_t length = 0;
    Long(length);
    // RawBytes checks the length against Left before allocating.
    bytes = length > 0 ? RawBytes(length) : std::string();
}

void InterchangeRecordReader::Bytes(CByteBuffer& bytes) {
    std::string read;
    Bytes(read);
    // An empty result leaves the buffer's previous contents untouched.
    if (!read.empty()) bytes = CByteBuffer(read);
}

// The argument only matters to the writer; the reader answers the stored version.
std::int32_t InterchangeRecordReader::Version(std::int32_t /*current*/) {
    std::int32_t version = 0;
    Long(version);
    return version;
}

void InterchangeRecordReader::Fits(StreamBytes count, StreamBytes item_bytes) {
    // For example, 10 items of at least 4 bytes need 40 bytes left, or the stream is refused.
    if (count < 0 || count * item_bytes > Left()) ThrowStreamFormatError();
}

std::string InterchangeRecordReader::RawBytes(StreamBytes size) {
    if (size < 0 || size > Left()) ThrowStreamFormatError();
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (ar_.read_some(bytes.data(), bytes.size()) != bytes.size()) ThrowStreamFormatError();
    Add(size);
    return bytes;
}

void InterchangeRecordReader::Skip(StreamBytes size) {
    if (size < 0 || size > Left()) ThrowStreamFormatError();
    ar_.skip(size);
    Add(size);
}

StreamBytes InterchangeRecordWriter::NextPlannedSize() {
    // Raised when writing meets more nested records than counting noted.
    if (next_ >= plan_->size()) throw std::logic_error("interchange record written that was not counted");
    return (*plan_)[next_++];
}

void InterchangeRecordWriter::Long(std::int32_t value) {
    if (ar_) CS::WriteLong(*ar_, value);
    count_ += 4;
}

void InterchangeRecordWriter::Short(std::int16_t value) {
    if (ar_) CS::WriteShort(*ar_, value);
    count_ += 2;
}

void InterchangeRecordWriter::Int64(std::int64_t value) {
    if (ar_) CS::WriteInt64(*ar_, value);
    count_ += 8;
}

void InterchangeRecordWriter::WriteBool(bool value) {
    if (ar_) CS::WriteBool(*ar_, value);
    count_ += 1;
}

void InterchangeRecordWriter::Byte(std::uint8_t value) {
    if (ar_) ar_->write_u8(value);
    count_ += 1;
}

void InterchangeRecordWriter::Color(std::uint32_t color) {
    if (ar_) CS::WriteColor(*ar_, color);
    count_ += 4;
}

// The text is converted once, when it is written; counting needs only the
// number of code units.
void InterchangeRecordWriter::String(std::string_view text) {
    if (!ar_) {
        // Counting needs only the length long and two bytes per code unit, not the conversion.
        count_ += 4 + CS::StringByteCount(text);
        return;
    }
    const std::string units = EncodeInterchangeString(text);
    // The length field holds code units, two bytes each.
    Size(static_cast<StreamBytes>(units.size() / 2));
    RawBytes(units.data(), units.size());
}

void InterchangeRecordWriter::Time(std::string_view date_text) {
    if (ar_) CS::WriteTime(*ar_, date_text);
    count_ += 8;
}

void InterchangeRecordWriter::CurrentTime() {
    if (ar_) CS::WriteCurrentTime(*ar_);
    count_ += 8;
}

void InterchangeRecordWriter::RawBytes(const void* data, std::size_t size) {
    if (ar_ && size > 0) ar_->write_bytes(data, size);
    count_ += static_cast<StreamBytes>(size);
}

// A buffer whose bytes were freed writes none, and so the length 0.
void InterchangeRecordWriter::Bytes(std::string_view bytes) {
    Size(static_cast<StreamBytes>(bytes.size()));
    RawBytes(bytes.data(), bytes.size());
}

void InterchangeRecordWriter::Skip(StreamBytes size) {
    // A size of 0 or less writes and counts nothing.
    for (StreamBytes i = 0; i < size; ++i) Byte(0);
}

void InterchangeRecordWriter::Size(StreamBytes size) {
    // The length field is a signed long, so sizes must fit in 0 to 2^31-1.
    if (size < 0 || size > std::numeric_limits<std::int32_t>::max()) ThrowAppException(kMsgOverflow);
    Long(static_cast<std::int32_t>(size));
}

void InterchangeRecordWriter::FileBytes(const std::string& path, StreamBytes length, platform::archive::File* copy) {
    // Counted before the early return, so a counting pass gets the same total as a write.
    count_ += length;
    if (!ar_ || length <= 0) return;
    using platform::archive::DiskFile;
    using platform::archive::FileException;
    DiskFile file(path, DiskFile::Mode::read);
    // With a length of 2,500,000 the loop copies pieces of 1,000,000, 1,000,000 and 500,000 bytes.
    std::vector<std::uint8_t> piece(static_cast<std::size_t>(std::min<StreamBytes>(length, CS::kCopyPiece)));
    for (StreamBytes left = length; left > 0;) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<StreamBytes>(left, CS::kCopyPiece));
        // A short read means the file is shorter than the length already counted into the record
        // size.
        if (file.read(piece.data(), wanted) != wanted)
            throw FileException(FileException::Cause::generic, 0, path, "the file ended before its length");
        ar_->write_bytes(piece.data(), wanted);
        // The copy receives each piece alongside the stream.
        if (copy) copy->write(piece.data(), wanted);
        left -= static_cast<StreamBytes>(wanted);
    }
}

}  // namespace fv

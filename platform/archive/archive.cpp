/*
 * Reads or writes one binary stream of little-endian numbers, escaped counts and length-prefixed
 * strings over a File through a buffer. The mode is fixed at construction, and each call checks it
 * and throws an ArchiveException naming the file. When loading, buffer_ holds file bytes and
 * [current_, end_) is the unread part; when storing, [0, current_) waits for flush. position() is
 * derived from the file's position and these offsets, so the file must not be moved by others
 * meanwhile. Lengths read from the stream are checked against the remaining file before anything
 * is allocated.
 */
#include "platform/archive/archive.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/text/cp932.h"
#include "platform/text/utf16.h"

namespace platform::archive {
namespace {

template <typename T>
T byte_swap(T v) {
    T out{};
    auto* in = reinterpret_cast<const unsigned char*>(&v);
    auto* o = reinterpret_cast<unsigned char*>(&out);
    // Reverses the bytes: 0x1234 becomes 0x3412.
    for (std::size_t i = 0; i < sizeof(T); ++i) o[i] = in[sizeof(T) - 1 - i];
    return out;
}

template <typename T>
T to_little_endian(T v) {
    // On a little-endian host this is the identity; elsewhere the same swap converts in both
    // directions.
    if constexpr (std::endian::native == std::endian::little)
        return v;
    else
        return byte_swap(v);
}

// Large enough that any number read_le reads, 8 bytes at most, fits in the buffer.
constexpr std::size_t min_buffer_size = 16;

}  // namespace

Archive::Archive(File& file, Mode mode, std::size_t buffer_size)
    : file_(file), mode_(mode), buffer_(std::max(buffer_size, min_buffer_size)) {
    if (is_loading()) {
        // The length is taken once; remaining() and skip() bound themselves by it.
        file_length_ = file_.length();
        loaded_.push_back({});  // index 0: the null object
    }
}

Archive::~Archive() {
    if (is_storing() && !closed_) {
        try {
            flush();
        } catch (...) {
            // A destructor cannot report; close() is the checked way to end.
        }
    }
}

void Archive::fail(ArchiveException::Cause cause) const { throw ArchiveException(cause, file_.name()); }

// ---- raw bytes --------------------------------------------------------------

void Archive::write_bytes(const void* data, std::size_t size) {
    if (!is_storing()) fail(ArchiveException::Cause::generic);
    const auto* in = static_cast<const std::uint8_t*>(data);
    // The buffered bytes go out first, so the file keeps the order of the calls.
    if (size > buffer_.size() - current_) flush();
    // Data as large as the buffer goes straight to the file.
    if (size >= buffer_.size()) {
        file_.write(in, size);
        return;
    }
    std::memcpy(buffer_.data() + current_, in, size);
    current_ += size;
}

// Makes at least `wanted` bytes (at most the buffer's size) available in the
// buffer, or as many as the file still has.
void Archive::fill(std::size_t wanted) {
    const std::size_t unread = end_ - current_;
    if (unread >= wanted) return;
    // The unread bytes are moved to the front so the wanted bytes end up contiguous. Callers ask
    // for less than the buffer's size, so the loop can reach its goal.
    std::memmove(buffer_.data(), buffer_.data() + current_, unread);
    current_ = 0;
    end_ = unread;
    while (end_ < wanted) {
        const std::size_t n = file_.read(buffer_.data() + end_, buffer_.size() - end_);
        if (n == 0) break;
        end_ += n;
    }
}

std::size_t Archive::read_some(void* buffer, std::size_t size) {
    if (!is_loading()) fail(ArchiveException::Cause::generic);
    auto* out = static_cast<std::uint8_t*>(buffer);
    // Buffered bytes are used first; a shorter count is returned only at the end of the file.
    std::size_t done = std::min(size, end_ - current_);
    std::memcpy(out, buffer_.data() + current_, done);
    current_ += done;
    while (done < size) {
        const std::size_t left = size - done;
        if (left >= buffer_.size()) {  // large reads bypass the buffer
            const std::size_t n = file_.read(out + done, left);
            if (n == 0) break;
            done += n;
            continue;
        }
        fill(left);
        const std::size_t n = std::min(left, end_ - current_);
        if (n == 0) break;
        std::memcpy(out + done, buffer_.data() + current_, n);
        current_ += n;
        done += n;
    }
    return done;
}

void Archive::read_bytes(void* buffer, std::size_t size) {
    // Checked before reading, so a stream that is too short fails without a partial read.
    ensure_available(size);
    if (read_some(buffer, size) != size) fail(ArchiveException::Cause::end_of_file);
}

std::string Archive::read_bytes(std::size_t size) {
    // Checked before allocating, so a corrupt length cannot allocate more than the file holds.
    ensure_available(size);
    std::string bytes(size, '\0');
    read_bytes(bytes.data(), size);
    return bytes;
}

// ---- numbers ----------------------------------------------------------------

template <typename T>
void Archive::write_le(T v) {
    v = to_little_endian(v);
    write_bytes(&v, sizeof v);
}

template <typename T>
T Archive::read_le() {
    if (!is_loading()) fail(ArchiveException::Cause::generic);
    if (end_ - current_ < sizeof(T)) fill(sizeof(T));
    if (end_ - current_ < sizeof(T)) fail(ArchiveException::Cause::end_of_file);
    T v;
    std::memcpy(&v, buffer_.data() + current_, sizeof v);
    current_ += sizeof v;
    return to_little_endian(v);
}

void Archive::write_u16(std::uint16_t v) { write_le(v); }
void Archive::write_u32(std::uint32_t v) { write_le(v); }
void Archive::write_u64(std::uint64_t v) { write_le(v); }
void Archive::write_f32(float v) { write_le(std::bit_cast<std::uint32_t>(v)); }
void Archive::write_f64(double v) { write_le(std::bit_cast<std::uint64_t>(v)); }
std::uint8_t Archive::read_u8() { return read_le<std::uint8_t>(); }
std::uint16_t Archive::read_u16() { return read_le<std::uint16_t>(); }
std::uint32_t Archive::read_u32() { return read_le<std::uint32_t>(); }
std::uint64_t Archive::read_u64() { return read_le<std::uint64_t>(); }
float Archive::read_f32() { return std::bit_cast<float>(read_le<std::uint32_t>()); }
double Archive::read_f64() { return std::bit_cast<double>(read_le<std::uint64_t>()); }

// ---- counts -----------------------------------------------------------------

void Archive::write_count(std::uint32_t count) {
    // 0xFFFF is the escape for a 32-bit count: 70000 is written as FF FF, then 70 11 01 00.
    if (count < 0xFFFF) {
        write_u16(static_cast<std::uint16_t>(count));
    } else {
        write_u16(0xFFFF);
        write_u32(count);
    }
}

std::uint32_t Archive::read_count(std::size_t min_element_bytes) {
    const std::uint16_t word = read_u16();
    const std::uint32_t count = word != 0xFFFF ? word : read_u32();
    // Each element needs at least min_element_bytes, so 1000 elements of 8 bytes need 8000 bytes
    // remaining. Dividing the remaining bytes avoids overflow.
    if (min_element_bytes > 0 && count > remaining() / min_element_bytes) fail(ArchiveException::Cause::end_of_file);
    return count;
}

// ---- strings ----------------------------------------------------------------

void Archive::write_string_length(std::uint64_t length) {
    // A single byte below 0xFF; otherwise 0xFF, then a 16-bit length below 0xFFFE (300 gives FF 2C
    // 01). 0xFFFE is kept as the wide marker and 0xFFFF escapes to 32 bits.
    if (length < 0xFF) {
        write_u8(static_cast<std::uint8_t>(length));
    } else if (length < 0xFFFE) {
        write_u8(0xFF);
        write_u16(static_cast<std::uint16_t>(length));
    } else {
        if (length > 0xFFFFFFFFu) fail(ArchiveException::Cause::generic);
        write_u8(0xFF);
        write_u16(0xFFFF);
        write_u32(static_cast<std::uint32_t>(length));
    }
}

std::uint32_t Archive::read_string_length(bool& wide) {
    wide = false;
    std::uint8_t byte = read_u8();
    if (byte < 0xFF) return byte;
    std::uint16_t word = read_u16();
    if (word == 0xFFFE) {  // a wide string: its length follows in the same form
        wide = true;
        byte = read_u8();
        if (byte < 0xFF) return byte;
        word = read_u16();
    }
    if (word < 0xFFFF) return word;
    return read_u32();
}

void Archive::write_mbcs(std::string_view bytes) {
    write_string_length(bytes.size());
    write_bytes(bytes.data(), bytes.size());
}

void Archive::write_string(std::string_view utf8) { write_mbcs(text::to_cp932(utf8, text::Unencodable::Substitute)); }

std::string Archive::read_mbcs() {
    bool wide = false;
    const std::uint32_t length = read_string_length(wide);
    if (!wide) return read_bytes(length);
    // The length counts UTF-16 units, two bytes each.
    ensure_available(std::uint64_t{length} * 2);
    return text::to_cp932(text::utf16le_to_utf8(read_bytes(std::size_t{length} * 2)), text::Unencodable::Substitute);
}

std::string Archive::read_string() {
    bool wide = false;
    const std::uint32_t length = read_string_length(wide);
    if (!wide) return text::from_cp932(read_bytes(length));
    ensure_available(std::uint64_t{length} * 2);
    return text::utf16le_to_utf8(read_bytes(std::size_t{length} * 2));
}

// ---- position ---------------------------------------------------------------

std::uint64_t Archive::position() const {
    // When storing, the buffered bytes still lie ahead of the file's position; when loading, the
    // file has already passed the unread part of the buffer.
    if (is_storing()) return file_.position() + current_;
    return file_.position() - (end_ - current_);
}

std::uint64_t Archive::remaining() const {
    if (!is_loading()) return 0;
    const std::uint64_t at = position();
    return at < file_length_ ? file_length_ - at : 0;
}

void Archive::ensure_available(std::uint64_t size) const {
    if (size == 0) return;
    if (!is_loading() || size > remaining()) fail(ArchiveException::Cause::end_of_file);
}

void Archive::skip(std::int64_t offset) {
    if (!is_loading()) fail(ArchiveException::Cause::generic);
    const auto at = static_cast<std::int64_t>(position());
    if (offset < -at || offset > static_cast<std::int64_t>(file_length_) - at)
        fail(ArchiveException::Cause::end_of_file);
    const auto in_buffer = static_cast<std::int64_t>(current_) + offset;
    // A target inside the buffer only moves current_; otherwise flush seeks the file back to the
    // logical position before the absolute seek.
    if (in_buffer >= 0 && in_buffer <= static_cast<std::int64_t>(end_)) {
        current_ = static_cast<std::size_t>(in_buffer);
        return;
    }
    flush();
    file_.seek(at + offset, File::Origin::begin);
}

void Archive::patch_u32(std::uint64_t at, std::uint32_t value) {
    if (!is_storing()) fail(ArchiveException::Cause::generic);
    const std::uint32_t le = to_little_endian(value);
    // A field still in the buffer is patched there, so that the records of
    // small objects go to the file in bulk rather than one at a time.
    const std::uint64_t buffered_from = file_.position();
    // The four bytes are patched in the buffer only when all of them lie in its written part. With
    // the buffer starting at file offset 100 and current_ 10, offset 104 fits; offset 107 would
    // leave 3 bytes, so the patch goes to the file.
    if (at >= buffered_from && at - buffered_from <= current_ && current_ - (at - buffered_from) >= sizeof le) {
        std::memcpy(buffer_.data() + (at - buffered_from), &le, sizeof le);
        return;
    }
    flush();
    file_.flush();
    const std::uint64_t end = file_.position();
    // The field must lie wholly in what has already been written.
    if (at > end || end - at < 4) fail(ArchiveException::Cause::generic);
    file_.seek(static_cast<std::int64_t>(at), File::Origin::begin);
    file_.write(&le, sizeof le);
    file_.flush();
    // Returning to the end makes later writes append again.
    file_.seek(static_cast<std::int64_t>(end), File::Origin::begin);
}

void Archive::flush() {
    if (is_storing()) {
        if (current_ > 0) file_.write(buffer_.data(), current_);
        current_ = 0;
        return;
    }
    // A loading flush seeks back over the unread bytes, so the file's position matches the
    // archive's.
    if (end_ > current_) file_.seek(-static_cast<std::int64_t>(end_ - current_), File::Origin::current);
    current_ = end_ = 0;
}

void Archive::close() {
    if (closed_) return;
    flush();
    closed_ = true;
}

void Archive::abort() {
    // Buffered data is dropped unwritten, and closed_ keeps the destructor from flushing.
    current_ = end_ = 0;
    closed_ = true;
}

}  // namespace platform::archive

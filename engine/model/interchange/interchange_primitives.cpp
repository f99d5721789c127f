// The primitive encodings of the interchange streams (big-endian numbers,
// colours, UTF-16 strings) and the skipping of records.

#include <array>

#include "engine/base/app_exception.h"
#include "engine/base/engine_strings.h"
#include "engine/model/interchange/interchange_record.h"
#include "engine/model/interchange/interchange_stream.h"
#include "engine/model/interchange/interchange_text.h"

namespace fv {
namespace {

// A short read means the stream ended early, which counts as a format error and not a partial
// value.
void ReadExact(CArchive& ar, void* buffer, std::size_t size) {
    if (ar.read_some(buffer, size) != size) ThrowStreamFormatError();
}

// Unsigned big-endian number of N bytes.
template <std::size_t N>
std::uint64_t ReadBigEndian(CArchive& ar) {
    std::array<std::uint8_t, N> bytes;
    ReadExact(ar, bytes.data(), N);
    std::uint64_t value = 0;
    // Shifts each byte in from the right, so the first byte ends up most significant: the bytes 01
    // 02 give 258.
    for (const std::uint8_t b : bytes) value = value << 8 | b;
    return value;
}

template <std::size_t N>
void WriteBigEndian(CArchive& ar, std::uint64_t value) {
    std::array<std::uint8_t, N> bytes;
    // Fills the buffer from the last byte back to the first, shifting value down one byte each
    // time. 258 with N=2 writes 01 02. Bits above N bytes are dropped.
    for (std::size_t i = N; i-- > 0; value >>= 8) bytes[i] = static_cast<std::uint8_t>(value & 0xFF);
    ar.write_bytes(bytes.data(), N);
}

}  // namespace

void ThrowStreamFormatError() { ThrowAppException(kMsgUnexpectedFileFormat); }

StreamBytes CInterchangeStream::ReadShort(CArchive& ar, std::int16_t& value) {
    // The unsigned value is turned into a signed one: the bytes FF FE give 65534, which the cast
    // makes -2.
    value = static_cast<std::int16_t>(ReadBigEndian<2>(ar));
    return 2;
}

void CInterchangeStream::WriteShort(CArchive& ar, std::int16_t value) {
    WriteBigEndian<2>(ar, static_cast<std::uint16_t>(value));
}

StreamBytes CInterchangeStream::ReadLong(CArchive& ar, std::int32_t& value) {
    value = static_cast<std::int32_t>(ReadBigEndian<4>(ar));
    return 4;
}

void CInterchangeStream::WriteLong(CArchive& ar, std::int32_t value) {
    WriteBigEndian<4>(ar, static_cast<std::uint32_t>(value));
}

StreamBytes CInterchangeStream::ReadInt64(CArchive& ar, std::int64_t& value) {
    value = static_cast<std::int64_t>(ReadBigEndian<8>(ar));
    return 8;
}

void CInterchangeStream::WriteInt64(CArchive& ar, std::int64_t value) {
    WriteBigEndian<8>(ar, static_cast<std::uint64_t>(value));
}

StreamBytes CInterchangeStream::ReadBool(CArchive& ar, bool& value) {
    // Only the lowest bit counts, so a byte of 02 reads as false and 03 as true.
    value = (ReadBigEndian<1>(ar) & 1) != 0;
    return 1;
}

void CInterchangeStream::WriteBool(CArchive& ar, bool value) { ar.write_u8(value ? 1 : 0); }

// The first byte (alpha) carries nothing the engine's colours hold.
StreamBytes CInterchangeStream::ReadColor(CArchive& ar, std::uint32_t& color) {
    const std::uint32_t argb = static_cast<std::uint32_t>(ReadBigEndian<4>(ar));
    const std::uint32_t red = argb >> 16 & 0xFF, green = argb >> 8 & 0xFF, blue = argb & 0xFF;
    // Moves red from the high end of the stream's word to the low byte: the stream bytes FF 11 22
    // 33 give 0x332211.
    color = red | green << 8 | blue << 16;
    return 4;
}

void CInterchangeStream::WriteColor(CArchive& ar, std::uint32_t color) {
    const std::uint32_t red = color & 0xFF, green = color >> 8 & 0xFF, blue = color >> 16 & 0xFF;
    // Alpha is always written as FF, and red, green and blue go out in that order after it.
    WriteBigEndian<4>(ar, 0xFF000000u | red << 16 | green << 8 | blue);
}

// The count is checked against the rest of the stream before any memory is
// taken for the text.
StreamBytes CInterchangeStream::ReadString(CArchive& ar, std::string& text) {
    std::int32_t count = 0;
    ReadLong(ar, count);
    // The count is in 2-byte units. Widening to 64 bits keeps 2*count from overflowing, and a
    // negative count or one beyond the bytes left in the archive is refused.
    if (count < 0 || 2 * static_cast<std::uint64_t>(count) > ar.remaining()) ThrowStreamFormatError();
    std::string units(2 * static_cast<std::size_t>(count), '\0');
    ReadExact(ar, units.data(), units.size());
    text = DecodeInterchangeString(units);
    // A count of 3 reads 6 bytes and returns 10, the 4-byte count included.
    return 4 + static_cast<StreamBytes>(units.size());
}

// Goes through a record writer on this archive, so a lone string is encoded the same way as a
// string inside a record.
void CInterchangeStream::WriteString(CArchive& ar, std::string_view text) { InterchangeRecordWriter(&ar).String(text); }

StreamBytes CInterchangeStream::ReadReserved(CArchive& ar) {
    std::int32_t ignored = 0;
    return ReadLong(ar, ignored);
}

void CInterchangeStream::WriteReserved(CArchive& ar) { WriteLong(ar, 0); }

void CInterchangeStream::SkipRest(CArchive& ar, StreamBytes consumed, StreamBytes declared) {
    // Reading more than the record declared is a format error, not a negative skip.
    if (consumed > declared) ThrowStreamFormatError();
    const StreamBytes rest = declared - consumed;
    if (static_cast<std::uint64_t>(rest) > ar.remaining()) ThrowStreamFormatError();
    // A record that declared 20 bytes, with 12 consumed, has 8 skipped. A rest longer than what
    // the archive holds was refused above.
    if (rest > 0) ar.skip(rest);
}

StreamBytes CInterchangeStream::SkipRecord(CArchive& ar) {
    std::int32_t size = 0;
    ReadLong(ar, size);
    // A negative size is refused by SkipRest, because the 0 consumed is then more than the size.
    SkipRest(ar, 0, size);
    // The total includes the 4-byte size Long itself: a size of 20 returns 24.
    return StreamBytes{size} + 4;
}

StreamBytes CInterchangeStream::StringByteCount(std::string_view text) {
    // Counts only the text's bytes at 2 per UTF-16 unit, without the 4-byte count that ReadString
    // also reads.
    return 2 * static_cast<StreamBytes>(InterchangeUnitCount(text));
}

}  // namespace fv

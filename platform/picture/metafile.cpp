/*
 * Reads EMF and WMF files into a Metafile whose records are spans into the caller's bytes, taking
 * every header field and record through ParamReader's checked reads. ReadEmf starts after the
 * header record and walks size-prefixed records until the end record or the length the header
 * gives. ReadWmf passes over an optional 22-byte placeable header, checks the 18-byte WMF header,
 * then walks records measured in 16-bit words until a zero function. MetafileSize gives the
 * natural size from the EMF frame, the placeable box or a fixed default.
 */
#include "platform/picture/metafile.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "platform/picture/picture_error.h"

namespace platform::picture {
namespace {

constexpr std::uint32_t kEmrHeader = 1;
constexpr std::uint32_t kEmrEof = 14;
constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableSize = 22;
constexpr std::size_t kWmfHeaderSize = 18;

[[noreturn]] void Refuse(const std::string& why) { throw PictureError(PictureFailure::kFormat, why); }

}  // namespace

// `at` is checked first so the subtraction cannot wrap; `count` is then compared with how many
// items fit in what is left, dividing rather than multiplying so a huge count cannot overflow. For
// example, 10 bytes left with size 4 allows a count of 2. A size of 0 divides by 1.
void ParamReader::Need(std::size_t at, std::uint64_t count, std::size_t size) const {
    if (at > bytes_.size() || count > (bytes_.size() - at) / (size == 0 ? 1 : size))
        Refuse("metafile record shorter than its contents");
}

std::uint32_t ParamReader::U32(std::size_t at) const {
    Need(at, 1, 4);
    return std::uint32_t{bytes_[at]} | std::uint32_t{bytes_[at + 1]} << 8 | std::uint32_t{bytes_[at + 2]} << 16 |
           std::uint32_t{bytes_[at + 3]} << 24;
}

std::uint16_t ParamReader::U16(std::size_t at) const {
    Need(at, 1, 2);
    return static_cast<std::uint16_t>(bytes_[at] | bytes_[at + 1] << 8);
}

float ParamReader::F32(std::size_t at) const {
    const std::uint32_t bits = U32(at);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

Metafile ReadEmf(std::span<const std::uint8_t> file) {
    const ParamReader all(file);
    // The fixed header fields read below reach offset 87, so a shorter file counts as cut short
    // (kRead) rather than as the wrong format.
    if (file.size() < 88) throw PictureError(PictureFailure::kRead, "EMF: file shorter than its header");
    if (all.U32(0) != kEmrHeader || all.U32(40) != kEmfSignature) Refuse("EMF: no header");
    const std::uint32_t header_size = all.U32(4);
    if (header_size < 88 || header_size % 4 != 0 || header_size > file.size()) Refuse("EMF: bad header size");
    Metafile mf;
    mf.enhanced = true;
    mf.frame = {all.I32(24), all.I32(28), all.I32(32), all.I32(36)};
    mf.device_cx = all.I32(72);
    mf.device_cy = all.I32(76);
    mf.millimetres_cx = all.I32(80);
    mf.millimetres_cy = all.I32(84);
    if (mf.device_cx <= 0 || mf.device_cy <= 0 || mf.millimetres_cx <= 0 || mf.millimetres_cy <= 0)
        Refuse("EMF: no reference device");
    // The header's own length of the file may not promise more than there is.
    const std::uint32_t bytes = all.U32(48);
    // The header's length is used only when it is nonzero and inside the file. For a 1000-byte
    // file, a stated 800 stops the walk at 800, while 0 or 1200 stops it at 1000.
    const std::size_t end = bytes != 0 && bytes < file.size() ? bytes : file.size();
    std::size_t at = header_size;
    while (at < end) {
        // Fewer than 8 bytes cannot hold a record's type and size.
        if (end - at < 8) throw PictureError(PictureFailure::kRead, "EMF: record head past the end");
        const std::uint32_t type = all.U32(at), size = all.U32(at + 4);
        // The size includes the record's own 8-byte head and is bounded by `end`, so the subspan
        // below stays inside the file.
        if (size < 8 || size % 4 != 0 || size > end - at) Refuse("EMF: record size out of the file");
        if (type == kEmrEof) return mf;
        mf.records.push_back({type, file.subspan(at + 8, size - 8)});
        at += size;
    }
    return mf;  // a missing end record ends the picture where the file ends
}

Metafile ReadWmf(std::span<const std::uint8_t> file) {
    const ParamReader all(file);
    Metafile mf;
    std::size_t at = 0;
    if (file.size() >= 4 && all.U32(0) == kPlaceableKey) {
        if (file.size() < kPlaceableSize) throw PictureError(PictureFailure::kRead, "WMF: placeable header cut");
        mf.placeable = true;
        mf.box = {all.I16(6), all.I16(8), all.I16(10), all.I16(12)};
        mf.units_per_inch = all.U16(14);
        if (mf.units_per_inch == 0) Refuse("WMF: zero units per inch");
        at = kPlaceableSize;
    }
    // `at` is 22 only after the file was shown to be at least 22 bytes long, so this subtraction
    // cannot wrap.
    if (file.size() - at < kWmfHeaderSize) throw PictureError(PictureFailure::kRead, "WMF: header cut");
    const std::uint16_t kind = all.U16(at), header_words = all.U16(at + 2);
    if ((kind != 1 && kind != 2) || header_words != 9) Refuse("WMF: no header");
    mf.object_count = all.U16(at + 10);
    at += kWmfHeaderSize;
    while (at < file.size()) {
        if (file.size() - at < 6) break;  // padding after the last record
        // The record size counts 16-bit words and is widened before doubling so that 0xFFFFFFFF
        // words cannot wrap. For example, 3 words make 6 bytes, the smallest record: a 4-byte size
        // and a 2-byte function.
        const std::uint64_t size = std::uint64_t{all.U32(at)} * 2;
        const std::uint16_t function = all.U16(at + 4);
        // A zero function ends the records and is tested before the size check.
        if (function == 0) return mf;
        if (size < 6 || size > file.size() - at) Refuse("WMF: record size out of the file");
        mf.records.push_back({function, file.subspan(at + 6, static_cast<std::size_t>(size) - 6)});
        at += static_cast<std::size_t>(size);
    }
    return mf;
}

namespace {

// The extent from one edge to the other, kept within 32 bits whatever the
// header says.
std::int32_t Extent(std::int32_t from, std::int32_t to) {
    // Widened to 64 bits before subtracting, so INT32_MIN to INT32_MAX, which is 2^32 - 1, clamps
    // to INT32_MAX instead of overflowing.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{to} - from, INT32_MIN, INT32_MAX));
}

}  // namespace

PictureSize MetafileSize(const Metafile& mf) {
    if (mf.enhanced) return {Extent(mf.frame.left, mf.frame.right), Extent(mf.frame.top, mf.frame.bottom)};
    if (mf.placeable) return {Extent(mf.box.left, mf.box.right), Extent(mf.box.top, mf.box.bottom)};
    return {4800, 6400};
}

}  // namespace platform::picture

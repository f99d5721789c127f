/*
 * Builds the data codewords of a QR symbol from segments already split by mode. ChooseQRVersion
 * finds the smallest version whose data capacity holds the stream's bit length, as QRStreamBits
 * counts it. BuildQRDataCodewords then writes through BitWriter into the caller's vector: an
 * optional Model 1 prefix and structured-append header, each segment's mode indicator, character
 * count and packed data, then the terminator and pad bytes. The version must be fixed before
 * writing, because the width of each count depends on it.
 */
#include "engine/barcode/qr/qr_bitstream.h"

#include <algorithm>

#include "engine/barcode/qr/qr_capacity.h"

namespace fv {
namespace {

// The encoder's stream buffer holds 3808 bytes; a stream longer than 3807
// is refused.
constexpr int kMaxStreamBytes = 3807;

// Indexed by QRMode in the order numeric, alphanumeric, byte, Kanji, and kCountBits uses the same
// column order.
constexpr int kModeIndicator[4] = {0x1, 0x2, 0x4, 0x8};
constexpr int kAppendIndicator = 0x3;

// Character-count bits by mode for versions 1-9, 10-26 and 27-40.
constexpr int kCountBits[3][4] = {{10, 9, 8, 8}, {12, 11, 16, 10}, {14, 13, 16, 12}};

// Version 10 falls in group 1, which gives numeric data 12 count bits.
int VersionGroup(int version) { return version <= 9 ? 0 : version <= 26 ? 1 : 2; }

int DataBits(QRMode mode, int length) {
    switch (mode) {
    case kQRNumeric: {
        constexpr int kRemainder[3] = {0, 4, 7};
        // Three digits take 10 bits, one left over takes 4 and two take 7, so eight digits take 20
        // + 7 = 27.
        return 10 * (length / 3) + kRemainder[length % 3];
    }
    case kQRAlphanumeric: return 11 * (length / 2) + 6 * (length % 2);
    case kQRByte: return 8 * length;
    // Here length counts bytes, and each two-byte character takes 13 bits.
    case kQRKanji: return 13 * (length / 2);
    }
    return 0;
}

int CharacterCount(const QRSegment& segment) { return segment.mode == kQRKanji ? segment.length / 2 : segment.length; }

class BitWriter {
public:
    // The target is cleared first, so the codewords always start empty.
    explicit BitWriter(std::vector<std::uint8_t>& bytes) : bytes_(bytes) { bytes_.clear(); }

    void Append(std::uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            // Each time the bit count reaches a byte boundary a new zero byte starts, and bits
            // fill it from the most significant end.
            if (bit_count_ % 8 == 0) bytes_.push_back(0);
            if ((value >> i) & 1) bytes_.back() |= static_cast<std::uint8_t>(0x80 >> (bit_count_ % 8));
            ++bit_count_;
        }
    }
    int BitCount() const { return bit_count_; }

private:
    std::vector<std::uint8_t>& bytes_;
    int bit_count_ = 0;
};

int AlphanumericValue(std::uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    switch (c) {
    case ' ': return 36;
    case '$': return 37;
    case '%': return 38;
    case '*': return 39;
    case '+': return 40;
    case '-': return 41;
    case '.': return 42;
    case '/': return 43;
    // Any byte not matched above gets 44.
    default: return 44;  // ':'
    }
}

void AppendSegmentData(BitWriter& out, QRMode mode, std::span<const std::uint8_t> bytes) {
    const std::size_t n = bytes.size();
    switch (mode) {
    case kQRNumeric:
        for (std::size_t i = 0; i < n; i += 3) {
            const std::size_t digits = std::min<std::size_t>(3, n - i);
            std::uint32_t value = 0;
            for (std::size_t k = 0; k < digits; ++k) value = value * 10 + (bytes[i + k] - '0');
            // "12345" writes 123 in 10 bits, then 45 in 7.
            out.Append(value, digits == 3 ? 10 : digits == 2 ? 7 : 4);
        }
        break;
    case kQRAlphanumeric:
        for (std::size_t i = 0; i + 1 < n; i += 2)
            out.Append(static_cast<std::uint32_t>(AlphanumericValue(bytes[i]) * 45 + AlphanumericValue(bytes[i + 1])),
                       11);
        if (n % 2 != 0) out.Append(static_cast<std::uint32_t>(AlphanumericValue(bytes[n - 1])), 6);
        break;
    case kQRByte:
        for (const std::uint8_t b : bytes) out.Append(b, 8);
        break;
    case kQRKanji:
        for (std::size_t i = 0; i + 1 < n; i += 2) {
            const int value = bytes[i] << 8 | bytes[i + 1];
            // The double-byte value 0x935F becomes 0x121F, then 0x12 × 0xC0 + 0x1F = 0xD9F,
            // written in 13 bits.
            const int offset = value - (value <= 0x9FFC ? 0x8140 : 0xC140);
            out.Append(static_cast<std::uint32_t>((offset >> 8) * 0xC0 + (offset & 0xFF)), 13);
        }
        break;
    }
}

}  // namespace

int QRCountBits(QRMode mode, int version) { return kCountBits[VersionGroup(version)][mode]; }

int QRStreamBits(std::int32_t model, const QRAppendHeader& header, std::span<const QRSegment> segments, int version) {
    int bits = model == kQRModel1 ? 4 : 0;
    // The structured-append header takes 4 indicator bits, 4 for the index, 4 for the count and 8
    // for parity.
    if (header.present) bits += 20;
    for (const QRSegment& s : segments) bits += 4 + QRCountBits(s.mode, version) + DataBits(s.mode, s.length);
    return bits;
}

QRError ChooseQRVersion(std::int32_t model, std::int32_t level, int requested, const QRAppendHeader& header,
                        std::span<const QRSegment> segments, int& version) {
    auto holds = [&](int v) {
        const QRCapacity capacity = GetQRCapacity(model, v, level);
        return QRStreamBits(model, header, segments, v) <= 8 * QRDataCodewords(model, capacity);
    };
    int minimum = 0;
    // The loop stops at the first version that holds the stream, so minimum stays 0 only when none
    // does.
    for (int v = 1; v <= QRMaxVersion(model) && minimum == 0; ++v)
        if (holds(v)) minimum = v;
    if (minimum == 0) return QRError::kNoVersion;
    if (requested == 0) {
        version = minimum;
        return QRError::kNone;
    }
    // A larger version counts characters in more bits; it must still hold them.
    if (requested < minimum || !holds(requested)) return QRError::kNoVersion;
    version = requested;
    return QRError::kNone;
}

QRError BuildQRDataCodewords(std::int32_t model, int version, std::int32_t level, std::span<const std::uint8_t> data,
                             std::span<const QRSegment> segments, const QRAppendHeader& header,
                             std::vector<std::uint8_t>& codewords) {
    const int stream_bits = QRStreamBits(model, header, segments, version);
    // The stream is rounded up to whole bytes. 30,457 bits need 3808 bytes and are refused.
    if ((stream_bits + 7) / 8 > kMaxStreamBytes) return QRError::kStreamTooLong;
    const int capacity_bits = 8 * QRDataCodewords(model, GetQRCapacity(model, version, level));
    // The version is passed in, so its capacity is checked again here.
    if (stream_bits > capacity_bits) return QRError::kNoVersion;

    BitWriter out(codewords);
    if (model == kQRModel1) out.Append(0, 4);
    if (header.present) {
        out.Append(kAppendIndicator, 4);
        // Index and count are each stored less one in four bits, so each runs from 1 to 16.
        out.Append(static_cast<std::uint32_t>(header.index - 1), 4);
        out.Append(static_cast<std::uint32_t>(header.count - 1), 4);
        out.Append(header.parity, 8);
    }
    for (const QRSegment& s : segments) {
        out.Append(static_cast<std::uint32_t>(kModeIndicator[s.mode]), 4);
        out.Append(static_cast<std::uint32_t>(CharacterCount(s)), QRCountBits(s.mode, version));
        AppendSegmentData(out, s.mode,
                          data.subspan(static_cast<std::size_t>(s.offset), static_cast<std::size_t>(s.length)));
    }
    // The terminator, then zero bits to the byte boundary: a whole zero byte
    // when the terminator ends on one. Then pad bytes, and the stream is cut
    // at the symbol's data codewords.
    out.Append(0, 4);
    out.Append(0, 8 - out.BitCount() % 8);
    // Pad bytes alternate 0xEC and 0x11, because XOR with 0xEC ^ 0x11 swaps one for the other.
    for (std::uint8_t pad = 0xEC; static_cast<int>(codewords.size()) * 8 < capacity_bits; pad ^= 0xEC ^ 0x11)
        codewords.push_back(pad);
    // The terminator and the zero bits can run past the capacity. The resize cuts them off,
    // leaving exactly the data codewords.
    codewords.resize(static_cast<std::size_t>(capacity_bits / 8));
    return QRError::kNone;
}

}  // namespace fv

// Character classes and the segmentation of QR data into mode segments.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/barcode/qr/qr_segments.h"

namespace fv {
namespace {

std::vector<QRSegment> Segments(const std::string& data) {
    return SegmentQRData({reinterpret_cast<const std::uint8_t*>(data.data()), data.size()});
}

// "N4 B1 N4": the modes and byte lengths of the segments.
std::string Describe(const std::vector<QRSegment>& segments) {
    std::string out;
    for (const QRSegment& s : segments)
        out += std::string(out.empty() ? "" : " ") + "NABK"[s.mode] + std::to_string(s.length);
    return out;
}

// Whether every byte of a segment can be written in its mode, and the
// segments cover the data in order.
::testing::AssertionResult Encodable(const std::string& data, const std::vector<QRSegment>& segments) {
    std::size_t at = 0;
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    for (const QRSegment& s : segments) {
        if (static_cast<std::size_t>(s.offset) != at || s.length <= 0)
            return ::testing::AssertionFailure() << "gap or overlap at " << at;
        for (std::size_t i = at; i < at + static_cast<std::size_t>(s.length);) {
            int width = 1;
            const QRMode c = ClassifyQRCharacter(bytes.first(at + s.length), i, width);
            const bool fits = s.mode == kQRByte || c == s.mode || (s.mode == kQRAlphanumeric && c == kQRNumeric);
            if (!fits)
                return ::testing::AssertionFailure() << "byte " << i << " cannot be written in mode " << int{s.mode};
            i += static_cast<std::size_t>(width);
        }
        at += static_cast<std::size_t>(s.length);
    }
    if (at != data.size()) return ::testing::AssertionFailure() << "only " << at << " of " << data.size() << " bytes";
    return ::testing::AssertionSuccess();
}

TEST(QRSegments, CharactersAreClassedByTheirBytes) {
    struct Case {
        std::string data;
        QRMode mode;
        int width;
    };
    const Case cases[] = {
        {"7", kQRNumeric, 1},
        {"Z", kQRAlphanumeric, 1},
        {" ", kQRAlphanumeric, 1},
        {":", kQRAlphanumeric, 1},
        {"a", kQRByte, 1},
        {"#", kQRByte, 1},
        {"\xB1", kQRByte, 1},       // half-width katakana
        {"\x80", kQRByte, 1},       // no lead byte
        {"\x82\xa0", kQRKanji, 2},  // あ
        {"\x81\x40", kQRKanji, 2},  // the first value of the first range
        {"\x9f\xfc", kQRKanji, 2},  // the last value of the first range
        {"\xe0\x40", kQRKanji, 2},
        {"\xeb\xbf", kQRKanji, 2},  // the last value of the second range
        {"\xeb\xc0", kQRByte, 1},   // beyond it
        {"\xa0\x40", kQRByte, 1},   // between the ranges
        {"\x82", kQRByte, 1},       // a lead byte at the end
        // A pair inside the ranges whose second byte is no trail byte would
        // come back from a reader as other bytes.
        {"\x82\x30", kQRByte, 1},
        {"\x89\x05", kQRByte, 1},
        {"\x81\x7f", kQRByte, 1},
        {"\x81\xfd", kQRByte, 1},
    };
    for (const Case& c : cases) {
        int width = 0;
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(c.data.data()), c.data.size());
        EXPECT_EQ(ClassifyQRCharacter(bytes, 0, width), c.mode) << testing::PrintToString(c.data);
        EXPECT_EQ(width, c.width) << testing::PrintToString(c.data);
    }
}

TEST(QRSegments, RunsAreJoinedOrKeptByTheThresholds) {
    struct Case {
        std::string data;
        const char* segments;
    };
    const Case cases[] = {
        {"0123456789", "N10"},
        {"ABC123", "A6"},  // three digits after letters, nothing following
        {"ABC123456", "A9"},
        {"ABC1234567", "A3 N7"},  // seven digits stand alone
        {"abc", "B3"},
        {"\xB1\xB2\xB3", "B3"},  // half-width katakana
        {"abc12", "B5"},
        {"abc123", "B3 N3"},
        {"1234a1234", "N4 B1 N4"},
        {"1234a12", "N4 B3"},
        {"\x8a\xbf\x8e\x9a"
         "12",
         "K4 N2"},  // 漢字12
        {"\x8a\xbf\x8e\x9a\x8a\xbf\x8e\x9a", "K8"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::vector<QRSegment> segments = Segments(c.data);
        EXPECT_EQ(Describe(segments), c.segments) << testing::PrintToString(c.data);
        EXPECT_TRUE(Encodable(c.data, segments)) << testing::PrintToString(c.data);
    }
}

// Every string of up to seven characters of the four classes, and longer
// random ones: the segments cover the data and their modes can carry it.
TEST(QRSegments, EverySegmentCanCarryItsBytes) {
    const std::string alphabet[] = {"1", "A", "a", "\x8a\xbf"};
    for (int length = 1; length <= 7; ++length) {
        int combinations = 1;
        for (int i = 0; i < length; ++i) combinations *= 4;
        for (int n = 0; n < combinations; ++n) {
            std::string data;
            for (int i = 0, k = n; i < length; ++i, k /= 4) data += alphabet[k % 4];
            ASSERT_TRUE(Encodable(data, Segments(data))) << testing::PrintToString(data);
        }
    }
    std::uint32_t state = 99;
    for (int trial = 0; trial < 3000; ++trial) {
        std::string data;
        const int runs = 1 + trial % 12;
        for (int r = 0; r < runs; ++r) {
            state = state * 1664525u + 1013904223u;
            const std::string& c = alphabet[(state >> 10) % 4];
            for (std::uint32_t k = 0; k < 1 + (state >> 16) % 15; ++k) data += c;
        }
        ASSERT_TRUE(Encodable(data, Segments(data))) << testing::PrintToString(data);
    }
}

TEST(QRSegments, BitCostsOfTheFirstVersionGroup) {
    EXPECT_EQ(QRSegmentCost(kQRNumeric, 10), 14 + 30 + 4);
    EXPECT_EQ(QRSegmentCost(kQRNumeric, 11), 14 + 30 + 7);
    EXPECT_EQ(QRSegmentCost(kQRAlphanumeric, 5), 13 + 22 + 6);
    EXPECT_EQ(QRSegmentCost(kQRByte, 3), 12 + 24);
    EXPECT_EQ(QRSegmentCost(kQRKanji, 4), 12 + 26);
}

}  // namespace
}  // namespace fv

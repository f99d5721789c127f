#include "platform/text/cp932_tables.h"

namespace platform::text::detail {

constexpr char16_t kDoubleByteTable[kLeadCount * kTrailCount] = {
#include "platform/text/cp932_double_byte_table.inc"
};

namespace {

constexpr std::array<char16_t, 256> build_single_byte_table() {
    std::array<char16_t, 256> table{};
    for (unsigned b = 0; b < 0x80; ++b) table[b] = static_cast<char16_t>(b);
    for (unsigned b = 0xA1; b <= 0xDF; ++b)  // half-width katakana
        table[b] = static_cast<char16_t>(0xFF61 + (b - 0xA1));
    // The bytes Windows decodes without a character of their own: kept in
    // private-use and control code points so that they survive a round trip.
    table[0x80] = 0x0080;
    table[0xA0] = 0xF8F0;
    table[0xFD] = 0xF8F1;
    table[0xFE] = 0xF8F2;
    table[0xFF] = 0xF8F3;
    return table;
}

// Several pairs decode to the same character (NEC row 13, the IBM extensions
// 0xFA-0xFC and their NEC-selected copies 0xED-0xEE repeat each other and
// some JIS symbols). Encoding picks the form Windows writes: a JIS X 0208 row
// first, then NEC row 13, then the IBM extensions; the 0xED/0xEE copies never.
constexpr int preference(unsigned code) {
    const unsigned lead = code >> 8;
    if (lead == 0x87) return 1;
    if (lead >= 0xFA && lead <= 0xFC) return 2;
    if (lead == 0xED || lead == 0xEE) return 3;
    return 0;
}

constexpr unsigned lead_of_row(int row) { return row < 0x1F ? 0x81 + row : 0xE0 + (row - 0x1F); }

// Characters that other encoders and input methods write for a character of
// this code page: the JIS forms of the wave dash, minus, double vertical line,
// em dash and the cent, pound and not signs, and the yen sign and overline of
// JIS X 0201, which this code page keeps at 0x5C and 0x7E.
struct Variant {
    char16_t from;
    std::uint16_t code;
};
constexpr Variant kVariants[] = {
    {0x301C, 0x8160},  // 〜 -> ～
    {0x2212, 0x817C},  // − -> －
    {0x2016, 0x8161},  // ‖ -> ∥
    {0x2014, 0x815C},  // — -> ―
    {0x00A2, 0x8191},  // ¢ -> ￠
    {0x00A3, 0x8192},  // £ -> ￡
    {0x00AC, 0x81CA},  // ¬ -> ￢
    {0x00A5, 0x005C},  // ¥ -> 0x5C
    {0x203E, 0x007E},  // ‾ -> 0x7E
};

constexpr std::array<std::uint16_t, 0x10000> build_encode_table() {
    std::array<std::uint16_t, 0x10000> table{};
    for (int row = 0; row < kLeadCount; ++row) {
        for (int column = 0; column < kTrailCount; ++column) {
            const char16_t c = kDoubleByteTable[row * kTrailCount + column];
            if (c == 0) continue;
            const auto code = static_cast<std::uint16_t>(lead_of_row(row) << 8 | (kFirstTrail + column));
            std::uint16_t& slot = table[c];
            if (slot == 0 || preference(code) < preference(slot)) slot = code;
        }
    }
    const auto singles = build_single_byte_table();
    for (unsigned b = 0; b < 256; ++b) {
        if (lead_row(static_cast<unsigned char>(b)) < 0) table[singles[b]] = static_cast<std::uint16_t>(b);
    }
    for (const Variant& v : kVariants) {
        if (table[v.from] != 0) throw "a variant shadows a character of the code page";  // fails the build
        table[v.from] = v.code;
    }
    return table;
}

}  // namespace

constinit const std::array<char16_t, 256> kSingleByteTable = build_single_byte_table();
constinit const std::array<std::uint16_t, 0x10000> kEncodeTable = build_encode_table();

}  // namespace platform::text::detail

/*
 * Turns base64 text into bytes four characters at a time: white space is skipped, padding and
 * unknown characters fill a slot as zero, and a group holding k characters other than padding
 * emits k - 1 bytes.
 */
#include "engine/xmldoc/base64_decoder.h"

#include <array>
#include <cstdint>

namespace fv {
namespace {

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::uint32_t SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<std::uint32_t>(c - 'A');
    if (c >= 'a' && c <= 'z') return static_cast<std::uint32_t>(c - 'a' + 26);
    if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0' + 52);
    if (c == '+') return 62;
    if (c == '/') return 63;
    return 0;
}

void EmitGroup(const std::array<std::uint32_t, 4>& c, int counted, std::string& out) {
    if (counted > 1) out.push_back(static_cast<char>((c[0] << 2) + (c[1] >> 4)));
    if (counted > 2) out.push_back(static_cast<char>((c[1] << 4) + (c[2] >> 2)));
    if (counted > 3) out.push_back(static_cast<char>((c[2] << 6) + c[3]));
}

}  // namespace

std::string CBase64Decoder::Decode(std::string_view text) const {
    std::string out;
    out.reserve(text.size() / 4 * 3 + 3);
    std::array<std::uint32_t, 4> group{};
    int filled = 0, counted = 0;
    for (const char c : text) {
        if (IsWhiteSpace(c)) continue;
        // Padding fills a slot without being counted, so "QQ==" has counted 2 and emits one byte,
        // (16 << 2) + (16 >> 4) = 65.
        group[filled++] = c == '=' ? 0 : SextetOf(c);
        if (c != '=') ++counted;
        if (filled == 4) {
            EmitGroup(group, counted, out);
            group = {};
            filled = counted = 0;
        }
    }
    // A short last group still emits its bytes, and the reset at each group's end leaves its
    // unused slots at zero.
    if (filled > 0) EmitGroup(group, counted, out);
    return out;
}

}  // namespace fv

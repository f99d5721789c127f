// The UTF-8 <-> UTF-16 codec against Python's codecs: a table of edge cases
// (basic-plane edges, surrogate pairs, lone surrogates, malformed UTF-8) in
// both directions and both policies, and every scalar value both ways.
//
// Python states the policies with error handlers of its own: a lone
// surrogate unit becomes "?", and (Replace) each byte that starts no
// well-formed UTF-8 sequence becomes U+FFFD, reading going on with the next
// byte.

#include "platform/text/utf16.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "python_oracle.h"

namespace platform::text {
namespace {

using testing::run_python;
using testing::to_hex;

std::string little_endian(std::u16string_view units) {
    std::string bytes;
    for (const char16_t u : units) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    return bytes;
}

std::u16string units_of(std::string_view little_endian_bytes) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < little_endian_bytes.size(); i += 2)
        units += static_cast<char16_t>(static_cast<unsigned char>(little_endian_bytes[i]) |
                                       static_cast<unsigned char>(little_endian_bytes[i + 1]) << 8);
    return units;
}

constexpr char kPolicies[] = R"(
import codecs, sys
codecs.register_error('unit', lambda e: ('?', e.start + 2))
codecs.register_error('byte', lambda e: ('\ufffd', e.start + 1))
)";

// Per input line "8 <hex>": "<strict> <replace>", where strict is the
// UTF-16LE hex or "E<offset of the first malformed byte>". Per line
// "16 <hex of UTF-16LE>": the UTF-8 hex.
constexpr char kTableScript[] = R"(
for line in sys.stdin:
    kind, _, data = line.strip().partition(' ')
    data = bytes.fromhex(data)
    if kind == '8':
        try:
            strict = data.decode('utf-8').encode('utf-16-le').hex() or '-'
        except UnicodeDecodeError as e:
            strict = 'E%d' % e.start
        print(strict, data.decode('utf-8', 'byte').encode('utf-16-le').hex() or '-')
    else:
        print(data.decode('utf-16-le', 'unit').encode('utf-8').hex() or '-')
)";

std::string hex_or_dash(std::string_view bytes) { return bytes.empty() ? "-" : to_hex(bytes); }

TEST(Utf16, EdgeCasesAgreeWithPython) {
    const std::vector<std::string> utf8_cases = {
        "",
        "A",
        "\x7F",
        "\xC2\x80",          // U+0080
        "\xDF\xBF",          // U+07FF
        "\xE0\xA0\x80",      // U+0800
        "\xED\x9F\xBF",      // U+D7FF, below the surrogates
        "\xEE\x80\x80",      // U+E000, above them
        "\xEF\xBF\xBD",      // U+FFFD
        "\xEF\xBF\xBF",      // U+FFFF
        "\xF0\x90\x80\x80",  // U+10000, the first pair
        "\xF4\x8F\xBF\xBF",  // U+10FFFF, the last
        "花束\xF0\x9F\x8C\xB8 ｶﾅ\r\n",
        "\x80",              // a continuation byte alone
        "\xC0\xAF",          // overlong
        "\xC1\xBF",          // overlong
        "\xE0\x80\xAF",      // overlong
        "\xF0\x8F\xBF\xBF",  // overlong
        "\xED\xA0\x80",      // an encoded surrogate
        "\xED\xBF\xBF",      // an encoded surrogate
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "\xF5\x80\x80\x80",  // no lead byte
        "\xFF",              // no lead byte
        "a\xC3",             // truncated at the end
        "\xE3\x81",          // truncated
        "\xE3\x81"
        "A",                     // truncated before ASCII
        "\xF0\x9F\x8C",          // a truncated pair
        "\xE3\x81\x82\xE3\x81",  // a whole character, then a truncated one
    };
    const std::vector<std::u16string> utf16_cases = {
        u"",
        u"A\u00FF\u0100\u07FF\u0800\uD7FF\uE000\uFEFF\uFFFF",
        {0xD83C, 0xDF38},          // a pair
        {0xD800, 0xDC00},          // U+10000
        {0xDBFF, 0xDFFF},          // U+10FFFF
        {0xD800},                  // a high surrogate at the end
        {0xD800, 0x0041},          // a high surrogate before a letter
        {0xDC00},                  // a low surrogate alone
        {0xDC00, 0xD800},          // a pair the wrong way round
        {0xD800, 0xD800, 0xDC00},  // two highs, then a low: the second pairs
        {0x0041, 0xDFFF, 0x0042},
    };
    std::ostringstream input;
    for (const std::string& c : utf8_cases) input << "8 " << to_hex(c) << "\n";
    for (const std::u16string& c : utf16_cases) input << "16 " << to_hex(little_endian(c)) << "\n";
    std::istringstream python(run_python(std::string(kPolicies) + kTableScript, input.str()));

    for (const std::string& c : utf8_cases) {
        std::string strict, replace;
        ASSERT_TRUE(python >> strict >> replace);
        std::string ours_strict;
        try {
            ours_strict = hex_or_dash(little_endian(utf8_to_utf16(c)));
        } catch (const TextError& e) {
            const std::string what = e.what();
            ours_strict = "E" + what.substr(what.rfind(' ') + 1);
        }
        EXPECT_EQ(ours_strict, strict) << to_hex(c);
        EXPECT_EQ(hex_or_dash(little_endian(utf8_to_utf16(c, Malformed::Replace))), replace) << to_hex(c);
    }
    for (const std::u16string& c : utf16_cases) {
        std::string expected;
        ASSERT_TRUE(python >> expected);
        EXPECT_EQ(hex_or_dash(utf16_to_utf8(c)), expected) << to_hex(little_endian(c));
        EXPECT_EQ(hex_or_dash(utf16le_to_utf8(little_endian(c))), expected) << to_hex(little_endian(c));
    }
}

TEST(Utf16, LittleEndianBytesIgnoreAnOddLastByte) {
    EXPECT_EQ(utf16le_to_utf8(std::string("A\0B", 3)), "A");
    EXPECT_EQ(utf16le_to_utf8(std::string("\x3C\xD8\x38\xDF\x42", 5)), "\xF0\x9F\x8C\xB8");
    EXPECT_EQ(utf16le_to_utf8(""), "");
}

// Every scalar value, in order, as Python encodes it: both directions give
// Python's bytes exactly.
TEST(Utf16, EveryScalarValueBothWays) {
    const std::string output = run_python(R"(
import sys
text = ''.join(map(chr, [*range(0xD800), *range(0xE000, 0x110000)]))
utf8, utf16 = text.encode('utf-8'), text.encode('utf-16-le')
sys.stdout.buffer.write(b'%d\n' % len(utf8) + utf8 + utf16)
)");
    const std::size_t newline = output.find('\n');
    ASSERT_NE(newline, std::string::npos);
    const std::size_t utf8_size = std::stoul(output.substr(0, newline));
    const std::string_view utf8 = std::string_view(output).substr(newline + 1, utf8_size);
    const std::string_view utf16 = std::string_view(output).substr(newline + 1 + utf8_size);
    ASSERT_EQ(utf16.size(), 2 * (0x110000 - 0x800 + 0x100000));  // one unit each, two beyond the basic plane

    EXPECT_TRUE(utf8_to_utf16(utf8) == units_of(utf16));
    EXPECT_TRUE(utf16le_to_utf8(utf16) == utf8);
    EXPECT_TRUE(utf16_to_utf8(units_of(utf16)) == utf8);
    std::string one_by_one;
    for (std::size_t pos = 0; pos < utf8.size();) append_utf8(one_by_one, next_code_point(utf8, pos));
    EXPECT_TRUE(one_by_one == utf8);
}

}  // namespace
}  // namespace platform::text

#include "engine/model/interchange/interchange_text.h"

#include <array>
#include <cstdint>

#include "platform/archive/utf16.h"
#include "platform/text/cp932.h"

namespace fv {
namespace {

struct Substitution {
    char16_t target;
    std::array<char16_t, 4> alternates;  // 0: an empty slot
};

// Searched in this order; the first row that lists a unit wins.
constexpr std::array<Substitution, 7> kSubstitutions{{
    {u'\u30FB', {u'\u00B7', u'\u2022', u'\u2219', u'\u22C5'}},  // katakana middle dot
    {u'\uFF0D', {u'\u2212', 0, 0, 0}},                          // full-width hyphen-minus
    {u'\u2015', {u'\u2012', u'\u2013', u'\u2014', 0}},          // horizontal bar
    {u'\uFF5E', {u'\u301C', u'\u223C', u'\u223E', 0}},          // full-width tilde
    {u'\u2225', {u'\u2016', 0, 0, 0}},                          // parallel to
    {u'\uFF5C', {u'\u2223', 0, 0, 0}},                          // full-width vertical line
    {u'\u25EF', {u'\u20DD', 0, 0, 0}},                          // large circle
}};

constexpr char16_t kCarriageReturn = u'\r';
constexpr char16_t kLineFeed = u'\n';
constexpr char32_t kReplacement = 0xFFFD;  // has no code-page form: becomes the substitute

std::string_view UpToNul(std::string_view text) {
    const std::size_t nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}

bool IsAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The code point at `pos`, moving past it. A byte that does not start a
// well-formed sequence is answered as U+FFFD and passed over alone.
char32_t NextCodePoint(std::string_view s, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(pos);
    int length = 0;
    char32_t c = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (b0 < 0x80) {
        ++pos;
        return b0;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2, c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3, c = b0 & 0x0F;
        if (b0 == 0xE0) low = 0xA0;   // overlong
        if (b0 == 0xED) high = 0x9F;  // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4, c = b0 & 0x07;
        if (b0 == 0xF0) low = 0x90;   // overlong
        if (b0 == 0xF4) high = 0x8F;  // beyond U+10FFFF
    }
    if (length == 0 || s.size() - pos < static_cast<std::size_t>(length)) {
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char b = byte(pos + i);
        if (i == 1 ? (b < low || b > high) : (b & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        c = (c << 6) | (b & 0x3F);
    }
    pos += length;
    return c;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// What the text is once it has passed through code page 932, after the
// substitutions (which must come first: the code page lacks the alternates).
std::string ThroughCodePage(std::string_view text) {
    std::string prepared;
    prepared.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t c = NextCodePoint(text, pos);
        if (c < 0x10000) c = SubstituteInterchangeChar(static_cast<char16_t>(c));
        AppendUtf8(prepared, c);
    }
    using platform::text::Unencodable;
    return platform::text::from_cp932(platform::text::to_cp932(prepared, Unencodable::Substitute));
}

void AppendBigEndian(std::string& out, char16_t unit) {
    out += static_cast<char>(unit >> 8);
    out += static_cast<char>(unit & 0xFF);
}

}  // namespace

char16_t SubstituteInterchangeChar(char16_t unit) {
    if (unit < 0x00B7) return unit;  // below every alternate
    for (const Substitution& row : kSubstitutions)
        for (const char16_t alternate : row.alternates)
            if (alternate != 0 && alternate == unit) return row.target;
    return unit;
}

std::string EncodeInterchangeString(std::string_view text) {
    text = UpToNul(text);
    std::string out;
    out.reserve(2 * text.size());
    if (IsAscii(text)) {
        for (const char c : text)
            if (c != '\r') AppendBigEndian(out, static_cast<char16_t>(c));
        return out;
    }
    // Code page 932 maps into the basic plane only, so every character is
    // one code unit.
    const std::string shown = ThroughCodePage(text);
    for (std::size_t pos = 0; pos < shown.size();) {
        const char32_t c = NextCodePoint(shown, pos);
        if (c != kCarriageReturn) AppendBigEndian(out, static_cast<char16_t>(c));
    }
    return out;
}

// Every character (and every byte that is not UTF-8) becomes exactly one
// character of the code page and so one code unit: counting needs no
// conversion.
std::size_t InterchangeUnitCount(std::string_view text) {
    text = UpToNul(text);
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size();) count += NextCodePoint(text, pos) != kCarriageReturn;
    return count;
}

std::string DecodeInterchangeString(std::string_view big_endian) {
    // Little-endian units for the UTF-16 converter, with the substitutions
    // made and every LF preceded by a CR.
    std::string units;
    units.reserve(big_endian.size() + 16);
    bool ascii = true;
    for (std::size_t i = 0; i + 1 < big_endian.size(); i += 2) {
        char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(big_endian[i]) << 8 |
                                              static_cast<unsigned char>(big_endian[i + 1]));
        if (unit == 0) break;
        unit = SubstituteInterchangeChar(unit);
        ascii = ascii && unit < 0x80;
        if (unit == kLineFeed) units.append({static_cast<char>(kCarriageReturn), '\0'});
        units += static_cast<char>(unit & 0xFF);
        units += static_cast<char>(unit >> 8);
    }
    std::string text = platform::archive::utf16le_to_utf8(units);
    return ascii ? text : ThroughCodePage(text);
}

}  // namespace fv

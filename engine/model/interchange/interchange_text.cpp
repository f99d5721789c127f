#include "engine/model/interchange/interchange_text.h"

#include <cstdint>

#include "platform/text/cp932.h"
#include "platform/text/cp932_spelling.h"
#include "platform/text/utf16.h"

namespace fv {
namespace {

constexpr char16_t kCarriageReturn = u'\r';
constexpr char16_t kLineFeed = u'\n';

using platform::text::Malformed;
using platform::text::next_code_point;

std::string_view UpToNul(std::string_view text) {
    const std::size_t nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}

bool IsAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// What the text is once it has passed through code page 932, after the
// substitutions (which must come first: the code page lacks the
// alternates). A byte that is not UTF-8 becomes U+FFFD, which the code page
// lacks too.
std::string ThroughCodePage(std::string_view text) {
    std::string prepared;
    prepared.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = next_code_point(text, pos, Malformed::Replace);
        platform::text::append_utf8(prepared, platform::text::cp932_spelling(c));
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
    return static_cast<char16_t>(platform::text::cp932_spelling(unit));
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
    for (const char16_t unit : platform::text::utf8_to_utf16(ThroughCodePage(text)))
        if (unit != kCarriageReturn) AppendBigEndian(out, unit);
    return out;
}

// Every character (and every byte that is not UTF-8) becomes exactly one
// character of the code page and so one code unit: counting needs no
// conversion.
std::size_t InterchangeUnitCount(std::string_view text) {
    text = UpToNul(text);
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size();)
        count += next_code_point(text, pos, Malformed::Replace) != kCarriageReturn;
    return count;
}

std::string DecodeInterchangeString(std::string_view big_endian) {
    // The units with the substitutions made and every LF preceded by a CR.
    std::u16string units;
    units.reserve(big_endian.size() / 2 + 8);
    bool ascii = true;
    for (std::size_t i = 0; i + 1 < big_endian.size(); i += 2) {
        char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(big_endian[i]) << 8 |
                                              static_cast<unsigned char>(big_endian[i + 1]));
        if (unit == 0) break;
        unit = SubstituteInterchangeChar(unit);
        ascii = ascii && unit < 0x80;
        if (unit == kLineFeed) units += kCarriageReturn;
        units += unit;
    }
    std::string text = platform::text::utf16_to_utf8(units);
    return ascii ? text : ThroughCodePage(text);
}

}  // namespace fv

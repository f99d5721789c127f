#include "engine/format/format_mask_text.h"

#include "platform/text/cp932.h"

namespace fv {
namespace {

// The byte length of the UTF-8 character starting with `lead`, or 0 for a
// byte that starts none.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The code-page-932 width of one character, 0 when the bytes are no
// well-formed UTF-8 character.
std::size_t Cp932Width(std::string_view character) {
    try {
        return platform::text::cp932_width(character);
    } catch (const platform::text::TextError&) {
        return 0;
    }
}

// U+FF41-U+FF5A (ａ-ｚ) are EF BD 81-9A; their capitals U+FF21-U+FF3A are
// EF BC A1-BA.
constexpr unsigned char kFullWidthLowerLead2 = 0xBD;
constexpr unsigned char kFullWidthUpperLead2 = 0xBC;

}  // namespace

std::string UpperCaseMask(std::string_view mask) {
    std::string out(mask);
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto byte = [&](std::size_t k) { return static_cast<unsigned char>(out[k]); };
        if (byte(i) >= 'a' && byte(i) <= 'z') {
            out[i] = static_cast<char>(byte(i) - 'a' + 'A');
        } else if (byte(i) == 0xEF && i + 2 < out.size() && byte(i + 1) == kFullWidthLowerLead2 &&
                   byte(i + 2) >= 0x81 && byte(i + 2) <= 0x9A) {
            out[i + 1] = static_cast<char>(kFullWidthUpperLead2);
            out[i + 2] = static_cast<char>(byte(i + 2) - 0x81 + 0xA1);
            i += 2;
        }
    }
    return out;
}

std::string GroupThousands(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0 && (text.size() - i) % 3 == 0) out += ',';
        out += text[i];
    }
    return out;
}

std::vector<MaskChar> SplitMaskChars(std::string_view text) {
    std::vector<MaskChar> chars;
    chars.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t length = SequenceLength(static_cast<unsigned char>(text[pos]));
        std::size_t width = 1;
        if (length > 1) {
            width = length <= text.size() - pos ? Cp932Width(text.substr(pos, length)) : 0;
            if (width == 0) length = 1;  // a stray byte stands alone
        }
        if (length == 0) length = 1;
        chars.push_back({text.substr(pos, length), width == 2});
        pos += length;
    }
    return chars;
}

}  // namespace fv

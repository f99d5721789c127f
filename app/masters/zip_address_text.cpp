/*
 * Counts and positions UTF-8 text by code point: a byte starts a character unless it is a
 * continuation byte. Prefecture_Of uses byte_offset to start its search for 県 at the third
 * character. It uses Char_Length to turn the prefecture it finds into the position where the rest
 * of the address starts.
 */
#include "app/masters/zip_address_text.h"

#include <array>

namespace orvane {

namespace {

// UTF-8 continuation bytes have the top bits 10.
bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The byte offset of character `position` (from 1); the text's size when
// the text is shorter.
std::size_t byte_offset(std::string_view text, std::size_t position) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (is_continuation(static_cast<unsigned char>(text[i]))) continue;
        // In "神奈川県", where each character takes three bytes, position 3 gives byte 6, the start of
        // 川.
        if (++chars == position) return i;
    }
    return text.size();
}

}  // namespace

std::size_t Char_Length(std::string_view text) {
    std::size_t n = 0;
    for (char c : text)
        if (!is_continuation(static_cast<unsigned char>(c))) ++n;
    return n;
}

std::string Address_One_Line(std::string_view address) {
    std::string t(address);
    // "A\r\nB" becomes "A\nB" here and "AB" in the next loop.
    for (std::size_t at; (at = t.find("\r\n")) != std::string::npos;) t.erase(at, 1);
    for (std::size_t at; (at = t.find('\n')) != std::string::npos;) t.erase(at, 1);
    return t;
}

Address_Prefecture Prefecture_Of(std::string_view text) {
    static constexpr std::array<std::string_view, 4> kWholeNames = {"東京都", "大阪府", "京都府", "北海道"};
    for (std::string_view name : kWholeNames)
        if (text.find(name) != std::string_view::npos) return {std::string(name), 4};

    constexpr std::string_view kKen = "県";
    // For "神奈川県横浜市" the search starts at byte 6 and finds 県 at byte 9, so the name is "神奈川県" (4
    // characters) and the rest starts at 5; for "石川県", 県 is itself character 3.
    const std::size_t from = byte_offset(text, 3);
    const std::size_t at = text.find(kKen, from);
    if (at == std::string_view::npos) return {};
    const std::string_view name = text.substr(0, at + kKen.size());
    return {std::string(name), Char_Length(name) + 1};
}

}  // namespace orvane

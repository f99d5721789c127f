#pragma once
// The address text as the postal-code search reads it: one line, and the
// prefecture named at its start. Lengths and positions are in characters
// (code points), counted from 1, as the user sees them.

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane {

// The number of characters of a UTF-8 text.
std::size_t Char_Length(std::string_view text);

// The address with its line breaks taken out: the CR of every CR LF pair,
// then every LF; the lines are joined without a separator. A CR that never
// stands before a LF stays.
std::string Address_One_Line(std::string_view address);

// The prefecture an address names and where the rest of it starts.
struct Address_Prefecture {
    std::string name;      // empty when none is recognised
    std::size_t rest = 1;  // the character after the prefecture
    bool operator==(const Address_Prefecture&) const = default;
};

// 東京都, 大阪府, 京都府 or 北海道 anywhere in the text (in that order of
// precedence; the rest starts at character 4); else the text up to the
// first "県" at or after character 3; else no prefecture.
Address_Prefecture Prefecture_Of(std::string_view text);

}  // namespace orvane

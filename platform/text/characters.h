#pragma once
// Texts counted and cut by character (code point), the unit every limit of
// the program counts in: a character beyond the basic plane is one, as
// much as "あ" or "a", and a cut never splits one. A cut of a text a shop
// typed also keeps each visible character whole ("ｶﾞ", CR LF): that is
// box_left of platform/forms/box_characters.h.

#include <cstddef>
#include <string_view>

namespace platform::text {

// The characters of a UTF-8 text; a malformed byte counts as one.
std::size_t character_count(std::string_view utf8);

// The first `count` characters of a UTF-8 text (all of it when it is
// shorter); a malformed byte counts as one character and is kept as it is.
std::string_view left_characters(std::string_view utf8, std::size_t count);

}  // namespace platform::text

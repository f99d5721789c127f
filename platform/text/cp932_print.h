#pragma once
// Text as code page 932 prints it.
//
// Report forms and documents hold their text in code page 932, yet a text
// the shop already holds may have characters beyond it (stored by an
// earlier version, received with a database from elsewhere). Such a text
// prints all the same, one visible character (grapheme cluster) at a time:
// - a character with its combining marks that the code page has as one
//   character is that character ("カ" U+3099 is "ガ");
// - a character of several spellings takes the code page's, a no-break
//   space is a space and a non-breaking hyphen the hyphen-minus
//   (cp932_printed_spelling, cp932_spelling.h);
// - invisible format characters (zero-width spaces and joiners, direction
//   marks, the byte-order mark, variation selectors) draw nothing and go:
//   "葛" with an ideographic variation selector prints as "葛";
// - any other visible character still beyond the code page is one stand-in
//   (kStandIn), however many code points it is made of: "❤️" with its
//   selector, or a family of emoji joined by zero-width joiners, is one.
//
// Clusters, composition and the invisible characters are Unicode's, from
// ICU.

#include <string>
#include <string_view>
#include <vector>

namespace platform::text {

// Whether `c` is an invisible format character (a default-ignorable code
// point of Unicode): nothing a printed text shows.
bool is_invisible_character(char32_t c);

// The text with each visible character that code page 932 lacks as spelt
// but has composed, composed ("カ" U+3099 -> "ガ"); nothing else changes.
// Throws TextError for invalid UTF-8.
std::string cp932_composed(std::string_view utf8);

// The text as it prints (above): every character of the result has a
// code-page-932 form. A byte that is not UTF-8 is a character beyond the
// code page.
std::string cp932_printed(std::string_view utf8);

// The visible characters of a text that print as a stand-in, each once, in
// the order they first come.
std::vector<std::string> cp932_stand_ins(std::string_view utf8);

}  // namespace platform::text

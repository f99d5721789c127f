#pragma once
// Where a text laid out by words may go on on a new line: after a
// full-width character, a space or a hyphen-minus. Any other run of
// half-width characters (Latin letters and digits, half-width katakana) is
// a word, kept on one line unless it is longer than the line. Japanese text
// in full-width characters may so break between any two characters, as it
// must. The report engine's word wrap breaks by this rule, and the program
// cuts a text over the lines of a form by it.

namespace platform::text {

// `full_width`: a double-byte character of code page 932; `first` its
// first byte (the character itself when it is half-width).
constexpr bool may_break_after(bool full_width, char first) { return full_width || first == ' ' || first == '-'; }

}  // namespace platform::text

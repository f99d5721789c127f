#pragma once
// Where a text laid out by words may go on on a new line: after Japanese
// text (a full-width character, a half-width katakana or Japanese
// punctuation mark), which may so break between any two characters, as it
// must, and after a space or a hyphen-minus. Any other run of half-width
// characters (Latin letters, digits) is a word, kept on one line unless it
// is longer than the line. A half-width voiced or semi-voiced sound mark
// never begins a line: it belongs to the katakana before it. The report
// engine's word wrap breaks by this rule, and the program cuts a text over
// the lines of a form by it. Characters are given by their first byte in
// code page 932.

namespace platform::text {

// A half-width katakana or Japanese punctuation mark.
constexpr bool is_half_width_kana(unsigned char first) { return first >= 0xA1 && first <= 0xDF; }

// Whether a line may begin with the character: any but a half-width sound
// mark.
constexpr bool may_break_before(unsigned char first) { return first != 0xDE && first != 0xDF; }

// Whether a line may break after a character (a double-byte one when
// `full_width`) before the character whose first byte is `next` (0 at the
// end of the text).
constexpr bool may_break_after(bool full_width, unsigned char first, unsigned char next) {
    return (full_width || is_half_width_kana(first) || first == ' ' || first == '-') && may_break_before(next);
}

}  // namespace platform::text

#pragma once
// Characters as the text boxes take, count and cut them.
//
// A box takes only what the program can print: its report forms and
// documents hold text in code page 932, drawn with the installed fonts, so
// a character beyond that code page (𠮷, an emoji), one no installed font
// draws, a user-defined character (U+E000-U+F8FF, whatever font draws its
// code here) and an invisible format character (a byte-order mark, a
// zero-width space or joiner, a direction mark, a variation selector) are
// refused where they are typed, pasted or dropped, and the clerk is told
// which and why. A character typed or pasted with its combining marks is
// taken as the one character of the code page they make ("カ" U+3099 is
// "ガ"), and one the code page spells otherwise in the spelling the print
// gives it (platform/text/cp932_spelling.h: a no-break space as a space,
// an en dash as "―", a bullet or a middle dot as "・", a non-breaking
// hyphen as "-").
//
// Maximum lengths count characters (code points): a character beyond the
// basic plane (a surrogate pair in the box's text) is one. A cut falls
// between whole visible characters (grapheme clusters: "ｶﾞ" of a
// half-width katakana and its voiced mark, CR LF, a letter and its accent),
// never inside one, so a text is never longer than its limit.

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

class QWidget;

namespace platform::forms {

// The code units of the character at `i` (inside the text): 2 for a
// surrogate pair, else 1.
qsizetype box_character_units(QStringView text, qsizetype i);

// The characters of a text; a lone surrogate counts as one.
int box_characters(QStringView text);

// The longest start of a text of at most `count` characters that ends
// between two visible characters (all of it when it is shorter).
QString box_left(const QString& text, int count);
// The same for a UTF-8 text (a stored value cut as its box cuts it).
std::string box_left(std::string_view utf8, int count);

// Whether a box takes a character. Control characters are left to each
// box's own rules.
bool box_takes(char32_t c);

// `text` composed, in the code page's spellings and without the characters
// a box does not take; each of those is added once to `refused`.
QString box_taken(const QString& text, QString& refused);

// Tells the clerk that `box` left out the characters `refused`, and why, in
// a message shown once the event that brought them has been handled.
void tell_refused(QWidget* box, const QString& refused);

// A text the shop already holds (stored before the boxes refused such
// characters, or received from elsewhere) still prints, each character
// beyond code page 932 as a stand-in (platform/text/cp932_print.h). The
// word that names those characters, as the boxes name what they refuse
// ("「𠮷」(U+20BB7)は印刷できない文字のため、「?」で印刷されます。"); empty
// when the text prints as it is.
QString stand_in_word(const QString& text);
// Shows that word beside `near` once the event in hand has been handled;
// nothing for a text that prints as it is.
void tell_stand_ins(QWidget* near, const QString& text);

}  // namespace platform::forms

#pragma once
// Characters as the text boxes take, count and cut them.
//
// A box takes only what the program can print: its report forms and
// documents hold text in code page 932, drawn with the installed fonts, so
// a character beyond that code page (𠮷, an emoji) or one no installed
// font draws (a user-defined code) is refused where it is typed, pasted
// or dropped, and the clerk is told which and why.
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

// `text` without the characters a box does not take; each of those is
// added once to `refused`.
QString box_taken(const QString& text, QString& refused);

// Tells the clerk that `box` left out the characters `refused`, and why, in
// a message shown once the event that brought them has been handled.
void tell_refused(QWidget* box, const QString& refused);

}  // namespace platform::forms

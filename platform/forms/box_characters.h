#pragma once
// Characters as the text boxes' maximum lengths count them: a character
// beyond the basic plane (a surrogate pair in the box's text) is one, and
// a cut never leaves half of one.

#include <QString>
#include <QStringView>

namespace platform::forms {

// The code units of the character at `i` (inside the text): 2 for a
// surrogate pair, else 1.
qsizetype box_character_units(QStringView text, qsizetype i);

// The characters of a text; a lone surrogate counts as one.
int box_characters(QStringView text);

// The first `count` characters of a text (all of it when it is shorter).
QString box_left(const QString& text, int count);

}  // namespace platform::forms

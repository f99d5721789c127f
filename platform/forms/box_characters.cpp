#include "platform/forms/box_characters.h"

namespace platform::forms {

qsizetype box_character_units(QStringView text, qsizetype i) {
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

int box_characters(QStringView text) {
    int count = 0;
    for (qsizetype i = 0; i < text.size(); i += box_character_units(text, i)) ++count;
    return count;
}

QString box_left(const QString& text, int count) {
    qsizetype i = 0;
    for (int n = 0; n < count && i < text.size(); ++n) i += box_character_units(text, i);
    return text.left(i);
}

}  // namespace platform::forms

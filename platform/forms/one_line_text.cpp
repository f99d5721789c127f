/*
 * Builds the line one character at a time: a CR LF pair becomes one space, and any other
 * whitespace except the ideographic space U+3000 becomes a space.
 */
#include "platform/forms/one_line_text.h"

namespace platform::forms {

QString one_line_text(const QString& text) {
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        line += c != QLatin1Char(' ') && c.isSpace() && c != QChar(0x3000) ? QChar(QLatin1Char(' ')) : c;
    }
    return line;
}

}  // namespace platform::forms

#include "platform/forms/box_characters.h"

#include <QStringView>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "platform/forms/message_box.h"
#include "platform/gdi/font_files.h"
#include "platform/text/cp932.h"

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
    qsizetype end = 0;
    for (int n = 0; n < count && end < text.size(); ++n) end += box_character_units(text, end);
    if (end == text.size()) return text;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    clusters.setPosition(end);
    if (!clusters.isAtBoundary()) end = std::max<qsizetype>(clusters.toPreviousBoundary(), 0);
    return text.left(end);
}

std::string box_left(std::string_view utf8, int count) {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    return box_left(text, count).toStdString();
}

bool box_takes(char32_t c) {
    if (c < 0x20 || c == 0x7F) return true;
    if (c >= 0xD800 && c <= 0xDFFF) return false;  // half of a character
    try {
        platform::text::to_cp932(QString::fromUcs4(&c, 1).toStdString());
    } catch (const platform::text::TextError&) {
        return false;
    }
    return platform::gdi::InstalledFontsHave(c);
}

QString box_taken(const QString& text, QString& refused) {
    QString taken;
    taken.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units = box_character_units(text, i);
        const QStringView character = QStringView(text).mid(i, units);
        const char32_t c = character.toUcs4().value(0);
        if (box_takes(c))
            taken += character;
        else if (!refused.contains(character))
            refused += character;
        i += units;
    }
    return taken;
}

namespace {

// "「𠮷」(U+20BB7)": the character, which may show as an empty box, and its
// code, which names it whatever the screen's fonts.
QString named(const QString& refused) {
    QString names;
    for (qsizetype i = 0; i < refused.size(); i += box_character_units(refused, i)) {
        const QStringView character = QStringView(refused).mid(i, box_character_units(refused, i));
        const uint code = character.toUcs4().value(0);
        names += QStringLiteral("「") + character.toString() + QStringLiteral("」(U+") +
                 QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')) + QStringLiteral(")");
    }
    return names;
}

}  // namespace

void tell_refused(QWidget* box, const QString& refused) {
    if (refused.isEmpty()) return;
    const std::string text =
        (named(refused) + QStringLiteral("は印刷できない文字のため、入力できません。")).toStdString();
    QTimer::singleShot(0, box, [text] { message_box(text, MsgButtons::Ok, {}, MsgIcon::Exclamation); });
}

}  // namespace platform::forms

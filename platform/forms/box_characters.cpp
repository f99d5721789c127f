#include "platform/forms/box_characters.h"

#include <QSet>
#include <QStringView>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <vector>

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

namespace {

bool printable(char32_t c) {
    if (c >= 0xD800 && c <= 0xDFFF) return false;  // half of a character
    try {
        platform::text::to_cp932(QString::fromUcs4(&c, 1).toStdString());
    } catch (const platform::text::TextError&) {
        return false;
    }
    return platform::gdi::InstalledFontsHave(c);
}

}  // namespace

bool box_takes(char32_t c) {
    if (c <= 0x7F) return true;    // ASCII prints; its control characters are each box's own affair
    if (c > 0xFFFF) return false;  // code page 932 is within the basic plane
    // Boxes live on the user interface's thread: the answers are kept for it.
    static std::vector<signed char> known(0x10000, -1);
    signed char& answer = known[c];
    if (answer < 0) answer = printable(c) ? 1 : 0;
    return answer == 1;
}

QString box_taken(const QString& text, QString& refused) {
    QString taken;
    taken.reserve(text.size());
    QSet<char32_t> named;
    for (qsizetype i = 0; i < refused.size(); i += box_character_units(refused, i))
        named.insert(QStringView(refused).mid(i, box_character_units(refused, i)).toUcs4().value(0));
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units = box_character_units(text, i);
        const QStringView character = QStringView(text).mid(i, units);
        const char32_t c = character.toUcs4().value(0);
        if (box_takes(c))
            taken += character;
        else if (!named.contains(c)) {
            named.insert(c);
            refused += character;
        }
        i += units;
    }
    return taken;
}

namespace {

// A message names this many characters at most.
constexpr int kMostNamed = 10;

// "「𠮷」(U+20BB7)": the character, which may show as an empty box, and its
// code, which names it whatever the screen's fonts; beyond the first few,
// how many more.
QString named(const QString& refused) {
    QString names;
    int count = 0;
    for (qsizetype i = 0; i < refused.size(); i += box_character_units(refused, i), ++count) {
        if (count == kMostNamed) {
            return names + QStringLiteral("ほか") + QString::number(box_characters(refused) - kMostNamed) +
                   QStringLiteral("文字");
        }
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

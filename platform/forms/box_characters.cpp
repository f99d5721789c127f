#include "platform/forms/box_characters.h"

#include <QSet>
#include <QStringList>
#include <QStringView>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/forms/message_box.h"
#include "platform/gdi/font_files.h"
#include "platform/text/cp932.h"
#include "platform/text/cp932_print.h"
#include "platform/text/cp932_spelling.h"
#include "platform/text/utf16.h"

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

bool user_defined(char32_t c) { return c >= 0xE000 && c <= 0xF8FF; }

bool printable(char32_t c) {
    if (c >= 0xD800 && c <= 0xDFFF) return false;  // half of a character
    // An invisible character prints nothing, and the clerk cannot see it in
    // the box either (a byte-order mark, a zero-width space, a direction
    // mark).
    if (platform::text::is_invisible_character(c)) return false;
    // A user-defined character is the glyph a shop made for its own
    // computer: a font here that happens to draw its code draws something
    // else, and the printed forms may draw it with another font again.
    if (user_defined(c)) return false;
    return platform::text::cp932_has(c) && platform::gdi::InstalledFontsHave(c);
}

// A character typed or pasted with its combining marks is stored as the
// one character of the code page they make ("カ" U+3099 is "ガ"). Through
// the platform's own codec: Qt's would drop a leading byte-order mark
// unseen. A half of a character is left for the box to refuse.
QString composed(const QString& text) {
    bool plain = true;
    for (qsizetype i = 0; i < text.size(); i += box_character_units(text, i)) {
        if (text[i].isSurrogate() && box_character_units(text, i) == 1) return text;
        plain = plain && text[i].unicode() < 0x80;
    }
    if (plain) return text;
    const std::u16string units =
        platform::text::utf8_to_utf16(platform::text::cp932_composed(platform::text::utf16_to_utf8(std::u16string_view(
            reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())))));
    return QString(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size()));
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

QString box_taken(const QString& given, QString& refused) {
    const QString text = composed(given);
    QString taken;
    taken.reserve(text.size());
    QSet<char32_t> named;
    for (qsizetype i = 0; i < refused.size(); i += box_character_units(refused, i))
        named.insert(QStringView(refused).mid(i, box_character_units(refused, i)).toUcs4().value(0));
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units = box_character_units(text, i);
        const QStringView character = QStringView(text).mid(i, units);
        const char32_t c = character.toUcs4().value(0);
        // In the spelling the print gives it: "1–2本" typed or pasted is
        // "1―2本", as it would print, not "12本".
        const char32_t spelt = platform::text::cp932_printed_spelling(c);
        if (box_takes(spelt))
            taken += QString::fromUcs4(&spelt, 1);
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

// The characters of a text, one code point each (what the boxes refuse).
QStringList each_code_point(const QString& text) {
    QStringList characters;
    for (qsizetype i = 0; i < text.size(); i += box_character_units(text, i))
        characters.push_back(text.mid(i, box_character_units(text, i)));
    return characters;
}

// "「𠮷」(U+20BB7)": each character, which may show as an empty box, and its
// code points, which name it whatever the screen's fonts; beyond the first
// few, how many more.
QString named(const QStringList& characters) {
    QString names;
    for (qsizetype n = 0; n < characters.size(); ++n) {
        if (n == kMostNamed) {
            return names + QStringLiteral("ほか") + QString::number(characters.size() - kMostNamed) +
                   QStringLiteral("文字");
        }
        QStringList codes;
        for (const char32_t code : characters[n].toUcs4())
            codes.push_back(QStringLiteral("U+") +
                            QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')));
        names += QStringLiteral("「") + characters[n] + QStringLiteral("」(") + codes.join(QLatin1Char(' ')) +
                 QStringLiteral(")");
    }
    return names;
}

// Shows `text` once the event in hand has been handled.
void tell_later(QWidget* box, const QString& text) {
    const std::string message = text.toStdString();
    QTimer::singleShot(0, box, [message] { message_box(message, MsgButtons::Ok, {}, MsgIcon::Exclamation); });
}

}  // namespace

void tell_refused(QWidget* box, const QString& refused) {
    if (refused.isEmpty()) return;
    tell_later(box, named(each_code_point(refused)) + QStringLiteral("は印刷できない文字のため、入力できません。"));
}

QString stand_in_word(const QString& text) {
    QStringList characters;
    for (const std::string& character : platform::text::cp932_stand_ins(text.toStdString()))
        characters.push_back(QString::fromStdString(character));
    if (characters.isEmpty()) return {};
    return named(characters) + QStringLiteral("は印刷できない文字のため、「") + QLatin1Char(platform::text::kStandIn) +
           QStringLiteral("」で印刷されます。");
}

void tell_stand_ins(QWidget* near, const QString& text) {
    const QString word = stand_in_word(text);
    if (!word.isEmpty()) tell_later(near, word);
}

}  // namespace platform::forms

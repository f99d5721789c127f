/*
 * Maps the listed system face names to IPA font families through Qt's font substitution table. It
 * also picks an installed IPA Gothic as the application's default font. Fonts asked for by face,
 * as screen_font does, then resolve through that table.
 */
#include "platform/forms/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>

namespace platform::forms {
namespace {

struct Substitution {
    const char* face;
    // There are three families per face, most preferred first, and they are handed to Qt in this
    // order.
    const char* families[3];
};

// Fixed-pitch faces map to the fixed-pitch IPA fonts, proportional ones to the
// proportional fonts; the IPAex fonts serve as a second choice for both.
constexpr Substitution kSubstitutions[] = {
    {"ＭＳ ゴシック", {"IPAGothic", "IPAexGothic", "IPAPGothic"}},
    {"MS Gothic", {"IPAGothic", "IPAexGothic", "IPAPGothic"}},
    {"ＭＳ Ｐゴシック", {"IPAPGothic", "IPAexGothic", "IPAGothic"}},
    {"MS PGothic", {"IPAPGothic", "IPAexGothic", "IPAGothic"}},
    {"MS UI Gothic", {"IPAPGothic", "IPAexGothic", "IPAGothic"}},
    {"ＭＳ 明朝", {"IPAMincho", "IPAexMincho", "IPAPMincho"}},
    {"MS Mincho", {"IPAMincho", "IPAexMincho", "IPAPMincho"}},
    {"ＭＳ Ｐ明朝", {"IPAPMincho", "IPAexMincho", "IPAMincho"}},
    {"MS PMincho", {"IPAPMincho", "IPAexMincho", "IPAMincho"}},
};

}  // namespace

QString ui_font_family() {
    const QStringList installed = QFontDatabase::families();
    // The proportional Gothic is preferred for the interface, then the fixed-pitch one, then
    // IPAex.
    for (const char* family : {"IPAPGothic", "IPAGothic", "IPAexGothic"}) {
        if (installed.contains(QString::fromUtf8(family))) return QString::fromUtf8(family);
    }
    return {};
}

void install_japanese_fonts() {
    for (const auto& s : kSubstitutions) {
        QStringList families;
        for (const char* f : s.families) families << QString::fromUtf8(f);
        QFont::insertSubstitutions(QString::fromUtf8(s.face), families);
    }
    const QString family = ui_font_family();
    // With none of them installed, the application font is left unchanged; otherwise it is set at
    // 9 points.
    if (!family.isEmpty()) QApplication::setFont(QFont(family, 9));
}

QFont screen_font(const QString& face, double points, bool bold) {
    QFont font(face);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

}  // namespace platform::forms

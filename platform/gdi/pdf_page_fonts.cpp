#include "platform/gdi/pdf_page_fonts.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/gdi/bold_outline.h"
#include "platform/gdi/derived_font_file.h"

namespace platform::gdi {
namespace {

// Whether a character is one that the print queue writes in a font's
// Western piece: one of the Windows Western code page's, without the soft
// hyphen and the no-break space.
bool IsWesternCharacter(char16_t c) {
    constexpr char16_t kBeyondLatin1[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
                                          0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                          0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xFF && c != 0xAD) ||
           std::find(std::begin(kBeyondLatin1), std::end(kBeyondLatin1), c) != std::end(kBeyondLatin1);
}

// Which glyphs of a font are Western: those whose character, as a PDF
// gives it, is Western. That is the first character the painting library
// maps to the glyph; it maps a tab a font lacks to the space, so the space
// is the tab's, and not Western.
std::vector<bool> WesternGlyphs(const QRawFont& raw) {
    QString characters;
    for (char32_t c = 1; c <= 0xFFFF; ++c)
        if (!QChar::isSurrogate(c)) characters.append(QChar(static_cast<char16_t>(c)));
    const QVector<quint32> glyphs = raw.glyphIndexesForString(characters);
    std::vector<bool> western, named;
    for (qsizetype i = 0; i < glyphs.size() && i < characters.size(); ++i) {
        const quint32 glyph = glyphs[i];
        if (glyph == 0 || glyph >= 0x10000) continue;
        if (glyph >= named.size()) {
            named.resize(glyph + 1);
            western.resize(glyph + 1);
        }
        if (named[glyph]) continue;
        named[glyph] = true;
        western[glyph] = IsWesternCharacter(characters[i].unicode());
    }
    return western;
}

// Registers a font file with the painting library: its family, empty when
// the file is empty or refused.
QString Register(const QByteArray& file) {
    static std::once_flag let_go;
    const int id = file.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(file);
    if (id < 0) return {};
    std::call_once(let_go, [] {
        // An application that ends during the program's exit (a static
        // one) lets its fonts go after the library's font caches are gone:
        // they are let go first, while it is there.
        std::atexit([] {
            if (QCoreApplication::instance() != nullptr) QFontDatabase::removeAllApplicationFonts();
        });
    });
    return QFontDatabase::applicationFontFamilies(id).value(0);
}

// The fonts made from one face's file so far: the families registered (an
// empty one where making failed), made as pages ask for them.
struct MadeFonts {
    std::shared_ptr<const std::vector<bool>> is_western;
    std::optional<QString> western, bold_others, bold_western;
};

}  // namespace

QRawFont RawFontOfFamily(const QString& family) {
    QFont font(family);
    font.setPixelSize(100);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    QRawFont raw = QRawFont::fromFont(font);
    return raw.isValid() && raw.familyName() == family ? raw : QRawFont();
}

PdfPageFaces PdfPageFacesOf(const FontFileLocation& location, const QRawFont& regular, bool bold) {
    if (!regular.isValid()) return {};
    static std::mutex mutex;
    static auto& made = *new std::map<std::pair<std::string, int>, MadeFonts>;
    std::shared_ptr<const std::vector<bool>> is_western;
    QString others, western;
    {
        std::lock_guard lock(mutex);
        MadeFonts& fonts = made[{location.path, location.index}];
        if (fonts.is_western == nullptr)
            fonts.is_western = std::make_shared<const std::vector<bool>>(WesternGlyphs(regular));
        is_western = fonts.is_western;
        const auto make = [&](std::optional<QString>& family, bool of_western, double widening, const char* name) {
            const auto kept = [&](std::size_t glyph) {
                return (glyph < is_western->size() && (*is_western)[glyph]) == of_western;
            };
            if (!family)
                family =
                    Register(DerivedFontFile(location.path, location.index, kept, widening, location.family + name));
            return *family;
        };
        if (bold) {
            others = make(fonts.bold_others, false, kBoldWidening, " Emboldened");
            western = make(fonts.bold_western, true, kBoldWidening, " Emboldened Western");
        } else {
            western = make(fonts.western, true, 0, " Western");
        }
    }
    if (western.isEmpty() || (bold && others.isEmpty())) return {};
    return {bold ? RawFontOfFamily(others) : regular, RawFontOfFamily(western), is_western};
}

}  // namespace platform::gdi

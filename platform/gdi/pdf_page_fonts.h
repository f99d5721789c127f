#pragma once
// The fonts a PDF page writes a face's text in.
//
// A PostScript print queue (pdftocairo -ps) writes each font of a PDF as
// pieces of up to 256 glyphs, the glyphs of Western characters in a piece
// of their own, every piece under the font's name; Ghostscript, making a
// PDF of that again, takes pieces of one name for one font and writes the
// text of a piece whose glyph numbers clash with another's as pictures of
// glyphs, which have no characters (a printed slip lost "お届け日" from its
// text, though the paper showed it). So a page writes a face's Western
// glyphs (those whose character, as the PDF gives it, is one of the Windows
// Western code page's: Latin letters, digits, signs) in a font of their
// own, made from the face's file (derived_font_file.h, registered as
// "IPAGothic Western" and so on), and the others in the face's own font:
// each font is one piece while a document holds fewer than 256 of a
// face's other glyphs.
//
// A bold text is written the same way in two bold fonts made from the
// face's file, every glyph emboldened as the image's bold glyphs are
// ("IPAGothic Emboldened" and "IPAGothic Emboldened Western"): each glyph
// is held once in the document, where filling each glyph's emboldened
// outline wrote the outline out again for every character (a page of bold
// kanji was ten times the regular one).

#include <QRawFont>
#include <QString>
#include <memory>
#include <vector>

#include "platform/gdi/font_files.h"

namespace platform::gdi {

struct PdfPageFaces {
    // The fonts of the face's other glyphs and of its Western ones, and
    // which glyphs (by their numbers, the same in all) are Western.
    QRawFont others, western;
    std::shared_ptr<const std::vector<bool>> is_western;

    bool IsValid() const { return others.isValid() && western.isValid() && is_western != nullptr; }
    bool IsWestern(quint32 glyph) const { return glyph < is_western->size() && (*is_western)[glyph]; }
};

// The fonts for the face of the file at `location`, whose own font is
// `regular`, in the regular weight or bold, at 100 pixels. Those made from
// the file are made once for the process and registered with the painting
// library under families of their own, so that they reach a PDF as text as
// the face's own family does (a raw font made straight from the bytes
// would not). Invalid when they cannot be made.
PdfPageFaces PdfPageFacesOf(const FontFileLocation& location, const QRawFont& regular, bool bold);

// A raw font of an installed or registered family at 100 pixels, invalid
// when the painting library answers the family with another face.
QRawFont RawFontOfFamily(const QString& family);

}  // namespace platform::gdi

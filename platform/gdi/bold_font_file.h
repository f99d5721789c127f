#pragma once
// A bold font made from a regular TrueType file: every glyph's outline
// emboldened as bold_outline.h widens a glyph (each stroke a share of the
// em wider, about where it lies), with the file's character map, advances
// and vertical metrics as they were, so that its glyphs have the regular
// ones' numbers and a bold text measures as the regular one. A PDF page
// holds text of it as text, each glyph once in the document's subset of
// the font, where filling each glyph's emboldened outline wrote the
// outline out again for every character (a page of bold kanji was ten
// times the regular one).
//
// Hinting is left out (the device context draws outlines unhinted), and so
// are the tables of layout features: glyphs are chosen by the character
// map alone.

#include <QByteArray>
#include <string>

namespace platform::gdi {

// The bytes of the font file for face `index` of the file at `path`, its
// strokes `widening` of the em wider, named `family` (its PostScript name
// the family without spaces); empty when the file cannot be read or its
// glyphs are not TrueType outlines.
QByteArray EmboldenedFontFile(const std::string& path, int index, double widening, const std::string& family);

}  // namespace platform::gdi

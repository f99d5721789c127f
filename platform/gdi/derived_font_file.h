#pragma once
// A font file made from a face of a regular TrueType file: some of its
// glyphs, as they are or with every outline emboldened as bold_outline.h
// widens a glyph (each stroke a share of the em wider, about where it
// lies), the others empty, under a family of its own; with the file's
// character map, advances and vertical metrics as they were, so that its
// glyphs have the regular ones' numbers and a text in it measures as the
// regular one. pdf_page_fonts.h says what a PDF page writes in such fonts.
//
// Hinting is left out (the device context draws outlines unhinted), and so
// are the tables of layout features: glyphs are chosen by the character
// map alone. Composite glyphs are written as simple ones.

#include <QByteArray>
#include <cstddef>
#include <functional>
#include <string>

namespace platform::gdi {

// The bytes of the file made from face `index` of the file at `path`: the
// glyphs `kept` answers true for (by their numbers), their strokes
// `widening` of the em wider (none for 0), named `family` (its PostScript
// name the family without spaces). Empty when the file cannot be read or
// its glyphs are not TrueType outlines.
QByteArray DerivedFontFile(const std::string& path, int index, const std::function<bool(std::size_t glyph)>& kept,
                           double widening, const std::string& family);

}  // namespace platform::gdi

#pragma once
// Bold glyphs of the sizes the painter keeps in its glyph cache, drawn as
// the painter draws regular ones there: the emboldened outline filled once
// into an image for each glyph, size, colour and position (to a quarter of
// a pixel along the baseline, whole pixels across it), then copied. Filling the outline for every glyph drawn would make a page
// of small bold text cost several times the same page in the regular
// weight.

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <cstdint>

class QPainterPath;

namespace platform::gdi {

// The image of `outline` (glyph `glyph` of the font numbered `font`,
// device pixels, origin at the glyph's) filled in `colour` as if its
// origin lay at `at` (painter coordinates, upright and unscaled), and in
// `corner` where the image's top-left corner goes. The images made are
// kept for all fonts together up to a bound of their pixels.
QImage BoldGlyphImage(std::uint64_t font, std::uint32_t glyph, const QPainterPath& outline, QRgb colour, QPointF at,
                      QPoint* corner);

}  // namespace platform::gdi

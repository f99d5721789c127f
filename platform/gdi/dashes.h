#pragma once
// The dashes of a path under a dash pattern, each dash a figure of its own.
// On images a dashed pen wider than a pixel is drawn as these figures
// stroked with the solid pen: Qt's raster dasher rounds the ends of some
// dashes under a pen of flat ends and round joins (a dash that ends where
// two lines meet), which PDF pages and their printers draw flat; stroked
// as figures, every dash has the pen's own ends, as on a PDF page.
//
// The pattern starts again at each figure of the path, at the offset; a
// curve is followed along its flattened lines, as a dasher does. Dashes
// are made only where they can show: the pattern is carried over the
// stretches of a line that lie beyond the painted area, so a line of a
// billion pixels through a page makes the page's dashes, not a billion
// pixels' worth.

#include <QPainterPath>
#include <QRectF>
#include <span>

namespace platform::gdi {

// `pattern` holds dash and gap lengths in pen widths, `offset` the
// distance into the pattern (pen widths) at which each figure starts;
// `painted` the area the dashes may show in (the same coordinates as the
// path; nothing of a dash more than two pen widths beyond it shows).
QPainterPath DashesOf(const QPainterPath& path, std::span<const double> pattern, double width, double offset,
                      const QRectF& painted);

}  // namespace platform::gdi

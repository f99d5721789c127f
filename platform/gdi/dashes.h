#pragma once
// The dashes of a path under a dash pattern, each dash a figure of its own.
// On images a dashed pen wider than a pixel is drawn as these figures
// stroked with the solid pen: Qt's raster dasher rounds the ends of some
// dashes under a pen of flat ends and round joins (a dash that ends where
// two lines meet), which PDF pages and their printers draw flat; stroked
// as figures, every dash has the pen's own ends, as on a PDF page.
//
// The pattern starts again at each figure of the path, at the offset; a
// curve is followed along its flattened lines, as a dasher does.

#include <QPainterPath>
#include <span>

namespace platform::gdi {

// `pattern` holds dash and gap lengths in pen widths, `offset` the
// distance into the pattern (pen widths) at which each figure starts.
QPainterPath DashesOf(const QPainterPath& path, std::span<const double> pattern, double width, double offset);

}  // namespace platform::gdi

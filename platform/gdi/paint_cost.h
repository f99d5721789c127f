#pragma once
// The work of painting a shape on an image, estimated before it is done,
// in units of one pixel filled with a solid brush (a fraction of a
// nanosecond in Qt's raster engine). Each estimate bounds what the raster
// engine does, as measured on it:
//
// - a pixel filled with a solid brush costs 1; through a hatch or a
//   pattern 16; a pixel of a stroke's outline 2; of a bitmap or a text 8;
// - every edge of an outline costs 200 for each row of the clipping it
//   crosses: the rasterizer walks each edge row by row and sorts the edges
//   of every row, whatever they cover, so a stroke of many tall lines
//   costs by its rows more than by its pixels;
// - a line of a one-pixel pen costs 64 for each pixel along it;
// - a glyph larger than the glyph cache's 64 pixels is filled as an
//   outline each time: 2048 for each pixel of its em (its edges by their
//   rows) within the clipping's height;
// - each line or curve of a path costs 256 to build.
//
// Only what lies within `clip` (painter coordinates) counts: the engine
// clips before it paints.

#include <QPainterPath>
#include <QRectF>

namespace platform::gdi {

// Filling `path`; `patterned` for a hatch or pattern brush.
double FillCost(const QPainterPath& path, bool patterned, const QRectF& clip);
// Stroking `path` with a pen `width` pixels wide: each line or curve its
// own stroke, as long as it is and as wide as the pen on both ends.
double StrokeCost(const QPainterPath& path, double width, const QRectF& clip);
// A bitmap or a text's cell over `area`.
double ImageCost(const QRectF& area, const QRectF& clip);
// The glyphs of a text beyond what its cell costs, `em` pixels each.
double GlyphsCost(double glyphs, double em, const QRectF& clip);

}  // namespace platform::gdi

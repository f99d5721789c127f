#pragma once
// The work of a painting call, estimated before it is done, in units of
// at most about 0.2 ns of processor time, in Qt's raster engine or in
// recording a PDF page (paint_cost_bench measures every kind of call
// against its estimate: a unit of the dearest kinds took 0.20 ns on an
// image and 0.18 ns on a PDF page, of the middle kind 0.12 and 0.06 ns).
// Each estimate bounds what painting really does, as measured, whatever
// the figures ask for:
//
// - every call costs its setting up, and every line or curve of its path
//   the building of the outline;
// - a pixel filled costs 2 with a solid brush or under a pen, 3 beyond
//   the first 8 million of a call (a fill of most of a large image goes to
//   memory every time, where smaller ones find their pixels in the
//   caches), 16 through a hatch or a pattern; a pixel of a bitmap or a
//   text's cell 8; a shape is counted by its area (a circle by the
//   circle's, not by its bounding square; a figure that crosses itself by
//   at least half its bounds), only as far as it lies within the clipping;
// - an outline costs by its crossings, one for every pixel row one of its
//   lines crosses, and by the steps of filing them: the rasterizer files
//   each row's crossings one by one in a search tree of those before, so
//   that a row that many lines cross in order costs by the square of their
//   number (a comb of a thousand teeth over 4,000 rows takes ten seconds),
//   where lines in no order cost hardly more than their crossings; the
//   steps are counted exactly where the square would be dear;
// - a stroke under a pen wider than a pixel is one outline of both sides
//   of every line and of its joins and ends, a join as tall as its turn is
//   sharp (a pen's width at most), with the stroker's work at each; a long
//   path is stroked in pieces (stroke_pieces.h), each piece its own
//   outline; a dashed pen adds the ends of every dash; a pen of one pixel
//   costs by the pixels along its lines;
// - a glyph costs by the rows of its em its making in the glyph cache
//   (once, but a page may hold thousands of glyphs, each drawn once), and
//   a glyph turned or stretched its making anew (the cache keeps the
//   glyphs of a few transforms only); one larger than the cache's (64
//   pixels), or of a bold face (an emboldened outline), is filled as an
//   outline each time it is drawn, by its rows, each row by the square of
//   how many times as wide as tall the glyph is drawn (the rasterizer goes
//   over a stretched glyph's outline again for every band of its rows that
//   its cells overflow), and its setting up; making a glyph's outline (to
//   fill it or to record it into a path) costs by its points, an
//   emboldened one's several times as much; on a PDF page a glyph costs
//   its recording and its share of the document's font; making a font
//   for a new size, turn or stretch costs its loading, and on a PDF page a
//   bold one its fonts' loading from their files;
// - a clipping made of a path costs, on images, the rasterizing of its
//   outline each time it is given to the painter, and then every row a
//   call paints under it costs by the clipping's crossings in that row;
//   combining two clippings that are not rectangles costs by the product
//   of their sizes.
//
// On PDF pages nothing is rasterized: a call costs what recording its
// points costs, and what any printer will do to print it (its pixels and
// its crossings at the page's resolution, not the raster engine's filing).
// Only what lies within `clip` (painter coordinates) is counted.

#include <QPainterPath>
#include <QRectF>
#include <QTransform>

namespace platform::gdi {

// The work of a painting call on each kind of surface: painted by the
// raster engine on an image, recorded (and printed) on a PDF page. Both
// are reckoned wherever the call is made, so that a picture is refused on
// an image exactly where it is refused on a PDF page of the same size.
struct PaintWork {
    double raster = 0, record = 0;

    // The same work on both.
    static PaintWork Both(double work) { return {work, work}; }
    double On(bool raster_surface) const { return raster_surface ? raster : record; }
    PaintWork operator+(const PaintWork& other) const { return {raster + other.raster, record + other.record}; }
    PaintWork operator*(double k) const { return {raster * k, record * k}; }
};

struct PenShape {
    double width = 1;  // in pixels
    bool dashed = false;
    // A path of more elements is stroked in pieces of this many on images.
    int piece_elements = 1024;
};

// Filling `path`; `patterned` for a hatch or pattern brush.
PaintWork FillCost(const QPainterPath& path, bool patterned, const QRectF& clip);
// Stroking `path` with a pen of `pen`'s shape.
PaintWork StrokeCost(const QPainterPath& path, const PenShape& pen, const QRectF& clip);

// What making `clip` (device pixels) the painter's clipping costs, and the
// most crossings of its outline in any row (which an image's rows painted
// under it are cut against).
struct ClipWork {
    PaintWork cost;
    double crossings_per_row = 0;
};
ClipWork ClipCost(const QPainterPath& clip, const QRectF& bounds);
// Each row of a call's `area` under a clipping of `crossings_per_row`, on
// an image.
double UnderClipCost(const QRectF& area, double crossings_per_row);
// Combining two areas of so many elements; a rectangle is cut against the
// other area in one pass.
double CombineCost(double elements_a, bool rect_a, double elements_b, bool rect_b);

// A bitmap or a text's cell over `area`.
double ImageCost(const QRectF& area, const QRectF& clip);

// How a text's glyphs lie on the device: the em as the painter sees it
// (stretched), the rows an em square covers, how many times as wide as
// those rows it is (1 for an upright glyph of its own width, 16 for one
// stretched sixteen times; a turned square by its bounds), and whether
// the painter draws them under more than a shift.
struct GlyphShape {
    double em = 0, rows = 0, widening = 1;
    bool transformed = false;
    // The shape of an em of `em` pixels (in the glyph frame) drawn through
    // `to_painter`.
    static GlyphShape Of(double em, const QTransform& to_painter);
};
// The glyphs of a text beyond what its cell costs, drawn from the glyph
// cache (on a PDF page, recorded as text).
PaintWork GlyphsCost(double glyphs, const GlyphShape& shape, const QRectF& clip);
// The same for glyphs filled as outlines of `points` in all, `shown` of
// them reaching into the clipping (the others cost their setting up; on a
// PDF page all are recorded as paths).
PaintWork OutlineGlyphsCost(double glyphs, double shown, double points, const GlyphShape& shape, const QRectF& clip);
// Making the outline of a glyph of `points` points, `emboldened` for a
// bold font's filled one.
double GlyphOutlineCost(double points, bool emboldened);
// Making a font for a size, turn and stretch: its glyphs' font, and on a
// PDF page the fonts the page writes it in (made anew from the face's file
// for a bold one).
PaintWork FontCost(bool bold);

}  // namespace platform::gdi

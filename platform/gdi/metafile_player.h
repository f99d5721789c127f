#pragma once
// The record player of Windows metafiles: each record of an EMF or WMF
// becomes the device-context call it stands for, with the metafile's own
// mapping (map mode, window and viewport, world transform) composed with
// the mapping of its frame onto a destination rectangle, turned by a
// direction. Turned pictures are played as vectors like upright ones, so
// their background stays transparent without raster operations (which PDF
// pages and printers do not have).
//
// Played: state (save, restore, modes, colours), pens, brushes and the
// object table, lines, polylines, polygons, Bézier curves, rectangles,
// ellipses, paths (fill, stroke, clip), clip rectangles, world transforms
// and device-independent bitmaps, fonts (sized and turned with the rest),
// text alignment and texts (EMF UTF-16, WMF bytes in the font's character
// set: code page 932 for the Japanese charset, Latin-1 else). A record whose
// parameters do not fit its size ends the playing with PictureError.

#include <optional>

#include "platform/gdi/device_context.h"
#include "platform/picture/dib.h"
#include "platform/picture/metafile.h"

namespace platform::gdi {

// What playing one metafile may cost, in the units of the device context's
// allowance of painting (paint_cost.h: at most about 0.2 ns of processor
// time each), grows with the device pixels of its box: painting the box
// over about 500 times (kPictureWorkPerPixel), never less than about four
// seconds of painting (kPictureAllowance, which every box up to some 190 mm
// square at 600 dpi has). It follows the box at every size a page holds: a
// box counts as far as its sheet reaches, and no box counts more pixels
// than the largest sheet of the paper table (34 × 44 inches) has at the
// highest resolution anything is drawn at (kMostPicturePixels), some two
// minutes of painting. Ordinary pictures cost a small part of it in any box
// at any resolution (a map, a logo, a chart of 20,000 markers: well under a
// second), an illustration of 3,000 large shapes about half of it (its
// shapes paint its box over some 200 times); a file that asks for more
// (40,000 rectangles over its box, lines under a pen as wide as the page, a
// clipping of 20,000 teeth, the text of a page written into a path) is
// refused with PictureError, which draws the placeholder, within its box's
// allowance, its cost per pixel of the box. A picture that costs more than
// the least allowance by its records alone (thousands of texts or paths,
// however small their box) is refused in a small box and may be drawn in a
// large one.
inline constexpr double kPictureAllowance = 2e10;
inline constexpr double kPictureWorkPerPixel = 1000;
inline constexpr double kMostPicturePixels =
    double(picture::kLargestPaperSideInches * picture::kHighestDrawingDpi) *
    double(picture::kLargestPaperShortSideInches * picture::kHighestDrawingDpi);
// The allowance of a picture whose box covers `box_pixels` device pixels
// (as many as its sheet shows of it).
double PictureAllowance(double box_pixels);
// The device pixels `dest` (logical coordinates of `dc`) spans, across
// and down.
struct DeviceSides {
    double across, down;
};
DeviceSides BoxDeviceSides(const DeviceContext& dc, const Rect& dest);
// The device pixels of `dest` (logical coordinates of `dc`) as far as its
// sheet can show them: no side longer than the paper's, since a box
// reaching past the page paints no more than the page.
double PictureBoxPixels(const DeviceContext& dc, const Rect& dest);

// Plays the metafile into `dest` (logical coordinates of `dc`; its
// orientation does not matter) turned by `direction` (1 upright, 2 a
// quarter turn clockwise, 3 a half turn, 4 counter-clockwise), clipped to
// `dest`, within the allowance of its box. A picture refused leaves
// nothing of itself on a PDF page (it is rehearsed first, painting
// nothing), and is refused on an image and on a PDF page alike (each
// surface charges what either would take). The device's state (and its
// own allowance) is as before afterwards. Answers the work the playing was
// charged on this surface.
double PlayMetafile(DeviceContext& dc, const picture::Metafile& metafile, const Rect& dest, int direction);
// The same within `allowance`; without one (a benchmark's measure of what
// the charging itself costs) nothing is counted.
double PlayMetafile(DeviceContext& dc, const picture::Metafile& metafile, const Rect& dest, int direction,
                    std::optional<double> allowance);

// Plays the metafile once within `allowance`, painting as it goes on any
// surface: into a layer of its box (picture_layer.h), thrown away when the
// picture is refused, so that no rehearsal need come first on a PDF page.
double PaintMetafile(DeviceContext& dc, const picture::Metafile& metafile, const Rect& dest, int direction,
                     double allowance);

// Plays the metafile as PlayMetafile does within `allowance`, painting
// nothing: whether it would be refused (PictureError) and what it would be
// charged, learnt without drawing it. A screen decides this way, at the
// resolution a page prints at, what the page's print will draw.
double RehearseMetafile(DeviceContext& dc, const picture::Metafile& metafile, const Rect& dest, int direction,
                        double allowance);

}  // namespace platform::gdi

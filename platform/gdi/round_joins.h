#pragma once
// Round joins of a stroke of lines, as PDF pages and their printers draw
// them: the corner between two lines filled with the slice of a disc of
// the pen's width on the turn's outer side, nothing more. Qt's raster
// stroker draws the inner side of a round join as a loop that reaches half
// a pen's width past the corner when the next line is shorter than that,
// which shows beyond a flat end near the corner (a dash of a dashed spiral
// drawn with round ends). On images such a path is stroked with bevelled
// joins and these slices filled over them.

#include <QPainterPath>
#include <vector>

namespace platform::gdi {

// Whether a path of lines only has a line shorter than `length`, where
// Qt's round joins go wrong.
bool HasLineShorterThan(const QPainterPath& path, double length);

// The slices a pen `width` wide adds to the bevelled corners of the path's
// figures (and of a closed figure's start), as shapes to fill, at most
// `most` in each path.
std::vector<QPainterPath> RoundJoinSlices(const QPainterPath& path, double width, int most);

}  // namespace platform::gdi

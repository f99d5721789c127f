#pragma once
// A long path stroked in pieces. Qt strokes a path by building the outline
// of the whole of it before it fills that, and keeps every point of it (a
// join of a wide pen alone is hundreds): a figure of a hundred thousand
// lines drawn with a wide pen took gigabytes, and an allocation that fails
// inside Qt's painting ends the process. Cut into pieces of a bounded
// number of elements, the same path costs a bounded outline at a time and
// paints the same pixels:
//
// - A long figure's pieces are stroked with flat ends, each piece starting
//   again on the last line or curve of the one before, so that every join
//   is drawn as in the whole figure and the flat ends add nothing; a closed
//   figure's last piece joins its end to its start. The figure's own two
//   ends get the pen's caps, filled.
// - Short figures stay whole and are gathered into pieces of the same
//   bound.
//
// The pen has no dashes: a dashed one is made its dashes first (dashes.h),
// each dash a figure.

#include <QPainterPath>
#include <QPen>
#include <vector>

namespace platform::gdi {

struct StrokeStep {
    QPainterPath path;
    QPen pen;           // the path stroked with this pen, or
    bool fill = false;  // filled with the pen's brush (a cap)
};

// The steps that paint `path` stroked with `pen`, none of them stroking
// more than `most_elements` path elements (at least 8); a path that short
// is one step.
std::vector<StrokeStep> StrokePieces(const QPainterPath& path, const QPen& pen, int most_elements);

}  // namespace platform::gdi

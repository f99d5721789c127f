#pragma once
// The pixels of a picture's painting (painted_picture.h) made over a box
// of nearly its size, each way on its own: a side that shrinks takes for
// each pixel the average of the painting's pixels it covers, so that a
// line a pixel wide stays (a little lighter) rather than dropping out
// where nearest sampling would skip it; a side that grows repeats the
// nearest pixel, so that no edge of an unsmoothed drawing is blurred; a
// side of the same length is kept as it is.

#include <QImage>

namespace platform::gdi {

// `pixels` (premultiplied ARGB) made `width` × `height` pixels.
QImage StretchedPainting(const QImage& pixels, int width, int height);

}  // namespace platform::gdi

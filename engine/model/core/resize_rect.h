#pragma once
// Moving one of the eight handles of a rectangle while keeping its proportions.

#include "engine/base/geometry.h"

namespace fv {

// Handles: 1 top-left, 2 top, 3 top-right, 4 right, 5 bottom-right, 6 bottom,
// 7 bottom-left, 8 left. The handle moves to `point` (adjusted to keep the
// proportions of `aspect`; a zero aspect counts as 1:1); `cover` chooses, for
// a corner, the dimension that leads the other way round. When the rectangle
// turns over, `handle` becomes the handle at the same place of the turned
// rectangle. The rectangle ends normalised. Another handle number changes
// nothing.
void ResizeRectByHandle(Rect& rect, Point& point, Size& aspect, bool cover, int& handle);

}  // namespace fv

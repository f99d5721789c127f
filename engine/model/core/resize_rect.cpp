/*
 * Resizes a rectangle by one of eight handles. The edges opposite the handle stay put, and the
 * dragged extent is taken as a signed width and height. One of the two is rescaled to the aspect
 * ratio, then the moved edges and the corrected point are written back.
 */
#include "engine/model/core/resize_rect.h"

#include <cmath>

#include "engine/base/engine_math.h"

namespace fv {
namespace {

bool IsCorner(int handle) { return handle == 1 || handle == 3 || handle == 5 || handle == 7; }

// The handle at the same place once the rectangle turned over.
int TurnedHandle(int handle, bool horizontal, bool vertical) {
    // For each handle: turned horizontally only, both ways, vertically only.
    struct Turn {
        int h, both, v;
    };
    static constexpr Turn turns[9] = {
        {0, 0, 0}, {3, 5, 7}, {2, 6, 6}, {1, 7, 5}, {8, 8, 4}, {7, 1, 3}, {6, 2, 2}, {5, 3, 1}, {4, 4, 8},
    };
    if (handle < 1 || handle > 8) return handle;
    if (horizontal && vertical) return turns[handle].both;
    if (horizontal) return turns[handle].h;
    if (vertical) return turns[handle].v;
    return handle;
}

}  // namespace

void ResizeRectByHandle(Rect& rect, Point& point, Size& aspect, bool cover, int& handle) {
    if (handle < 1 || handle > 8) return;
    if (aspect.cx == 0 || aspect.cy == 0) aspect = {1, 1};  // (either zero would divide by zero)
    const double ratio = static_cast<double>(aspect.cy) / aspect.cx;
    const std::int32_t right_before = rect.right;

    std::int32_t w = 0, h = 0;
    // The extents are signed and measured from the fixed edges, so a point past the opposite edge
    // makes them negative. The top and bottom handles keep the current width, and the side handles
    // keep the current height.
    switch (handle) {
    case 1:
    case 7:
    case 8: w = right_before - point.x; break;
    case 3:
    case 4:
    case 5: w = point.x - rect.left; break;
    default: w = rect.right - rect.left; break;
    }
    switch (handle) {
    case 1:
    case 2:
    case 3: h = rect.bottom - point.y; break;
    case 5:
    case 6:
    case 7: h = point.y - rect.top; break;
    default: h = rect.bottom - rect.top; break;
    }

    // Side handles always lead with the dimension they drag. For a corner with aspect 4:3, w 400
    // and h 600, the units per step are 100 by width and 200 by height. Without cover the width
    // leads and h becomes 300, so the result fits inside the dragged box.
    bool width_leads = handle == 4 || handle == 8;
    if (IsCorner(handle)) {
        const double by_height = std::abs(static_cast<double>(h)) / aspect.cy;
        const double by_width = std::abs(static_cast<double>(w)) / aspect.cx;
        width_leads = (by_height > by_width && !cover) || (by_height < by_width && cover);
    }
    if (width_leads) {
        const std::int32_t magnitude = RoundToLong(std::abs(static_cast<double>(w)) * ratio);
        h = h < 0 ? -magnitude : magnitude;
    } else {
        const std::int32_t magnitude = RoundToLong(std::abs(static_cast<double>(h)) / ratio);
        w = w < 0 ? -magnitude : magnitude;
    }

    switch (handle) {
    // Handles 2 and 8 keep the right and bottom edges, so the recomputed width or height moves the
    // left or top edge.
    case 1:
    case 2:
    case 8:
        point = {right_before - w, rect.bottom - h};
        rect.left = point.x;
        rect.top = point.y;
        break;
    case 3:
        point = {rect.left + w, rect.bottom - h};
        rect.right = point.x;
        rect.top = point.y;
        break;
    case 4:
    case 5:
    case 6:
        point = {rect.left + w, rect.top + h};
        rect.right = point.x;
        rect.bottom = point.y;
        break;
    case 7:
        point = {right_before - w, rect.top + h};
        rect.left = point.x;
        rect.bottom = point.y;
        break;
    }

    // The turn is read before Normalize swaps the edges. For example, handle 5 dragged past both
    // the left and the top edge becomes 1.
    handle = TurnedHandle(handle, rect.left > rect.right, rect.top > rect.bottom);
    rect.Normalize();
}

}  // namespace fv

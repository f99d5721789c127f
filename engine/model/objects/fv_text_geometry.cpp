// Where a text lies: its directed rectangle, the area a free rotation
// covers, and scaling to a new character cell.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/base/engine_math.h"
#include "engine/model/core/coord_math.h"
#include "engine/model/core/outline_hit_test.h"
#include "engine/model/objects/fv_text.h"

namespace fv {
namespace {

std::int64_t FrameInflation(std::int32_t line_width) { return (std::int64_t{line_width} + 3) / 2; }

std::int32_t Midpoint(std::int32_t a, std::int32_t b) { return static_cast<std::int32_t>((std::int64_t{a} + b) / 2); }

}  // namespace

Rect FvText::GetRect(bool with_pen) const {
    const Rect rect = GetDirectedRect(Direction, Width, Height);
    return with_pen && HasTextFlag(kTextFrame) ? InflatedRect(rect, FrameInflation(LineWidth)) : rect;
}

// Upright directions with the flag set: the directed rectangle. Otherwise
// the unturned Width × Height box is turned by the free angle (none for the
// directions 1-4, whose -Direction / 100 is 0) and its bounding box is
// centred on the centre of the directed rectangle.
Rect FvText::GetUpdateRect(bool with_pen) const {
    if (Direction > 0 && with_pen) return GetRect(true);

    const int degrees = Direction / -100;
    const double radians = degrees * std::numbers::pi / 180.0;
    rotation_sin_ = std::sin(radians);
    rotation_cos_ = std::cos(radians);

    const std::array<Point, 4> corners{Point{Width, Height}, Point{Width, 0}, Point{0, 0}, Point{0, Height}};
    std::array<Point, 4> turned;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const double x = corners[i].x, y = corners[i].y;
        turned[i] = {AddCoord(StartX, RoundToLong(x * rotation_cos_ + y * rotation_sin_)),
                     AddCoord(StartY, RoundToLong(y * rotation_cos_ - x * rotation_sin_))};
    }
    const auto [min_x, max_x] = std::minmax({turned[0].x, turned[1].x, turned[2].x, turned[3].x});
    const auto [min_y, max_y] = std::minmax({turned[0].y, turned[1].y, turned[2].y, turned[3].y});

    const Rect directed = GetRect(false);
    const std::int64_t dx = std::int64_t{Midpoint(directed.left, directed.right)} - Midpoint(min_x, max_x);
    const std::int64_t dy = std::int64_t{Midpoint(directed.top, directed.bottom)} - Midpoint(min_y, max_y);
    Rect out = NormalizedRect({AddCoord(min_x, dx), AddCoord(min_y, dy), AddCoord(max_x, dx), AddCoord(max_y, dy)});
    if (with_pen && HasTextFlag(kTextFrame)) out = InflatedRect(out, FrameInflation(LineWidth));
    return out;
}

void FvText::SetRect(const Rect& rect) { SetDirectedRect(Width, Height, Direction, rect); }

int FvText::HitTest(const Rect& area) const { return AreaHitsRect(area, GetUpdateRect(true)) ? 1 : 0; }

void FvText::Scale(const Size& from, const Size& to) {
    FvObject::Scale(from, to);
    Width = TruncateToLong(Width * (static_cast<double>(to.cx) / from.cx));
    Height = TruncateToLong(Height * (static_cast<double>(to.cy) / from.cy));
    SetTextFlag(kTextDefaultPitch, false);

    // The new cell: 20000 units make a point, and font sizes are hundredths
    // of a point.
    const std::int64_t cx = to.cx, cy = to.cy;
    HanFontWidth = ClampToLong(cx * 100 / 20000);
    HanFontHeight = ClampToLong(cy * 100 / 20000);
    HanCharacterPitch = to.cx;
    LinePitch = to.cy;
    if (CharacterRatio != 0) {
        ZenFontWidth = ClampToLong(cx * 150 / 20000);
        ZenCharacterPitch = TruncateToLong(to.cx * 1.5);
    } else {
        ZenFontWidth = ClampToLong(cx * 200 / 20000);
        ZenCharacterPitch = ClampToLong(2 * cx);
    }
    ZenFontHeight = ClampToLong(cy * 100 / 20000);
}

}  // namespace fv

/*
 * Records a path as a flat list of PathPoint entries, where each Bézier is three consecutive
 * points ending at its endpoint. MoveTo only notes a pending start; the first LineTo or BezierTo
 * after it writes that start as a move point ahead of its own points. CloseFigure flags the last
 * point and makes the figure's start the pending start again. Room checks every addition against
 * kMostPoints, and once that limit is passed the path drops all its points and refuses more until
 * Clear. Flatten and ToPainterPath both read this same layout.
 */
#include "platform/gdi/gdi_path.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "platform/gdi/gdi_types.h"

namespace platform::gdi {
namespace {

constexpr double kFlatness = 0.25;  // device pixels

// Equal parameter steps keep a cubic within kFlatness of its chords when
// (3/4) × its largest second difference / steps² stays below it.
int StepsFor(const PathPoint& p0, const PathPoint& p1, const PathPoint& p2, const PathPoint& p3) {
    const double ax = p0.x - 2 * p1.x + p2.x, ay = p0.y - 2 * p1.y + p2.y;
    const double bx = p1.x - 2 * p2.x + p3.x, by = p1.y - 2 * p2.y + p3.y;
    const double d = std::max(std::hypot(ax, ay), std::hypot(bx, by));
    // For (0,0),(0,10),(10,10),(10,0) both second differences have length 14.14, so sqrt(0.75 ×
    // 14.14 / 0.25) = 6.51 rounds up to 7 steps; a straight curve gives 0, which is raised to 1.
    const double steps = std::ceil(std::sqrt(0.75 * d / kFlatness));
    return static_cast<int>(std::clamp(steps, 1.0, 1000.0));
}

}  // namespace

void GdiPath::Clear() {
    points_.clear();
    figure_open_ = false;
    too_long_ = false;
    move_x_ = move_y_ = 0;
}

bool GdiPath::Room(std::size_t count) {
    // Written as a subtraction so that size plus count cannot overflow; once the path is too long,
    // every request fails until Clear.
    if (!too_long_ && count <= kMostPoints - points_.size()) return true;
    DropTooLong();
    return false;
}

void GdiPath::DropTooLong() {
    too_long_ = true;
    points_ = {};
    figure_open_ = false;
}

void GdiPath::MoveTo(double x, double y) {
    move_x_ = x;
    move_y_ = y;
    figure_open_ = false;
}

void GdiPath::StartFigureIfNeeded() {
    if (figure_open_) return;
    points_.push_back({move_x_, move_y_, PT_MOVETO});
    figure_open_ = true;
}

void GdiPath::LineTo(double x, double y) {
    // Two points, because the figure's move point may have to come first.
    if (!Room(2)) return;
    StartFigureIfNeeded();
    points_.push_back({x, y, PT_LINETO});
}

void GdiPath::BezierTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    if (!Room(4)) return;
    StartFigureIfNeeded();
    points_.push_back({x1, y1, PT_BEZIERTO});
    points_.push_back({x2, y2, PT_BEZIERTO});
    points_.push_back({x3, y3, PT_BEZIERTO});
}

void GdiPath::CloseFigure() {
    // With no open figure this does nothing, so closing twice leaves the path as it is.
    if (!figure_open_ || points_.empty()) return;
    points_.back().type |= PT_CLOSEFIGURE;
    // The next figure begins where this one began.
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
        if ((it->type & ~PT_CLOSEFIGURE) == PT_MOVETO) {
            move_x_ = it->x;
            move_y_ = it->y;
            break;
        }
    }
    figure_open_ = false;
}

void GdiPath::Flatten() {
    std::vector<PathPoint> flat;
    flat.reserve(points_.size());
    for (std::size_t i = 0; i < points_.size();) {
        const PathPoint& p = points_[i];
        // Lines, moves, a Bézier run cut short before its third point, and a Bézier with no
        // earlier point to start from are all copied unchanged.
        if ((p.type & ~PT_CLOSEFIGURE) != PT_BEZIERTO || i + 2 >= points_.size() || flat.empty()) {
            flat.push_back(p);
            ++i;
            continue;
        }
        // The curve starts at the last point already flattened, which is the previous segment's
        // end.
        const PathPoint p0 = flat.back();
        const PathPoint &p1 = points_[i], &p2 = points_[i + 1], &p3 = points_[i + 2];
        const int steps = StepsFor(p0, p1, p2, p3);
        // Checked before pushing, so flat never grows beyond kMostPoints; when the check fails,
        // the whole path is dropped.
        if (flat.size() + static_cast<std::size_t>(steps) > kMostPoints) return DropTooLong();
        for (int k = 1; k <= steps; ++k) {
            const double t = static_cast<double>(k) / steps, u = 1 - t;
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            flat.push_back(
                {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y, PT_LINETO});
        }
        // The last step is replaced by p3 itself, so rounding in t cannot shift the curve's end,
        // and p3's close flag carries over to it.
        flat.back() = PathPoint{p3.x, p3.y, static_cast<std::uint8_t>(PT_LINETO | (p3.type & PT_CLOSEFIGURE))};
        i += 3;
    }
    points_ = std::move(flat);
}

QPainterPath GdiPath::ToPainterPath(double dx, double dy, bool close_figures, bool winding) const {
    QPainterPath path;
    path.setFillRule(winding ? Qt::WindingFill : Qt::OddEvenFill);
    bool open = false;
    for (std::size_t i = 0; i < points_.size(); ++i) {
        const PathPoint& p = points_[i];
        const std::uint8_t type = p.type & ~PT_CLOSEFIGURE;
        if (type == PT_MOVETO) {
            // With close_figures set, each new move first closes the figure before it.
            if (open && close_figures) path.closeSubpath();
            path.moveTo(p.x + dx, p.y + dy);
            open = true;
        } else if (type == PT_BEZIERTO && i + 2 < points_.size()) {
            const PathPoint &c2 = points_[i + 1], &e = points_[i + 2];
            path.cubicTo(p.x + dx, p.y + dy, c2.x + dx, c2.y + dy, e.x + dx, e.y + dy);
            i += 2;
            if (e.type & PT_CLOSEFIGURE) {
                path.closeSubpath();
                open = false;
            }
            continue;
        } else {
            path.lineTo(p.x + dx, p.y + dy);
        }
        if (p.type & PT_CLOSEFIGURE) {
            path.closeSubpath();
            open = false;
        }
    }
    if (open && close_figures) path.closeSubpath();
    return path;
}

}  // namespace platform::gdi

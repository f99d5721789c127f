#pragma once
// The path of a device context between BeginPath and EndPath: figures of
// lines and cubic Bézier curves in device coordinates, as they were drawn.
// FlattenPath turns the curves into lines; GetPath reads the points back.
// A path holds at most kMostPoints points: one that would grow beyond is
// too long and keeps none (the text of a whole page written into a path
// would otherwise take gigabytes, and gigabytes more to fill).

#include <cstdint>
#include <vector>

class QPainterPath;

namespace platform::gdi {

struct PathPoint {
    double x = 0;
    double y = 0;
    std::uint8_t type = 0;  // PathPointType, PT_CLOSEFIGURE added on a figure's last point
};

class GdiPath {
public:
    static constexpr std::size_t kMostPoints = std::size_t{1} << 20;

    void Clear();
    bool IsEmpty() const { return points_.empty(); }
    // Points were asked for beyond kMostPoints since the last Clear; the
    // path keeps none and takes no more.
    bool TooLong() const { return too_long_; }
    const std::vector<PathPoint>& Points() const { return points_; }

    // Starts a new figure at the point (a figure without any line or curve
    // leaves no point behind).
    void MoveTo(double x, double y);
    // Both continue the open figure, or start one at the last move.
    void LineTo(double x, double y);
    void BezierTo(double x1, double y1, double x2, double y2, double x3, double y3);
    // Closes the open figure; the next line starts a new one where it began.
    void CloseFigure();
    // Replaces every curve by lines that stay within a quarter of a device
    // pixel of it (a path too long then keeps none). Each curve is cut into
    // equal parameter steps whose count depends only on the curve's shape,
    // so mirror-image curves (the four quarters of an ellipse) flatten into
    // the same number of points.
    void Flatten();

    // Closing every open figure first when asked (fills close figures).
    QPainterPath ToPainterPath(double dx, double dy, bool close_figures, bool winding) const;

private:
    // Whether `count` more points fit; when they do not, the path becomes
    // too long.
    bool Room(std::size_t count);
    void DropTooLong();
    void StartFigureIfNeeded();

    std::vector<PathPoint> points_;
    double move_x_ = 0, move_y_ = 0;  // the pending start of the next figure
    bool figure_open_ = false;
    bool too_long_ = false;
};

}  // namespace platform::gdi

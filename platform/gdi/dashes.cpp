#include "platform/gdi/dashes.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace platform::gdi {
namespace {

// A line to `p`, unless the path is there already: a line of no length
// would make the stroker join the dash's last line with nothing.
void LineTo(QPainterPath& path, QPointF p) {
    if (path.currentPosition() != p) path.lineTo(p);
}

// Where the pattern stands: the entry `k` (even a dash, odd a gap) and
// what is left of it.
class PatternAt {
public:
    PatternAt(const std::vector<double>& lengths, double period, double phase) : lengths_(lengths), period_(period) {
        left_ = lengths_[0];
        Advance(phase);
    }
    bool InDash() const { return k_ % 2 == 0; }
    double Left() const { return left_; }
    // Past the end of the current entry, to the start of the next.
    void Next() {
        k_ = (k_ + 1) % lengths_.size();
        left_ = lengths_[k_];
    }
    void Advance(double distance) {
        if (distance < left_) {
            left_ -= distance;
            return;
        }
        distance -= left_;
        Next();
        // Whole periods bring the pattern back where it was.
        distance = std::fmod(distance, period_);
        while (distance >= left_) {
            distance -= left_;
            Next();
        }
        left_ -= distance;
    }

private:
    const std::vector<double>& lengths_;
    double period_;
    std::size_t k_ = 0;
    double left_ = 0;
};

// The stretch [enter, leave] of the line from `a` to `b`, as distances
// along it, that lies within `area`; enter > leave when none does.
std::pair<double, double> WithinArea(QPointF a, QPointF b, double length, const QRectF& area) {
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x() - area.left(), area.right() - a.x(), a.y() - area.top(), area.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return {1, 0};
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        if (p[i] > 0) t1 = std::min(t1, t);
    }
    return {t0 * length, t1 * length};
}

}  // namespace

QPainterPath DashesOf(const QPainterPath& path, std::span<const double> pattern, double width, double offset,
                      const QRectF& painted) {
    std::vector<double> lengths;
    double period = 0;
    for (const double entry : pattern) {
        lengths.push_back(std::max(entry, 0.0) * width);
        period += lengths.back();
    }
    if (!(period > 0) || !std::isfinite(period)) return path;
    const QRectF area = painted.adjusted(-2 * width, -2 * width, 2 * width, 2 * width);
    QPainterPath dashes;
    for (const QPolygonF& figure : path.toSubpathPolygons()) {
        if (figure.size() < 2) continue;
        // Where the pattern stands at the figure's start.
        double phase = std::fmod(offset * width, period);
        if (phase < 0) phase += period;
        PatternAt at(lengths, period, phase);
        if (at.InDash()) dashes.moveTo(figure[0]);
        for (qsizetype i = 1; i < figure.size(); ++i) {
            const QPointF a = figure[i - 1], b = figure[i];
            const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
            if (length == 0) continue;
            const auto point = [&](double along) { return a + (b - a) * (along / length); };
            auto [enter, leave] = WithinArea(a, b, length, area);
            if (enter > leave) enter = leave = length;
            // Before the area: the pattern goes on, nothing is drawn.
            if (enter > 0) {
                at.Advance(enter);
                if (at.InDash()) dashes.moveTo(point(enter));
            }
            double along = enter;
            while (leave - along > at.Left()) {
                along += at.Left();
                const QPointF p = point(along);
                if (at.InDash()) {
                    LineTo(dashes, p);
                } else {
                    dashes.moveTo(p);
                }
                at.Next();
            }
            at.Advance(leave - along);
            if (at.InDash()) LineTo(dashes, point(leave));
            // After it: the same.
            if (leave < length) {
                at.Advance(length - leave);
                if (at.InDash()) dashes.moveTo(b);
            }
        }
    }
    return dashes;
}

}  // namespace platform::gdi

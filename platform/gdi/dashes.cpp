#include "platform/gdi/dashes.h"

#include <QPolygonF>
#include <cmath>
#include <vector>

namespace platform::gdi {
namespace {

// A line to `p`, unless the path is there already: a line of no length
// would make the stroker join the dash's last line with nothing.
void LineTo(QPainterPath& path, QPointF p) {
    if (path.currentPosition() != p) path.lineTo(p);
}

}  // namespace

QPainterPath DashesOf(const QPainterPath& path, std::span<const double> pattern, double width, double offset) {
    std::vector<double> lengths;
    double period = 0;
    for (const double entry : pattern) {
        lengths.push_back(std::max(entry, 0.0) * width);
        period += lengths.back();
    }
    if (!(period > 0) || !std::isfinite(period)) return path;
    const std::size_t n = lengths.size();
    QPainterPath dashes;
    for (const QPolygonF& figure : path.toSubpathPolygons()) {
        if (figure.size() < 2) continue;
        // Where the pattern stands at the figure's start.
        double phase = std::fmod(offset * width, period);
        if (phase < 0) phase += period;
        std::size_t k = 0;
        while (phase >= lengths[k]) {
            phase -= lengths[k];
            k = (k + 1) % n;
        }
        double left = lengths[k] - phase;  // of the current dash or gap
        if (k % 2 == 0) dashes.moveTo(figure[0]);
        for (qsizetype i = 1; i < figure.size(); ++i) {
            const QPointF a = figure[i - 1], b = figure[i];
            const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
            if (length == 0) continue;
            double along = 0;
            while (length - along > left) {
                along += left;
                const QPointF p = a + (b - a) * (along / length);
                if (k % 2 == 0) {
                    LineTo(dashes, p);
                } else {
                    dashes.moveTo(p);
                }
                k = (k + 1) % n;
                left = lengths[k];
            }
            left -= length - along;
            if (k % 2 == 0) LineTo(dashes, b);
        }
    }
    return dashes;
}

}  // namespace platform::gdi

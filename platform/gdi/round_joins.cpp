#include "platform/gdi/round_joins.h"

#include <QLineF>
#include <QPolygonF>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace platform::gdi {
namespace {

bool Coincide(QPointF a, QPointF b) { return qFuzzyCompare(a.x(), b.x()) && qFuzzyCompare(a.y(), b.y()); }

QPointF Unit(QPointF d) { return d / std::hypot(d.x(), d.y()); }

// Qt's arc angles, in degrees counter-clockwise on the page (whose y grows
// downwards).
double ArcAngle(QPointF v) { return std::atan2(-v.y(), v.x()) * 180 / std::numbers::pi; }

// The slice at `at` where a line going `in` meets one going `out` (unit
// directions), a pen `width` wide: from the first line's outer edge round
// to the second's, closed by the bevel's chord. None where the lines go
// on straight.
std::optional<QPainterPath> Slice(QPointF at, QPointF in, QPointF out, double width) {
    const double cross = in.x() * out.y() - in.y() * out.x();
    const double dot = in.x() * out.x() + in.y() * out.y();
    if (std::abs(cross) < 1e-9 && dot > 0) return std::nullopt;
    // The outer side lies away from the turn; a turn right back has its
    // slice beyond the corner on either side.
    const double side = cross > 0 ? -1 : 1;
    const double r = width / 2;
    const QPointF n_in = QPointF(-in.y(), in.x()) * side, n_out = QPointF(-out.y(), out.x()) * side;
    const double from = ArcAngle(n_in);
    double sweep = ArcAngle(n_out) - from;
    while (sweep > 180) sweep -= 360;
    while (sweep <= -180) sweep += 360;
    QPainterPath slice(at + n_in * r);
    slice.arcTo(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r), from, sweep);
    slice.closeSubpath();
    return slice;
}

}  // namespace

bool HasLineShorterThan(const QPainterPath& path, double length) {
    QPointF at;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (!e.isMoveTo() && QLineF(at, QPointF(e)).length() < length) return true;
        at = QPointF(e);
    }
    return false;
}

std::vector<QPainterPath> RoundJoinSlices(const QPainterPath& path, double width, int most) {
    std::vector<QPainterPath> slices(1);
    int in_last = 0;
    const auto add = [&](QPointF at, QPointF in, QPointF out) {
        const std::optional<QPainterPath> slice = Slice(at, in, out, width);
        if (!slice) return;
        if (in_last == most) {
            slices.emplace_back();
            in_last = 0;
        }
        slices.back().addPath(*slice);
        ++in_last;
    };
    for (QPolygonF figure : path.toSubpathPolygons()) {
        // Points that repeat make no line and no corner.
        figure.erase(std::unique(figure.begin(), figure.end(), Coincide), figure.end());
        if (figure.size() < 3) continue;
        for (qsizetype i = 1; i + 1 < figure.size(); ++i)
            add(figure[i], Unit(figure[i] - figure[i - 1]), Unit(figure[i + 1] - figure[i]));
        // A closed figure turns at its start too.
        if (Coincide(figure.front(), figure.back()))
            add(figure.front(), Unit(figure.back() - figure[figure.size() - 2]), Unit(figure[1] - figure.front()));
    }
    if (in_last == 0) slices.pop_back();
    return slices;
}

}  // namespace platform::gdi

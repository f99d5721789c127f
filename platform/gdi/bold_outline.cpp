#include "platform/gdi/bold_outline.h"

#include <ft2build.h>
#include FT_OUTLINE_H

#include <QPainterPath>
#include <cmath>
#include <limits>
#include <vector>

namespace platform::gdi {
namespace {

// FreeType's outlines are in 26.6 fixed point.
constexpr double kOne = 64;

FT_Vector ToFt(const QPointF& p) { return {std::lround(p.x() * kOne), std::lround(p.y() * kOne)}; }
QPointF FromFt(const FT_Vector& v) { return {v.x / kOne, v.y / kOne}; }

// The outline's points, their tags and the last point of every figure.
// A figure's closing point (its start again) is left out: FreeType closes
// every contour itself. Figures of fewer than three points paint nothing
// and are left out too.
struct FtPoints {
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<short> ends;

    void Add(const QPointF& p, char tag) {
        points.push_back(ToFt(p));
        tags.push_back(tag);
    }
    void EndFigure(std::size_t first) {
        if (points.size() > first + 1 && points.back().x == points[first].x && points.back().y == points[first].y &&
            tags.back() == FT_CURVE_TAG_ON) {
            points.pop_back();
            tags.pop_back();
        }
        if (points.size() < first + 3) {
            points.resize(first);
            tags.resize(first);
            return;
        }
        ends.push_back(static_cast<short>(points.size() - 1));
    }
};

FtPoints PointsOf(const QPainterPath& outline) {
    FtPoints ft;
    std::size_t first = 0;
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element e = outline.elementAt(i);
        if (e.isMoveTo()) {
            if (i > 0) ft.EndFigure(first);
            first = ft.points.size();
            ft.Add(e, FT_CURVE_TAG_ON);
        } else if (e.isCurveTo() && i + 2 < outline.elementCount()) {
            ft.Add(e, FT_CURVE_TAG_CUBIC);
            ft.Add(outline.elementAt(i + 1), FT_CURVE_TAG_CUBIC);
            ft.Add(outline.elementAt(i + 2), FT_CURVE_TAG_ON);
            i += 2;
        } else {
            ft.Add(e, FT_CURVE_TAG_ON);
        }
    }
    if (!ft.points.empty()) ft.EndFigure(first);
    return ft;
}

QPainterPath PathOf(const FtPoints& ft) {
    QPainterPath path;
    std::size_t first = 0;
    for (const short end : ft.ends) {
        const std::size_t last = static_cast<std::size_t>(end);
        const auto at = [&](std::size_t i) { return FromFt(ft.points[i > last ? first : i]); };
        path.moveTo(at(first));
        for (std::size_t i = first + 1; i <= last; ++i) {
            if (ft.tags[i] == FT_CURVE_TAG_CUBIC) {
                path.cubicTo(at(i), at(i + 1), at(i + 2));
                i += 2;
            } else {
                path.lineTo(at(i));
            }
        }
        path.closeSubpath();
        first = last + 1;
    }
    path.setFillRule(Qt::WindingFill);
    return path;
}

}  // namespace

QPainterPath EmboldenedOutline(const QPainterPath& outline, double strength) {
    FtPoints ft = PointsOf(outline);
    if (ft.points.empty() || ft.points.size() > std::numeric_limits<short>::max() ||
        ft.ends.size() > std::numeric_limits<short>::max())
        return outline;
    FT_Outline target{};
    target.n_points = static_cast<short>(ft.points.size());
    target.n_contours = static_cast<short>(ft.ends.size());
    target.points = ft.points.data();
    target.tags = ft.tags.data();
    target.contours = ft.ends.data();
    const FT_Pos widening = std::lround(strength * kOne);
    if (FT_Outline_EmboldenXY(&target, widening, widening) != 0) return outline;
    // FreeType keeps the left and bottom edges where they were; the glyph
    // grows about where it lies instead, as a pen along its outline would
    // widen it.
    return PathOf(ft).translated(-strength / 2, -strength / 2);
}

}  // namespace platform::gdi

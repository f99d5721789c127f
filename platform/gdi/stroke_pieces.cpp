#include "platform/gdi/stroke_pieces.h"

#include <QLineF>
#include <QRectF>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>

namespace platform::gdi {
namespace {

// A line or a cubic curve from where the one before ended.
struct Segment {
    bool curve = false;
    QPointF c1, c2, end;
    int Elements() const { return curve ? 3 : 1; }
};

struct Figure {
    QPointF start;
    std::vector<Segment> segments;
    int elements = 1;  // of the path, with its move
};

// As Qt's stroker compares the points of a figure.
bool SamePoint(QPointF a, QPointF b) { return qFuzzyCompare(a.x(), b.x()) && qFuzzyCompare(a.y(), b.y()); }

std::vector<Figure> FiguresOf(const QPainterPath& path) {
    std::vector<Figure> figures;
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo() || figures.empty()) {
            figures.push_back({QPointF(e), {}, 1});
            if (e.isMoveTo()) continue;
        }
        Figure& figure = figures.back();
        if (e.isLineTo()) {
            figure.segments.push_back({false, {}, {}, QPointF(e)});
        } else if (e.isCurveTo() && i + 2 < count) {
            figure.segments.push_back(
                {true, QPointF(e), QPointF(path.elementAt(i + 1)), QPointF(path.elementAt(i + 2))});
            i += 2;
        }
        if (!figure.segments.empty()) figure.elements += figure.segments.back().Elements();
    }
    return figures;
}

QPointF StartOf(const Figure& figure, std::size_t i) { return i == 0 ? figure.start : figure.segments[i - 1].end; }

void Append(QPainterPath& path, const Segment& s) {
    if (s.curve) {
        path.cubicTo(s.c1, s.c2, s.end);
    } else {
        path.lineTo(s.end);
    }
}

void AppendWhole(QPainterPath& path, const Figure& figure) {
    path.moveTo(figure.start);
    for (const Segment& s : figure.segments) Append(path, s);
}

// The figure without the lines and curves that go nowhere, which the
// stroker passes over too: a piece then never starts or ends on one.
Figure WithoutPoints(const Figure& figure) {
    Figure kept{figure.start, {}, 1};
    QPointF at = figure.start;
    for (const Segment& s : figure.segments) {
        const bool nowhere = SamePoint(at, s.end) && (!s.curve || (SamePoint(at, s.c1) && SamePoint(at, s.c2)));
        if (nowhere) continue;
        kept.segments.push_back(s);
        kept.elements += s.Elements();
        at = s.end;
    }
    return kept;
}

// The unit direction from `from` towards the first of `towards` that lies
// elsewhere.
std::optional<QPointF> Direction(QPointF from, std::initializer_list<QPointF> towards) {
    for (const QPointF to : towards) {
        if (SamePoint(from, to)) continue;
        const QPointF d = to - from;
        return d / std::hypot(d.x(), d.y());
    }
    return std::nullopt;
}

// The cap of a figure's end at `at`, the figure going on in the unit
// direction `into`: the pen's cap beyond the end, as a shape to fill.
QPainterPath Cap(QPointF at, QPointF into, const QPen& pen) {
    const double half = pen.widthF() / 2;
    const QPointF d = into * half;
    const QPointF n(-d.y(), d.x());
    QPainterPath cap;
    if (pen.capStyle() == Qt::SquareCap) {
        cap.moveTo(at + n);
        cap.lineTo(at + n - d);
        cap.lineTo(at - n - d);
        cap.lineTo(at - n);
        cap.closeSubpath();
    } else if (pen.capStyle() == Qt::RoundCap) {
        // Qt's angles turn counter-clockwise on the page, whose y grows
        // downwards: half a turn clockwise from n passes behind the end.
        const double from = std::atan2(-n.y(), n.x()) * 180 / std::numbers::pi;
        cap.moveTo(at + n);
        cap.arcTo(QRectF(at.x() - half, at.y() - half, 2 * half, 2 * half), from, -180);
        cap.closeSubpath();
    }
    return cap;
}

// The caps of an open figure's two ends, each turned along the line or
// curve it ends.
void EndCaps(const Figure& figure, const QPen& pen, std::vector<StrokeStep>& steps) {
    const Segment& head = figure.segments.front();
    const Segment& tail = figure.segments.back();
    const QPointF before_tail = StartOf(figure, figure.segments.size() - 1);
    const std::optional<QPointF> into_head =
        head.curve ? Direction(figure.start, {head.c1, head.c2, head.end}) : Direction(figure.start, {head.end});
    const std::optional<QPointF> into_tail =
        tail.curve ? Direction(tail.end, {tail.c2, tail.c1, before_tail}) : Direction(tail.end, {before_tail});
    if (into_head) steps.push_back({Cap(figure.start, *into_head, pen), pen, true});
    if (into_tail) steps.push_back({Cap(tail.end, *into_tail, pen), pen, true});
}

// The pieces of a long figure of a solid pen, each beginning on the last
// segment of the one before.
void SolidPieces(const Figure& figure, const QPen& pen, int most, std::vector<StrokeStep>& steps) {
    QPen flat = pen;
    flat.setCapStyle(Qt::FlatCap);
    const std::vector<Segment>& segments = figure.segments;
    const std::size_t n = segments.size();
    for (std::size_t first = 0;;) {
        QPainterPath piece(StartOf(figure, first));
        int elements = 1;
        std::size_t i = first;
        // Two segments at least, so that each piece takes the next one further.
        while (i < n && (i < first + 2 || elements + segments[i].Elements() <= most)) {
            Append(piece, segments[i]);
            elements += segments[i].Elements();
            ++i;
        }
        steps.push_back({std::move(piece), flat, false});
        if (i >= n) break;
        first = i - 1;
    }
    if (SamePoint(figure.start, segments.back().end)) {
        // Closed: the join of the last segment with the first.
        QPainterPath wrap(StartOf(figure, n - 1));
        Append(wrap, segments.back());
        Append(wrap, segments.front());
        steps.push_back({std::move(wrap), flat, false});
        return;
    }
    if (pen.capStyle() != Qt::FlatCap) EndCaps(figure, pen, steps);
}

}  // namespace

std::vector<StrokeStep> StrokePieces(const QPainterPath& path, const QPen& pen, int most_elements) {
    const int most = std::max(most_elements, 8);
    if (path.elementCount() <= most) return {{path, pen, false}};
    std::vector<StrokeStep> steps;
    QPainterPath gathered;  // short figures, whole
    int gathered_elements = 0;
    const auto flush = [&] {
        if (gathered_elements == 0) return;
        steps.push_back({std::move(gathered), pen, false});
        gathered = QPainterPath();
        gathered_elements = 0;
    };
    for (const Figure& figure : FiguresOf(path)) {
        if (figure.elements <= most) {
            if (gathered_elements + figure.elements > most) flush();
            AppendWhole(gathered, figure);
            gathered_elements += figure.elements;
            continue;
        }
        const Figure kept = WithoutPoints(figure);
        if (kept.segments.empty()) continue;
        SolidPieces(kept, pen, most, steps);
    }
    flush();
    return steps;
}

}  // namespace platform::gdi

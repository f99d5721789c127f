#include "platform/gdi/paint_cost.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

namespace platform::gdi {
namespace {

// Per pixel filled: with a solid brush or under a pen while a call's pixels
// stay in the caches from one call to the next, and beyond the first
// kCachedPixels of a call (a page-sized fill goes to memory every time);
// through a hatch or a pattern; of a bitmap or a text's cell.
constexpr double kSolidPixel = 2, kMemoryPixel = 3, kCachedPixels = 1 << 23, kPatternPixel = 16, kImagePixel = 8;
// Per call and per line or curve of its path.
constexpr double kCall = 5000, kElement = 256;
// The rasterizer goes over every line of an outline for each 64 rows of it.
constexpr double kLineChunk = 12, kChunkRows = 64;
// Per crossing of an outline's line with a row, and per step taken among
// the crossings filed in a row before.
constexpr double kCrossing = 120, kStep = 36;
// The stroker's work at every point where lines meet or end.
constexpr double kStrokeVertex = 10000;
// A pen of one pixel: per line and per pixel along it.
constexpr double kThinElement = 850, kThinPixel = 200;
// Recording on a PDF page: per call and per point.
constexpr double kRecordCall = 5000, kRecordElement = 5700;
// Combining clippings: per element cut against a rectangle, per pair of
// elements of two paths. Rasterizing a clipping: per crossing; each row
// painted under it, per crossing of the clipping in that row.
constexpr double kClipElement = 850, kClipPair = 25, kClipCrossing = 40, kUnderClipCrossing = 5;
// A glyph, per row of its em: made in the glyph cache (and then copied
// from it), and when turned or stretched made anew. Filled from its
// outline each time: its setting up, and per row of its em and per square
// of its widening in each row. On a PDF page, a glyph recorded as text
// (and its outline written into the document's font).
constexpr double kGlyphRow = 2048, kTransformedGlyph = 40000, kRecordGlyph = 120000;
constexpr double kFilledGlyph = 150000, kFilledGlyphRow = 6000, kWidenedGlyphRow = 750;
// Making a font: its glyphs' font; on a PDF page, the fonts it is written
// in, a bold one's loaded from the files made for them.
constexpr double kFont = 250000, kBoldPageFont = 800000;
// Making a glyph's outline: per glyph and per point; emboldening it
// (bold_outline.h), per glyph and per point besides.
constexpr double kGlyphOutline = 5000, kGlyphOutlinePoint = 400, kEmboldened = 50000, kEmboldenedPoint = 1000;

double SolidPixelsWork(double pixels) {
    return kSolidPixel * pixels + (kMemoryPixel - kSolidPixel) * std::max(0.0, pixels - kCachedPixels);
}

double AreaWithin(const QRectF& area, const QRectF& clip) {
    const QRectF inside = area.normalized().intersected(clip);
    return inside.isValid() ? inside.width() * inside.height() : 0.0;
}

double Cross(QPointF a, QPointF b) { return a.x() * b.y() - a.y() * b.x(); }

// How many of an outline's lines cross each pixel row's centre, over the
// rows of the clipping the outline reaches. The rasterizer files a row's
// crossings one by one in a search tree of those filed before, in the
// order of the lines: the steps are at most half the square of a row's
// crossings (reached when the lines come in order across the row, as the
// teeth of a comb do).
class Crossings {
public:
    Crossings(double top, double bottom) : top_(std::floor(top)) {
        const double rows = std::clamp(std::ceil(bottom) - top_, 1.0, kMostRows);
        diff_.assign(static_cast<std::size_t>(rows) + 1, 0.0);
    }

    void AddLine(QPointF a, QPointF b) {
        // Rows whose centres (r + 0.5) lie between the ends.
        const double lo = std::min(a.y(), b.y()), hi = std::max(a.y(), b.y());
        Add(std::ceil(lo - 0.5), std::ceil(hi - 0.5), 1);
    }
    // `per_row` crossings on each row from `top` to `bottom`.
    void AddSpread(double top, double bottom, double per_row) {
        Add(std::floor(top), std::max(std::ceil(bottom), std::floor(top) + 1), per_row);
    }

    struct Sums {
        double crossings = 0, steps = 0, most = 0;
    };
    Sums Sum() const {
        Sums sums;
        double k = 0;
        for (std::size_t r = 0; r + 1 < diff_.size(); ++r) {
            k += diff_[r];
            sums.crossings += k;
            sums.steps += k * k / 2;
            sums.most = std::max(sums.most, k);
        }
        return sums;
    }

private:
    // More rows than any page has pixels in a column.
    static constexpr double kMostRows = 1 << 16;

    void Add(double first, double end, double per_row) {
        const double rows = static_cast<double>(diff_.size() - 1);
        first = std::clamp(first - top_, 0.0, rows);
        end = std::clamp(end - top_, 0.0, rows);
        if (end <= first) return;
        diff_[static_cast<std::size_t>(first)] += per_row;
        diff_[static_cast<std::size_t>(end)] -= per_row;
    }

    double top_;
    std::vector<double> diff_;  // change of the crossings at each row
};

// Calls `line(a, b)` for every line of the path, a curve standing as the
// three lines of its control points, `curve(p0, p1, p2, p3)` for every
// curve, and `figure()` at the start of each figure after the first; with
// `closing`, each figure's closing line too.
template <class Line, class Curve, class Figure>
void Walk(const QPainterPath& path, bool closing, Line line, Curve curve, Figure figure) {
    QPointF at, start;
    bool started = false;
    const auto close = [&] {
        if (closing && at != start) line(at, start);
    };
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            close();
            if (started) figure();
            started = true;
            at = start = QPointF(e);
            continue;
        }
        if (e.isCurveTo() && i + 2 < count) {
            const QPointF c1(e), c2(path.elementAt(i + 1)), end(path.elementAt(i + 2));
            line(at, c1);
            line(c1, c2);
            line(c2, end);
            curve(at, c1, c2, end);
            at = end;
            i += 2;
            continue;
        }
        line(at, QPointF(e));
        at = QPointF(e);
    }
    close();
}

const auto kNoCurve = [](QPointF, QPointF, QPointF, QPointF) {};
const auto kNoFigure = [] {};

// Twice the signed area of the closed polygon `points` within `clip`: the
// polygon cut to each of the clipping's edges in turn.
double TwiceAreaWithin(std::vector<QPointF> points, const QRectF& clip) {
    const auto cut = [&points](auto inside, auto meet) {
        std::vector<QPointF> kept;
        kept.reserve(points.size() + 4);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const QPointF a = points[(i + points.size() - 1) % points.size()], b = points[i];
            if (inside(b)) {
                if (!inside(a)) kept.push_back(meet(a, b));
                kept.push_back(b);
            } else if (inside(a)) {
                kept.push_back(meet(a, b));
            }
        }
        points = std::move(kept);
    };
    const auto at_x = [](double x) {
        return
            [x](QPointF a, QPointF b) { return QPointF(x, a.y() + (x - a.x()) / (b.x() - a.x()) * (b.y() - a.y())); };
    };
    const auto at_y = [](double y) {
        return
            [y](QPointF a, QPointF b) { return QPointF(a.x() + (y - a.y()) / (b.y() - a.y()) * (b.x() - a.x()), y); };
    };
    cut([&](QPointF p) { return p.x() >= clip.left(); }, at_x(clip.left()));
    cut([&](QPointF p) { return p.x() <= clip.right(); }, at_x(clip.right()));
    cut([&](QPointF p) { return p.y() >= clip.top(); }, at_y(clip.top()));
    cut([&](QPointF p) { return p.y() <= clip.bottom(); }, at_y(clip.bottom()));
    double twice_area = 0;
    for (std::size_t i = 0; i < points.size(); ++i) twice_area += Cross(points[i], points[(i + 1) % points.size()]);
    return twice_area;
}

// The pixels a fill paints within the clipping: each figure its own area,
// but at least half its bounds (a figure that crosses itself may cancel
// its own area) and at most its bounds; all of them no more than the
// path's bounds. A figure reaching past the clipping counts only what lies
// within it (its curves taken as eight lines each).
double FilledArea(const QPainterPath& path, const QRectF& clip) {
    constexpr double kNone = std::numeric_limits<double>::infinity();
    constexpr int kCurveLines = 8;
    double total = 0, twice_area = 0, left = kNone, top = kNone, right = -kNone, bottom = -kNone;
    std::vector<QPointF> figure;  // its corners, curves as lines
    const auto figure_done = [&] {
        if (left <= right && top <= bottom) {
            const QRectF bounds(QPointF(left, top), QPointF(right, bottom));
            double area = std::abs(twice_area) / 2, box = bounds.width() * bounds.height();
            if (!clip.contains(bounds)) {
                area = std::abs(TwiceAreaWithin(std::move(figure), clip)) / 2;
                box = AreaWithin(bounds, clip);
            }
            total += std::min(std::max(area, box / 2), AreaWithin(bounds, clip));
        }
        twice_area = 0;
        left = top = kNone;
        right = bottom = -kNone;
        figure.clear();
    };
    const auto extend = [&](QPointF p) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    };
    Walk(
        path, true,
        [&](QPointF a, QPointF b) {
            extend(a);
            extend(b);
            twice_area += Cross(a, b);
            if (figure.empty()) figure.push_back(a);
            figure.push_back(b);
        },
        [&](QPointF p0, QPointF p1, QPointF p2, QPointF p3) {
            // The lines of the control points were counted: their share is
            // taken out and the curve's own put in.
            twice_area -= Cross(p0, p1) + Cross(p1, p2) + Cross(p2, p3);
            twice_area += (6 * Cross(p0, p1) + 3 * Cross(p0, p2) + Cross(p0, p3) + 3 * Cross(p1, p2) +
                           3 * Cross(p1, p3) + 6 * Cross(p2, p3)) /
                          10;
            figure.resize(figure.size() - 3);
            for (int k = 1; k <= kCurveLines; ++k) {
                const double t = static_cast<double>(k) / kCurveLines, u = 1 - t;
                figure.push_back(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
            }
        },
        figure_done);
    figure_done();
    return std::min(total, AreaWithin(path.controlPointRect(), clip));
}

// A row's search tree of crossings, keyed by column, as far as its depths:
// a new key's parent is the deeper of its nearest keys on either side, so
// each crossing costs a look-up of its neighbours however deep the tree
// grows. The keys present are bits (with a bit for every word that has
// any), so a neighbour is a few word scans away.
class FilingTree {
public:
    explicit FilingTree(int columns)
        : words_((static_cast<std::size_t>(columns) + 63) / 64),
          bits_(words_, 0),
          summary_((words_ + 63) / 64, 0),
          depth_(static_cast<std::size_t>(columns), 0) {}

    // The steps of filing `key`: the depth it is found or put at, and one.
    int File(int key) {
        const std::size_t word = static_cast<std::size_t>(key) >> 6;
        const std::uint64_t bit = std::uint64_t{1} << (key & 63);
        if ((bits_[word] & bit) != 0) return depth_[static_cast<std::size_t>(key)] + 1;
        int d = 0;
        if (const int before = Before(key); before >= 0) d = depth_[static_cast<std::size_t>(before)] + 1;
        if (const int after = After(key); after >= 0) d = std::max(d, depth_[static_cast<std::size_t>(after)] + 1);
        if (bits_[word] == 0) {
            summary_[word >> 6] |= std::uint64_t{1} << (word & 63);
            used_.push_back(word);
        }
        bits_[word] |= bit;
        depth_[static_cast<std::size_t>(key)] = d;
        return d + 1;
    }
    void Clear() {
        for (const std::size_t word : used_) {
            bits_[word] = 0;
            summary_[word >> 6] = 0;
        }
        used_.clear();
    }

private:
    // The nearest key below (above) `key`, or -1.
    int Before(int key) const {
        std::size_t word = static_cast<std::size_t>(key) >> 6;
        const std::uint64_t below = bits_[word] & ((std::uint64_t{1} << (key & 63)) - 1);
        if (below != 0) return static_cast<int>(word * 64 + 63 - std::countl_zero(below));
        for (std::size_t s = word >> 6;; --s) {
            std::uint64_t words = summary_[s];
            if (s == word >> 6) words &= (std::uint64_t{1} << (word & 63)) - 1;
            if (words != 0) {
                word = s * 64 + 63 - std::countl_zero(words);
                return static_cast<int>(word * 64 + 63 - std::countl_zero(bits_[word]));
            }
            if (s == 0) return -1;
        }
    }
    int After(int key) const {
        std::size_t word = static_cast<std::size_t>(key) >> 6;
        const std::uint64_t above = (key & 63) == 63 ? 0 : bits_[word] & ~((std::uint64_t{2} << (key & 63)) - 1);
        if (above != 0) return static_cast<int>(word * 64 + std::countr_zero(above));
        for (std::size_t s = word >> 6; s < summary_.size(); ++s) {
            std::uint64_t words = summary_[s];
            if (s == word >> 6) words &= (word & 63) == 63 ? 0 : ~((std::uint64_t{2} << (word & 63)) - 1);
            if (words != 0) {
                word = s * 64 + std::countr_zero(words);
                return static_cast<int>(word * 64 + std::countr_zero(bits_[word]));
            }
        }
        return -1;
    }

    std::size_t words_;
    std::vector<std::uint64_t> bits_, summary_;
    std::vector<int> depth_;
    std::vector<std::size_t> used_;
};

// The steps of filing each row's crossings in the rasterizer's search
// tree, counted exactly: the lines (in the order they come) swept row by
// row over the rows [top, top + rows), each crossing's column taken at the
// row's centre and kept within the clipping's columns [left, right) (beyond
// them the rasterizer puts a line on the clipping's edge).
double FilingSteps(const std::vector<QLineF>& lines, double top, int rows, double left, double right) {
    std::vector<std::vector<int>> starting(static_cast<std::size_t>(rows));
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const QLineF& l = lines[static_cast<std::size_t>(i)];
        const double first = std::ceil(std::min(l.y1(), l.y2()) - 0.5) - top;
        const double end = std::ceil(std::max(l.y1(), l.y2()) - 0.5) - top;
        if (end <= 0 || first >= rows || end <= first) continue;
        starting[static_cast<std::size_t>(std::max(0.0, first))].push_back(i);
    }
    const double first_column = std::floor(left) - 1;
    const int columns = static_cast<int>(std::ceil(right) - first_column) + 1;
    FilingTree tree(columns);
    std::vector<int> active;
    double steps = 0;
    for (int r = 0; r < rows; ++r) {
        const double y = top + r + 0.5;
        // The lines in their order; those that end above this row leave.
        std::erase_if(active, [&](int i) { return std::max(lines[i].y1(), lines[i].y2()) < y; });
        for (const int i : starting[static_cast<std::size_t>(r)])
            active.insert(std::upper_bound(active.begin(), active.end(), i), i);
        for (const int i : active) {
            const QLineF& l = lines[static_cast<std::size_t>(i)];
            const double x = l.x1() + (y - l.y1()) / (l.y2() - l.y1()) * (l.x2() - l.x1());
            const double column = std::clamp(std::floor(x) - first_column, 0.0, static_cast<double>(columns - 1));
            steps += tree.File(static_cast<int>(column));
        }
        tree.Clear();
    }
    return steps;
}

// The outline of a fill or a clipping: its lines in order (a curve as the
// lines of its control points), with their crossings counted row by row.
struct FillOutline {
    std::vector<QLineF> lines;
    Crossings::Sums sums;
};

FillOutline OutlineOf(const QPainterPath& path, const QRectF& rows) {
    FillOutline outline;
    Crossings crossings(rows.top(), rows.bottom());
    outline.lines.reserve(static_cast<std::size_t>(path.elementCount()) + 1);
    Walk(
        path, true,
        [&](QPointF a, QPointF b) {
            crossings.AddLine(a, b);
            outline.lines.emplace_back(a, b);
        },
        kNoCurve, kNoFigure);
    outline.sums = crossings.Sum();
    return outline;
}

// The steps of filing an outline's crossings: at most half the square of
// each row's; where that bound is dear, counted exactly, unless there are
// so many crossings that the count would cost more than it can save.
double Steps(const FillOutline& outline, const QRectF& rows) {
    constexpr double kWorthCounting = 2e8 / kStep, kMostCounted = 4e6;
    if (outline.sums.steps <= kWorthCounting || outline.sums.crossings > kMostCounted) return outline.sums.steps;
    const double top = std::floor(rows.top());
    const int count = static_cast<int>(std::ceil(rows.bottom()) - top);
    return std::min(outline.sums.steps, FilingSteps(outline.lines, top, count, rows.left(), rows.right()));
}

// The rasterizing of an outline: its crossings and the steps of filing
// them, and its lines gone over for every 64 of its rows.
double OutlineWork(double crossings, double steps, double lines, double rows, double crossing) {
    return crossing * crossings + kStep * steps + kLineChunk * lines * std::ceil(rows / kChunkRows);
}

// A call's setting up and the building of its path's outline, or its
// recording.
PaintWork CallWork(double elements) { return {kCall + kElement * elements, kRecordCall + kRecordElement * elements}; }

// A pen of one pixel: the pixels along each line (a curve along its
// control points), within the clipping.
PaintWork ThinStrokeWork(const QPainterPath& path, const QRectF& clip) {
    const double elements = path.elementCount();
    double pixels = 0;
    Walk(
        path, false,
        [&](QPointF a, QPointF b) {
            const QRectF inside = QRectF(a, b).normalized().adjusted(-1, -1, 1, 1).intersected(clip);
            if (inside.isValid()) pixels += std::max(inside.width(), inside.height());
        },
        kNoCurve, kNoFigure);
    return {kCall + kThinElement * elements + kThinPixel * pixels,
            kRecordCall + kRecordElement * elements + SolidPixelsWork(pixels)};
}

// The outline of a stroke under a pen `w` pixels wide, gathered piece by
// piece as an image strokes it: both sides of every line, its joins and
// ends.
class StrokeOutline {
public:
    StrokeOutline(const PenShape& pen, const QRectF& reach)
        : w_(pen.width), dashed_(pen.dashed), reach_(reach), crossings_(reach.top(), reach.bottom()) {}

    void Line(QPointF a, QPointF b) {
        const QPointF d = b - a;
        const double length = std::hypot(d.x(), d.y());
        if (length == 0) return;
        length_ += length;
        lines_ += 1;
        // Both sides, half a pen's width off the line.
        const QPointF n = QPointF(-d.y(), d.x()) * (w_ / 2 / length);
        crossings_.AddLine(a + n, b + n);
        crossings_.AddLine(a - n, b - n);
        if (has_direction_) Join(a, d);
        has_direction_ = true;
        direction_ = d;
        end_ = b;
        if (dashed_) {
            // The dashes' ends spread along the line, round ones as tall as
            // the pen: on each of their rows two crossings for each end.
            const double ends = 2 * length / (2 * w_);
            const double rows = std::abs(d.y()) + w_;
            crossings_.AddSpread(std::min(a.y(), b.y()) - w_ / 2, std::max(a.y(), b.y()) + w_ / 2,
                                 2 * ends * w_ / rows);
            ends_ += ends;
        }
    }
    // A figure ends: its caps, each as tall as the pen.
    void EndFigure() {
        if (has_direction_) {
            Cap(end_);
            Cap(start_);
        }
        has_direction_ = false;
    }
    void StartFigure(QPointF at) { start_ = at; }
    // Pieces are rasterized one by one, each its own outline; a PDF page's
    // printer has the crossings of all of them.
    void EndPiece() {
        const Crossings::Sums sums = crossings_.Sum();
        outline_ += OutlineWork(sums.crossings, sums.steps, lines_ * 4, reach_.height(), kCrossing);
        crossings_of_all_ += sums.crossings;
        crossings_ = Crossings(reach_.top(), reach_.bottom());
        lines_ = 0;
    }

    double Length() const { return length_; }
    double Ends() const { return ends_; }
    PaintWork Outline() const { return {outline_, kCrossing * crossings_of_all_}; }

private:
    // The outer side of a join is an arc: as tall as the turn is sharp,
    // at most the pen's width.
    void Join(QPointF at, QPointF next) {
        const double turn =
            std::atan2(std::abs(Cross(direction_, next)), direction_.x() * next.x() + direction_.y() * next.y());
        const double tall = std::min(w_, w_ / 2 * turn) + 1;
        crossings_.AddSpread(at.y() - tall / 2, at.y() + tall / 2, 2);
        ends_ += 1;
    }
    void Cap(QPointF at) {
        crossings_.AddSpread(at.y() - w_ / 2, at.y() + w_ / 2, 2);
        ends_ += 1;
    }

    double w_;
    bool dashed_;
    QRectF reach_;
    Crossings crossings_;
    double crossings_of_all_ = 0;
    bool has_direction_ = false;
    QPointF direction_, end_, start_;
    double length_ = 0, lines_ = 0, ends_ = 0, outline_ = 0;
};

}  // namespace

PaintWork FillCost(const QPainterPath& path, bool patterned, const QRectF& clip) {
    const double elements = path.elementCount();
    const QRectF rows = path.controlPointRect().intersected(clip);
    PaintWork work = CallWork(elements);
    if (!rows.isValid()) return work;
    const double area = FilledArea(path, clip);
    work = work + PaintWork::Both(patterned ? kPatternPixel * area : SolidPixelsWork(area));
    const FillOutline outline = OutlineOf(path, rows);
    return work +
           PaintWork{OutlineWork(outline.sums.crossings, Steps(outline, rows), elements, rows.height(), kCrossing),
                     kCrossing * outline.sums.crossings};
}

PaintWork StrokeCost(const QPainterPath& path, const PenShape& pen, const QRectF& clip) {
    const double w = pen.width;
    if (w <= 1) return ThinStrokeWork(path, clip);
    const double elements = path.elementCount();
    PaintWork work = CallWork(elements);
    // Joins and caps reach half a pen's width beyond the lines.
    const QRectF reach = path.controlPointRect().adjusted(-w / 2, -w / 2, w / 2, w / 2).intersected(clip);
    if (!reach.isValid()) return work;

    // On images a long path is stroked in pieces of so many elements.
    const int piece = elements > pen.piece_elements ? pen.piece_elements : std::numeric_limits<int>::max();
    StrokeOutline outline(pen, reach);
    int in_piece = 0;
    const int count = path.elementCount();
    QPointF at;
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            outline.EndFigure();
            at = QPointF(e);
            outline.StartFigure(at);
        } else if (e.isCurveTo() && i + 2 < count) {
            const QPointF c1(e), c2(path.elementAt(i + 1)), end(path.elementAt(i + 2));
            outline.Line(at, c1);
            outline.Line(c1, c2);
            outline.Line(c2, end);
            at = end;
            i += 2;
            in_piece += 2;
        } else {
            outline.Line(at, QPointF(e));
            at = QPointF(e);
        }
        if (++in_piece >= piece) {
            outline.EndPiece();
            in_piece = 0;
        }
    }
    outline.EndFigure();
    outline.EndPiece();

    // Each piece paints at most the reach once (a PDF page strokes the
    // path whole); the lines at most their length by the pen's width, the
    // ends their square.
    const double pieces = piece < std::numeric_limits<int>::max() ? std::ceil(elements / piece) : 1;
    const double along = outline.Length() * w + outline.Ends() * w * w, reach_area = AreaWithin(reach, clip);
    const PaintWork area{SolidPixelsWork(std::min(along, pieces * reach_area)),
                         SolidPixelsWork(std::min(along, reach_area))};
    return work + area + outline.Outline() + PaintWork{kStrokeVertex * outline.Ends(), 0};
}

ClipWork ClipCost(const QPainterPath& clip, const QRectF& bounds) {
    const double elements = clip.elementCount();
    const double record = kRecordCall + kRecordElement * elements;
    const QRectF rows = clip.controlPointRect().intersected(bounds);
    if (!rows.isValid()) return {{kCall + kElement * elements, record}, 0};
    const FillOutline outline = OutlineOf(clip, rows);
    const double work =
        OutlineWork(outline.sums.crossings, Steps(outline, rows), elements, rows.height(), kClipCrossing);
    return {{kCall + kElement * elements + work, record}, outline.sums.most};
}

double UnderClipCost(const QRectF& area, double crossings_per_row) {
    return area.isValid() ? kUnderClipCrossing * crossings_per_row * area.height() : 0.0;
}

double CombineCost(double elements_a, bool rect_a, double elements_b, bool rect_b) {
    if (rect_a || rect_b) return kClipElement * (elements_a + elements_b);
    return kClipElement * (elements_a + elements_b) + kClipPair * elements_a * elements_b;
}

double ImageCost(const QRectF& area, const QRectF& clip) { return kImagePixel * AreaWithin(area, clip); }

GlyphShape GlyphShape::Of(double em, const QTransform& to_painter) {
    // The em square's bounds on the device.
    const QTransform& t = to_painter;
    const double wide = em * (std::abs(t.m11()) + std::abs(t.m21())), tall = em * (std::abs(t.m12()) + std::abs(t.m22()));
    return {em * std::sqrt(std::abs(t.determinant())), tall, tall > 0 ? std::max(1.0, wide / tall) : 1.0,
            t.type() > QTransform::TxTranslate};
}

PaintWork GlyphsCost(double glyphs, const GlyphShape& shape, const QRectF& clip) {
    const double made = kGlyphRow * std::min(shape.rows, std::max(0.0, clip.height())) +
                        (shape.transformed ? kTransformedGlyph : 0.0);
    return {glyphs * made, kRecordGlyph * glyphs};
}

PaintWork OutlineGlyphsCost(double glyphs, double shown, double points, const GlyphShape& shape, const QRectF& clip) {
    const double rows = std::min(shape.rows, std::max(0.0, clip.height()));
    const double filled = rows * (kFilledGlyphRow + kWidenedGlyphRow * shape.widening * shape.widening);
    return {glyphs * kFilledGlyph + shown * filled, kRecordGlyph * glyphs + kRecordElement * points};
}

PaintWork FontCost(bool bold) { return {kFont, bold ? kBoldPageFont : kFont}; }

double GlyphOutlineCost(double points, bool emboldened) {
    return kGlyphOutline + kGlyphOutlinePoint * points + (emboldened ? kEmboldened + kEmboldenedPoint * points : 0.0);
}

}  // namespace platform::gdi

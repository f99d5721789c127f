// The device context's path brackets and its clipping.

#include <QRectF>
#include <cmath>
#include <limits>

#include "platform/gdi/device_context.h"
#include "platform/gdi/paint_cost.h"
#include "platform/gdi/playing_start.h"

namespace platform::gdi {

// ---- Paths

bool DeviceContext::BeginPath() {
    // Discards any earlier path, whether open or closed. The first figure starts at the current
    // position, in device coordinates.
    state_.path.Clear();
    state_.path_mode = PathMode::kOpen;
    const QPointF here = ToDevice(state_.position);
    state_.path.MoveTo(here.x(), here.y());
    return true;
}

// Only an open path can be ended. A path that has grown too long is refused here instead of being
// closed.
bool DeviceContext::EndPath() {
    if (state_.path_mode != PathMode::kOpen) return false;
    if (state_.path.TooLong()) return RefuseTooLongPath();
    state_.path_mode = PathMode::kClosed;
    return true;
}

// A path grown beyond what it may hold paints nothing, and under an
// allowance spends it: a picture is refused whole rather than drawn
// without the path.
bool DeviceContext::RefuseTooLongPath() {
    // An infinite charge uses up the allowance, so the rest of the picture is refused.
    AbortPath();
    ChargePaint(std::numeric_limits<double>::infinity());
    return false;
}

// Works in any path mode and always succeeds.
bool DeviceContext::AbortPath() {
    state_.path.Clear();
    state_.path_mode = PathMode::kNone;
    return true;
}

bool DeviceContext::CloseFigure() {
    if (state_.path_mode != PathMode::kOpen) return false;
    state_.path.CloseFigure();
    return true;
}

// Flattening replaces curves with lines and can add points, so the length check runs again.
bool DeviceContext::FlattenPath() {
    if (state_.path_mode != PathMode::kClosed) return false;
    state_.path.Flatten();
    if (state_.path.TooLong()) return RefuseTooLongPath();
    return true;
}

// Returns −1 unless the path is closed. Either output may be null, and the point count is returned
// all the same. Points are converted back to logical coordinates.
int DeviceContext::GetPath(std::vector<Point>* points, std::vector<std::uint8_t>* types) const {
    if (state_.path_mode != PathMode::kClosed) return -1;
    const std::vector<PathPoint>& path = state_.path.Points();
    if (points != nullptr) points->clear();
    if (types != nullptr) types->clear();
    for (const PathPoint& p : path) {
        // Device points are kept unrounded; read back they are whole pixels.
        const Point device{static_cast<std::int32_t>(std::lround(p.x)), static_cast<std::int32_t>(std::lround(p.y))};
        if (points != nullptr) points->push_back(DPtoLP(device));
        if (types != nullptr) types->push_back(p.type);
    }
    return static_cast<int>(path.size());
}

// Consumes the path. After any fill, stroke or clip that uses it, the path is cleared and the mode
// returns to none, so each closed path can be used only once.
QPainterPath DeviceContext::TakeClosedPath(bool close_figures) {
    Uses(kStartPolyFillMode);
    QPainterPath path =
        state_.path.ToPainterPath(offset_x_, offset_y_, close_figures, state_.poly_fill_mode == WINDING);
    state_.path.Clear();
    state_.path_mode = PathMode::kNone;
    return path;
}

bool DeviceContext::FillPath() {
    if (state_.path_mode != PathMode::kClosed) return false;
    Fill(TakeClosedPath(true), ResolvedBrush());
    return true;
}

bool DeviceContext::StrokePath() {
    if (state_.path_mode != PathMode::kClosed) return false;
    // Strokes without closing the figures, so open figures stay open. Filling closes them.
    Stroke(TakeClosedPath(false));
    return true;
}

bool DeviceContext::StrokeAndFillPath() {
    if (state_.path_mode != PathMode::kClosed) return false;
    FillAndStroke(TakeClosedPath(true));
    return true;
}

bool DeviceContext::SelectClipPath(int mode) {
    if (state_.path_mode != PathMode::kClosed) return false;
    CombineClip(TakeClosedPath(true), mode);
    return true;
}

// ---- Clipping

QPainterPath DeviceContext::DeviceAreaPath() const {
    // The printable area, on whole pixels.
    QPainterPath path;
    path.addRect(QRectF(0, 0, metrics_.horz_res, metrics_.vert_res));
    return path;
}

// `painted` is in painter coordinates; the clipping keeps device pixels, so
// that it stays where it is when the next page has other margins.
void DeviceContext::CombineClip(const QPainterPath& painted, int mode) {
    // Painter coordinates become device pixels by removing the physical offset; ApplyClip adds it
    // back.
    const QPainterPath area = painted.translated(-metrics_.physical_offset_x, -metrics_.physical_offset_y);
    // With no clip set, the current clip is the whole printable area.
    const QPainterPath current = state_.clip ? *state_.clip : DeviceAreaPath();
    // The combining is work on every surface, before anything is painted.
    if (allowance_ &&
        !ChargePaint(CombineCost(current.elementCount(), IsRectPath(current), area.elementCount(), IsRectPath(area))))
        return;
    QPainterPath result;
    switch (mode) {
    case RGN_AND: result = current.intersected(area); break;
    case RGN_OR: result = current.united(area); break;
    // XOR is the union with the overlap taken out.
    case RGN_XOR: result = current.united(area).subtracted(current.intersected(area)); break;
    case RGN_DIFF: result = current.subtracted(area); break;
    // RGN_COPY, and any unrecognised mode, makes the new area the clip, kept within the printable
    // area.
    default: result = DeviceAreaPath().intersected(area); break;
    }
    state_.clip = result;
    // Dropping the cached work makes ClippingWork reckon it again. The dirty flag makes ApplyClip
    // install the new clip in the painter.
    state_.clip_work.reset();
    clip_dirty_ = true;
}

// A rectangle costs the painter nothing to take; another outline is
// rasterized each time it is given (paint_cost.h). Reckoned once for each
// clipping, when a call under an allowance first paints under it.
const ClipWork& DeviceContext::ClippingWork() {
    // Reckoned lazily. A missing clip or a rectangular one leaves the work at its default.
    if (!state_.clip_work) {
        state_.clip_work = ClipWork{};
        if (state_.clip && !IsRectPath(*state_.clip)) {
            const QRectF device(0, 0, metrics_.horz_res, metrics_.vert_res);
            state_.clip_work = ClipCost(*state_.clip, device);
        }
    }
    return *state_.clip_work;
}

// One figure of at most four corners on its bounds' edges, closed.
bool DeviceContext::IsRectPath(const QPainterPath& path) {
    const int count = path.elementCount();
    // Four elements, or five when the closing line back to the start is written out.
    if (count < 4 || count > 5) return false;
    const QRectF bounds = path.controlPointRect();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // The first element must be a move and the others lines; any curve rules the path out.
        if ((i == 0) != e.isMoveTo() || e.isCurveTo()) return false;
        const bool on_x = e.x == bounds.left() || e.x == bounds.right();
        const bool on_y = e.y == bounds.top() || e.y == bounds.bottom();
        if (!on_x || !on_y) return false;
    }
    return true;
}

int DeviceContext::IntersectClipRect(int left, int top, int right, int bottom) {
    QPainterPath area;
    area.addRect(QRectF(ToPainter(Point{left, top}), ToPainter(Point{right, bottom})).normalized());
    CombineClip(area, RGN_AND);
    return ClipKind();
}

// A null rectangle removes the clip entirely and reports SIMPLEREGION, as for the whole device.
int DeviceContext::SelectClipRect(const Rect* rect) {
    if (rect == nullptr) {
        state_.clip.reset();
        state_.clip_work.reset();
        clip_dirty_ = true;
        return SIMPLEREGION;
    }
    QPainterPath area;
    area.addRect(
        QRectF(ToPainter(Point{rect->left, rect->top}), ToPainter(Point{rect->right, rect->bottom})).normalized());
    CombineClip(area, RGN_COPY);
    return ClipKind();
}

// Reports NULLREGION for an empty clip. A clip whose outline has more than five points is complex.
// Otherwise the shoelace area is compared with the area of its bounds: a 10×20 rectangle has area
// 200 against 200 and is simple, while a triangle in a 10×10 box has 50 against 100 and is
// complex.
int DeviceContext::ClipKind() const {
    if (!state_.clip) return SIMPLEREGION;
    const QRectF bounds = state_.clip->boundingRect();
    if (state_.clip->isEmpty() || bounds.isEmpty()) return NULLREGION;
    // A rectangle: its outline encloses the whole of its bounds.
    const QPolygonF outline = state_.clip->toFillPolygon();
    if (outline.size() > 5) return COMPLEXREGION;
    double twice_area = 0;
    for (qsizetype i = 0; i < outline.size(); ++i) {
        const QPointF& a = outline[i];
        const QPointF& b = outline[(i + 1) % outline.size()];
        twice_area += a.x() * b.y() - b.x() * a.y();
    }
    if (std::abs(std::abs(twice_area) / 2 - bounds.width() * bounds.height()) > 1e-6) return COMPLEXREGION;
    return SIMPLEREGION;
}

int DeviceContext::GetClipBox(Rect* box) const {
    QRectF bounds;
    if (state_.clip) {
        // The clip's bounds are shifted by the painter bias less the margin, then rounded and
        // mapped back to logical coordinates, with the corners put in order.
        const double bias = offset_x_ - metrics_.physical_offset_x;
        bounds = state_.clip->boundingRect().translated(-bias, -bias);
    } else {
        bounds = QRectF(0, 0, metrics_.horz_res, metrics_.vert_res);
    }
    const int kind = ClipKind();
    if (box != nullptr) {
        // An empty clip reports an all-zero box.
        if (kind == NULLREGION) {
            *box = Rect{};
        } else {
            const Point a = DPtoLP(Point{static_cast<std::int32_t>(std::lround(bounds.left())),
                                         static_cast<std::int32_t>(std::lround(bounds.top()))});
            const Point b = DPtoLP(Point{static_cast<std::int32_t>(std::lround(bounds.right())),
                                         static_cast<std::int32_t>(std::lround(bounds.bottom()))});
            *box = Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        }
    }
    return kind;
}

void DeviceContext::ApplyClip() {
    // Touches the painter only when the clip has changed and painting is under way.
    if (!clip_dirty_ || !Painting()) return;
    if (state_.clip) {
        painter_.setClipPath(state_.clip->translated(metrics_.physical_offset_x, metrics_.physical_offset_y),
                             Qt::ReplaceClip);
    } else if (metrics_.horz_res < metrics_.physical_width || metrics_.vert_res < metrics_.physical_height) {
        painter_.setClipRect(
            QRectF(metrics_.physical_offset_x, metrics_.physical_offset_y, metrics_.horz_res, metrics_.vert_res),
            Qt::ReplaceClip);
    } else {
        painter_.setClipping(false);
    }
    clip_dirty_ = false;
}

}  // namespace platform::gdi

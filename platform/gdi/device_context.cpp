// The device context: its device, saved states, mapping, modes and the
// pen and brush as the painter gets them.

#include "platform/gdi/device_context.h"

#include <QColor>
#include <QImage>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/gdi/dashes.h"
#include "platform/gdi/paint_cost.h"
#include "platform/gdi/playing_start.h"
#include "platform/gdi/round_joins.h"
#include "platform/gdi/stroke_pieces.h"

namespace platform::gdi {
namespace {

// Painted pixels are those whose centres lie inside an area. Placing a
// device coordinate d at d + 0.5 - 1/32 in the painter makes a pixel's
// centre fall just inside an area's left and top edges and just outside
// its right and bottom edges, so area [l, r) covers pixels l to r - 1 and a
// one-pixel line on row y covers row y, with no ties left to the painter.
constexpr double kRasterBias = 0.5 - 1.0 / 32;

// A join whose miter would be more than ten pen widths long (from the inner
// corner to the tip) is bevelled, as the original platform and PDF pages
// draw it: Qt's SvgMiterJoin reads the limit so; its MiterJoin would cut the
// miter off ten widths out instead, a band several times wider at a sharp
// turn than the PDF page of the same form.
constexpr double kMiterLimit = 10.0;

QColor ToQColor(ColorRef c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

std::int32_t RoundToInt(double v) {
    const double r = v > 0 ? v + 0.5 : v - 0.5;
    if (r >= 2147483647.0) return 2147483647;
    if (r <= -2147483648.0) return -2147483647 - 1;
    return static_cast<std::int32_t>(r);
}

Qt::PenCapStyle CapOf(std::uint32_t cap) {
    switch (cap) {
    case PS_ENDCAP_SQUARE: return Qt::SquareCap;
    case PS_ENDCAP_FLAT: return Qt::FlatCap;
    default: return Qt::RoundCap;
    }
}

Qt::PenJoinStyle JoinOf(std::uint32_t join) {
    switch (join) {
    case PS_JOIN_BEVEL: return Qt::BevelJoin;
    case PS_JOIN_MITER: return Qt::SvgMiterJoin;
    default: return Qt::RoundJoin;
    }
}

}  // namespace

DeviceContext::DeviceContext(Surface& surface) : surface_(surface) {
    TakeSurfaceMetrics();
    if (!surface_.IsPaged() && painter_.begin(surface_.PaintDevice())) SetUpPainter();
}

// Device pixels lie at the printable area's corner of the paper (and, on
// images, where pixel centres sample them as the layer's rules say).
void DeviceContext::TakeSurfaceMetrics() {
    metrics_ = surface_.Metrics();
    const double bias = surface_.IsRaster() ? kRasterBias : 0.0;
    offset_x_ = metrics_.physical_offset_x + bias;
    offset_y_ = metrics_.physical_offset_y + bias;
}

void DeviceContext::SetUpPainter() {
    painter_.setRenderHint(QPainter::Antialiasing, false);
    // Pattern cells go into a PDF as they are, not as lossy pictures.
    painter_.setRenderHint(QPainter::LosslessImageRendering, true);
}

DeviceContext::~DeviceContext() { EndDoc(); }

int DeviceContext::GetDeviceCaps(int index) const {
    return attribute_metrics_ ? attribute_metrics_->Cap(index) : surface_.Metrics().Cap(index);
}

void DeviceContext::SetAttributeMetrics(std::optional<DeviceMetrics> metrics) { attribute_metrics_ = metrics; }

bool DeviceContext::StartPage() {
    if (!surface_.IsPaged()) return Painting();
    const bool first = !has_pages_started_;
    if (!surface_.PreparePage(first)) return false;
    if (first) {
        if (!painter_.begin(surface_.PaintDevice())) return false;
        SetUpPainter();
        has_pages_started_ = true;
    }
    TakeSurfaceMetrics();
    MarkAllDirty();
    return true;
}

bool DeviceContext::EndPage() { return Painting(); }

bool DeviceContext::EndDoc() {
    bitmap_images_.Clear();
    file_bitmaps_.Clear();
    painted_.Clear();
    if (!painter_.isActive()) return !surface_.IsPaged() || has_pages_started_;
    const bool ended = painter_.end();
    return surface_.Finish() && ended;
}

void DeviceContext::TakeDrawingStateOf(const DeviceContext& other, Point corner) {
    const State& from = other.state_;
    State state;
    state.map_mode = from.map_mode;
    state.window_org = from.window_org;
    state.window_ext = from.window_ext;
    state.viewport_ext = from.viewport_ext;
    const auto moved = [](std::int32_t a, std::int32_t by) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{a} - by, INT32_MIN, INT32_MAX));
    };
    state.viewport_org = Point{moved(from.viewport_org.x, corner.x), moved(from.viewport_org.y, corner.y)};
    state.brush_org = Point{moved(from.brush_org.x, corner.x), moved(from.brush_org.y, corner.y)};
    state.bk_mode = from.bk_mode;
    state.bk_color = from.bk_color;
    state.text_color = from.text_color;
    state.text_align = from.text_align;
    state.poly_fill_mode = from.poly_fill_mode;
    state.pen = from.pen;
    state.brush = from.brush;
    state.position = from.position;
    state.dash_phase = from.dash_phase;
    state.font = from.font;
    state_ = std::move(state);
    MarkAllDirty();
}

void DeviceContext::MarkAllDirty() { pen_dirty_ = brush_dirty_ = clip_dirty_ = true; }

void DeviceContext::NoteStartParts() {
    state_.unset = kAllStartParts;
    start_parts_used_ = 0;
}

// ---- Saved states

// Each saved state keeps its own copy of the path: a picture that saves a
// long path over and over would fill the memory with copies of it, so the
// save that would keep too many points fails (answers 0).
int DeviceContext::SaveDC() {
    const std::size_t path_points = state_.path.Points().size();
    if (path_points > kMostSavedPathPoints - saved_path_points_) return 0;
    saved_.push_back(state_);
    saved_path_points_ += path_points;
    return static_cast<int>(saved_.size());
}

bool DeviceContext::RestoreDC(int level) {
    const int count = static_cast<int>(saved_.size());
    const int target = level < 0 ? count + level + 1 : level;
    if (target < 1 || target > count) return false;
    for (int i = target - 1; i < count; ++i) saved_path_points_ -= saved_[i].path.Points().size();
    state_ = std::move(saved_[target - 1]);
    saved_.resize(target - 1);
    MarkAllDirty();
    return true;
}

// ---- Mapping

int DeviceContext::SetMapMode(int mode) {
    if (mode != MM_TEXT && mode != MM_ANISOTROPIC) return 0;
    const int previous = state_.map_mode;
    state_.map_mode = mode;
    if (mode == MM_TEXT) state_.window_ext = state_.viewport_ext = Size{1, 1};
    pen_dirty_ = true;
    return previous;
}

Point DeviceContext::SetViewportOrg(Point origin) {
    const Point previous = state_.viewport_org;
    state_.viewport_org = origin;
    return previous;
}

Point DeviceContext::OffsetViewportOrg(int dx, int dy) {
    const Point previous = state_.viewport_org;
    auto add = [](std::int32_t a, int d) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{a} + d, INT32_MIN, INT32_MAX));
    };
    state_.viewport_org = Point{add(previous.x, dx), add(previous.y, dy)};
    return previous;
}

Point DeviceContext::SetWindowOrg(Point origin) {
    const Point previous = state_.window_org;
    state_.window_org = origin;
    return previous;
}

bool DeviceContext::SetViewportExt(int cx, int cy) {
    if (state_.map_mode != MM_ANISOTROPIC) return true;
    if (cx == 0 || cy == 0) return false;
    state_.viewport_ext = Size{cx, cy};
    pen_dirty_ = true;
    return true;
}

bool DeviceContext::SetWindowExt(int cx, int cy) {
    if (state_.map_mode != MM_ANISOTROPIC) return true;
    if (cx == 0 || cy == 0) return false;
    state_.window_ext = Size{cx, cy};
    pen_dirty_ = true;
    return true;
}

QPointF DeviceContext::ToDevice(Point p) const {
    const double x = static_cast<double>(p.x) - state_.window_org.x;
    const double y = static_cast<double>(p.y) - state_.window_org.y;
    if (state_.map_mode == MM_TEXT) return {x + state_.viewport_org.x, y + state_.viewport_org.y};
    return {x * state_.viewport_ext.cx / state_.window_ext.cx + state_.viewport_org.x,
            y * state_.viewport_ext.cy / state_.window_ext.cy + state_.viewport_org.y};
}

QPointF DeviceContext::ToPainter(Point p) const { return DeviceToPainter(ToDevice(p)); }

Point DeviceContext::LPtoDP(Point logical) const {
    const QPointF d = ToDevice(logical);
    return Point{RoundToInt(d.x()), RoundToInt(d.y())};
}

Rect DeviceContext::DeviceRectOf(const Rect& logical) const {
    const Point a = LPtoDP(Point{logical.left, logical.top}), b = LPtoDP(Point{logical.right, logical.bottom});
    return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Point DeviceContext::DPtoLP(Point device) const {
    double x = static_cast<double>(device.x) - state_.viewport_org.x;
    double y = static_cast<double>(device.y) - state_.viewport_org.y;
    if (state_.map_mode == MM_ANISOTROPIC) {
        x = x * state_.window_ext.cx / state_.viewport_ext.cx;
        y = y * state_.window_ext.cy / state_.viewport_ext.cy;
    }
    return Point{RoundToInt(x + state_.window_org.x), RoundToInt(y + state_.window_org.y)};
}

// ---- Modes and colours

int DeviceContext::SetBkMode(int mode) {
    const int previous = state_.bk_mode;
    if (mode == TRANSPARENT || mode == OPAQUE) state_.bk_mode = mode;
    brush_dirty_ = true;
    return previous;
}

ColorRef DeviceContext::SetBkColor(ColorRef color) {
    const ColorRef previous = state_.bk_color;
    state_.bk_color = color & 0xFFFFFF;
    Sets(kStartBkColor);
    brush_dirty_ = true;
    return previous;
}

ColorRef DeviceContext::SetTextColor(ColorRef color) {
    const ColorRef previous = state_.text_color;
    state_.text_color = color & 0xFFFFFF;
    Sets(kStartTextColor);
    brush_dirty_ = true;
    return previous;
}

int DeviceContext::SetTextAlign(int align) {
    const int previous = state_.text_align;
    state_.text_align = align;
    Sets(kStartTextAlign);
    return previous;
}

int DeviceContext::SetPolyFillMode(int mode) {
    const int previous = state_.poly_fill_mode;
    if (mode == ALTERNATE || mode == WINDING) {
        state_.poly_fill_mode = mode;
        Sets(kStartPolyFillMode);
    }
    return previous;
}

Point DeviceContext::SetBrushOrg(Point origin) {
    const Point previous = state_.brush_org;
    state_.brush_org = origin;
    brush_dirty_ = true;
    return previous;
}

// ---- Pen and brush

LogPen DeviceContext::SelectPen(const LogPen& pen) {
    LogPen previous = state_.pen;
    state_.pen = pen;
    pen_dirty_ = true;
    return previous;
}

LogBrush DeviceContext::SelectBrush(const LogBrush& brush) {
    LogBrush previous = state_.brush;
    state_.brush = brush;
    brush_dirty_ = true;
    return previous;
}

// A pen is never thinner than a pixel, and never wider than one that,
// drawn along any line crossing the page, covers the whole page: wider
// ones paint the page no differently, and cost far more.
double DeviceContext::PenWidthInPixels() const {
    double width = state_.pen.width;
    if (state_.map_mode == MM_ANISOTROPIC) {
        width *= std::abs(static_cast<double>(state_.viewport_ext.cx) / state_.window_ext.cx);
    }
    const double page_covering = 2 * std::hypot(metrics_.physical_width, metrics_.physical_height);
    if (page_covering > 0 && width > page_covering) width = page_covering;
    return width < 1 ? 1.0 : width;
}

const QPen& DeviceContext::ResolvedPen(double dash_offset) {
    if (!pen_dirty_ && dash_offset == resolved_dash_offset_) return resolved_pen_;
    const LogPen& pen = state_.pen;
    if ((pen.style & PS_STYLE_MASK) == PS_NULL) {
        resolved_pen_ = QPen(Qt::NoPen);
    } else {
        const double width = PenWidthInPixels();
        resolved_pen_ = QPen(QBrush(ToQColor(pen.color)), width, Qt::SolidLine, CapOf(pen.end_cap), JoinOf(pen.join));
        resolved_pen_.setMiterLimit(kMiterLimit);
        const std::span<const double> dashes = DashPatternOf(pen.style);
        if (!dashes.empty()) {
            QList<qreal> pattern(dashes.begin(), dashes.end());
            // A dot of a one-pixel pen is one pixel long.
            if (width <= 1) {
                for (qreal& entry : pattern) entry = std::max(entry, 1.0);
            }
            resolved_pen_.setDashPattern(pattern);
            resolved_pen_.setDashOffset(dash_offset);
        }
    }
    resolved_dash_offset_ = dash_offset;
    pen_dirty_ = false;
    return resolved_pen_;
}

QBrush DeviceContext::MakeBrush(const LogBrush& brush) {
    QBrush result;
    switch (brush.style) {
    case BS_SOLID: return QBrush(ToQColor(brush.color));
    case BS_HATCHED: {
        if (state_.bk_mode == OPAQUE) Uses(kStartBkColor);
        const QRgb gap = state_.bk_mode == OPAQUE ? ToQColor(state_.bk_color).rgba() : 0;
        result = QBrush(patterns_.Get(HatchBitsOf(brush.hatch), ToQColor(brush.color).rgba(), gap));
        break;
    }
    case BS_PATTERN: {
        // A set bit paints the background colour, a clear one the text colour.
        Uses(kStartBkColor | kStartTextColor);
        result =
            QBrush(patterns_.Get(brush.pattern, ToQColor(state_.bk_color).rgba(), ToQColor(state_.text_color).rgba()));
        break;
    }
    default: return QBrush(Qt::NoBrush);
    }
    // The pattern's first pixel lies on the brush origin. Texture pixels are
    // sampled at the pixel centres, so the raster bias is left out here.
    const double base_x = metrics_.physical_offset_x, base_y = metrics_.physical_offset_y;
    result.setTransform(QTransform::fromTranslate(base_x + state_.brush_org.x, base_y + state_.brush_org.y));
    return result;
}

const QBrush& DeviceContext::ResolvedBrush() {
    if (brush_dirty_) {
        resolved_brush_ = MakeBrush(state_.brush);
        brush_dirty_ = false;
    }
    return resolved_brush_;
}

// ---- Allowance of painting

void DeviceContext::SetPaintAllowance(std::optional<double> work) {
    allowance_ = work;
    other_allowance_ = work.value_or(0);
    allowance_spent_ = false;
    bold_images_charged_.clear();
    fonts_charged_.clear();
}

bool DeviceContext::ChargePaint(const PaintWork& work) {
    if (!allowance_) return true;
    const bool raster = surface_.IsRaster();
    const double own = work.On(raster), other = work.On(!raster);
    if (allowance_spent_ || !(own <= *allowance_) || !(other <= other_allowance_)) {
        allowance_spent_ = true;
        allowance_ = 0.0;
        other_allowance_ = 0;
        return false;
    }
    *allowance_ -= own;
    other_allowance_ -= other;
    paint_charged_ += own;
    other_charged_ += other;
    return true;
}

QRectF DeviceContext::PaintBounds() const {
    const QRectF printable(metrics_.physical_offset_x, metrics_.physical_offset_y, metrics_.horz_res,
                           metrics_.vert_res);
    if (!state_.clip) return printable;
    return state_.clip->boundingRect()
        .translated(metrics_.physical_offset_x, metrics_.physical_offset_y)
        .intersected(printable);
}

PaintWork DeviceContext::FillWork(const QPainterPath& path, const QBrush& brush) const {
    return FillCost(path, brush.style() != Qt::SolidPattern, PaintBounds());
}

PaintWork DeviceContext::StrokeWork(const QPainterPath& path, const QPen& pen) const {
    const PenShape shape{pen.widthF(), pen.style() == Qt::CustomDashLine, kMostElementsPerStroke};
    return StrokeCost(path, shape, PaintBounds());
}

QRectF DeviceContext::StrokeArea(const QPainterPath& path, const QPen& pen) {
    const double half = pen.widthF() / 2;
    return path.controlPointRect().adjusted(-half, -half, half, half);
}

// A clipping not yet given to the painter is made when it is; every row a
// call paints is cut against the clipping's crossings in that row.
PaintWork DeviceContext::ClipWorkFor(const QRectF& area) {
    if (!state_.clip) return {};
    const ClipWork& work = ClippingWork();
    const PaintWork making = clip_dirty_ ? work.cost : PaintWork{};
    return making + PaintWork{UnderClipCost(area.intersected(PaintBounds()), work.crossings_per_row), 0};
}

// ---- Painting

void DeviceContext::Stroke(const QPainterPath& path, double dash_offset) {
    if (!Painting()) return;
    const QPen& pen = ResolvedPen(dash_offset);
    if (pen.style() == Qt::NoPen) return;
    if (!Affords([&] { return StrokeWork(path, pen); }, StrokeArea(path, pen))) return;
    ApplyClip();
    if (DashedOnImage(pen)) {
        // Each dash a figure under the solid pen, with the pen's own ends
        // (dashes.h).
        const QList<qreal> pattern = pen.dashPattern();
        QPen solid = pen;
        solid.setStyle(Qt::SolidLine);
        return StrokeSolid(DashesOf(path, std::vector<double>(pattern.begin(), pattern.end()), pen.widthF(),
                                    pen.dashOffset(), PaintBounds()),
                           solid);
    }
    StrokeSolid(path, pen);
}

void DeviceContext::StrokeSolid(const QPainterPath& path, const QPen& pen) {
    if (JoinsBySlices(path, pen)) {
        // Bevelled, and the round joins' slices filled over them
        // (round_joins.h), a bounded number in each fill.
        QPen bevelled = pen;
        bevelled.setJoinStyle(Qt::BevelJoin);
        StrokeWhole(path, bevelled);
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(pen.brush());
        for (const QPainterPath& slices : RoundJoinSlices(path, pen.widthF(), kMostSlicesPerFill))
            painter_.drawPath(slices);
        return;
    }
    StrokeWhole(path, pen);
}

void DeviceContext::StrokeWhole(const QPainterPath& path, const QPen& pen) {
    if (InPieces(path, pen)) return StrokeInPieces(path, pen);
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPath(path);
}

// Qt's round joins are drawn right where the lines are longer than half
// the pen's width; paths of lines with shorter ones are joined by slices.
bool DeviceContext::JoinsBySlices(const QPainterPath& path, const QPen& pen) const {
    if (!surface_.IsRaster() || pen.joinStyle() != Qt::RoundJoin || pen.widthF() <= 2) return false;
    for (int i = 0; i < path.elementCount(); ++i)
        if (path.elementAt(i).isCurveTo()) return false;
    return HasLineShorterThan(path, pen.widthF() / 2);
}

bool DeviceContext::DashedOnImage(const QPen& pen) const {
    return surface_.IsRaster() && pen.widthF() > 1 && pen.style() == Qt::CustomDashLine;
}

// Images are painted by Qt's raster engine, which keeps the whole outline
// of a stroke at once: a long path of a pen wider than a pixel goes to it
// in pieces (stroke_pieces.h). PDF pages keep the path as it is.
bool DeviceContext::InPieces(const QPainterPath& path, const QPen& pen) const {
    return surface_.IsRaster() && pen.widthF() > 1 && path.elementCount() > kMostElementsPerStroke;
}

void DeviceContext::StrokeInPieces(const QPainterPath& path, const QPen& pen) {
    for (const StrokeStep& step : StrokePieces(path, pen, kMostElementsPerStroke)) {
        if (step.fill) {
            painter_.setPen(Qt::NoPen);
            painter_.setBrush(step.pen.brush());
        } else {
            painter_.setPen(step.pen);
            painter_.setBrush(Qt::NoBrush);
        }
        painter_.drawPath(step.path);
    }
}

void DeviceContext::FillAndStroke(const QPainterPath& path) {
    if (!Painting()) return;
    const QPen& pen = ResolvedPen(0);
    const QBrush& brush = ResolvedBrush();
    if (pen.style() == Qt::NoPen || brush.style() == Qt::NoBrush || InPieces(path, pen) || DashedOnImage(pen) ||
        JoinsBySlices(path, pen)) {
        Fill(path, brush);
        Stroke(path);
        return;
    }
    // One path filled and framed: fill first, pen over it.
    if (!Affords([&] { return FillWork(path, brush) + StrokeWork(path, pen); }, StrokeArea(path, pen))) return;
    ApplyClip();
    painter_.setPen(pen);
    painter_.setBrush(brush);
    painter_.drawPath(path);
}

void DeviceContext::Fill(const QPainterPath& path, const QBrush& brush) {
    if (!Painting() || brush.style() == Qt::NoBrush) return;
    if (!Affords([&] { return FillWork(path, brush); }, path.controlPointRect())) return;
    ApplyClip();
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(brush);
    painter_.drawPath(path);
}

}  // namespace platform::gdi

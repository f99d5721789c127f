// Lines with their arrow heads, boxes, circles, arcs and polygons.
//
// Every shape is built as a path: filled first (FillCurrentPath, with the
// object's back colour and transparency deciding the colours of hatch gaps
// and dot patterns), then stroked (StrokeCurrentPath). Where no outline is
// drawn the null pen is selected with the object's colour, cap and join,
// so that the next object compares its pen against it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "engine/model/objects/fv_arc.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_circle.h"
#include "engine/model/objects/fv_line.h"
#include "engine/model/objects/fv_polygon.h"
#include "engine/render/device_points.h"
#include "engine/render/fill_brush.h"
#include "engine/render/form_renderer.h"
#include "engine/render/line_art_geometry.h"

namespace fv {

namespace gdi = platform::gdi;

namespace {

// Adds a 64-bit delta to a 32-bit coordinate and clamps the sum to the int32 range, so a large
// width, height or head size pins at the limit instead of wrapping; for example, INT32_MAX − 1
// plus 5 gives INT32_MAX.
std::int32_t Offset(std::int32_t a, std::int64_t d) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(a + d, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// Thirteen points are a start point plus four cubic segments of three points each, the 1 + 3n
// count that PolyBezier takes.
std::array<Point, 13> CFormRenderer::MakeEllipseBezier(const Rect& rect) { return EllipseBezierPoints(rect); }

// ---- Lines

void CFormRenderer::DrawLineObject(FvLine& line) {
    if (dc_ == nullptr) return;  // not begun
    // The background mode and colour are set before the style check, so even a line that draws
    // nothing leaves them set for the next object.
    SetBackgroundMode(line.IsTransparent() ? 1 : 0);
    SetBackgroundColor(line.BackColor);
    // Returning here also skips the arrow heads, since DrawLine draws them.
    if (line.LineStyle == kLineNone) return;  // heads included
    DrawLine(line);
}

void CFormRenderer::DrawLine(FvLine& line) {
    if (dc_ == nullptr) return;  // not begun
    const std::int32_t width = scale_.ToDeviceX(line.LineWidth);
    // This pen is in place while the heads are worked out; the solid brush in the line colour is
    // selected only when at least one head exists, and the filled heads paint with it.
    SelectPen(line.LineStyle, width, line.LineColor, line.EndCap, 0);
    if (line.StartArrowType != kArrowNone || line.EndArrowType != kArrowNone) {
        SelectFillBrush(kFillSolid, line.LineColor);
    }
    Point start{line.StartX, line.StartY};
    Point end{line.EndX, line.EndY};
    // Pass 1 is the start and pass 2 the end; when CalcArrowHead returns false that end keeps its
    // own point and gets no head.
    for (int which : {1, 2}) {
        ArrowHead head;
        if (!line.CalcArrowHead(which, head)) continue;
        DrawArrowHead(line, which, head);
        // The line's body ends at the head's base.
        (which == 1 ? start : end) = head.base;
    }
    // Selected again because DrawArrowHead may have left a solid pen (open heads) or the null pen
    // (filled heads).
    SelectPen(line.LineStyle, width, line.LineColor, line.EndCap, 0);
    dc_->BeginPath();
    dc_->MoveTo(ToGdi(scale_.ToDevicePoint(start)));
    dc_->LineTo(ToGdi(scale_.ToDevicePoint(end)));
    dc_->EndPath();
    StrokeCurrentPath();
}

void CFormRenderer::DrawArrowHead(const FvLine& line, int which, const ArrowHead& head) {
    const std::uint32_t color = line.LineColor;
    const std::int32_t type = which == 1 ? line.StartArrowType : line.EndArrowType;
    const std::int32_t width = scale_.ToDeviceX(line.LineWidth);
    const Point tip = which == 1 ? Point{line.StartX, line.StartY} : Point{line.EndX, line.EndY};
    // In order: wing, tip, wing, then the point where the head meets the line, so the first three
    // make an open head and all four make a closed one.
    const gdi::Point points[4] = {ToGdi(scale_.ToDevicePoint(head.wing1)), ToGdi(scale_.ToDevicePoint(tip)),
                                  ToGdi(scale_.ToDevicePoint(head.wing2)), ToGdi(scale_.ToDevicePoint(head.line_end))};
    switch (type) {
    case kArrowOpen:
        // An open head is always drawn solid, whatever the line's style.
        SelectPen(kLineSolid, width, color, line.EndCap, 0);
        dc_->BeginPath();
        dc_->Polyline(points, 3);
        dc_->EndPath();
        StrokeCurrentPath();
        break;
    case kArrowOval: {
        // An ellipse along the line, one end on the line's end point.
        const std::int32_t s1 = head.size.cx, s2 = head.size.cy;
        // The oval is 2 × s1 long along the line and 2 × s2 across, each converted by its own
        // axis; it is built at the origin before being turned and moved.
        const std::int32_t w = scale_.ToDeviceX(Offset(s1, s1));
        const std::int32_t half_h = scale_.ToDeviceY(s2);
        std::array<Point, 13> oval = EllipseBezierPoints(Rect{0, 0, w, scale_.ToDeviceY(Offset(s2, s2))});
        const double direction =
            std::atan2(static_cast<double>(line.EndY) - line.StartY, static_cast<double>(line.EndX) - line.StartX);
        Point shift;
        if (which == 1) {
            // The start head turns about the middle of its left end, the end head about the middle
            // of its right end, so the end that touches the line stays put while the rest swings
            // into the line's direction.
            RotatePointsAround(-direction, Point{0, half_h}, oval);
            // For the start head the shift puts the pivot at StartX and at StartY less s2 plus the
            // half height; the end head is moved back by its whole length 2 × s1 for the same
            // reason.
            shift = Point{scale_.ToDeviceX(line.StartX), scale_.ToDeviceY(Offset(line.StartY, -std::int64_t{s2}))};
        } else {
            RotatePointsAround(-direction, Point{w, half_h}, oval);
            shift = Point{scale_.ToDeviceX(Offset(line.EndX, -2 * std::int64_t{s1})),
                          scale_.ToDeviceY(Offset(line.EndY, -std::int64_t{s2}))};
        }
        for (Point& p : oval) p = Point{p.x + shift.x, p.y + shift.y};
        // The oval and the closed heads are filled only, with the null pen and the brush DrawLine
        // selected.
        SelectPen(kLineNone, width, color, line.EndCap, 0);
        const std::vector<gdi::Point> curve = ToGdi(oval);
        dc_->BeginPath();
        dc_->PolyBezier(curve.data(), static_cast<int>(curve.size()));
        dc_->EndPath();
        dc_->FillPath();
        break;
    }
    case kArrow:
    case kArrowStealth:
    case kArrowDiamond:
        SelectPen(kLineNone, width, color, line.EndCap, 0);
        dc_->BeginPath();
        dc_->Polygon(points, 4);
        dc_->EndPath();
        dc_->FillPath();
        break;
    default: break;
    }
}

// ---- Shapes

void CFormRenderer::StrokeOrNullPen(bool outline, const FvGraphic& object) {
    // An outline uses the object's own style and width; otherwise the null pen gets width 0 but
    // keeps the colour, cap and join.
    if (outline) {
        SelectPen(object.LineStyle, scale_.ToDeviceX(object.LineWidth), object.LineColor, object.EndCap, object.Join);
    } else {
        SelectPen(kLineNone, 0, object.LineColor, object.EndCap, object.Join);
    }
}

// The fill goes first and the frame over it. A brush fill and a frame of
// the same outline reach the device as one path (one path in a PDF, the
// same pixels in an image); a gradient fills in a pass of its own.
void CFormRenderer::FillAndFrame(const FvGraphic& object, bool fill, bool frame, const std::function<void()>& trace,
                                 const std::function<void()>& select_frame_pen) {
    const int code = object.FillPattern;
    // Fill codes above kFillNone up to the last hatch paint with a brush in the same path as the
    // frame; any higher code, such as a gradient, goes through FillCurrentPath in a pass of its
    // own first.
    const bool brush_fill = fill && code > kFillNone && code <= kFillCodeLastHatch;
    if (fill && !brush_fill) {
        if (code == kFillNone) {
            // With fill asked but no pattern, the none brush is selected so that no earlier brush
            // stays in place.
            SelectFillBrush(kFillNone, object.FillColor);
        } else {
            dc_->BeginPath();
            trace();
            dc_->EndPath();
            FillCurrentPath(object);
        }
    }
    if (brush_fill) SelectFillBrush(code, object.FillColor);
    // The frame pen is always selected, even when nothing is drawn after it, so the device pen
    // follows this object.
    select_frame_pen();
    // Nothing is left to draw: either there was no fill at all, or the fill was a gradient already
    // painted, and there is no frame.
    if (!brush_fill && !frame) return;
    dc_->BeginPath();
    trace();
    dc_->EndPath();
    if (brush_fill && frame) {
        dc_->StrokeAndFillPath();
    } else if (brush_fill) {
        dc_->FillPath();
    } else {
        StrokeCurrentPath();
    }
}

void CFormRenderer::DrawBox(FvBox& box) {
    if (dc_ == nullptr) return;  // not begun
    // Width and height are added to the start through Offset; a negative size gives a flipped
    // rectangle that Normalize puts right.
    Rect rect{box.StartX, box.StartY, Offset(box.StartX, box.Width), Offset(box.StartY, box.Height)};
    rect.Normalize();
    const Rect d = scale_.ToDeviceRect(rect);

    const bool round = box.RoundSize > 0;
    std::vector<Point> outline;
    if (!round) {
        outline = {{d.left, d.top}, {d.right, d.top}, {d.right, d.bottom}, {d.left, d.bottom}};
    } else {
        // The corners are the quarters of a flattened ellipse of the corner
        // size, as the device flattens it. Not limited to half the box.
        const std::int32_t e = scale_.ToDeviceX(box.RoundSize), f = scale_.ToDeviceY(box.RoundSize);
        // An ellipse with radii e and f centred on the origin; the device flattens it, the points
        // are read back and the path is dropped, so this draws nothing.
        const std::vector<gdi::Point> curve = ToGdi(EllipseBezierPoints(Rect{-e, -f, e, f}));
        dc_->BeginPath();
        dc_->PolyBezier(curve.data(), static_cast<int>(curve.size()));
        dc_->EndPath();
        dc_->FlattenPath();
        std::vector<gdi::Point> flat;
        dc_->GetPath(&flat, nullptr);
        dc_->AbortPath();
        // RoundBoxOutline places the flattened quarters at the corners of d.
        outline = RoundBoxOutline(FromGdi(flat), d, e, f);
    }
    const std::vector<gdi::Point> device = ToGdi(outline);

    SetFillColours(box, box.FillColor);
    // A frame needs both the Frame flag and a line style other than none.
    const bool frame = box.Frame != 0 && box.LineStyle != kLineNone;
    // A box always asks for a fill, so kFillNone still selects the none brush; a circle asks only
    // when it has a pattern.
    FillAndFrame(
        box, true, frame, [&] { dc_->Polygon(device.data(), static_cast<int>(device.size())); },
        [&] {
            if (!frame) {
                SelectPen(kLineNone, 0, box.LineColor, box.EndCap, box.Join);
            } else if (box.LineStyle == kLineSolid && !round) {
                // Sharp corners: square ends and mitred joins.
                SelectPen(kLineSolid, scale_.ToDeviceX(box.LineWidth), box.LineColor, 256, 8192);
            } else {
                SelectPen(box.LineStyle, scale_.ToDeviceX(box.LineWidth), box.LineColor, box.EndCap, box.Join);
            }
        });
}

void CFormRenderer::DrawCircle(FvCircle& circle) {
    if (dc_ == nullptr) return;  // not begun
    // Unlike a box, a circle is given by two corners, not by a start and a size.
    Rect rect{circle.StartX, circle.StartY, circle.EndX, circle.EndY};
    rect.Normalize();
    const std::vector<gdi::Point> curve = ToGdi(EllipseBezierPoints(scale_.ToDeviceRect(rect)));
    SetFillColours(circle, circle.FillColor);
    const bool frame = circle.Frame != 0 && circle.LineStyle != kLineNone;
    FillAndFrame(
        circle, circle.FillPattern != kFillNone, frame,
        [&] { dc_->PolyBezier(curve.data(), static_cast<int>(curve.size())); },
        [&] { StrokeOrNullPen(frame, circle); });
}

void CFormRenderer::DrawArc(FvArc& arc) {
    if (dc_ == nullptr) return;  // not begun
    // Equal start and end angles draw the whole ellipse through DrawCircle.
    if (arc.StartAngle == arc.EndAngle) {
        DrawCircle(arc);
        return;
    }
    Rect rect{arc.StartX, arc.StartY, arc.EndX, arc.EndY};
    rect.Normalize();
    const std::vector<gdi::Point> curve = ToGdi(EllipseBezierPoints(scale_.ToDeviceRect(rect)));
    dc_->BeginPath();
    dc_->PolyBezier(curve.data(), static_cast<int>(curve.size()));
    dc_->EndPath();
    // As for round boxes, the ellipse is flattened by the device and read back as points, and the
    // path is dropped.
    dc_->FlattenPath();
    std::vector<gdi::Point> flat;
    dc_->GetPath(&flat, nullptr);
    dc_->AbortPath();

    // ArcPoints picks from the flattened ellipse the part between the two angle points, given both
    // as device points and as radians, and shapes it as a pie when asked.
    const std::vector<Point> points =
        ArcPoints(FromGdi(flat), scale_.ToDevicePoint(arc.GetAnglePoint(arc.StartAngle)),
                  scale_.ToDevicePoint(arc.GetAnglePoint(arc.EndAngle)), ArcAngleRadians(arc.StartAngle),
                  ArcAngleRadians(arc.EndAngle), arc.ArcType == kArcPie);
    const std::vector<gdi::Point> device = ToGdi(points);
    const int count = static_cast<int>(device.size());

    SetFillColours(arc, arc.FillColor);
    const bool frame = arc.Frame != 0 && arc.LineStyle != kLineNone;
    // Any other arc type is treated as closed and filled like a pie.
    if (arc.ArcType == kArcArc) {
        // An open curve: no fill, the points stroked as a polyline.
        FillAndFrame(
            arc, false, frame, [&] { dc_->Polyline(device.data(), count); }, [&] { StrokeOrNullPen(frame, arc); });
    } else {
        FillAndFrame(
            arc, true, frame, [&] { dc_->Polygon(device.data(), count); }, [&] { StrokeOrNullPen(frame, arc); });
    }
}

void CFormRenderer::DrawPolygon(FvPolygon& polygon) {
    if (dc_ == nullptr) return;  // not begun
    // Pen and brush are selected before the type check, so an unknown type still leaves the device
    // state matching this object.
    SetFillColours(polygon, polygon.FillColor);
    StrokeOrNullPen(polygon.Frame != 0, polygon);
    SelectFillBrush(polygon.FillPattern, polygon.FillColor);

    // Type 255 (only in form files) and unknown types draw nothing.
    const std::int32_t type = polygon.PolyType;
    if (type < kPolyLine || type > kPolyClosedCurve) return;
    const std::vector<gdi::Point> device = ToGdi(PolygonDevicePoints(polygon, scale_));
    const int count = static_cast<int>(device.size());
    // A polygon with no points draws nothing, though its pen and brush stay selected.
    if (count == 0) return;

    // Only the polygon and closed-curve types are filled; the others are stroked as an open
    // polyline, and every type joins its device points with straight segments.
    const bool closed = type == kPolyPolygon || type == kPolyClosedCurve;
    const bool frame = polygon.Frame != 0 && polygon.LineStyle != kLineNone;
    FillAndFrame(
        polygon, closed, frame,
        [&] {
            if (closed) {
                dc_->Polygon(device.data(), count);
            } else {
                dc_->Polyline(device.data(), count);
            }
        },
        [&] { StrokeOrNullPen(frame, polygon); });
}

}  // namespace fv

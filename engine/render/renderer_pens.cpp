// Pens, the emulated stroke, fill brushes and the filling of paths.

#include "engine/model/objects/fv_graphic.h"
#include "engine/render/device_points.h"
#include "engine/render/fill_brush.h"
#include "engine/render/form_renderer.h"

namespace fv {

namespace gdi = platform::gdi;

namespace {

bool IsKnownEndCap(std::int32_t cap) { return cap == 0 || cap == 256 || cap == 512 || cap == 3840; }
bool IsKnownJoin(std::int32_t join) { return join == 0 || join == 4096 || join == 8192 || join == 61440; }

// The device's style of a line style; numbers without one pass unchanged.
std::uint32_t SystemStyleOf(int style) {
    switch (style) {
    case kLineNone: return gdi::PS_NULL;
    case kLineSolid:
    case 6: return gdi::PS_SOLID;
    case kLineDash: return gdi::PS_DASH;
    case kLineDot: return gdi::PS_DOT;
    case kLineDashDot: return gdi::PS_DASHDOT;
    case kLineDashDotDot: return gdi::PS_DASHDOTDOT;
    default: return static_cast<std::uint32_t>(style);
    }
}

}  // namespace

void CFormRenderer::SelectPen(int style, std::int32_t width, std::uint32_t color, std::int32_t end_cap,
                              std::int32_t join) {
    if (dc_ == nullptr) return;
    if (!IsKnownEndCap(end_cap)) end_cap = 0;
    if (!IsKnownJoin(join)) join = 0;
    if (width <= 0) width = 1;
    if (style == 6) {
        // The bold decoration line: solid, at least two pixels.
        style = kLineSolid;
        width = std::max(width, 2);
    } else if (style == 7) {
        width = 1;
    }
    if (style == pen_style_ && width == pen_width_ && color == pen_color_ && end_cap == pen_cap_ && join == pen_join_) {
        return;
    }
    dc_->SelectPen(gdi::LogPen{SystemStyleOf(style), width, color, static_cast<std::uint32_t>(end_cap),
                               static_cast<std::uint32_t>(join)});
    ++pens_made_;
    pen_style_ = style;
    pen_width_ = width;
    pen_color_ = color;
    pen_cap_ = end_cap;
    pen_join_ = join;
}

// The device carries a dashed pen's pattern from one line to the next
// until the next move, so lists' rules dash alike on every device.
void CFormRenderer::StrokeMoveTo(std::int32_t x, std::int32_t y) {
    if (dc_ != nullptr) dc_->MoveTo(gdi::Point{x, y});
}

void CFormRenderer::StrokeLineTo(std::int32_t x, std::int32_t y) {
    if (dc_ != nullptr) dc_->LineTo(gdi::Point{x, y});
}

void CFormRenderer::StrokeCurrentPath() {
    if (dc_ != nullptr) dc_->StrokePath();
}

void CFormRenderer::SelectFillBrush(int code, std::uint32_t color, std::int32_t x, std::int32_t y) {
    if (dc_ == nullptr) return;
    if (code == brush_code_ && color == brush_color_) return;
    const gdi::LogBrush brush = CreateFillBrush(code, color, patterns_);
    // Patterns line up with the viewport origin whatever its position.
    const gdi::Point origin = dc_->GetViewportOrg();
    dc_->SetBrushOrg(gdi::Point{((origin.x - x) % 8 + 8) % 8, ((origin.y - y) % 8 + 8) % 8});
    dc_->SelectBrush(brush);
    brush_code_ = code;
    brush_color_ = color;
}

void CFormRenderer::FillCurrentPath(const FvGraphic& object) {
    if (dc_ == nullptr) return;
    const int code = object.FillPattern;
    if (code >= kFillCodeNone && code <= kFillCodeLastHatch) {
        SelectFillBrush(code, object.FillColor);
        if (code != kFillCodeNone) dc_->FillPath();
        return;
    }
    // A gradient clips to the path inside a saved state, which brings the
    // clipping back; the brush cache then says "no fill", as the device's
    // brush after a gradient never fills anything the next object relies on.
    dc_->SaveDC();
    FillGradient(object, code, object.FillColor, object.BackColor);
    dc_->RestoreDC(-1);
    SelectFillBrush(kFillCodeNone, object.FillColor);
}

}  // namespace fv

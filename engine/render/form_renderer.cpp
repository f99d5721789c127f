// The page renderer: binding to a device context, origins and layers, the
// object dispatch with its exception frame, and the cached attributes.

#include "engine/render/form_renderer.h"

#include <exception>
#include <string>

#include "engine/base/app_exception.h"
#include "engine/base/message_box.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/objects/fv_arc.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_circle.h"
#include "engine/model/objects/fv_line.h"
#include "engine/model/objects/fv_polygon.h"
#include "engine/model/symbols/fv_macro_pdf.h"
#include "engine/model/symbols/fv_qr.h"
#include "engine/render/device_points.h"
#include "platform/log/log.h"

namespace fv {

namespace gdi = platform::gdi;

CFormRenderer::CFormRenderer(int design_flag, bool report_errors, bool rethrow_errors)
    : design_flag_(design_flag),
      report_errors_(report_errors),
      rethrow_errors_(rethrow_errors),
      patterns_(CPatternBitmaps::Instance()) {
    // The picture drawer gets the same rethrow setting as the renderer.
    images_.SetPassErrors(rethrow_errors);
}

CFormRenderer::~CFormRenderer() {
    // The device's own pen, brush and font are put back only if Begin ran at least once.
    if (dc_ != nullptr && selected_own_) {
        dc_->SelectPen(previous_pen_);
        dc_->SelectBrush(previous_brush_);
        dc_->SelectFont(previous_font_);
    }
}

void CFormRenderer::Begin(gdi::DeviceContext& dc, int display_mode, FvFedObject* form, int scale_percent,
                          int picture_option) {
    dc_ = &dc;
    scale_.AttachDC(dc, scale_percent);
    form_ = form;

    // The cache uses the same encoding as SetBackgroundMode: 1 transparent, 0 opaque.
    bk_transparent_ = dc.GetBkMode() == gdi::OPAQUE ? 0 : 1;
    bk_color_ = dc.GetBkColor();
    text_color_ = dc.GetTextColor();

    // A null pen and a black brush of the renderer's own; the device's
    // are selected again at the end of the page.
    const gdi::LogPen pen = dc.SelectPen(gdi::LogPen{gdi::PS_NULL, 0, 0, gdi::PS_ENDCAP_ROUND, gdi::PS_JOIN_ROUND});
    const gdi::LogBrush brush = dc.SelectBrush(gdi::LogBrush::Solid(0));
    // Begin may run again on the same renderer. Only the first call records the previous
    // selections, so the destructor restores the device's original objects and not the renderer's
    // pen and brush from an earlier page.
    if (!selected_own_) {
        previous_pen_ = pen;
        previous_brush_ = brush;
        previous_font_ = dc.GetFont();
        selected_own_ = true;
    }
    // Every cache is reset because the device context may differ from the previous page's, so
    // nothing cached can be trusted to match it.
    text_fonts_[0] = text_fonts_[1] = TextFont{};
    current_text_font_ = -1;
    pen_style_ = 0;
    pen_width_ = 0;
    pen_color_ = 0;
    pen_cap_ = 0;
    pen_join_ = -1;  // so that the first real pen is always made
    // Code 1 with colour 0 describes the black solid brush just selected, so a first request for
    // solid black selects nothing new.
    brush_code_ = 1;
    brush_color_ = 0;

    display_mode_ = display_mode;
    scale_percent_ = scale_percent;
    device_dpi_x_ = dc.GetDeviceCaps(gdi::LOGPIXELSX);
    device_dpi_y_ = dc.GetDeviceCaps(gdi::LOGPIXELSY);
    // This has to follow the assignment of form_; with a null form it does nothing.
    ResetTwoDimensionalCodes();
    text_align_ = dc.GetTextAlign();
    picture_option_ = picture_option;
}

// Every page encodes its 2-D codes afresh: a macro PDF417 gets the time of
// this page (its file id comes from it) and a divided QR splits its data
// again.
void CFormRenderer::ResetTwoDimensionalCodes() {
    if (form_ == nullptr) return;
    // All macro PDF417 symbols of the page share one time value.
    const std::int32_t now = TimeFromSystemTime(nullptr);
    for (const auto& layer : form_->Layers) {
        if (!layer) continue;
        for (const auto& object : layer->Objects) {
            if (auto* macro = dynamic_cast<FvMacroPdf*>(object.get())) {
                macro->TimeStampValue = now;
                macro->Encoded = false;
            } else if (auto* qr = dynamic_cast<FvQR*>(object.get())) {
                qr->DataDivided = false;
            }
        }
    }
}

// ---- Origins and layers

void CFormRenderer::SetPrinterPageOrigin(const Point& page_offset) {
    if (dc_ == nullptr) return;
    dc_->SetMapMode(gdi::MM_TEXT);
    const Point origin = scale_.ToDevicePoint(page_offset);
    // The printer's origin is its printable area, so the physical offset is subtracted. For
    // example, a device origin of 100 with a physical offset of 60 gives a viewport origin of 40.
    dc_->SetViewportOrg(gdi::Point{origin.x - dc_->GetDeviceCaps(gdi::PHYSICALOFFSETX),
                                   origin.y - dc_->GetDeviceCaps(gdi::PHYSICALOFFSETY)});
    dc_->SetWindowOrg(gdi::Point{0, 0});
}

void CFormRenderer::SetPageOrigin(const Point& page_offset) {
    if (dc_ == nullptr) return;
    dc_->SetMapMode(gdi::MM_TEXT);
    dc_->SetViewportOrg(ToGdi(scale_.ToDevicePoint(page_offset)));
    dc_->SetWindowOrg(gdi::Point{0, 0});
}

void CFormRenderer::SetViewportOffset(const Point& offset) {
    if (dc_ == nullptr) return;
    dc_->SetViewportOrg(ToGdi(scale_.ToDevicePoint(offset)));
}

void CFormRenderer::SetLayerResolution(int dpi_x, int dpi_y) {
    layer_dpi_x_ = dpi_x;
    layer_dpi_y_ = dpi_y;
    // Any call ends placeholder mode, even one with zero resolutions.
    placeholder_ = false;
}

void CFormRenderer::ApplyLayerOrigin(Point* previous, const Point* origin) {
    if (dc_ == nullptr) return;
    // The old origin is read before anything changes it, so the caller can hand it back later as
    // `origin`.
    if (previous != nullptr) *previous = FromGdi(dc_->GetViewportOrg());
    if (origin != nullptr) {
        dc_->SetViewportOrg(ToGdi(*origin));
    } else if (layer_ != nullptr) {
        // The layer's offset is in form units and has to be scaled. OffsetViewportOrg adds to the
        // current origin, so repeated calls without an origin accumulate the shift.
        const Point shift = scale_.ToDevicePoint(Point{layer_->OffsetX, layer_->OffsetY});
        dc_->OffsetViewportOrg(shift.x, shift.y);
    }
}

// ---- Objects

void CFormRenderer::DrawObject(FvObject& object) {
    if (dc_ == nullptr) return;
    // The level is taken before dispatching; RecoverDevice unwinds any saves the object made above
    // it.
    const int save_level = dc_->GetSaveLevel();
    std::string failure;
    try {
        Dispatch(object);
        // On success the function returns here, so the log line below is only written for a caught
        // failure that was not rethrown.
        return;
    } catch (const CAppException& e) {
        RecoverDevice(save_level);
        if (report_errors_) e.ReportError(kMbOk | kMbIconExclamation);
        // Reporting and rethrowing are independent, so both can happen. The bare throw passes the
        // original exception on.
        if (rethrow_errors_) throw;
        failure = e.GetText();
    } catch (const std::exception& e) {
        RecoverDevice(save_level);
        if (report_errors_) ShowEngineMessageBox(e.what(), kMbOk | kMbIconExclamation, 0);
        if (rethrow_errors_) throw;
        failure = e.what();
    }
    platform::log::write("render", "object \"" + object.Name + "\" not drawn: " + failure);
}

// A failed object leaves no state behind: an open path, a saved state
// (with the clipping of a gradient) and the caches that may no longer match
// the device all go.
void CFormRenderer::RecoverDevice(int save_level) {
    // Discards any path the failed object left open.
    dc_->AbortPath();
    // RestoreDC(n) brings back the state of the n-th save. For example, if the level was 2 on
    // entry and the object saved twice to reach 4, RestoreDC(3) returns the device to level 2.
    if (dc_->GetSaveLevel() > save_level) dc_->RestoreDC(save_level + 1);
    // No cached value matches -1, so the next SelectPen and SelectFillBrush always make and select
    // fresh objects.
    pen_join_ = -1;
    brush_code_ = -1;
}

void CFormRenderer::Dispatch(FvObject& object) {
    switch (object.GetObjectType()) {
    case kObjectTypeText:
    case kObjectTypeData:
    case kObjectTypeTextField: DrawTextObject(object, true); break;
    case kObjectTypeLine:
        // If the type tag and the object's class disagree, the cast gives null and nothing is
        // drawn.
        if (auto* line = dynamic_cast<FvLine*>(&object)) DrawLineObject(*line);
        break;
    case kObjectTypeBox:
        if (auto* box = dynamic_cast<FvBox*>(&object)) DrawBox(*box);
        break;
    case kObjectTypeCircle:
        if (auto* circle = dynamic_cast<FvCircle*>(&object)) DrawCircle(*circle);
        break;
    case kObjectTypeArc:
        if (auto* arc = dynamic_cast<FvArc*>(&object)) DrawArc(*arc);
        break;
    case kObjectTypePolygon:
        if (auto* polygon = dynamic_cast<FvPolygon*>(&object)) DrawPolygon(*polygon);
        break;
    case kObjectTypeImage:
    case kObjectTypeImageField: DrawImageObject(object); break;
    case kObjectTypeBarcode: DrawBarcode(object); break;
    case kObjectTypeList: DrawList(object); break;
    case kObjectTypeOle: DrawOleObject(object); break;
    case kObjectTypePdf417: DrawPdf417(object); break;
    case kObjectTypeQR: DrawQR(object); break;
    // Any kind not listed falls through here without drawing.
    default: break;  // groups and plain objects draw nothing
    }
}

// ---- Cached device attributes

void CFormRenderer::SetBackgroundMode(int transparent) {
    if (dc_ == nullptr) return;
    // Only 1 counts as transparent; every other value is treated as opaque.
    const int flag = transparent == 1 ? 1 : 0;
    // The device is called only when the cached mode differs, and the same holds for the colour
    // and alignment setters below.
    if (flag == bk_transparent_) return;
    dc_->SetBkMode(flag == 1 ? gdi::TRANSPARENT : gdi::OPAQUE);
    bk_transparent_ = flag;
}

void CFormRenderer::SetBackgroundColor(std::uint32_t color) {
    if (dc_ == nullptr) return;
    if (color == bk_color_) return;
    dc_->SetBkColor(color);
    bk_color_ = color;
}

void CFormRenderer::SetTextColor(std::uint32_t color) {
    if (dc_ == nullptr) return;
    if (color == text_color_) return;
    dc_->SetTextColor(color);
    text_color_ = color;
}

void CFormRenderer::SetTextAlign(int align) {
    if (dc_ == nullptr) return;
    if (align == text_align_) return;
    dc_->SetTextAlign(align);
    text_align_ = align;
}

void CFormRenderer::SetFillColours(const FvObject& object, std::uint32_t fill_color) {
    SetBackgroundMode(object.IsTransparent() ? 1 : 0);
    SetBackgroundColor(object.BackColor);
    SetTextColor(fill_color);
}

}  // namespace fv

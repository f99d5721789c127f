// The page view's drawing of one page: paper, background, unprintable
// margins, the page's contents through the document printer, and the
// outline of the document's paper.
#include <exception>

#include "controls/printers/cx_printer.h"
#include "controls/view/fv_view_ctrl.h"
#include "controls/view/page_rehearsal_dc.h"
#include "controls/view/page_settings_builder.h"
#include "controls/view/view_view.h"
#include "controls/view/x_document.h"
#include "engine/docprint/document_printer.h"
#include "engine/document/page/document_page.h"
#include "engine/document/records/page_settings.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_form_info.h"
#include "platform/gdi/device_caps.h"
#include "platform/gdi/device_context.h"
#include "platform/log/log.h"

namespace fv {
namespace {

namespace gdi = platform::gdi;

constexpr gdi::ColorRef kWhite = 0xFFFFFF;

// Converts each edge on its own through the scale's X or Y conversion, so a rectangle in page
// units comes out in device coordinates at the zoom the scale was attached with.
gdi::Rect ToDevice(const CDeviceScale& scale, const Rect& r) {
    return gdi::Rect{scale.ToDeviceX(r.left), scale.ToDeviceY(r.top), scale.ToDeviceX(r.right),
                     scale.ToDeviceY(r.bottom)};
}

// Intersects with the clip already set instead of replacing it, so earlier clips stay in force
// until SelectClipRect(nullptr) clears them.
void ClipTo(gdi::DeviceContext& dc, const gdi::Rect& r) { dc.IntersectClipRect(r.left, r.top, r.right, r.bottom); }

// The form's own printable area: its paper (turned for a landscape form)
// less its four margins.
Rect FormPrintableArea(const FvFormInfo& info) {
    // For a turned form the paper's sides swap: with PaperWidth 2100, PaperLength 2970 and margins
    // of 100, the area is {100, 100, 2870, 2000} instead of {100, 100, 2000, 2870}.
    const bool turned = IsTurned(info.Orientation);
    const std::int32_t width = turned ? info.PaperLength : info.PaperWidth;
    const std::int32_t length = turned ? info.PaperWidth : info.PaperLength;
    return Rect{info.MarginLeft, info.MarginTop, width - info.MarginRight, length - info.MarginBottom};
}

}  // namespace

CFvViewView::~CFvViewView() = default;

// The previous settings are dropped first, so a page whose settings cannot be built gives nullptr
// rather than another page's settings; the view owns the result until the next call.
CPageSettings* CFvViewView::CurrentPageSettings() {
    page_settings_.reset();
    try {
        page_settings_ = BuildPageSettings(*control_->Document().Printer(), control_->GetPage());
    } catch (const std::exception& e) {
        platform::log::write("FvView",
                             "page settings of page " + std::to_string(control_->GetPage()) + " not read: " + e.what());
    }
    return page_settings_.get();
}

// One device pixel per logical unit; moving the window origin by the physical offset makes logical
// (50, 60) land on device (0, 0) for an offset of 50 by 60, so paper coordinates can be used
// unchanged.
void CFvViewView::PreparePrintingDC(gdi::DeviceContext& dc) {
    dc.SetMapMode(gdi::MM_TEXT);
    dc.SetViewportOrg(gdi::Point{0, 0});
    // The context's origin is the printable area; the page is drawn from
    // the paper's corner.
    dc.SetWindowOrg(gdi::Point{dc.GetDeviceCaps(gdi::PHYSICALOFFSETX), dc.GetDeviceCaps(gdi::PHYSICALOFFSETY)});
}

// Returns the count of placeholders DrawContents drew; 0 when there is no printer or form, or when
// the page could not be read on screen.
int CFvViewView::DrawPage(gdi::DeviceContext& dc, std::int32_t page, double scale, const CPagePrintSetup& setup) {
    CXDocument& document = control_->Document();
    CDocumentPrinter* printer = document.Printer();
    if (printer == nullptr) return 0;
    const bool printing = dc.IsPrinting();
    const Rect paper{0, 0, setup.PaperWidth, setup.PaperLength};
    const Rect printable{setup.MarginLeft, setup.MarginTop, setup.PaperWidth - setup.MarginRight,
                         setup.PaperLength - setup.MarginBottom};
    FvFedObject* form = nullptr;
    // -1 stands for a page without a colour of its own.
    std::int64_t back_color = -1;
    try {
        form = printer->GetPage(page).PageForm.get();
        if (form == nullptr || !form->FormInfo) return 0;
        // The document's offsets are written into the page's form before every draw, so the
        // contents are placed by the offsets of the moment.
        form->FormInfo->OffsetX = document.OffsetXFormUnits(page);
        form->FormInfo->OffsetY = document.OffsetYFormUnits(page);
        back_color = GetPageBackColor(page);
    } catch (const std::exception& e) {
        platform::log::write("FvView", "page " + std::to_string(page) + " not drawn: " + e.what());
        // A print job must not pass a page it could not draw as printed.
        if (printing) throw;
        return 0;
    }
    const CViewProperties& props = control_->Properties();
    // A print takes its size from the scale argument alone; the screen adds the user's view zoom.
    const int view_scale = printing ? 100 : props.ViewScale;
    CDeviceScale device;
    device.AttachDC(dc, view_scale);
    if (printing) {
        // On paper only a page colour is filled; without one the paper is left untouched.
        if (back_color >= 0)
            dc.FillRect(ToDevice(device, paper), gdi::LogBrush::Solid(static_cast<gdi::ColorRef>(back_color)));
    } else {
        Rect area = paper;
        // The whole paper is filled with the offset colour and the printable area painted over it,
        // leaving the margins visible as a band.
        if (props.ShowHardwareOffset) {
            dc.FillRect(ToDevice(device, paper), gdi::LogBrush::Solid(props.HardwareOffsetColor));
            area = printable;
        }
        const auto background = back_color >= 0 ? static_cast<gdi::ColorRef>(back_color) : kWhite;
        dc.FillRect(ToDevice(device, area), gdi::LogBrush::Solid(background));
        // On screen the contents stay inside the printable area, as they would on the printer.
        ClipTo(dc, ToDevice(device, printable));
    }

    int placeholders = 0;
    try {
        placeholders = DrawContents(dc, page, scale, *form->FormInfo, false);
    } catch (const std::exception& e) {
        // On screen a page drawn in part stays as drawn, with no placeholders counted.
        platform::log::write("FvView", "page " + std::to_string(page) + " drawn in part: " + e.what());
        if (printing) throw;
    }

    if (!printing && props.ShowFormFrame) {
        // The outline lies on the paper's edge, outside the printable clip, so the clip is lifted
        // first.
        dc.SelectClipRect(nullptr);
        const bool turned = IsTurned(setup.DocumentOrientation);
        const Rect outline{0, 0, turned ? setup.DocumentPaperLength : setup.DocumentPaperWidth,
                           turned ? setup.DocumentPaperWidth : setup.DocumentPaperLength};
        const gdi::Rect r = ToDevice(device, outline);
        const gdi::LogPen old_pen = dc.SelectPen(gdi::LogPen{gdi::PS_SOLID, 1, props.FormFrameColor});
        // A null brush leaves the inside unfilled; pen and brush are put back after the rectangle.
        const gdi::LogBrush old_brush = dc.SelectBrush(gdi::LogBrush::Null());
        dc.Rectangle(r.left, r.top, r.right, r.bottom);
        dc.SelectPen(old_pen);
        dc.SelectBrush(old_brush);
    }
    return placeholders;
}

// Two scales: one at the page scale only, for the form's clip; the printer's own at the printer
// zoom times the page scale, e.g. scale 50 with zoom 90 gives a factor of 0.45.
int CFvViewView::DrawContents(gdi::DeviceContext& dc, std::int32_t page, double scale, const FvFormInfo& info,
                              bool deciding) {
    CDocumentPrinter& printer = *control_->Document().Printer();
    CDeviceScale content;
    content.AttachDC(dc, 100);
    content.SetScaleFactor(scale / 100.0);
    // This clip narrows the one DrawPage set, so the form's margins also bound the contents.
    ClipTo(dc, ToDevice(content, FormPrintableArea(info)));
    CDeviceScale& drawing = printer.GetDeviceScale();
    drawing.AttachDC(dc, 100);
    drawing.SetScaleFactor(PrinterZoom() * scale / 100.0 / 100.0);
    // When deciding, the printer makes its picture decisions on this context instead of drawing,
    // and no find highlight is passed.
    if (deciding) return printer.DecidePictures(dc, page, Point{0, 0});
    PassFindHighlight(page, dc.IsPrinting());
    return printer.DrawPageContents(dc, page, Point{0, 0});
}

// The printer's own zoom; a printer that keeps none (0) draws the page at
// its size rather than not at all.
int CFvViewView::PrinterZoom() const {
    fvcore::CXPrinter* current = control_->CurrentPrinter();
    // No current printer, or a zoom of 0, gives 100.
    const int printer_scale = current ? current->PrintScale() : 100;
    return printer_scale > 0 ? printer_scale : 100;
}

// Gathers every value the picture decisions depend on; DecidePictures compares it with the last
// basis to tell whether the decisions still hold.
CFvViewView::PicturesBasis CFvViewView::PicturesBasisOf(std::int32_t page) const {
    const CXDocument& document = control_->Document();
    return PicturesBasis{page,
                         setup_.PrintDpiX,
                         setup_.PrintDpiY,
                         setup_.PrintScale,
                         PrinterZoom(),
                         setup_.PaperWidth,
                         setup_.PaperLength,
                         {setup_.MarginLeft, setup_.MarginTop, setup_.MarginRight, setup_.MarginBottom},
                         document.OffsetXFormUnits(page),
                         document.OffsetYFormUnits(page)};
}

// The page drawn as the print draws it (DrawPage on a printing context),
// on a context of the printer's page that prints nothing.
void CFvViewView::DecidePictures(std::int32_t page) {
    CXDocument& document = control_->Document();
    CDocumentPrinter* printer = document.Printer();
    // Without a print resolution in setup_ there is nothing to rehearse on.
    if (printer == nullptr || setup_.PrintDpiX <= 0) return;
    const PicturesBasis basis = PicturesBasisOf(page);
    // Decisions are reused only when the printer already holds them for this page and nothing in
    // the basis changed.
    if (printer->PicturesDecided(page) && basis == pictures_basis_) return;
    try {
        FvFedObject* form = printer->GetPage(page).PageForm.get();
        if (form == nullptr || !form->FormInfo) return;
        form->FormInfo->OffsetX = basis.offset_x;
        form->FormInfo->OffsetY = basis.offset_y;
        CPageRehearsalDC rehearsal(setup_);
        // A rehearsal context that cannot be made records no basis, so the next call tries again.
        if (!rehearsal.IsReady()) return;
        PreparePrintingDC(rehearsal.DC());
        DrawContents(rehearsal.DC(), page, setup_.PrintScale, *form->FormInfo, true);
        // The basis is stored only after a full rehearsal; after an exception it stays as it was
        // and the page is decided again next time.
        pictures_basis_ = basis;
    } catch (const std::exception& e) {
        platform::log::write("FvView", "pictures of page " + std::to_string(page) + " not decided: " + e.what());
    }
}

}  // namespace fv

/*
 * Draws one page into a PDF that is thrown away, shaped like the printed page. The buffer writes
 * into sink_, the surface into the buffer, and the context onto the surface, so the members are
 * declared in that order and destroyed in reverse.
 */
#include "controls/view/page_rehearsal_dc.h"

#include <QBuffer>

#include "controls/view/page_print_setup.h"
#include "engine/base/units.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/pdf_surface.h"

namespace fv {
namespace {

// For example, 1440000 form units (one inch) give 25.4 mm.
double Millimetres(std::int32_t form_units) { return form_units * 25.4 / kFormUnitsPerInch; }

}  // namespace

CPageRehearsalDC::CPageRehearsalDC(const CPagePrintSetup& setup) : buffer_(std::make_unique<QBuffer>(&sink_)) {
    buffer_->open(QIODevice::WriteOnly);
    surface_ = std::make_unique<platform::gdi::PdfSurface>(buffer_.get(), setup.PrintDpiX, true);
    surface_->SetPageLayout(platform::gdi::PageLayout{Millimetres(setup.PaperWidth), Millimetres(setup.PaperLength),
                                                      Millimetres(setup.MarginLeft), Millimetres(setup.MarginTop),
                                                      Millimetres(setup.MarginRight), Millimetres(setup.MarginBottom)});
    dc_ = std::make_unique<platform::gdi::DeviceContext>(*surface_);
    ready_ = dc_->StartPage();
}

// Defined here, where QBuffer and PdfSurface are complete types, as std::unique_ptr needs for its
// destructor.
CPageRehearsalDC::~CPageRehearsalDC() = default;

}  // namespace fv

#include "tools/formrender/form_output.h"

#include <QImageWriter>
#include <QString>
#include <utility>

#include "engine/base/units.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/render/page_protocol.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/image_surface.h"
#include "platform/gdi/pdf_surface.h"

namespace formrender {
namespace {

constexpr std::int32_t kA4Width = 11905512;  // 210 mm in form units
constexpr std::int32_t kA4Length = 16837795;

double Millimetres(std::int32_t form_units) { return form_units / (fv::kFormUnitsPerInch / 25.4); }

}  // namespace

fv::Size FormPaperSize(const fv::FvFedObject& form) {
    const fv::FvFormInfo* info = form.FormInfo.get();
    if (info == nullptr || info->PaperWidth <= 0 || info->PaperLength <= 0) return fv::Size{kA4Width, kA4Length};
    fv::Size size{info->PaperWidth, info->PaperLength};
    if (info->Orientation == 2 && size.cx < size.cy) std::swap(size.cx, size.cy);
    return size;
}

std::string RenderToPng(fv::FvFedObject& form, const std::string& path, const OutputOptions& options) {
    const fv::Size paper = FormPaperSize(form);
    const fv::CDeviceScale scale(options.dpi, options.dpi, options.scale_percent);
    platform::gdi::ImageSurface surface(scale.ToDeviceX(paper.cx), scale.ToDeviceY(paper.cy), options.dpi, options.dpi);
    {
        platform::gdi::DeviceContext dc(surface);
        fv::PageRenderOptions page;
        page.scale_percent = options.scale_percent;
        page.picture_directories = options.picture_directories;
        fv::DrawFormPage(dc, form, page);
        dc.EndDoc();
    }
    QImageWriter writer(QString::fromStdString(path), "png");
    if (!writer.write(surface.Image())) return "cannot write " + path + ": " + writer.errorString().toStdString();
    return {};
}

std::string RenderToPdf(fv::FvFedObject& form, const std::string& path, const OutputOptions& options) {
    const fv::Size paper = FormPaperSize(form);
    const double zoom = options.scale_percent / 100.0;
    platform::gdi::PdfSurface surface(path, options.dpi);
    if (form.FormInfo) surface.SetTitle(form.FormInfo->Name);
    surface.SetPageLayout(platform::gdi::PageLayout{Millimetres(paper.cx) * zoom, Millimetres(paper.cy) * zoom});
    platform::gdi::DeviceContext dc(surface);
    if (!dc.StartPage()) return "cannot write " + path;
    fv::PageRenderOptions page;
    page.scale_percent = options.scale_percent;
    page.picture_directories = options.picture_directories;
    fv::DrawFormPage(dc, form, page);
    dc.EndPage();
    if (!dc.EndDoc()) return "cannot write " + path;
    return {};
}

}  // namespace formrender

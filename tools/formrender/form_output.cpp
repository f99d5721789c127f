/*
 * Draws the page of a form into an image, a PNG file or a PDF file. Each path first takes the
 * paper size from FormPaperSize and refuses a paper with either side beyond the largest printer
 * paper. Only then is anything sized from the paper: the image path turns it into pixels from dpi
 * and scale and checks them against the picture size limit, while the PDF path gives the paper in
 * millimetres, scaled. Both draw through fv::DrawFormPage on a DeviceContext over a surface, and
 * failures come back as text, empty on success.
 */
#include "tools/formrender/form_output.h"

#include <QImageWriter>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/base/units.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/render/page_protocol.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/image_surface.h"
#include "platform/gdi/pdf_surface.h"
#include "platform/picture/dib.h"

namespace formrender {
namespace {

constexpr std::int32_t kA4Width = 11905512;  // 210 mm in form units
// The long side of A4, in the same units.
constexpr std::int32_t kA4Length = 16837795;
// No printer takes a longer side than the largest sheet of the paper table.
constexpr double kLargestPaperSide = platform::picture::kLargestPaperSideInches * fv::kFormUnitsPerInch;

// Form units per millimetre are the units per inch divided by 25.4; kA4Width gives 210.
double Millimetres(std::int32_t form_units) { return form_units / (fv::kFormUnitsPerInch / 25.4); }

// The result is cut at 127 characters.
std::string Printed(const char* format, double a, double b) {
    char text[128];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// A paper no printer takes is refused before anything is sized by it: a
// damaged form's paper of kilometres would ask for an image of terabytes.
std::string PaperRefusal(const fv::Size& paper) {
    // Either side over the limit refuses the paper.
    if (paper.cx <= kLargestPaperSide && paper.cy <= kLargestPaperSide) return {};
    return Printed("the form's paper, %.1f x %.1f mm, is larger than any printer's paper (44 inches a side at most)",
                   Millimetres(paper.cx), Millimetres(paper.cy));
}

}  // namespace

fv::Size FormPaperSize(const fv::FvFedObject& form) {
    const fv::FvFormInfo* info = form.FormInfo.get();
    // A form with no form info, or a non-positive width or length, gets upright A4.
    if (info == nullptr || info->PaperWidth <= 0 || info->PaperLength <= 0) return fv::Size{kA4Width, kA4Length};
    fv::Size size{info->PaperWidth, info->PaperLength};
    // With Orientation 2 and an upright stored paper, 1000 x 2000 becomes 2000 x 1000; a paper
    // already wider than tall is left as is.
    if (info->Orientation == 2 && size.cx < size.cy) std::swap(size.cx, size.cy);
    return size;
}

std::string RenderToImage(fv::FvFedObject& form, const OutputOptions& options, QImage& image) {
    const fv::Size paper = FormPaperSize(form);
    if (std::string refusal = PaperRefusal(paper); !refusal.empty()) return refusal;
    const fv::CDeviceScale scale(options.dpi, options.dpi, options.scale_percent);
    // At least one pixel each way, so a paper that scales to nothing still gives a usable surface.
    const std::int32_t width = std::max(1, scale.ToDeviceX(paper.cx)), height = std::max(1, scale.ToDeviceY(paper.cy));
    // A page image is held whole, as a picture is: no larger than one.
    if (!platform::picture::DibSizeAllowed(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)))
        return Printed("the page would be %.0f x %.0f pixels, more than an image may have", width, height);
    platform::gdi::ImageSurface surface(width, height, options.dpi, options.dpi);
    {
        platform::gdi::DeviceContext dc(surface);
        fv::PageRenderOptions page;
        page.scale_percent = options.scale_percent;
        page.picture_directories = options.picture_directories;
        fv::DrawFormPage(dc, form, page);
        dc.EndDoc();
    }
    image = surface.Image();
    return {};
}

std::string RenderToPng(fv::FvFedObject& form, const std::string& path, const OutputOptions& options) {
    QImage image;
    if (std::string failure = RenderToImage(form, options, image); !failure.empty()) return failure;
    // The format is named explicitly, so the file is PNG whatever the path's extension.
    QImageWriter writer(QString::fromStdString(path), "png");
    if (!writer.write(image)) return "cannot write " + path + ": " + writer.errorString().toStdString();
    return {};
}

std::string RenderToPdf(fv::FvFedObject& form, const std::string& path, const OutputOptions& options) {
    const fv::Size paper = FormPaperSize(form);
    if (std::string refusal = PaperRefusal(paper); !refusal.empty()) return refusal;
    // The scale also sizes the PDF page: at 150 percent an A4 page becomes 315 mm wide.
    const double zoom = options.scale_percent / 100.0;
    platform::gdi::PdfSurface surface(path, options.dpi);
    if (form.FormInfo) surface.SetTitle(form.FormInfo->Name);
    // The layout is set before the device context is made and the page started.
    surface.SetPageLayout(platform::gdi::PageLayout{Millimetres(paper.cx) * zoom, Millimetres(paper.cy) * zoom});
    platform::gdi::DeviceContext dc(surface);
    // A page that cannot start, or a document that cannot end, is reported as a file that cannot
    // be written.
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

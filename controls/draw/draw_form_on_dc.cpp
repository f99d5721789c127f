// A filled form drawn on the control's device context (a printer page or
// the host's context): the paper filled with the background of the front-
// most opaque layer, clipped to the form's margins, then the layers that
// show at print, each with its objects and the objects drawn on it for this
// page only. An object that cannot be drawn is left out and the page goes
// on; the result then says so (folErrObjectDraw).
#include <utility>

#include "controls/draw/fv_draw_ctrl.h"
#include "engine/automation/cx_layer.h"
#include "engine/docprint/printer_device_name.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/objects/fv_image.h"
#include "engine/render/form_renderer.h"
#include "engine/render/page_protocol.h"
#include "platform/gdi/device_context.h"
#include "platform/log/log.h"

namespace fv {
namespace {

namespace gdi = platform::gdi;

constexpr std::int32_t kFlagNullBlank = 1 << 4;

gdi::Rect ToGdiRect(const Rect& r) { return gdi::Rect{r.left, r.top, r.right, r.bottom}; }

// The background of a page: the back colour of the front-most layer that is
// not transparent at print; none when every layer is.
bool FindPageBackColor(const FvFedObject& root, std::uint32_t& color) {
    for (auto layer = root.Layers.rbegin(); layer != root.Layers.rend(); ++layer) {
        if (*layer && (*layer)->TransparentAtPrint == 0) {
            color = (*layer)->BackColor;
            return true;
        }
    }
    return false;
}

// A picture that is not embedded is drawn from the file found for it when
// the form was opened; false when none was found.
bool TakePictureFile(FvObject& object, const FvFedObject* pristine) {
    if (object.GetObjectType() != kObjectTypeImage) return true;
    auto& picture = static_cast<FvImage&>(object);
    if (picture.Embed != 0) return true;
    FvObject* original = pristine ? pristine->ObjectMap.Lookup(object.SeqNo) : nullptr;
    auto* found = dynamic_cast<FvImage*>(original);
    if (original == nullptr || (found != nullptr && found->FileName.empty())) return false;
    if (found != nullptr) picture.FileName = found->FileName;
    return true;
}

// Draws one object; false when it failed (the renderer has put the device
// back as it was).
bool DrawOne(CFormRenderer& renderer, FvObject& object) {
    try {
        renderer.DrawObject(object);
        return true;
    } catch (const std::exception& e) {
        platform::log::write("FvDraw", "object " + object.Name + " not drawn: " + e.what());
    } catch (...) {
        platform::log::write("FvDraw", "object " + object.Name + " not drawn");
    }
    return false;
}

}  // namespace

std::int32_t CFvDrawCtrl::DrawFormOnDC(CXForm& form) {
    gdi::DeviceContext* dc = OutputDC();
    if (dc == nullptr || form.Root() == nullptr) return folErrInvalidHdc;
    FvFedObject& root = *form.Root();
    if (printers_ready_ && current_printer_) {
        printers_.LoadPrinterInfo(CurrentPrinterName());
        SetPrinterDeviceNameField(root, user_header_->Flags(), current_printer_->DriverVersion(),
                                  current_printer_->DeviceName(), current_printer_->DriverConfigName());
    }
    const int saved = dc->SaveDC();
    if (saved == 0) return folErrInvalidHdc;

    std::int32_t result = folNoError;
    {
        CFormRenderer renderer(0, false, true);
        renderer.Begin(*dc, kDisplayValues, &root, CurrentPrintScale(), 0);
        const FvFormInfo* info = root.FormInfo.get();
        const Point offset = info ? Point{info->OffsetX, info->OffsetY} : Point{};
        if (output_ == folOutputDC)
            renderer.SetPageOrigin(offset);
        else
            renderer.SetPrinterPageOrigin(offset);
        renderer.SetAddedFonts(&document_fonts_);

        Rect paper;
        // The stored paper is upright; a landscape form lies across it.
        if (info)
            paper = info->Orientation == 2 ? Rect{0, 0, info->PaperLength, info->PaperWidth}
                                           : Rect{0, 0, info->PaperWidth, info->PaperLength};
        const CDeviceScale& scale = renderer.GetDeviceScale();
        std::uint32_t background = 0;
        if (FindPageBackColor(root, background))
            dc->FillRect(ToGdiRect(scale.ToDeviceRect(paper)), gdi::LogBrush::Solid(background));
        if (info) {
            const Rect inside{info->MarginLeft, info->MarginTop, paper.right - info->MarginRight,
                              paper.bottom - info->MarginBottom};
            const Rect device = scale.ToDeviceRect(inside);
            dc->IntersectClipRect(device.left, device.top, device.right, device.bottom);
        }
        renderer.SetNullBlank((flags_ & kFlagNullBlank) ? 1 : 0);

        for (std::size_t index = 0; index < root.Layers.size(); ++index) {
            if (!IsLayerDrawnAtPrint(root, index)) continue;
            FvLayer& layer = *root.Layers[index];
            renderer.SetLayerResolution(layer.PrintDpiX, layer.PrintDpiY);
            renderer.SetCurrentLayer(&layer);
            Point previous;
            renderer.ApplyLayerOrigin(&previous, nullptr);
            for (const auto& object : layer.Objects) {
                if (!object || !object->IsVisible()) continue;
                if (!TakePictureFile(*object, form.InitialRoot())) {
                    platform::log::write("FvDraw", "picture " + object->Name + " has no file");
                    result = folErrObjectDraw;
                    continue;
                }
                if (!DrawOne(renderer, *object)) result = folErrObjectDraw;
            }
            // The objects drawn for this page only go with it.
            if (CXLayer* wrapper = form.FindLayerWrapper(layer.DrawSeq)) {
                for (const auto& object : wrapper->PageObjects())
                    if (object && !DrawOne(renderer, *object)) result = folErrObjectDraw;
                wrapper->PageObjects().clear();
            }
            renderer.ApplyLayerOrigin(nullptr, &previous);
        }
        renderer.SetCurrentLayer(nullptr);
    }
    dc->RestoreDC(saved);
    return result;
}

}  // namespace fv

/*
 * Decides which form layers print and draws them through a CFormRenderer. DrawFormPage begins a
 * renderer at the page offset and hands it to DrawFormLayers. For each drawn layer, DrawFormLayers
 * sets resolution, current layer and origin, draws filtered objects and then extras, and restores
 * the origin.
 */
#include "engine/render/page_protocol.h"

#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_layer.h"

namespace fv {

bool IsLayerDrawnAtPrint(const FvFedObject& form, std::size_t index) {
    // An out-of-range index, a null layer or one not visible at print is not drawn.
    if (index >= form.Layers.size() || !form.Layers[index] || form.Layers[index]->VisibleAtPrint == 0) return false;
    // Null later layers are skipped; any present opaque one hides this layer.
    for (std::size_t later = index + 1; later < form.Layers.size(); ++later) {
        if (form.Layers[later] && form.Layers[later]->TransparentAtPrint == 0) return false;
    }
    return true;
}

void DrawFormLayers(CFormRenderer& renderer, FvFedObject& form, const LayerExtras& extras, const ObjectFilter& filter) {
    for (std::size_t i = 0; i < form.Layers.size(); ++i) {
        if (!IsLayerDrawnAtPrint(form, i)) continue;
        FvLayer& layer = *form.Layers[i];
        renderer.SetLayerResolution(layer.PrintDpiX, layer.PrintDpiY);
        renderer.SetCurrentLayer(&layer);
        Point saved;
        // The first call fills `saved` and the second passes it back, so one layer's origin does
        // not carry into the next.
        renderer.ApplyLayerOrigin(&saved, nullptr);
        for (const auto& object : layer.Objects) {
            if (object && object->IsVisible() && (!filter || filter(layer, *object))) renderer.DrawObject(*object);
        }
        if (extras) {
            for (FvObject* object : extras(layer)) {
                if (object != nullptr) renderer.DrawObject(*object);
            }
        }
        renderer.ApplyLayerOrigin(nullptr, &saved);
    }
    // Cleared so that drawing after the loop does not use the last layer.
    renderer.SetCurrentLayer(nullptr);
}

void DrawFormPage(platform::gdi::DeviceContext& dc, FvFedObject& form, const PageRenderOptions& options,
                  const LayerExtras& extras) {
    CFormRenderer renderer(0, options.report_errors, options.rethrow_errors);
    renderer.Begin(dc, options.display_mode, &form, options.scale_percent, 0);
    const Point offset = form.FormInfo ? Point{form.FormInfo->OffsetX, form.FormInfo->OffsetY} : Point{};
    if (dc.IsPrinting()) {
        renderer.SetPrinterPageOrigin(offset);
    } else {
        renderer.SetPageOrigin(offset);
    }
    renderer.SetNullBlank(options.null_blank);
    renderer.GetImageRenderer().SetPictureDirectories(options.picture_directories);
    // No filter is passed, so every visible object is drawn.
    DrawFormLayers(renderer, form, extras);
}

}  // namespace fv

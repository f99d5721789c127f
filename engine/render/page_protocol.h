#pragma once
// The page protocol every caller of the renderer follows: which layers a
// printed page shows, in which order its objects are drawn, and one call
// that draws a whole form page on a device context.
//
// A layer is drawn when it is visible at print and every later layer is
// transparent at print (a layer that is not hides every layer below it).
// A drawn layer takes its print resolution and its shift; its visible
// objects are drawn in list order (later over earlier), then the objects
// that immediate drawing added to it, without the visibility test.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/form_renderer.h"

namespace fv {

class FvFedObject;
class FvLayer;
class FvObject;

bool IsLayerDrawnAtPrint(const FvFedObject& form, std::size_t index);

// The objects immediate drawing added to a layer, drawn after its own.
using LayerExtras = std::function<std::vector<FvObject*>(const FvLayer&)>;
// Whether a visible object of a drawn layer is drawn; without a filter every
// one is (a screen's page leaves out what lies outside its clip box).
using ObjectFilter = std::function<bool(const FvLayer&, const FvObject&)>;

// Steps 2 of the protocol: every layer, on a renderer that has begun.
void DrawFormLayers(CFormRenderer& renderer, FvFedObject& form, const LayerExtras& extras = nullptr,
                    const ObjectFilter& filter = nullptr);

struct PageRenderOptions {
    int scale_percent = 100;
    int display_mode = kDisplayValues;
    int null_blank = 0;
    // Failures of single objects: shown to the user, or passed on; with
    // neither they are written to the log and the page goes on.
    bool report_errors = false;
    bool rethrow_errors = false;
    // Where pictures named without a full path are looked for (';' between).
    std::string picture_directories;
};

// The whole page: a renderer begun on the device context at the form's
// page offset (from the paper's edge on a printer's page), then every
// layer.
void DrawFormPage(platform::gdi::DeviceContext& dc, FvFedObject& form, const PageRenderOptions& options = {},
                  const LayerExtras& extras = nullptr);

}  // namespace fv

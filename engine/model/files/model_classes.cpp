/*
 * Adds every run-time class of the model to the global archive class registry, once per process,
 * so that archives can create objects from the class names stored in a file.
 */
#include "engine/model/files/model_classes.h"

#include <mutex>

#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_group.h"
#include "engine/model/objects/fv_arc.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_circle.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_image_field.h"
#include "engine/model/objects/fv_line.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/objects/fv_ole.h"
#include "engine/model/objects/fv_polygon.h"
#include "engine/model/objects/fv_text.h"
#include "engine/model/objects/fv_text_field.h"
#include "engine/model/properties/change_data.h"
#include "engine/model/symbols/fv_barcode.h"
#include "engine/model/symbols/fv_macro_pdf.h"
#include "engine/model/symbols/fv_qr.h"

namespace fv {

void RegisterModelClasses() {
    // A function-local once_flag makes concurrent first callers wait until one of them has
    // finished. Later calls return without touching the registry.
    static std::once_flag once;
    std::call_once(once, [] {
        auto& registry = platform::archive::ClassRegistry::global();
        // Base classes (FvObject, FvGraphic), FvGroup, and the change-record and OLE-item classes
        // are listed along with the drawing objects. CChangeData and FvOleItem are given through
        // their static class members rather than through FV_RUNTIME_CLASS.
        for (const CRuntimeClass* cls : {
                 &CChangeData::classCChangeData, FV_RUNTIME_CLASS(FvFedObject),  FV_RUNTIME_CLASS(FvFedObjectField),
                 FV_RUNTIME_CLASS(FvFormInfo),   FV_RUNTIME_CLASS(FvFontDesc),   FV_RUNTIME_CLASS(FvLayer),
                 FV_RUNTIME_CLASS(FvObject),     FV_RUNTIME_CLASS(FvGraphic),    FV_RUNTIME_CLASS(FvLine),
                 FV_RUNTIME_CLASS(FvBox),        FV_RUNTIME_CLASS(FvCircle),     FV_RUNTIME_CLASS(FvArc),
                 FV_RUNTIME_CLASS(FvPolygon),    FV_RUNTIME_CLASS(FvText),       FV_RUNTIME_CLASS(FvData),
                 FV_RUNTIME_CLASS(FvTextField),  FV_RUNTIME_CLASS(FvList),       FV_RUNTIME_CLASS(FvGroup),
                 FV_RUNTIME_CLASS(FvImage),      FV_RUNTIME_CLASS(FvImageField), FV_RUNTIME_CLASS(FvBarcode),
                 FV_RUNTIME_CLASS(FvOle),        &FvOleItem::classFvOleItem,     FV_RUNTIME_CLASS(FvPdf417),
                 FV_RUNTIME_CLASS(FvMacroPdf),   FV_RUNTIME_CLASS(FvQR),
             })
            registry.add(*cls);
    });
}

}  // namespace fv

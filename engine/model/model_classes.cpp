/*
 * Adds the runtime class of each listed model type to the global archive class registry. A once
 * flag makes the registration happen only on the first call: later or concurrent callers wait for
 * that first call to finish and then return without adding anything.
 */
#include "engine/model/model_classes.h"

#include <mutex>

#include "engine/model/change_data.h"
#include "engine/model/fv_arc.h"
#include "engine/model/fv_box.h"
#include "engine/model/fv_circle.h"
#include "engine/model/fv_fed_object.h"
#include "engine/model/fv_group.h"
#include "engine/model/fv_line.h"
#include "engine/model/fv_polygon.h"

namespace fv {

void RegisterModelClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto& registry = platform::archive::ClassRegistry::global();
        // CChangeData names its class member directly, while every other entry goes through the
        // FV_RUNTIME_CLASS macro. Each entry is added by reference to its class object.
        for (const CRuntimeClass* cls : {
                 &CChangeData::classCChangeData,
                 FV_RUNTIME_CLASS(FvFedObject),
                 FV_RUNTIME_CLASS(FvFedObjectField),
                 FV_RUNTIME_CLASS(FvFormInfo),
                 FV_RUNTIME_CLASS(FvFontDesc),
                 FV_RUNTIME_CLASS(FvLayer),
                 FV_RUNTIME_CLASS(FvObject),
                 FV_RUNTIME_CLASS(FvGraphic),
                 FV_RUNTIME_CLASS(FvLine),
                 FV_RUNTIME_CLASS(FvBox),
                 FV_RUNTIME_CLASS(FvCircle),
                 FV_RUNTIME_CLASS(FvArc),
                 FV_RUNTIME_CLASS(FvPolygon),
                 FV_RUNTIME_CLASS(FvGroup),
             })
            registry.add(*cls);
    });
}

}  // namespace fv

/*
 * Scans a form's layers and objects in order; the first exact name match is returned, otherwise
 * null.
 */
#include "engine/model/symbols/fv_qr_set.h"

#include "engine/model/form/fv_fed_object.h"

namespace fv {

FvObject* FindObjectByName(std::string_view name, const FvFedObject& form) {
    for (const auto& layer : form.Layers)
        for (const auto& object : layer->Objects)
            if (object->Name == name) return object.get();
    return nullptr;
}

}  // namespace fv

#pragma once
// CXObjects: the drawing objects of a form (IFvForm.FvObjects) or of one
// layer (IFvLayer.FvObjects) as an automation collection: Count, Item (the
// default member, by name or 0-based position) and _NewEnum. The form's
// collection holds every wrapper of the form, each layer's collection those
// of its layer; a wrapper is shared by both.
//
// Names compare byte for byte. In the form's collection a name finds the
// object of that name added last (layer order at opening, then object
// order); in a layer's collection the first of that name.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/automation/dispatch.h"

namespace fv {

class CXForm;
class CXLayer;
class CXObject;

class CXObjects : public platform::automation::Dispatch {
public:
    template <class T>
    using Ref = platform::automation::Ref<T>;

    CXObjects();
    ~CXObjects() override;

    const platform::automation::DispatchTable& dispatch_table() const override;

    // Makes a wrapper for each drawing object of `layer` (in the layer's
    // order), adds it here and to `form_objects` (the form's collection),
    // and notes the layer and its form.
    void Attach(CXLayer& layer, CXObjects& form_objects);
    // Notes the form of the form's own collection.
    void SetForm(CXForm* form) { form_ = form; }
    // The form or layer is going: the collection finds nothing more, and
    // its wrappers lose their layer.
    void Detach();
    // After an order move: the wrappers follow the layer's (or, for the
    // form's collection, the form's layers') current order.
    void RefreshOrder();

    const std::vector<Ref<CXObject>>& Wrappers() const { return wrappers_; }
    CXForm* Form() const { return form_; }
    CXLayer* Layer() const { return layer_; }

    // IFvObjects
    std::int32_t Count();
    // The wrapper, or nothing (a null object) when the control's flags hold
    // folFlagsNoThrowItem or the collection has no form; otherwise a miss
    // raises 0x800A017D, message 20027.
    Ref<platform::automation::Dispatch> Item(const platform::automation::Variant& index);
    platform::automation::Variant NewEnum();

private:
    void Add(Ref<CXObject> wrapper);
    CXObject* Find(const platform::automation::Variant& index) const;
    CXObject* FindByName(const std::string& name) const;

    CXForm* form_ = nullptr;
    CXLayer* layer_ = nullptr;  // none for the form's collection
    std::vector<Ref<CXObject>> wrappers_;
    std::unordered_map<std::int32_t, CXObject*> by_id_;
    std::unordered_map<std::string, CXObject*> by_name_;  // the form's collection: the last of each name
};

}  // namespace fv

#pragma once
// CXLayers: the layers of an opened form (IFvForm.FvLayers) as an
// automation collection: Count, Item (by name or by position in the form's
// current layer order) and _NewEnum. Its wrappers are made once, in the
// form's layer order at opening.

#include <cstdint>
#include <vector>

#include "platform/automation/dispatch.h"

namespace fv {

class CXForm;
class CXLayer;
class CXObjects;
class FvFedObject;

class CXLayers : public platform::automation::Dispatch {
public:
    template <class T>
    using Ref = platform::automation::Ref<T>;

    CXLayers();
    ~CXLayers() override;

    const platform::automation::DispatchTable& dispatch_table() const override;

    // A wrapper for each layer of `root`, in order, each with its objects
    // collection, whose wrappers also join `form_objects` (the form's).
    void Attach(CXForm& form, FvFedObject& root, CXObjects& form_objects);

    const std::vector<Ref<CXLayer>>& Wrappers() const { return wrappers_; }
    // The form is going: the collection and its layer wrappers (with their
    // objects) lose it.
    void Detach();

    // IFvLayers
    std::int32_t Count();
    Ref<platform::automation::Dispatch> Item(const platform::automation::Variant& index);
    platform::automation::Variant NewEnum();

private:
    CXLayer* FindByName(const std::string& name) const;
    CXLayer* FindById(std::int32_t layer_id) const;

    CXForm* form_ = nullptr;
    std::vector<Ref<CXLayer>> wrappers_;
};

}  // namespace fv

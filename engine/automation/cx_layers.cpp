/*
 * Holds the automation wrappers of a form's layers. Attach makes one wrapper per layer of the
 * form's root, in the root's order at that time. Each wrapper gets an objects collection that is
 * also joined to the form's collection. Count and Wrappers keep that opening order. Item and
 * _NewEnum follow the root's current order instead, finding wrappers by layer name or draw
 * sequence. Detach, also run from the destructor, cuts every wrapper off its layer and the
 * collection off its form, after which Item returns null and _NewEnum gives an empty enumerator.
 */
#include "engine/automation/cx_layers.h"

#include "engine/automation/cx_enum_variant.h"
#include "engine/automation/cx_form.h"
#include "engine/automation/cx_layer.h"
#include "engine/automation/cx_objects.h"
#include "engine/automation/fol_enums.h"
#include "engine/automation/object_error.h"
#include "engine/automation/variant_conversions.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_layer.h"
#include "platform/automation/dispatch_binding.h"

namespace fv {

using platform::automation::Dispatch;
using platform::automation::Ref;
using platform::automation::Variant;

CXLayers::CXLayers() = default;

// The wrappers may outlive this collection in a host's hands: they lose
// their layer and form with it.
CXLayers::~CXLayers() { Detach(); }

void CXLayers::Detach() {
    // Each wrapper also detaches its objects collection, so objects a host still holds raise
    // detached as well.
    for (const auto& wrapper : wrappers_) wrapper->Detach();
    form_ = nullptr;
}

const platform::automation::DispatchTable& CXLayers::dispatch_table() const {
    using C = CXLayers;
    static const platform::automation::DispatchTable table =
        platform::automation::TableBuilder<C>()
            .property(1, "Count", &C::Count)
            .property(platform::automation::DISPID_VALUE, "Item", &C::Item)
            .property(platform::automation::DISPID_NEWENUM, "_NewEnum", &C::NewEnum)
            .build();
    return table;
}

void CXLayers::Attach(CXForm& form, FvFedObject& root, CXObjects& form_objects) {
    form_ = &form;
    // The form's own objects collection is pointed at the form before any layer's collection is
    // joined to it.
    form_objects.SetForm(&form);
    for (const auto& layer : root.Layers) {
        auto wrapper = platform::automation::make_ref<CXLayer>(layer.get(), &form);
        auto objects = platform::automation::make_ref<CXObjects>();
        // The layer's collection is tied to its wrapper and to the form's collection before the
        // wrapper receives it.
        objects->Attach(*wrapper, form_objects);
        wrapper->SetObjects(objects);
        wrappers_.push_back(wrapper);
    }
}

// Counts the wrappers, which Detach leaves in place, so the count does not depend on the form
// being open.
std::int32_t CXLayers::Count() { return static_cast<std::int32_t>(wrappers_.size()); }

// Wrappers whose layer was detached are skipped; the first match in opening order wins.
CXLayer* CXLayers::FindByName(const std::string& name) const {
    for (const auto& wrapper : wrappers_)
        if (wrapper->Layer() && wrapper->Layer()->Name == name) return wrapper.get();
    return nullptr;
}

// Layers are matched by DrawSeq, used here as the layer id.
CXLayer* CXLayers::FindById(std::int32_t layer_id) const {
    for (const auto& wrapper : wrappers_)
        if (wrapper->Layer() && wrapper->Layer()->DrawSeq == layer_id) return wrapper.get();
    return nullptr;
}

// A position counts in the form's current layer order; the layer found
// there is then looked up by its name, so with two layers of one name the
// first wrapper of that name answers.
Ref<Dispatch> CXLayers::Item(const Variant& index) {
    // A gone or closed form gives null without raising, whatever the host flags say.
    if (form_ == nullptr || !form_->IsOpen()) return nullptr;
    CXLayer* found = nullptr;
    if (VariantIsItemName(index)) {
        found = FindByName(VariantToString(index));
    } else {
        const std::int32_t position = VariantToLong(index);
        const FvFedObject* root = form_->Root();
        if (root && position >= 0 && position < static_cast<std::int32_t>(root->Layers.size())) {
            // Example: if the root's order has become B, A, position 0 finds B's wrapper though
            // A's was made first; a position outside the root's layers misses.
            found = FindByName(root->Layers[static_cast<std::size_t>(position)]->Name);
        }
    }
    if (found) return Ref<Dispatch>(found);
    // With folFlagsNoThrowItem set on the host, a miss gives null; otherwise, or with no host, it
    // raises index-range.
    if (form_->Host() && (form_->Host()->HostFlags() & folFlagsNoThrowItem)) return nullptr;
    RaiseObjectError(kErrIndexRange, kMsgIndexRange);
}

Variant CXLayers::NewEnum() {
    std::vector<Variant> members;
    if (form_ && form_->IsOpen() && form_->Root()) {
        // Wrappers are listed in the root's current order; a layer with no wrapper of its DrawSeq
        // is left out.
        for (const auto& layer : form_->Root()->Layers)
            if (CXLayer* wrapper = FindById(layer->DrawSeq)) members.emplace_back(Ref<Dispatch>(wrapper));
    }
    return Variant::unknown(CEnumVariant::create(std::move(members)));
}

}  // namespace fv

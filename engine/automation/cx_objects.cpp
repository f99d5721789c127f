/*
 * Keeps the automation collections of drawing-object wrappers in step with the model. Attach wraps
 * a layer's objects and registers each wrapper in both the layer's collection and the form's.
 * by_id_ maps an object's SeqNo to its wrapper so that RefreshOrder can rebuild the order after a
 * move, and by_name_ is filled only in the form's collection. Item goes through Find, which picks
 * a name or a position, and returns nothing once the form is closed or the collection is detached.
 */
#include "engine/automation/cx_objects.h"

#include <algorithm>

#include "engine/automation/cx_enum_variant.h"
#include "engine/automation/cx_form.h"
#include "engine/automation/cx_layer.h"
#include "engine/automation/cx_object.h"
#include "engine/automation/fol_enums.h"
#include "engine/automation/object_error.h"
#include "engine/automation/variant_conversions.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/form/fv_object.h"
#include "platform/automation/dispatch_binding.h"

namespace fv {

using platform::automation::Dispatch;
using platform::automation::Ref;
using platform::automation::Variant;

CXObjects::CXObjects() = default;
CXObjects::~CXObjects() = default;

const platform::automation::DispatchTable& CXObjects::dispatch_table() const {
    using C = CXObjects;
    // Built once on first use and shared by every collection. Count has dispatch id 1, Item is the
    // default member and _NewEnum is the enumerator.
    static const platform::automation::DispatchTable table =
        platform::automation::TableBuilder<C>()
            .property(1, "Count", &C::Count)
            .property(platform::automation::DISPID_VALUE, "Item", &C::Item)
            .property(platform::automation::DISPID_NEWENUM, "_NewEnum", &C::NewEnum)
            .build();
    return table;
}

void CXObjects::Add(Ref<CXObject> wrapper) {
    if (FvObject* object = wrapper->Object()) by_id_[object->SeqNo] = wrapper.get();
    wrappers_.push_back(std::move(wrapper));
}

void CXObjects::Attach(CXLayer& layer, CXObjects& form_objects) {
    FvLayer* model = layer.Layer();
    if (model != nullptr) {
        for (const auto& object : model->Objects) {
            auto wrapper = platform::automation::make_ref<CXObject>(object.get(), &layer);
            Add(wrapper);
            form_objects.Add(wrapper);
            // Assigned after Add, in layer order, so a repeated name ends up pointing at the last
            // wrapper added.
            form_objects.by_name_[object->Name] = wrapper.get();
        }
    }
    layer_ = &layer;
    form_ = layer.Form();
}

void CXObjects::Detach() {
    for (const auto& wrapper : wrappers_) wrapper->DetachLayer();
    form_ = nullptr;
    layer_ = nullptr;
}

void CXObjects::RefreshOrder() {
    // by_id_ is rebuilt first so that it matches the wrappers held now before it drives the new
    // order.
    by_id_.clear();
    for (const auto& wrapper : wrappers_)
        if (wrapper->Object()) by_id_[wrapper->Object()->SeqNo] = wrapper.get();
    std::vector<Ref<CXObject>> ordered;
    ordered.reserve(wrappers_.size());
    auto take = [&](const FvLayer& layer) {
        for (const auto& object : layer.Objects) {
            auto it = by_id_.find(object->SeqNo);
            if (it != by_id_.end()) ordered.push_back(Ref<CXObject>(it->second));
        }
    };
    // A layer's collection follows its own layer. The form's collection has no layer and follows
    // each layer of the form's root in turn.
    if (layer_ != nullptr) {
        if (layer_->Layer() != nullptr) take(*layer_->Layer());
    } else if (form_ != nullptr && form_->Root() != nullptr) {
        for (const auto& layer : form_->Root()->Layers) take(*layer);
    }
    // Wrappers the model no longer lists stay, at the end, rather than vanish.
    for (const auto& wrapper : wrappers_)
        if (std::find(ordered.begin(), ordered.end(), wrapper) == ordered.end()) ordered.push_back(wrapper);
    wrappers_ = std::move(ordered);
}

std::int32_t CXObjects::Count() { return static_cast<std::int32_t>(wrappers_.size()); }

namespace {

bool AllDigits(const std::string& text) {
    // Empty text counts as not numeric, so an empty string is looked up as a name.
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

CXObject* CXObjects::FindByName(const std::string& name) const {
    if (layer_ == nullptr) {
        auto it = by_name_.find(name);
        return it == by_name_.end() ? nullptr : it->second;
    }
    // A layer's collection has no name map and scans its wrappers in order, so the first match
    // wins.
    for (const auto& wrapper : wrappers_)
        if (wrapper->Object() && wrapper->Object()->Name == name) return wrapper.get();
    return nullptr;
}

// A plain string index, the host's usual one, is looked at in place.
CXObject* CXObjects::Find(const Variant& index) const {
    // A string made only of digits is a position, so "2" gives the third wrapper, while "A2" is
    // looked up as a name.
    if (index.type() == platform::automation::VT_BSTR && !AllDigits(index.raw_string())) {
        return FindByName(index.raw_string());
    }
    if (index.type() != platform::automation::VT_BSTR && VariantIsItemName(index)) {
        return FindByName(VariantToString(index));
    }
    const std::int32_t position = VariantToLong(index);
    if (position < 0 || position >= static_cast<std::int32_t>(wrappers_.size())) return nullptr;
    return wrappers_[static_cast<std::size_t>(position)].get();
}

// A closed form's model is gone: its collections answer nothing rather than
// look into it.
Ref<Dispatch> CXObjects::Item(const Variant& index) {
    // The open-form check comes first, so a closed form returns nothing even when the flag is
    // clear.
    if (form_ == nullptr || !form_->IsOpen()) return nullptr;
    if (CXObject* found = Find(index)) return Ref<Dispatch>(found);
    if (form_->Host() && (form_->Host()->HostFlags() & folFlagsNoThrowItem)) return nullptr;
    RaiseObjectError(kErrIndexRange, kMsgIndexRange);
}

Variant CXObjects::NewEnum() {
    std::vector<Variant> members;
    members.reserve(wrappers_.size());
    // The enumerator receives a list of references built now, so a later RefreshOrder does not
    // change what it yields.
    for (const auto& wrapper : wrappers_) members.emplace_back(Ref<Dispatch>(wrapper.get()));
    return Variant::unknown(CEnumVariant::create(std::move(members)));
}

}  // namespace fv

// Writing a page's stored values into its copy of the form.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/document/page/document_page.h"
#include "engine/model/form/fv_form_info.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/form/fv_object.h"
#include "engine/model/properties/property_map.h"

namespace fv {
namespace {

// An order move: the sequence number the host's move got, and what moved.
struct OrderMove {
    std::uint32_t sequence;
    std::int32_t id;
    std::int32_t code;
};

// The sequence number is the change's 32-bit integer value; any other value type gives 0, which
// sorts ahead of every numbered move.
std::uint32_t SequenceOf(const CChangeData& change) {
    const auto* value = std::get_if<std::int32_t>(&change.value);
    return value ? static_cast<std::uint32_t>(*value) : 0;
}

// Moves the element to the end (or the front) of the list unless it is
// already there.
template <class T>
void MoveInList(std::vector<std::unique_ptr<T>>& list, const T* element, bool to_end) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.get() == element; });
    if (it == list.end()) return;
    // A rotate by one place shifts the elements after it and keeps their relative order, e.g.
    // moving B in [A,B,C,D] to the end gives [A,C,D,B], and to the front gives [B,A,C,D].
    if (to_end && it + 1 != list.end()) std::rotate(it, it + 1, list.end());
    if (!to_end && it != list.begin()) std::rotate(list.begin(), it, it + 1);
}

void SortBySequence(std::vector<OrderMove>& moves) {
    // A stable sort keeps moves with equal sequence numbers in the order ForEach visited them, so
    // the replay does not depend on the sort's implementation.
    std::stable_sort(moves.begin(), moves.end(),
                     [](const OrderMove& a, const OrderMove& b) { return a.sequence < b.sequence; });
}

// Layers are matched by DrawSeq, the number their values are keyed under; the first match wins.
FvLayer* FindLayer(FvFedObject& form, std::int32_t id) {
    for (const auto& layer : form.Layers)
        if (layer->DrawSeq == id) return layer.get();
    return nullptr;
}

void ApplyFormValues(CPageValueMap& values, FvFedObject& form) {
    CPropertyMap map;
    values.ForEach([&](const CFieldKey&, CFieldValue& value) { value.AddToPropertyMap(map); });
    // All form values go to FormInfo in one call; nothing happens when the map is empty or the
    // form has no FormInfo.
    if (form.FormInfo && !map.IsEmpty()) form.FormInfo->ApplyChanges(map, nullptr);
}

void ApplyLayerValues(CPageValueMap& values, FvFedObject& form) {
    std::map<std::int32_t, CPropertyMap> maps;
    std::vector<OrderMove> moves;
    // Order moves are set aside for the replay, and every other value is gathered into one
    // property map per layer id.
    values.ForEach([&](const CFieldKey& key, CFieldValue& value) {
        const std::int32_t code = value.Change->code;
        if (code == kPageCodeLayerToEnd || code == kPageCodeLayerToFront)
            moves.push_back({SequenceOf(*value.Change), key.ObjectId, code});
        else
            value.AddToPropertyMap(maps[key.ObjectId]);
    });
    // Property changes are all applied before any move, in the form's current layer order; maps
    // whose id matches no layer are dropped.
    for (const auto& layer : form.Layers) {
        auto it = maps.find(layer->DrawSeq);
        if (it != maps.end()) layer->ApplyChanges(it->second, nullptr);
    }
    SortBySequence(moves);
    // The moves are replayed oldest first, so a later move wins, e.g. B with sequence 3 goes to
    // the front, then A with sequence 7 goes to the end.
    for (const OrderMove& move : moves)
        if (FvLayer* layer = FindLayer(form, move.id)) MoveInList(form.Layers, layer, move.code == kPageCodeLayerToEnd);
}

void ApplyObjectValues(CPageValueMap& values, FvFedObject& form) {
    std::map<std::int32_t, CPropertyMap> maps;
    std::vector<OrderMove> moves;
    values.ForEach([&](const CFieldKey& key, CFieldValue& value) {
        const CChangeData& change = *value.Change;
        if (change.code == kPageCodeObjectToEnd || change.code == kPageCodeObjectToFront) {
            moves.push_back({SequenceOf(change), key.ObjectId, change.code});
        } else if (change.code == kPageCodeCellText) {
            const auto* text = std::get_if<std::string>(&change.value);
            if (FvObject* object = form.ObjectMap.Lookup(key.ObjectId); object && text)
                object->ApplyChanges(CPropertyMap(kPageCodeCellText, *text), nullptr);
        } else {
            value.AddToPropertyMap(maps[key.ObjectId]);
        }
    });
    // The first pass applies the maps of list objects and the second those of every other type,
    // each pass in ascending object id.
    for (const bool lists : {true, false}) {
        for (auto& [id, map] : maps) {
            FvObject* object = form.ObjectMap.Lookup(id);
            if (object && (object->GetObjectType() == kObjectTypeList) == lists && !map.IsEmpty())
                object->ApplyChanges(map, nullptr);
        }
    }
    SortBySequence(moves);
    for (const OrderMove& move : moves) {
        FvObject* object = form.ObjectMap.Lookup(move.id);
        // A move stays within the object's own layer, and an unknown id or an object without a
        // layer is passed over.
        if (object && object->Layer) MoveInList(object->Layer->Objects, object, move.code == kPageCodeObjectToEnd);
    }
}

}  // namespace

void CDocumentPage::ApplyValues() {
    if (!PageForm) return;
    // Form values come first, then layer values and moves, then object values and moves.
    ApplyFormValues(FormValues, *PageForm);
    ApplyLayerValues(LayerValues, *PageForm);
    ApplyObjectValues(ObjectValues, *PageForm);
}

}  // namespace fv

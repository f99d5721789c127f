// 10,000 Text puts on a form of 200 data fields: through the typed C++
// objects, and through the dispatch interface by name and by dispatch id.
// The ratio of the dispatch roads to the typed one is the figure to watch.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/automation/cx_object.h"
#include "engine/automation/cx_objects.h"
#include "engine/automation/tests/test_host.h"
#include "engine/model/objects/fv_data.h"
#include "platform/automation/dispatch_table.h"

namespace {

using fv::CXObject;
using platform::automation::Dispatch;
using platform::automation::Ref;
using platform::automation::Variant;

// Each field is 240000 form units high and its StartY steps by the same amount, so the 200 fields
// stack without overlapping.
constexpr int kFields = 200;
constexpr int kPuts = 10000;

// Builds a form root with one layer of kFields data fields, each named by a common prefix plus its
// index and given that index as SeqNo; the Item lookups below find the fields by these names.
std::unique_ptr<fv::FvFedObject> MakeFieldForm() {
    auto form = std::make_unique<fv::FvFedObject>();
    form->SetFormInfo(std::make_unique<fv::FvFormInfo>());
    auto layer = std::make_unique<fv::FvLayer>();
    for (int i = 0; i < kFields; ++i) {
        auto field = std::make_unique<fv::FvData>();
        field->Name = "項目" + std::to_string(i);
        field->Format = "XXXXXXXXXXXXXXXXXXXX";
        field->SeqNo = i;
        field->StartY = i * 240000;
        field->Width = 2880000;
        field->Height = 240000;
        layer->AppendObject(std::move(field));
    }
    form->AppendLayer(std::move(layer));
    return form;
}

// Opens the form through a test host once per benchmark. Before any timed loop it caches each
// field's dispatch reference, the same object as a CXObject, and seven values, so the loops time
// only the puts.
struct Bench {
    Bench() : form(host.OpenRoot(MakeFieldForm())) {
        Ref<Dispatch> objects = form->get("FvObjects").to_dispatch();
        for (int i = 0; i < kFields; ++i) {
            Ref<Dispatch> object = objects->get("Item", {Variant("項目" + std::to_string(i))}).to_dispatch();
            fields.push_back(object);
            // The typed road relies on Item handing back a CXObject behind the dispatch interface.
            typed.push_back(static_cast<CXObject*>(object.get()));
        }
        // Puts to one field come 200 apart, and 200 % 7 = 4, so each put to a field gets a
        // different value from the last put to it.
        for (int i = 0; i < 7; ++i) values.emplace_back("値" + std::to_string(i * 1111));
    }
    fv::testing::TestHost host;
    Ref<fv::CXForm> form;
    std::vector<Ref<Dispatch>> fields;
    std::vector<CXObject*> typed;
    std::vector<Variant> values;
};

void BM_TextTyped(benchmark::State& state) {
    Bench b;
    for (auto _ : state)
        for (int i = 0; i < kPuts; ++i) b.typed[i % kFields]->SetText(b.values[i % 7]);
    // Counts single puts rather than loop passes, so items per second can be compared across the
    // four roads.
    state.SetItemsProcessed(state.iterations() * kPuts);
}
BENCHMARK(BM_TextTyped)->Unit(benchmark::kMillisecond);

void BM_TextDispatchByName(benchmark::State& state) {
    Bench b;
    for (auto _ : state)
        for (int i = 0; i < kPuts; ++i) b.fields[i % kFields]->put("Text", b.values[i % 7]);
    state.SetItemsProcessed(state.iterations() * kPuts);
}
BENCHMARK(BM_TextDispatchByName)->Unit(benchmark::kMillisecond);

void BM_TextDispatchById(benchmark::State& state) {
    Bench b;
    // The id is looked up once, from the first field, and used for all of them; this relies on
    // every field giving Text the same dispatch id.
    const platform::automation::DispId text = b.fields[0]->id_of_name("Text");
    for (auto _ : state)
        for (int i = 0; i < kPuts; ++i)
            b.fields[i % kFields]->invoke(text, platform::automation::DISPATCH_PROPERTYPUT, {&b.values[i % 7], 1});
    state.SetItemsProcessed(state.iterations() * kPuts);
}
BENCHMARK(BM_TextDispatchById)->Unit(benchmark::kMillisecond);

// As the host program writes it: FvObjects("name").Text = value.
void BM_TextDispatchWithItemLookup(benchmark::State& state) {
    Bench b;
    // Unlike the other roads, each put here also pays for finding the field by name through the
    // collection's Item.
    Ref<Dispatch> objects = b.form->get("FvObjects").to_dispatch();
    std::vector<Variant> names;
    // The name variants are built before timing, so the loop does not pay for building strings.
    for (int i = 0; i < kFields; ++i) names.emplace_back("項目" + std::to_string(i));
    for (auto _ : state)
        for (int i = 0; i < kPuts; ++i)
            objects->get("Item", {names[i % kFields]}).to_dispatch()->put("Text", b.values[i % 7]);
    state.SetItemsProcessed(state.iterations() * kPuts);
}
BENCHMARK(BM_TextDispatchWithItemLookup)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The cost of a call through the dispatch interface (by name, by dispatch id)
// against the same call on the typed object.

#include <benchmark/benchmark.h>

#include "platform/automation/dispatch_binding.h"

using namespace platform::automation;

namespace {

// All three properties read text_, but only dispatch id 2 ("Text") has a setter. Both dispatch
// benchmarks therefore put through that one property.
class Field : public Dispatch {
public:
    void SetText(Variant text) { text_ = text.to_string(); }
    Variant GetText() const { return Variant(text_); }
    const DispatchTable& dispatch_table() const override {
        // The static local is built on the first call and shared by every Field, so the timed
        // loops do not rebuild the table.
        static const DispatchTable table = TableBuilder<Field>()
                                               .property(1, "Name", &Field::GetText)
                                               .property(2, "Text", &Field::GetText, &Field::SetText)
                                               .property(3, "Visible", &Field::GetText)
                                               .build();
        return table;
    }

private:
    std::string text_;
};

void TypedPut(benchmark::State& state) {
    auto field = make_ref<Field>();
    const Variant value("12,345");
    // Baseline: the direct typed call, with no dispatch lookup.
    for (auto _ : state) field->SetText(value);
}
BENCHMARK(TypedPut);

void DispatchPutById(benchmark::State& state) {
    auto field = make_ref<Field>();
    const Variant value("12,345");
    // Puts through dispatch id 2 with a one-element argument span.
    for (auto _ : state) field->invoke(2, DISPATCH_PROPERTYPUT, std::span<const Variant>(&value, 1));
}
BENCHMARK(DispatchPutById);

void DispatchPutByName(benchmark::State& state) {
    auto field = make_ref<Field>();
    const Variant value("12,345");
    // The same put, addressed by a name string instead of by dispatch id.
    for (auto _ : state) field->put("text", value);
}
BENCHMARK(DispatchPutByName);

}  // namespace

BENCHMARK_MAIN();

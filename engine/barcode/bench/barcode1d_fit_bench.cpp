// Fitting a barcode to its requested width beside one layout at that width:
// the fitting steps the width in 15-twip steps until the whole-pixel symbol
// lies within one step below the request. Run: bench/barcode1d_fit_bench.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/barcode/oned/barcode1d.h"

namespace {

constexpr int kSymbols = 1000;
constexpr std::int32_t kMillimetre = 56693;  // form units

// Order numbers as a slip prints them: 12 characters, all different.
const std::vector<std::string>& Data() {
    static const std::vector<std::string> data = [] {
        std::vector<std::string> out;
        for (int i = 0; i < kSymbols; ++i) out.push_back("ORV-" + std::to_string(20000000 + i * 7));
        return out;
    }();
    return data;
}

fv::BarcodeEncodeBlock Block(std::int32_t type, std::int32_t millimetres) {
    fv::BarcodeEncodeBlock block;
    block.x = block.y = 10 * kMillimetre;
    block.width = millimetres * kMillimetre;
    block.height = 12 * kMillimetre;
    block.dpiX = block.dpiY = 600;
    block.encoderType = type;
    block.checkDigit = 1;
    block.adjustMode = fv::kBarcodeAdjustResolution;
    return block;
}

template <typename Run>
void Symbols(benchmark::State& state, fv::BarcodeEncodeBlock block, Run run) {
    for (auto _ : state) {
        for (const std::string& d : Data()) {
            block.data = d;
            run(block);
            benchmark::DoNotOptimize(block.bars.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}

// One layout at the requested width: the unit the fitting is measured in.
void Code39Layout(benchmark::State& state) {
    Symbols(state, Block(fv::kBarcodeCode39, 80), [](fv::BarcodeEncodeBlock& b) { (void)fv::LayoutBarcodeBars(b); });
}

void Code39Fit(benchmark::State& state) {
    Symbols(state, Block(fv::kBarcodeCode39, 80), [](fv::BarcodeEncodeBlock& b) { (void)fv::FitBarcodeWidth(b); });
}

void Code128Layout(benchmark::State& state) {
    Symbols(state, Block(fv::kBarcodeCode128, 50), [](fv::BarcodeEncodeBlock& b) { (void)fv::LayoutBarcodeBars(b); });
}

void Code128Fit(benchmark::State& state) {
    Symbols(state, Block(fv::kBarcodeCode128, 50), [](fv::BarcodeEncodeBlock& b) { (void)fv::FitBarcodeWidth(b); });
}

BENCHMARK(Code39Layout)->Unit(benchmark::kMicrosecond);
BENCHMARK(Code39Fit)->Unit(benchmark::kMicrosecond);
BENCHMARK(Code128Layout)->Unit(benchmark::kMicrosecond);
BENCHMARK(Code128Fit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Encoding speed of Code 128: the engine's encoder (count, then fit with
// the bar rectangles, as a drawing does) beside libzint encoding the same
// data into its module rows. Run: bench/barcode1d_bench.

#include <benchmark/benchmark.h>
#include <zint.h>

#include <string>
#include <vector>

#include "engine/barcode/oned/barcode1d.h"

namespace {

// Each iteration encodes all of these, and SetItemsProcessed multiplies by the same number so the
// rates are per symbol.
constexpr int kSymbols = 100000;

// 100,000 different 20-character data: letters, digits and punctuation.
const std::vector<std::string>& Data() {
    // The function-local static builds the list once, on the first call before any timed loop. i =
    // 0 gives "ORD-10000000/AB", then 'a', padded with '0' to "ORD-10000000/ABa0000". Every i
    // below 100000 keeps the number at eight digits, so all strings have the same shape.
    static const std::vector<std::string> data = [] {
        std::vector<std::string> out;
        out.reserve(kSymbols);
        for (int i = 0; i < kSymbols; ++i) {
            std::string s = "ORD-" + std::to_string(10000000 + i) + "/AB";
            s += static_cast<char>('a' + i % 26);
            s.resize(20, '0' + i % 10);
            out.push_back(s);
        }
        return out;
    }();
    return data;
}

void EngineCode128(benchmark::State& state) {
    const auto& data = Data();
    fv::BarcodeEncodeBlock block;
    block.width = 3000000;
    block.height = 500000;
    block.dpiX = block.dpiY = 600;
    block.encoderType = fv::kBarcodeCode128;
    block.adjustMode = fv::kBarcodeAdjustResolution;
    for (auto _ : state) {
        for (const std::string& d : data) {
            block.data = d;
            // Counting has to succeed before fitting. Either failure reports the run as errored
            // instead of timing refused data.
            if (fv::CountBarcodeBars(block).count() <= 0 || !fv::FitBarcodeWidth(block).ok())
                state.SkipWithError("encode");
            // Keeps the compiler from dropping the work whose result is never read.
            benchmark::DoNotOptimize(block.bars.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}

// Only the encoding, without the fitting to a width: the engine's pattern.
void EngineCode128CountOnly(benchmark::State& state) {
    const auto& data = Data();
    fv::BarcodeEncodeBlock block;
    block.width = 3000000;
    block.height = 500000;
    block.dpiX = block.dpiY = 600;
    block.encoderType = fv::kBarcodeCode128;
    for (auto _ : state) {
        for (const std::string& d : data) {
            block.data = d;
            // Counts only; the adjust mode is left unset and no width is fitted.
            benchmark::DoNotOptimize(fv::CountBarcodeBars(block).count());
        }
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}

void ZintCode128(benchmark::State& state) {
    const auto& data = Data();
    for (auto _ : state) {
        for (const std::string& d : data) {
            // A zint symbol is created and deleted for each datum, so its allocation is timed with
            // the encoding. Return values from ZINT_ERROR up are errors, and lower nonzero values
            // are warnings.
            zint_symbol* symbol = ZBarcode_Create();
            symbol->symbology = BARCODE_CODE128;
            const int r =
                ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(d.data()), static_cast<int>(d.size()));
            if (r >= ZINT_ERROR) state.SkipWithError("zint");
            benchmark::DoNotOptimize(symbol->width);
            ZBarcode_Delete(symbol);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}

BENCHMARK(EngineCode128)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineCode128CountOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(ZintCode128)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main, which runs the three benchmarks registered above.
BENCHMARK_MAIN();

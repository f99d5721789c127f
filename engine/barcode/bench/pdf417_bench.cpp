// PDF417 speed: 10,000 symbols of 200 bytes each, encoded and painted by
// the engine (FvPdfDraw onto a sink that only adds up the rectangles)
// beside libzint encoding the same data to PDF417 at the same
// error-correction level (its module matrix; and with its raster, to set
// beside the painting). Run: bench/pdf417_bench.

#include <benchmark/benchmark.h>
#include <zint.h>

#include <random>
#include <string>
#include <vector>

#include "engine/barcode/barcode_rect_sink.h"
#include "engine/barcode/pdf417/pdf417_entry_points.h"

namespace {

constexpr int kSymbols = 10000;
constexpr int kLength = 200;
constexpr int kLevel = 4;

// Slip-like data: text with order numbers, a few code-page-932 names and
// binary bytes; every symbol different.
const std::vector<std::string>& Data() {
    static const std::vector<std::string> data = [] {
        std::mt19937 random(417);
        std::vector<std::string> out;
        out.reserve(kSymbols);
        for (int i = 0; i < kSymbols; ++i) {
            std::string s = "ORDER " + std::to_string(10000000 + i) + " 20240601 1530 ";
            s += "\x89\xd4\x91\xa9 ";  // 花束 in code page 932
            while (s.size() < kLength) {
                const int kind = static_cast<int>(random() % 4);
                const int low = kind == 0 ? '0' : kind == 1 ? 'A' : kind == 2 ? 'a' : 0;
                const int high = kind == 0 ? '9' : kind == 1 ? 'Z' : kind == 2 ? 'z' : 255;
                for (int k = 0; k < 12; ++k) s.push_back(static_cast<char>(low + random() % (high - low + 1)));
            }
            s.resize(kLength);
            out.push_back(s);
        }
        return out;
    }();
    return data;
}

class AreaSink : public fv::BarcodeRectSink {
public:
    fv::Size Resolution() const override { return {600, 600}; }
    void SaveState() override {}
    void RestoreState() override {}
    void PaintRectangle(const fv::Rect& r) override { area += std::int64_t{r.Width()} * r.Height(); }
    std::int64_t area = 0;
};

void EnginePdf417(benchmark::State& state) {
    const auto& data = Data();
    fv::FvPdfVersionCheck();
    FvPdfParam p{};
    fv::FvPdfInitialize(&p);
    p.ElementMode = 1;
    p.ElementWidth = 3;
    p.ElementHeight = 9;
    p.EccSelect = 2;
    p.EccLevel = kLevel;
    AreaSink sink;
    p.Dc = &sink;
    for (auto _ : state) {
        for (const std::string& d : data) {
            p.Data = reinterpret_cast<const std::uint8_t*>(d.data());
            p.DataLength = kLength;
            if (fv::FvPdfDraw(&p) != 0) state.SkipWithError("FvPdfDraw");
        }
        benchmark::DoNotOptimize(sink.area);
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}

void Zint(benchmark::State& state, bool raster) {
    const auto& data = Data();
    for (auto _ : state) {
        for (const std::string& d : data) {
            zint_symbol* symbol = ZBarcode_Create();
            symbol->symbology = BARCODE_PDF417;
            symbol->option_1 = kLevel;
            symbol->input_mode = DATA_MODE;
            if (ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(d.data()), kLength) >= ZINT_ERROR)
                state.SkipWithError("zint");
            if (raster && ZBarcode_Buffer(symbol, 0) >= ZINT_ERROR) state.SkipWithError("zint raster");
            benchmark::DoNotOptimize(symbol->width);
            ZBarcode_Delete(symbol);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}

void ZintPdf417(benchmark::State& state) { Zint(state, false); }
void ZintPdf417WithRaster(benchmark::State& state) { Zint(state, true); }

}  // namespace

BENCHMARK(EnginePdf417)->Unit(benchmark::kMillisecond);
BENCHMARK(ZintPdf417)->Unit(benchmark::kMillisecond);
BENCHMARK(ZintPdf417WithRaster)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

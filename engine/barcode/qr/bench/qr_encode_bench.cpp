// Encoding 10,000 QR symbols of 100 characters of mixed data (digits,
// capitals, lower case, Kanji of code page 932), level M, version and mask
// chosen automatically: this encoder beside libqrencode on the same data in
// the same run. Run: bench/qr_encode_bench; the ratio is the second time
// over the first.

#include <benchmark/benchmark.h>
#include <qrencode.h>

#include <string>
#include <vector>

#include "engine/barcode/qr/qr_capacity.h"
#include "engine/barcode/qr/qr_encoder.h"

namespace {

// Each benchmark iteration encodes all 10,000 texts, so one reported time covers the whole set.
constexpr int kSymbols = 10000;
constexpr int kCharacters = 100;

// Slip-like texts: pieces of each class in turn, cut at 100 characters.
const std::vector<std::string>& Data() {
    // The data is built once, by an immediately invoked lambda on the first call, outside the
    // timed loops.
    static const std::vector<std::string> data = [] {
        const std::vector<std::string> kanji = {"\x89\xd4\x91\xa9", "\x94\x7a\x92\x42", "\x93\xfa\x96\x7b",
                                                "\x90\xbf\x8b\x81\x8f\x91", "\x82\xa0\x82\xa2\x82\xa4"};
        const std::vector<std::string> words = {"ORDER", "GINZA", "TEL", "ROSES", "LILIES", "CARD"};
        const std::vector<std::string> lower = {"deliver", "to", "with", "thanks", "box"};
        std::vector<std::string> out;
        // A fixed seed gives the same texts on every run, for both encoders.
        std::uint32_t state = 12345;
        auto next = [&](std::uint32_t bound) {
            state = state * 1664525u + 1013904223u;
            // This uses the bits from 8 upward of the linear congruential step, since its low bits
            // repeat with short periods.
            return (state >> 8) % bound;
        };
        for (int i = 0; i < kSymbols; ++i) {
            std::string text;
            int characters = 0;
            auto add = [&](const std::string& piece, int count) {
                text += piece;
                characters += count;
            };
            // The loop stops once the count reaches 100, so the last piece may take a text past
            // it.
            while (characters < kCharacters) {
                switch (next(4)) {
                // The number has eight digits, 10000000 to 99999999.
                case 0: add(std::to_string(10000000 + next(90000000)), 8); break;
                case 1: add(words[next(words.size())] + " ", static_cast<int>(words[0].size()) + 1); break;
                case 2: add(lower[next(lower.size())] + " ", 4); break;
                default: {
                    const std::string& k = kanji[next(kanji.size())];
                    // Two bytes of the double-byte code count as one character.
                    add(k, static_cast<int>(k.size() / 2));
                }
                }
            }
            out.push_back(text);
        }
        return out;
    }();
    return data;
}

void ThisEncoder(benchmark::State& state) {
    const auto& data = Data();
    for (auto _ : state) {
        for (const std::string& text : data) {
            // A fresh request and symbol are made for each text, so their setup is timed along
            // with the encoding.
            fv::QREncodeRequest request;
            request.model = fv::kQRModel2;
            request.level = fv::kQRLevelM;
            request.data.assign(text.begin(), text.end());
            fv::QRSymbol symbol;
            if (fv::EncodeQRSymbol(request, symbol) != fv::QRError::kNone) state.SkipWithError("refused");
            benchmark::DoNotOptimize(symbol.rows.data());
        }
    }
    // Each item is one symbol, so the report gives symbols per second.
    state.SetItemsProcessed(state.iterations() * kSymbols);
}

void LibQREncode(benchmark::State& state) {
    const auto& data = Data();
    for (auto _ : state) {
        for (const std::string& text : data) {
            // Version 0 lets libqrencode choose the version. QR_MODE_KANJI lets it encode
            // double-byte characters in Kanji mode, and 1 keeps letter case.
            QRcode* code = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_KANJI, 1);
            if (code == nullptr) state.SkipWithError("refused");
            benchmark::DoNotOptimize(code->data);
            // Each code is freed inside the loop, so the release of every result is timed too.
            QRcode_free(code);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}

// Both benchmarks report in milliseconds, so their times can be set side by side.
BENCHMARK(ThisEncoder)->Unit(benchmark::kMillisecond);
BENCHMARK(LibQREncode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

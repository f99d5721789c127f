// Throughput of the code-page-932 and width conversions, and of the text as
// it prints, on 10 MB of the mixed text a shop stores: kanji, kana,
// half-width katakana, ASCII, digits.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/text/cp932.h"
#include "platform/text/cp932_print.h"
#include "platform/text/width.h"

namespace {

using namespace platform::text;

const std::string& mixed_text() {
    // Built once on first use, so the 10 MB text is not rebuilt in each benchmark or counted in
    // its timing.
    static const std::string text = [] {
        const std::string sample =
            "お届け先：東京都千代田区丸の内１－２－３　山田花子様 TEL 03-1234-5678\n"
            "ｺﾞｼﾞﾀｸ ﾌﾗﾜｰｱﾚﾝｼﾞﾒﾝﾄ ｾｯﾄ (ﾋﾟﾝｸ系) 5,500円 消費税 550円 ①②③ ㈱花屋\n"
            "Happy Birthday! おめでとうございます。カード：「いつもありがとう」～\n";
        std::string s;
        s.reserve(10'000'000 + sample.size());
        while (s.size() < 10'000'000) s += sample;
        return s;
    }();
    return text;
}

void BM_ToCp932(benchmark::State& state) {
    const std::string& text = mixed_text();
    // DoNotOptimize keeps the result live, so the conversion is not optimised away.
    for (auto _ : state) benchmark::DoNotOptimize(to_cp932(text));
    // Throughput is reported as the UTF-8 input bytes handled, iterations times text size.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ToCp932)->Unit(benchmark::kMillisecond);

void BM_FromCp932(benchmark::State& state) {
    // Encoding is done once, before the loop, so only decoding is timed. Throughput counts the
    // code-page-932 bytes, which are fewer than the UTF-8 ones for this text.
    const std::string bytes = to_cp932(mixed_text());
    for (auto _ : state) benchmark::DoNotOptimize(from_cp932(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_FromCp932)->Unit(benchmark::kMillisecond);

void BM_RoundTrip(benchmark::State& state) {
    const std::string& text = mixed_text();
    // The round trip times both directions but counts only the UTF-8 input size.
    for (auto _ : state) benchmark::DoNotOptimize(from_cp932(to_cp932(text)));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_RoundTrip)->Unit(benchmark::kMillisecond);

void BM_Cp932Width(benchmark::State& state) {
    const std::string& text = mixed_text();
    // Only widths are summed here; no output text is built.
    for (auto _ : state) benchmark::DoNotOptimize(cp932_width(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Cp932Width)->Unit(benchmark::kMillisecond);

void BM_ToNarrow(benchmark::State& state) {
    const std::string& text = mixed_text();
    for (auto _ : state) benchmark::DoNotOptimize(to_narrow(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ToNarrow)->Unit(benchmark::kMillisecond);

void BM_ToWide(benchmark::State& state) {
    const std::string& text = mixed_text();
    for (auto _ : state) benchmark::DoNotOptimize(to_wide(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ToWide)->Unit(benchmark::kMillisecond);

}  // namespace

// The text as it prints: the mixed text (every character in the code
// page), and the same with one name a line beyond it, as an earlier version
// stored some (a JIS X 0213 kanji, an emoji, decomposed kana).
void BM_Cp932Printed(benchmark::State& state) {
    const std::string& text = mixed_text();
    for (auto _ : state) benchmark::DoNotOptimize(cp932_printed(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Cp932Printed)->Unit(benchmark::kMillisecond);

void BM_Cp932PrintedWithStandIns(benchmark::State& state) {
    // Unlike mixed_text, this text is built without a reserve, on the first run of this benchmark.
    // It includes a character beyond the basic plane, an emoji, and kana followed by a combining
    // voiced mark, U+3099.
    static const std::string text = [] {
        const std::string sample =
            "お届け先：東京都葛飾区青戸１－２－３　\U00020BB7田花子様\U0001F338 TEL 03-1234-5678\n"
            "ｺﾞｼﾞﾀｸ ﾌﾗﾜｰｱﾚﾝｼﾞﾒﾝﾄ カ\u3099ーヘ\u3099ラ 5,500円 消費税 550円\n";
        std::string s;
        while (s.size() < 10'000'000) s += sample;
        return s;
    }();
    for (auto _ : state) benchmark::DoNotOptimize(cp932_printed(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Cp932PrintedWithStandIns)->Unit(benchmark::kMillisecond);

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();

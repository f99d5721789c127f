// Drawing a text of 16 MB in a box of one inch square (10-point characters
// wrapping at the box's edge: about 1.1 million lines), at 300 dpi on an A4
// image, in each vertical alignment and with a line pitch of 0: the box
// shows a few lines whatever the alignment, and what it costs beyond
// reading the text once is the layout of those lines.
//
// Each run times one drawing; the peak resident memory of the process
// after the run is the counter peak_rss_mb (run one alignment per process,
// with --benchmark_filter=BM_LongText/3$ and so on, to see its own).
// Arguments: 1 top, 2 centred, 3 bottom, 4 spread, 5 a line pitch of 0
// (top), 6 a line pitch of 0 (bottom); 7 the text as 300,000 distinct
// lines (each its own number, 52 characters) at a line pitch of 0, all
// printed over one another, and 8 the same lines at the normal pitch.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/model/form/fv_font_desc.h"
#include "engine/model/form/fv_form_info.h"
#include "engine/model/objects/fv_text.h"
#include "engine/render/tests/render_test_page.h"

namespace {

constexpr std::int32_t kPoint = 20000;
constexpr std::int32_t kInch = 72 * kPoint;
constexpr std::size_t kTextBytes = 16'000'000;

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Lines of 52 digits, each its own number, up to the text's size.
std::string DistinctLines() {
    std::string text;
    text.reserve(kTextBytes);
    char line[64];
    for (int n = 0; text.size() + 53 <= kTextBytes; ++n) {
        std::snprintf(line, sizeof line, "%052d\r", n);
        text += line;
    }
    return text;
}

// The text at (1, 1) inch: one of 10-point characters wrapping at the
// box's edge, `mode` as the arguments say.
std::unique_ptr<fv::FvText> LongText(int mode) {
    auto text = std::make_unique<fv::FvText>();
    text->StartX = text->StartY = kInch;
    text->Width = text->Height = kInch;
    text->HanFontHeight = text->ZenFontHeight = text->ZenFontWidth = 1000;
    text->HanFontWidth = 500;
    text->SetTextFlag(fv::FvText::kTextAutoLineFeed, true);
    text->VerticalAlignment = mode <= 4 ? mode : mode == 6 ? 3 : 1;
    if (mode >= 5 && mode <= 7) {
        text->SetTextFlag(fv::FvText::kTextDefaultPitch, false);
        text->HanCharacterPitch = 5 * kPoint;
        text->ZenCharacterPitch = 10 * kPoint;
        text->LinePitch = 0;
    }
    text->Text = mode >= 7 ? DistinctLines() : std::string(kTextBytes, 'x');
    return text;
}

void BM_LongText(benchmark::State& state) {
    rendertest::EnsureGuiApplication();
    for (auto _ : state) {
        state.PauseTiming();
        rendertest::Page page(2480, 3508, 300);
        auto font = std::make_unique<fv::FvFontDesc>();
        font->FontName = "ＭＳ 明朝";
        font->CharacterSet = 128;
        page.form().AppendFont(std::move(font));
        page.form().SetFormInfo(std::make_unique<fv::FvFormInfo>());
        page.Add(LongText(static_cast<int>(state.range(0))));
        state.ResumeTiming();
        page.Render();
    }
    state.counters["text_mb"] = kTextBytes / 1e6;
    state.counters["peak_rss_mb"] = PeakRssMb();
}

}  // namespace

BENCHMARK(BM_LongText)->DenseRange(1, 8)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

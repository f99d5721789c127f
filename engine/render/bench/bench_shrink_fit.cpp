// Shrinking a text to fit its box, from stored font sizes of 12 points up
// to 20 million points (a damaged or hostile form): one field of five
// digits at a fixed pitch, whose width fits at any size and whose height
// fits only at 20 points and below, so that every size above that is tried or
// skipped. The time of one fit is what drawing such a field costs beyond
// drawing it.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <memory>

#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_font_desc.h"
#include "engine/model/form/fv_form_info.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/objects/fv_text.h"
#include "engine/render/form_renderer.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/image_surface.h"

namespace {

constexpr std::int32_t kPoint = 20000;

void EnsureApp() {
    if (QCoreApplication::instance() != nullptr) return;
    static int argc = 1;
    static char name[] = "bench_shrink_fit";
    static char* argv[] = {name, nullptr};
    // Never destroyed: a static one is destroyed after the font database, and
    // with fonts registered at run time its destructor read freed memory.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

void BM_ShrinkToFit(benchmark::State& state) {
    EnsureApp();
    fv::FvFedObject form;
    auto font = std::make_unique<fv::FvFontDesc>();
    font->FontName = "ＭＳ 明朝";
    font->CharacterSet = 128;
    form.AppendFont(std::move(font));
    form.SetFormInfo(std::make_unique<fv::FvFormInfo>());
    form.AppendLayer(std::make_unique<fv::FvLayer>());
    fv::FvText text;
    text.Width = 200 * kPoint;
    text.Height = 20 * kPoint;
    const auto stored = static_cast<std::int32_t>(state.range(0));
    text.HanCharacterPitch = 5 * kPoint;
    text.LinePitch = 18 * kPoint;
    text.SetTextFlag(fv::FvText::kTextDefaultPitch, false);
    text.SetTextFlag(fv::FvText::kTextAutoLineFeed, false);
    text.Text = "12345";
    platform::gdi::ImageSurface surface(10, 10, 300, 300);
    platform::gdi::DeviceContext dc(surface);
    fv::CFormRenderer renderer(0, false, false);
    renderer.Begin(dc, 0, &form, 100, 0);
    for (auto _ : state) {
        text.HanFontHeight = text.ZenFontHeight = text.ZenFontWidth = stored;
        text.HanFontWidth = stored / 2;
        renderer.FitTextToBox(text);
        benchmark::DoNotOptimize(text.ZenFontHeight);
    }
    state.counters["chosen_size"] = text.ZenFontHeight;
}

}  // namespace

BENCHMARK(BM_ShrinkToFit)->Arg(1'200)->Arg(100'000)->Arg(10'000'000)->Arg(2'000'000'000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

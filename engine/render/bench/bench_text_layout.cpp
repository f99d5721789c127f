// A Japanese text object of 40 lines of 40 characters (mixed full-width
// and half-width, kinsoku and word wrap on): laid out by CTextLayout, and
// laid out and drawn by the renderer into a 600-dpi image and a 600-dpi
// PDF page, per character (at 83 pixels the painting library draws glyphs
// as paths on images);
// beside it QTextLayout laying out the same text in a box of the same
// width with the same font file, as a yardstick.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTextLayout>
#include <QTextOption>
#include <memory>
#include <string>

#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_font_desc.h"
#include "engine/model/form/fv_form_info.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/objects/fv_text.h"
#include "engine/render/form_renderer.h"
#include "engine/render/text_layout.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/font_files.h"
#include "platform/gdi/image_surface.h"
#include "platform/gdi/pdf_surface.h"
#include "platform/text/cp932.h"

namespace {

constexpr int kLines = 40;
constexpr int kColumns = 40;
constexpr int kCharacters = kLines * kColumns;
constexpr std::int32_t kPoint = 20000;

// 40 lines of 40 characters: kanji, kana, punctuation and half-width runs.
std::string Text() {
    const std::string pieces[] = {"花束", "を", "御届け",   "します。", "ｶｰﾈｰｼｮﾝ", "12本", "、",
                                  "薔薇", "の", "アレンジ", "Rose ",    "送料",    "込み"};
    std::string line, all;
    int i = 0;
    for (int l = 0; l < kLines; ++l) {
        line.clear();
        while (platform::text::cp932_width(line) < 2 * kColumns - 8) line += pieces[i++ % 13];
        all += line + "\r\n";
    }
    return all;
}

struct Fixture {
    Fixture() {
        auto font = std::make_unique<fv::FvFontDesc>();
        font->FontName = "ＭＳ 明朝";
        font->CharacterSet = 128;
        form.AppendFont(std::move(font));
        form.SetFormInfo(std::make_unique<fv::FvFormInfo>());
        form.FormInfo->KinsokuString = "。、";
        layer = form.AppendLayer(std::make_unique<fv::FvLayer>());
        text.Width = kColumns * 10 * kPoint;
        text.Height = kLines * 12 * kPoint;
        text.HanFontHeight = text.ZenFontHeight = text.ZenFontWidth = 1000;
        text.HanFontWidth = 500;
        text.SetTextFlag(fv::FvText::kTextKinsoku, true);
        text.SetTextFlag(fv::FvText::kTextWordwrap, true);
        text.Text = Text();
        sjis = platform::text::to_cp932(text.Text);
    }
    fv::FvFedObject form;
    fv::FvLayer* layer = nullptr;
    fv::FvText text;
    std::string sjis;
};

void BM_TextLayout(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        fv::CTextLayout layout;
        layout.Prepare(&f.form, f.text, nullptr, f.layer);
        layout.LayoutLines(f.sjis);
        benchmark::DoNotOptimize(layout.Lines().size());
    }
    state.counters["per_char"] =
        benchmark::Counter(kCharacters, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TextLayout)->Unit(benchmark::kMicrosecond);

void BM_TextDrawImage600(benchmark::State& state) {
    Fixture f;
    platform::gdi::ImageSurface surface(3400, 4100, 600, 600);
    platform::gdi::DeviceContext dc(surface);
    for (auto _ : state) {
        fv::CFormRenderer renderer(0, false, false);
        renderer.Begin(dc, 0, &f.form, 100, 0);
        renderer.SetCurrentLayer(f.layer);
        renderer.DrawObject(f.text);
    }
    state.counters["per_char"] =
        benchmark::Counter(kCharacters, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TextDrawImage600)->Unit(benchmark::kMillisecond);

void BM_TextDrawPdf600(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        platform::gdi::PdfSurface surface(&buffer, 600);
        platform::gdi::DeviceContext dc(surface);
        dc.StartPage();
        fv::CFormRenderer renderer(0, false, false);
        renderer.Begin(dc, 0, &f.form, 100, 0);
        renderer.SetCurrentLayer(f.layer);
        renderer.DrawObject(f.text);
        dc.EndPage();
        dc.EndDoc();
        benchmark::DoNotOptimize(buffer.size());
    }
    state.counters["per_char"] =
        benchmark::Counter(kCharacters, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TextDrawPdf600)->Unit(benchmark::kMillisecond);

// The yardstick: Qt's own line breaking of the same text with the same
// font file, in a line width of the same 400 points at 600 dpi.
void BM_QTextLayout(benchmark::State& state) {
    Fixture f;
    const auto file = platform::gdi::FindFontFile("ＭＳ 明朝", 128);
    const int id = QFontDatabase::addApplicationFont(QString::fromStdString(file.path));
    QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
    font.setPixelSize(83);  // 10 points at 600 dpi
    const QString text =
        QString::fromStdString(f.text.Text).replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    for (auto _ : state) {
        QTextLayout layout(text, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        int lines = 0;
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            line.setLineWidth(400 * 600 / 72);
            ++lines;
        }
        layout.endLayout();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["per_char"] =
        benchmark::Counter(kCharacters, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_QTextLayout)->Unit(benchmark::kMicrosecond);

}  // namespace

// The application lives in main, so that it is gone before Qt's per-thread
// storage, which QTextLayout's font caches use, is torn down at exit (a
// function-local static application outlived it and crashed the exit).
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

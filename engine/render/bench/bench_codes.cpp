// A page of 300 two-dimensional symbols (150 QR, 150 PDF417) drawn at
// 600 dpi by the renderer into an image and into a PDF, against the floor:
// the same dark modules, merged into runs along their rows, filled straight
// with QPainter. Both sides run in turn within each iteration, so a busy
// machine slows both alike; the counters give the renderer's time as a
// multiple of the floor's (min, median and max over the iterations) and,
// for PDF, the file's size as a multiple of the floor's (the first round
// of the image benchmark only warms the images and is not counted).
// "same_pixels" is 1 when the renderer's image equals the floor's, pixel for
// pixel. With first:1 every symbol is drawn as if for the first time (what
// it painted last is forgotten before each round), encoding included; with
// first:0 the same page is drawn again, as a viewer repaints it and a print
// draws each copy. The encoders' own share and the empty page's cost are
// measured beside them.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/barcode/barcode_rect_sink.h"
#include "engine/barcode/qr/qr_module_sink.h"
#include "engine/model/core/byte_buffer.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/symbols/barcode_modules_pdf.h"
#include "engine/model/symbols/barcode_modules_qr.h"
#include "engine/model/symbols/fv_pdf417.h"
#include "engine/model/symbols/fv_qr.h"
#include "engine/render/page_protocol.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/image_surface.h"
#include "platform/gdi/pdf_surface.h"

namespace {

constexpr int kDpi = 600;
constexpr int kPageWidth = 4961;  // A4 at 600 dpi
constexpr int kPageHeight = 7016;
constexpr std::int32_t kMm = 56693;  // form units per millimetre
constexpr int kColumns = 12, kRows = 25;

// The modules a symbol painter hands its device, in device pixels.
class ModuleCollector final : public fv::QRModuleSink, public fv::BarcodeRectSink {
public:
    std::vector<fv::Rect> rects;

    int LogPixelsX() const override { return kDpi; }
    int LogPixelsY() const override { return kDpi; }
    fv::Rect ClipBox() const override { return fv::Rect{0, 0, kPageWidth, kPageHeight}; }
    fv::Size Resolution() const override { return fv::Size{kDpi, kDpi}; }
    void SaveState() override {}
    void RestoreState() override {}
    void FillModule(const fv::Rect& m) override { rects.push_back(m); }
    void PaintRectangle(const fv::Rect& r) override { rects.push_back(r); }
    void SetPixel(int x, int y, std::uint32_t) override { rects.push_back(fv::Rect{x, y, x + 1, y + 1}); }
    void FrameRect(const fv::Rect&, std::uint32_t) override {}
};

// Rectangles that follow one another along a row become one.
std::vector<QRect> Runs(const std::vector<fv::Rect>& rects) {
    std::vector<QRect> runs;
    fv::Rect open{};
    bool has_open = false;
    for (const fv::Rect& r : rects) {
        if (has_open && r.top == open.top && r.bottom == open.bottom && r.left == open.right) {
            open.right = r.right;
            continue;
        }
        if (has_open) runs.emplace_back(open.left, open.top, open.right - open.left, open.bottom - open.top);
        open = r;
        has_open = true;
    }
    if (has_open) runs.emplace_back(open.left, open.top, open.right - open.left, open.bottom - open.top);
    return runs;
}

// A symbol's modules as the renderer has them painted, without a device.
void Encode(fv::FvObject& object, ModuleCollector& modules) {
    if (auto* qr = dynamic_cast<fv::FvQR*>(&object)) {
        qr->DrawData = qr->Data;
        fv::CFvBarQRModule().Draw(*qr, static_cast<fv::QRModuleSink*>(&modules), kDpi, kDpi, 100);
    } else if (auto* pdf = dynamic_cast<fv::FvPdf417*>(&object)) {
        const fv::CFvBarPdfModule module;
        PdfParamBlock& block = pdf->ModuleWork.Block;
        fv::CByteBuffer buffer;
        if (module.FillBlockWithData(*pdf, block, buffer)) {
            module.FillDrawBlock(block, static_cast<fv::BarcodeRectSink*>(&modules), 100, fv::Size{kDpi, kDpi});
            module.Draw(&block);
        }
        if (pdf->ModuleWork.Initialized) module.Release(&block);
        pdf->ModuleWork.Initialized = false;
    }
}

struct Page {
    fv::FvFedObject form;
    std::vector<QRect> floor;  // every symbol's runs
};

std::string Data(int i, bool qr) {
    std::string text = qr ? "https://orvane.example/order/" : "ORVANE SLIP ";
    text += std::to_string(100000 + i * 7919);
    text += qr ? "?shop=hana&copy=" : " ROSES ";
    text += std::to_string(i % 17);
    return text;
}

std::unique_ptr<Page> MakePage() {
    fv::CFvBarPdfModule::MarkLoaded();
    fv::CFvBarQRModule::MarkLoaded();
    auto page = std::make_unique<Page>();
    fv::FvLayer& layer = *page->form.AppendLayer(std::make_unique<fv::FvLayer>());
    layer.PrintDpiX = layer.PrintDpiY = kDpi;
    const std::int32_t cell_w = 17 * kMm + kMm / 2, cell_h = 11 * kMm + kMm * 8 / 10;
    for (int i = 0; i < kColumns * kRows; ++i) {
        const std::int32_t x = 5 * kMm + (i % kColumns) * cell_w, y = 5 * kMm + (i / kColumns) * cell_h;
        if (i % 2 == 0) {
            auto qr = std::make_unique<fv::FvQR>();
            qr->StartX = x;
            qr->StartY = y;
            qr->Width = qr->Height = 10 * kMm;
            qr->Data = fv::CByteBuffer(Data(i, true));
            layer.AppendObject(std::move(qr));
        } else {
            auto pdf = std::make_unique<fv::FvPdf417>();
            pdf->StartX = x;
            pdf->StartY = y;
            pdf->Width = 16 * kMm;
            pdf->Height = 10 * kMm;
            pdf->Data = fv::CByteBuffer(Data(i, false));
            layer.AppendObject(std::move(pdf));
        }
        ModuleCollector modules;
        Encode(*layer.Objects.back(), modules);
        const std::vector<QRect> runs = Runs(modules.rects);
        page->floor.insert(page->floor.end(), runs.begin(), runs.end());
    }
    return page;
}

void EnsureApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    static int argc = 1;
    static char name[] = "bench_codes";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: a static one is destroyed after the font database, and
    // with fonts registered at run time its destructor read freed memory.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

Page& SharedPage() {
    EnsureApplication();
    static std::unique_ptr<Page> page = MakePage();
    return *page;
}

// What the symbols painted last forgotten, as if the page had never been
// drawn.
void ForgetPaintings(Page& page) {
    for (const auto& object : page.form.Layers.front()->Objects)
        if (auto* qr = dynamic_cast<fv::FvQR*>(object.get())) qr->PaintRecord.Clear();
}

void PaintFloor(QPainter& painter, const Page& page) {
    for (const QRect& run : page.floor) painter.fillRect(run, Qt::black);
}

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ReportRatios(benchmark::State& state, std::vector<double> ratios) {
    if (ratios.empty()) return;
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio_min"] = ratios.front();
    state.counters["ratio_median"] = ratios[ratios.size() / 2];
    state.counters["ratio_max"] = ratios.back();
}

void BM_CodesIntoImage(benchmark::State& state) {
    Page& page = SharedPage();
    platform::gdi::ImageSurface surface(kPageWidth, kPageHeight, kDpi, kDpi);
    QImage floor(kPageWidth, kPageHeight, QImage::Format_RGB32);
    std::vector<double> ratios;
    const bool first = state.range(0) != 0;
    // One untimed round first: the pages of both images touched once.
    for (bool warm = false; auto _ : state) {
        if (first) ForgetPaintings(page);
        const double renderer = Seconds([&] {
            surface.Image().fill(Qt::white);
            platform::gdi::DeviceContext dc(surface);
            fv::DrawFormPage(dc, page.form);
            dc.EndDoc();
        });
        const double bare = Seconds([&] {
            floor.fill(Qt::white);
            QPainter painter(&floor);
            PaintFloor(painter, page);
            painter.end();
        });
        state.SetIterationTime(renderer);
        if (warm) ratios.push_back(renderer / bare);
        warm = true;
    }
    ReportRatios(state, ratios);
    state.counters["same_pixels"] =
        surface.Image().convertToFormat(QImage::Format_RGB32) == floor.convertToFormat(QImage::Format_RGB32);
}

// The symbols encoded and their modules collected, nothing painted: the
// encoders' share of the renderer's time.
void BM_EncodeOnly(benchmark::State& state) {
    Page& page = SharedPage();
    ModuleCollector modules;
    for (auto _ : state) {
        // The rectangles' storage kept from round to round: the growth of
        // the vector is not the encoders' work.
        modules.rects.clear();
        for (const auto& object : page.form.Layers.front()->Objects) Encode(*object, modules);
        benchmark::DoNotOptimize(modules.rects.data());
    }
}

// The same page without its symbols: what the renderer's page costs by
// itself (the image cleared, the device context made and ended).
void BM_EmptyPageIntoImage(benchmark::State& state) {
    EnsureApplication();
    fv::FvFedObject form;
    form.AppendLayer(std::make_unique<fv::FvLayer>())->PrintDpiX = kDpi;
    platform::gdi::ImageSurface surface(kPageWidth, kPageHeight, kDpi, kDpi);
    for (auto _ : state) {
        surface.Image().fill(Qt::white);
        platform::gdi::DeviceContext dc(surface);
        fv::DrawFormPage(dc, form);
        dc.EndDoc();
    }
}

void BM_CodesIntoPdf(benchmark::State& state) {
    Page& page = SharedPage();
    std::vector<double> ratios;
    qint64 renderer_bytes = 0, floor_bytes = 0;
    const bool first = state.range(0) != 0;
    for (auto _ : state) {
        if (first) ForgetPaintings(page);
        const double renderer = Seconds([&] {
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            platform::gdi::PdfSurface surface(&buffer, kDpi);
            platform::gdi::DeviceContext dc(surface);
            dc.StartPage();
            fv::DrawFormPage(dc, page.form);
            dc.EndPage();
            dc.EndDoc();
            renderer_bytes = buffer.size();
        });
        const double bare = Seconds([&] {
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            writer.setResolution(kDpi);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
            QPainter painter(&writer);
            PaintFloor(painter, page);
            painter.end();
            floor_bytes = buffer.size();
        });
        state.SetIterationTime(renderer);
        ratios.push_back(renderer / bare);
    }
    ReportRatios(state, ratios);
    state.counters["pdf_bytes"] = static_cast<double>(renderer_bytes);
    state.counters["size_ratio"] = floor_bytes > 0 ? static_cast<double>(renderer_bytes) / floor_bytes : 0;
}

}  // namespace

BENCHMARK(BM_CodesIntoImage)
    ->ArgName("first")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(12);
BENCHMARK(BM_EncodeOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(12);
BENCHMARK(BM_EmptyPageIntoImage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(12);
BENCHMARK(BM_CodesIntoPdf)
    ->ArgName("first")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(11);
BENCHMARK_MAIN();

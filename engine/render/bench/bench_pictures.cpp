// A 3,000 × 2,000 photograph-like picture as JPEG and as PNG, decoded and
// drawn into a 100 × 66 mm box at 600 dpi by the picture drawer (decoding
// every time: the object's decoded copy is dropped per iteration), and the
// same files loaded by QImage and drawn with QPainter in the same run; and
// a page of a thousand boxes naming the JPEG, alternately wide and tall.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/model/objects/fv_image.h"
#include "engine/render/image_renderer.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/image_surface.h"

namespace {

constexpr int kDpi = 600;
constexpr int kBoxWidth = 2362, kBoxHeight = 1559;  // 100 × 66 mm at 600 dpi

// Smooth colour fields with fine texture: neither compresses to nothing.
const std::string& PictureFile(const char* format) {
    static std::string files[2];
    std::string& file = files[std::string(format) == "PNG" ? 1 : 0];
    if (!file.empty()) return file;
    QImage image(3000, 2000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int noise = ((x * 7919) ^ (y * 104729)) & 15;
            row[x] = qRgb((x / 12 + noise) & 255, (y / 8 + noise) & 255,
                          static_cast<int>(128 + 100 * std::sin((x + y) / 150.0)));
        }
    }
    file = (std::filesystem::temp_directory_path() / ("orvane-bench-picture." + std::string(format))).string();
    image.save(QString::fromStdString(file), format, 90);
    return file;
}

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "bench_pictures";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) static QGuiApplication app(argc, argv);
}

// `decode`: the object's decoded copy is dropped before every drawing.
void Drawer(benchmark::State& state, const char* format, bool decode) {
    EnsureApplication();
    const std::string& file = PictureFile(format);
    platform::gdi::ImageSurface surface(kBoxWidth, kBoxHeight, kDpi, kDpi);
    platform::gdi::DeviceContext dc(surface);
    fv::CImageRenderer drawer;
    drawer.SetPassErrors(true);
    fv::FvImage picture;
    picture.FileName = file;
    for (auto _ : state) {
        if (decode) picture.FreeDecodedPicture();
        drawer.DrawImage(picture, dc, fv::Rect{0, 0, kBoxWidth, kBoxHeight});
    }
    dc.EndDoc();
}

// A page of `objects` boxes naming the JPEG, alternately wide and tall
// (100 × 10 mm and 10 × 100 mm): one drawer, as for one page, and new
// objects each run, so only the page's shared bitmaps save decodings.
void AlternateShapes(benchmark::State& state) {
    EnsureApplication();
    const std::string& file = PictureFile("JPEG");
    constexpr int kLong = 2362, kShort = 236;
    platform::gdi::ImageSurface surface(kLong, kLong, kDpi, kDpi);
    platform::gdi::DeviceContext dc(surface);
    for (auto _ : state) {
        fv::CImageRenderer drawer;
        drawer.SetPassErrors(true);
        for (int i = 0; i < state.range(0); ++i) {
            fv::FvImage picture;
            picture.FileName = file;
            const bool wide = i % 2 == 0;
            drawer.DrawImage(picture, dc, fv::Rect{0, 0, wide ? kLong : kShort, wide ? kShort : kLong});
        }
    }
    dc.EndDoc();
}

void QImageDraw(benchmark::State& state, const char* format) {
    EnsureApplication();
    const std::string& file = PictureFile(format);
    QImage target(kBoxWidth, kBoxHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        const QImage picture(QString::fromStdString(file));
        QPainter painter(&target);
        painter.drawImage(QRect(0, 0, kBoxWidth, kBoxHeight), picture);
    }
}

BENCHMARK_CAPTURE(Drawer, jpeg, "JPEG", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Drawer, jpeg_kept, "JPEG", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(QImageDraw, jpeg, "JPEG")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Drawer, png, "PNG", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Drawer, png_kept, "PNG", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(QImageDraw, png, "PNG")->Unit(benchmark::kMillisecond);
BENCHMARK(AlternateShapes)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// A 3,000 × 2,000 photograph-like picture as JPEG and as PNG, decoded and
// drawn into a 100 × 66 mm box at 600 dpi by the picture drawer (decoding
// every time: the object's decoded copy is dropped per iteration), and the
// same files loaded by QImage and drawn with QPainter in the same run; a
// page of a thousand boxes naming the JPEG, alternately wide and tall; and
// documents of pictures in many boxes printed to PDF at 600 dpi, their
// boxes in turn and grouped by picture (time and the PDF's size): a label
// sheet of 40 labels each with a logo and a mark, two pages of four fold
// cards each with a logo upright and turned, and two pages of 100 boxes of
// the photograph in four turns; and a page of six photographs at 300 and
// 600 dpi, the PDF's size beside the JPEGs' (which the PDF holds as they
// are).

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/objects/fv_image.h"
#include "engine/render/image_renderer.h"
#include "engine/render/page_protocol.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/image_surface.h"
#include "platform/gdi/pdf_surface.h"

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
    // Never destroyed: a static one is destroyed after the font database, and
    // with fonts registered at run time its destructor read freed memory.
    if (QCoreApplication::instance() == nullptr) new QGuiApplication(argc, argv);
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

// A small picture of a shop's forms: `width` × `height` pixels of soft
// colours with a drawn figure, as a logo or a mark.
std::string LogoFile(const char* name, int width, int height, const char* format) {
    const std::string file = (std::filesystem::temp_directory_path() / name).string();
    if (std::filesystem::exists(file)) return file;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(250, 245, 235));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(200, 40, 90));
    painter.drawEllipse(QRectF(width * 0.1, height * 0.1, width * 0.4, height * 0.8));
    painter.setBrush(QColor(40, 140, 60));
    painter.drawRoundedRect(QRectF(width * 0.55, height * 0.2, width * 0.4, height * 0.6), 20, 20);
    painter.end();
    image.save(QString::fromStdString(file), format, 90);
    return file;
}

struct Box {
    std::string file;
    int direction;
    double width_mm, height_mm;
};

constexpr std::int32_t kMm = 56693;

// The pages of one document, each a list of boxes placed in rows.
std::vector<std::vector<Box>> Document(int kind) {
    const std::string logo = LogoFile("orvane-bench-logo.png", 600, 300, "PNG");
    const std::string mark = LogoFile("orvane-bench-mark.jpg", 300, 300, "JPEG");
    std::vector<std::vector<Box>> pages;
    if (kind == 0) {
        pages.emplace_back();
        for (int label = 0; label < 40; ++label) {
            pages.back().push_back({logo, 1, 30, 15});
            pages.back().push_back({mark, 1, 12, 12});
        }
    } else if (kind == 1) {
        for (int page = 0; page < 2; ++page) {
            pages.emplace_back();
            for (int card = 0; card < 4; ++card) {
                pages.back().push_back({logo, 1, 80, 40});
                pages.back().push_back({logo, 3, 80, 40});
            }
        }
    } else {
        for (int page = 0; page < 2; ++page) {
            pages.emplace_back();
            for (int i = 0; i < 50; ++i) pages.back().push_back({PictureFile("JPEG"), 1 + i % 4, 36, 24});
        }
    }
    return pages;
}

// One page's form: the boxes in rows across an A4 page, in the order
// given.
std::unique_ptr<fv::FvFedObject> PageForm(const std::vector<Box>& boxes) {
    auto form = std::make_unique<fv::FvFedObject>();
    fv::FvLayer& layer = *form->AppendLayer(std::make_unique<fv::FvLayer>());
    double x = 5, y = 5, row = 0;
    for (const Box& box : boxes) {
        const bool across = box.direction == 2 || box.direction == 4;
        const double w = across ? box.height_mm : box.width_mm, h = across ? box.width_mm : box.height_mm;
        if (x + w > 205) x = 5, y += row + 2, row = 0;
        auto picture = std::make_unique<fv::FvImage>();
        picture->FileName = box.file;
        picture->Direction = box.direction;
        picture->Width = static_cast<std::int32_t>(box.width_mm * kMm);
        picture->Height = static_cast<std::int32_t>(box.height_mm * kMm);
        fv::FvImage& added = *picture;
        layer.AppendObject(std::move(picture));
        fv::Rect r = added.GetRect(false);
        r.Normalize();
        added.StartX += static_cast<std::int32_t>(x * kMm) - r.left;
        added.StartY += static_cast<std::int32_t>(y * kMm) - r.top;
        x += w + 2;
        row = std::max(row, h);
    }
    return form;
}

// The pages printed to PDF at `dpi` on a printer's page, as a print job
// does.
QByteArray PrintedPdf(const std::vector<std::vector<Box>>& pages, int dpi) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    platform::gdi::PdfSurface surface(&buffer, dpi, true);
    surface.SetPageLayout(platform::gdi::PageLayout{210, 297});
    platform::gdi::DeviceContext dc(surface);
    for (const std::vector<Box>& page : pages) {
        const std::unique_ptr<fv::FvFedObject> form = PageForm(page);
        dc.StartPage();
        fv::DrawFormPage(dc, *form);
        dc.EndPage();
    }
    dc.EndDoc();
    return pdf;
}

// range(0): 0 the label sheet, 1 the fold cards, 2 the photographs;
// range(1): 1 with each page's boxes grouped by picture and turn.
void PicturesToPdf(benchmark::State& state) {
    EnsureApplication();
    std::vector<std::vector<Box>> pages = Document(static_cast<int>(state.range(0)));
    if (state.range(1) == 1) {
        for (std::vector<Box>& page : pages)
            std::stable_sort(page.begin(), page.end(), [](const Box& a, const Box& b) {
                return std::tie(a.file, a.direction) < std::tie(b.file, b.direction);
            });
    }
    QByteArray pdf;
    for (auto _ : state) pdf = PrintedPdf(pages, kDpi);
    state.counters["pdf_mb"] = pdf.size() / 1e6;
}

// Six photographs as a camera makes them: 3,000 × 2,000 pixels of fine
// detail over soft colour, each its own, about 0.7 MB as JPEG.
std::vector<std::string> PhotographFiles() {
    std::vector<std::string> files;
    for (int n = 0; n < 6; ++n) {
        const std::string file =
            (std::filesystem::temp_directory_path() / ("orvane-bench-photo-" + std::to_string(n) + ".jpg")).string();
        files.push_back(file);
        if (std::filesystem::exists(file)) continue;
        QImage image(3000, 2000, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int grain = ((x * 7919 + n * 31) ^ (y * 104729)) % 7;
                row[x] = qRgb((x / 14 + 40 * n + grain) & 255, (y / 9 + grain) & 255,
                              static_cast<int>(128 + 90 * std::sin((x + 2 * y) / (120.0 + 20 * n))) + grain / 2);
            }
        }
        image.save(QString::fromStdString(file), "JPEG", 88);
    }
    return files;
}

// range(0): the printer's dpi.
void PhotographsToPdf(benchmark::State& state) {
    EnsureApplication();
    std::vector<std::vector<Box>> pages(1);
    double jpeg_bytes = 0;
    for (const std::string& file : PhotographFiles()) {
        pages[0].push_back({file, 1, 95, 63});
        jpeg_bytes += static_cast<double>(std::filesystem::file_size(file));
    }
    QByteArray pdf;
    for (auto _ : state) pdf = PrintedPdf(pages, static_cast<int>(state.range(0)));
    state.counters["pdf_mb"] = pdf.size() / 1e6;
    state.counters["jpeg_mb"] = jpeg_bytes / 1e6;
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
BENCHMARK(PicturesToPdf)->ArgsProduct({{0, 1, 2}, {0, 1}})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PhotographsToPdf)->Arg(300)->Arg(600)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

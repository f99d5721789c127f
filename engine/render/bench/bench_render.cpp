// A page of 2,000 line-art objects (lines with and without arrow heads,
// dashed lines, boxes with square and round corners, solid, hatched and
// dotted fills, circles, arcs, chords, pies, polygons, polylines and curves)
// drawn at 600 dpi by the renderer into an image and into a PDF, and the
// same primitives drawn straight with QPainter in the same run: the floor
// the renderer's device-context layer is measured against.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <cmath>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "engine/base/units.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/objects/fv_arc.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_circle.h"
#include "engine/model/objects/fv_line.h"
#include "engine/model/objects/fv_polygon.h"
#include "engine/render/line_art_geometry.h"
#include "engine/render/page_protocol.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/image_surface.h"
#include "platform/gdi/pdf_surface.h"

namespace {

// Builds one page of 2,000 line-art objects at 600 dpi and draws it four ways: through the
// renderer into an image and into a PDF, and through QPainter into the same two targets. MakePage
// draws every random value once and uses it for both a form object and a closure in `floor`, so
// both sides draw the same shapes in the same order. SharedPage builds that page on its first call
// and every benchmark reuses it. Each benchmark calls EnsureApplication before SharedPage, and
// only the drawing sits inside the timed loop.
constexpr int kDpi = 600;
constexpr int kObjects = 2000;
constexpr int kPageWidth = 4961;  // A4 at 600 dpi
constexpr int kPageHeight = 7016;
// Form coordinates use 1,440,000 units per inch, so at 600 dpi one device pixel is 2,400 units; a
// 3-pixel pen is 7,200 units.
constexpr std::int32_t kUnitsPerPixel = 1440000 / kDpi;

// Linear congruential generator with a fixed seed, so every run builds the same page. Each Next
// call moves the sequence, so adding or reordering a call in MakePage changes every object after
// it.
class Random {
public:
    int Next(int n) {
        state_ = state_ * 1103515245u + 12345u;
        // Drops the low 8 bits before reducing; returns 0 to n-1, and n must be positive.
        return static_cast<int>((state_ >> 8) % static_cast<unsigned>(n));
    }

private:
    unsigned state_ = 20250401u;
};

// The low byte is red and the third byte is blue, so 0x0000FF is red and 0x80C0FF gives R 0xFF, G
// 0xC0, B 0x80.
QColor Colour(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// An 8 × 8 texture as the device context makes its hatches and dot
// patterns, so that both sides fill with the same kind of brush.
QBrush Texture(const platform::gdi::PatternBits& bits, QColor ink, QColor gap) {
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(gap.rgba());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (bits[y] & (0x80 >> x)) image.setPixel(x, y, ink.rgba());
    return QBrush(image);
}

// The form and, for the floor, each object's primitive in device pixels.
struct Page {
    fv::FvFedObject form;
    // Closures capture device-pixel values by copy, so they do not depend on the form objects.
    std::vector<std::function<void(QPainter&)>> floor;
};

std::unique_ptr<Page> MakePage() {
    auto page = std::make_unique<Page>();
    fv::FvLayer& layer = *page->form.AppendLayer(std::make_unique<fv::FvLayer>());
    const fv::CDeviceScale scale(kDpi, kDpi, 100);
    Random rnd;
    const std::uint32_t colours[] = {0x000000, 0x0000FF, 0xFF0000, 0x00A000, 0x808080, 0x0080FF};
    for (int i = 0; i < kObjects; ++i) {
        // x stays in 100 to 4,160 and w in 60 to 759, so a right edge is at most 4,919, inside the
        // 4,961-pixel width; y likewise ends by 6,974 of 7,016.
        const int x = 100 + rnd.Next(kPageWidth - 900), y = 100 + rnd.Next(kPageHeight - 900);
        const int w = 60 + rnd.Next(700), h = 60 + rnd.Next(700);
        const std::uint32_t colour = colours[rnd.Next(6)];
        // One object in four gets a dashed style from 2 to 5, and the floor gives all of them one
        // 2-on, 2-off dash.
        const std::int16_t style = static_cast<std::int16_t>(rnd.Next(4) == 0 ? 2 + rnd.Next(4) : 1);
        const std::int32_t width = (1 + rnd.Next(8)) * kUnitsPerPixel;
        // A quarter have no fill. Of the rest, a third get hatch 8 to 13, and the others split
        // between solid (1) and a dot pattern (2 to 6).
        const int fill =
            rnd.Next(4) == 0 ? 0 : (rnd.Next(3) == 0 ? 8 + rnd.Next(6) : (rnd.Next(2) ? 1 : 2 + rnd.Next(5)));
        const fv::Rect rect{x * kUnitsPerPixel, y * kUnitsPerPixel, (x + w) * kUnitsPerPixel, (y + h) * kUnitsPerPixel};
        // At least one pixel, so the thinnest pen stays visible on both sides.
        const int pen_px = std::max(1, scale.ToDeviceX(width));

        QPen pen(Colour(colour), pen_px, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        if (style > 1) pen.setDashPattern({2, 2});
        const QBrush brush =
            fill == 1   ? QBrush(Colour(0x80C0FF))
            : fill >= 8 ? Texture(platform::gdi::HatchBitsOf(fill - 8), Colour(0x80C0FF), Qt::white)
            : fill >= 2 ? Texture({0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}, Colour(0x80C0FF), Qt::white)
                        : QBrush(Qt::NoBrush);
        const QRect qrect(x, y, w, h);

        // i % 6 picks the kind: 0 lines, 1 square boxes, 2 round boxes, 3 ellipses, 4 arcs, chords
        // or pies, 5 polygons.
        switch (i % 6) {
        case 0: {
            auto line = std::make_unique<fv::FvLine>();
            line->StartX = rect.left, line->StartY = rect.top, line->EndX = rect.right, line->EndY = rect.bottom;
            line->LineStyle = style, line->LineWidth = width, line->LineColor = colour;
            // One line in three gets an end arrow of type 1 to 5, and the floor draws the same
            // small triangle for every type.
            if (rnd.Next(3) == 0) line->EndArrowType = 1 + rnd.Next(5);
            const bool head = line->EndArrowType != 0;
            page->floor.push_back([=](QPainter& p) {
                p.setPen(pen);
                // QRect's bottomRight is (x+w-1, y+h-1), so adding (1, 1) reaches (x+w, y+h),
                // where the form line ends.
                p.drawLine(qrect.topLeft(), qrect.bottomRight() + QPoint(1, 1));
                if (head) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(Colour(colour));
                    const QPoint tip = qrect.bottomRight();
                    p.drawPolygon(QPolygon({tip, tip - QPoint(30, 10), tip - QPoint(10, 30)}));
                }
            });
            layer.AppendObject(std::move(line));
            break;
        }
        case 1:
        case 2: {
            auto box = std::make_unique<fv::FvBox>();
            box->SetRect(rect);
            box->RoundSize = i % 6 == 2 ? 60 * kUnitsPerPixel : 0;
            box->FillPattern = static_cast<std::int16_t>(fill), box->FillColor = 0x80C0FF;
            box->LineStyle = style, box->LineWidth = width, box->LineColor = colour;
            // Half the boxes are transparent; the floor sets its brush the same way either way.
            box->SetTransparent(rnd.Next(2) == 0);
            const bool round = box->RoundSize != 0;
            page->floor.push_back([=](QPainter& p) {
                p.setPen(pen);
                p.setBrush(brush);
                if (round) {
                    p.drawRoundedRect(qrect, 60, 60);
                } else {
                    p.drawRect(qrect);
                }
            });
            layer.AppendObject(std::move(box));
            break;
        }
        case 3:
        case 4: {
            const int kind = i % 6 == 3 ? 0 : 1 + rnd.Next(3);
            std::unique_ptr<fv::FvCircle> ellipse =
                kind == 0 ? std::make_unique<fv::FvCircle>() : std::unique_ptr<fv::FvCircle>(new fv::FvArc());
            ellipse->SetRect(rect);
            // Open arcs (kind 1) are never filled, matching the floor's empty brush.
            ellipse->FillPattern = static_cast<std::int16_t>(kind == 1 ? 0 : fill), ellipse->FillColor = 0x80C0FF;
            ellipse->LineStyle = style, ellipse->LineWidth = width, ellipse->LineColor = colour;
            if (kind != 0) {
                auto& arc = static_cast<fv::FvArc&>(*ellipse);
                arc.ArcType = kind, arc.StartAngle = rnd.Next(36000), arc.EndAngle = rnd.Next(36000);
            }
            page->floor.push_back([=](QPainter& p) {
                p.setPen(pen);
                p.setBrush(kind == 1 ? QBrush(Qt::NoBrush) : brush);
                switch (kind) {
                case 0: p.drawEllipse(qrect); break;
                // Qt angles are in sixteenths of a degree, so 270 * 16 spans 270°, whatever angles
                // the form object drew.
                case 1: p.drawArc(qrect, 0, 270 * 16); break;
                case 2: p.drawChord(qrect, 0, 270 * 16); break;
                default: p.drawPie(qrect, 0, 270 * 16); break;
                }
            });
            layer.AppendObject(std::move(ellipse));
            break;
        }
        default: {
            auto polygon = std::make_unique<fv::FvPolygon>();
            polygon->PolyType = 1 + rnd.Next(4);
            for (int k = 0; k < 5; ++k) {
                polygon->AddPoint(fv::Point{(x + rnd.Next(w)) * kUnitsPerPixel, (y + rnd.Next(h)) * kUnitsPerPixel});
            }
            polygon->FillPattern = static_cast<std::int16_t>(fill), polygon->FillColor = 0x80C0FF;
            polygon->LineStyle = style, polygon->LineWidth = width, polygon->LineColor = colour;
            QPolygon points;
            // Points come from fv::PolygonDevicePoints on the same polygon and scale, so both
            // sides draw identical vertices.
            for (const fv::Point& d : fv::PolygonDevicePoints(*polygon, scale)) points << QPoint(d.x, d.y);
            // Types 2 and 4 are closed and filled; 1 and 3 are drawn open.
            const bool closed = polygon->PolyType == 2 || polygon->PolyType == 4;
            page->floor.push_back([=](QPainter& p) {
                p.setPen(pen);
                p.setBrush(brush);
                if (closed) {
                    p.drawPolygon(points);
                } else {
                    p.drawPolyline(points);
                }
            });
            layer.AppendObject(std::move(polygon));
            break;
        }
        }
    }
    return page;
}

Page& SharedPage() {
    // Built on the first call, before any timed loop, and kept for the whole run.
    static std::unique_ptr<Page> page = MakePage();
    return *page;
}

void EnsureApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    static int argc = 1;
    static char name[] = "bench_render";
    static char* argv[] = {name, nullptr};
    // Set before the application is created, so the benchmark runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: a static one is destroyed after the font database, and
    // with fonts registered at run time its destructor read freed memory.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

void BM_RendererIntoImage(benchmark::State& state) {
    EnsureApplication();
    Page& page = SharedPage();
    platform::gdi::ImageSurface surface(kPageWidth, kPageHeight, kDpi, kDpi);
    for (auto _ : state) {
        // Cleared every iteration so each drawing starts from the same white pixels.
        surface.Image().fill(Qt::white);
        // A new device context per iteration, ended with EndDoc before the next, so every
        // iteration pays the same setup.
        platform::gdi::DeviceContext dc(surface);
        fv::DrawFormPage(dc, page.form);
        dc.EndDoc();
    }
}

void BM_QPainterIntoImage(benchmark::State& state) {
    EnsureApplication();
    Page& page = SharedPage();
    QImage image(kPageWidth, kPageHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        for (const auto& draw : page.floor) draw(painter);
        // Ends painting before the next iteration's fill writes to the image.
        painter.end();
    }
}

void BM_RendererIntoPdf(benchmark::State& state) {
    EnsureApplication();
    Page& page = SharedPage();
    std::int64_t bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        platform::gdi::PdfSurface surface(&buffer, kDpi);
        platform::gdi::DeviceContext dc(surface);
        dc.StartPage();
        fv::DrawFormPage(dc, page.form);
        dc.EndPage();
        dc.EndDoc();
        // Every iteration writes the same page, so the last buffer's size stands for all of them.
        bytes = buffer.size();
    }
    state.counters["pdf_bytes"] = static_cast<double>(bytes);
}

void BM_QPainterIntoPdf(benchmark::State& state) {
    EnsureApplication();
    Page& page = SharedPage();
    std::int64_t bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(kDpi);
        // A4 portrait with no margins, the same page as the 4,961 × 7,016-pixel area the objects
        // were placed in.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        for (const auto& draw : page.floor) draw(painter);
        painter.end();
        bytes = buffer.size();
    }
    state.counters["pdf_bytes"] = static_cast<double>(bytes);
}

}  // namespace

// Wall-clock time is reported, so work on threads other than the benchmark's own is counted too.
BENCHMARK(BM_RendererIntoImage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QPainterIntoImage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RendererIntoPdf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QPainterIntoPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();

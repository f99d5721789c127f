// What each kind of painting call really costs against what the allowance
// of painting charges for it (paint_cost.h): every case is drawn on a
// 600-dpi image and on a PDF page, and reports the processor time per call,
// the units charged per call, and nanoseconds per unit. The charge is an
// upper bound of the work when the nanoseconds per unit are about alike
// across the cases (within a few times), and no case costs much more per
// unit than the others.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/image_surface.h"
#include "platform/gdi/pdf_surface.h"

namespace {

using namespace platform::gdi;

constexpr int kSide = 4000;  // 170 mm at 600 dpi
constexpr double kAmple = 1e18;

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "paint_cost_bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) static QGuiApplication app(argc, argv);
}

using Draw = std::function<void(DeviceContext&)>;

std::vector<Point> Circle(double cx, double cy, double r, int n) {
    std::vector<Point> p;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        p.push_back({static_cast<int>(cx + r * std::cos(a)), static_cast<int>(cy + r * std::sin(a))});
    }
    return p;
}

// A smooth curve of short steps, as lettering and map roads are.
std::vector<Point> Wiggle(int n, double step) {
    std::vector<Point> p;
    double x = 500, y = 2000, a = 0;
    for (int i = 0; i < n; ++i) {
        a += 0.05 * std::sin(i / 40.0);
        x += step * std::cos(a);
        y += step * std::sin(a);
        p.push_back({static_cast<int>(x), static_cast<int>(y)});
    }
    return p;
}

// Points all over the surface: every line crosses much of it.
std::vector<Point> Scatter(int n) {
    std::vector<Point> p;
    unsigned s = 78;
    for (int i = 0; i < n; ++i) {
        s = s * 1103515245u + 12345u;
        const int x = static_cast<int>((s >> 8) % kSide);
        s = s * 1103515245u + 12345u;
        p.push_back({x, static_cast<int>((s >> 8) % kSide)});
    }
    return p;
}

// A comb of `teeth` teeth over the surface: a clipping of many spans a row.
void CombClip(DeviceContext& dc, int teeth) {
    std::vector<Point> p;
    const int pitch = kSide / teeth;
    for (int i = 0; i < teeth; ++i) {
        p.push_back({i * pitch, 0});
        p.push_back({i * pitch + pitch / 2, 0});
        p.push_back({i * pitch + pitch / 2, kSide - 10});
        p.push_back({i * pitch + pitch, kSide - 10});
    }
    p.push_back({kSide, kSide});
    p.push_back({0, kSide});
    dc.BeginPath();
    dc.Polygon(p.data(), static_cast<int>(p.size()));
    dc.EndPath();
    dc.SelectClipPath(RGN_AND);
}

void Run(benchmark::State& state, bool pdf, int calls, const Draw& setup, const Draw& draw) {
    EnsureApplication();
    double charged = 0, runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ImageSurface image(pdf ? 1 : kSide, pdf ? 1 : kSide, 600, 600);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        PdfSurface document(&buffer, 600);
        if (pdf) document.SetPageLayout(PageLayout{170, 170});
        DeviceContext dc(pdf ? static_cast<Surface&>(document) : image);
        dc.StartPage();
        setup(dc);
        dc.SetPaintAllowance(kAmple);
        state.ResumeTiming();
        for (int i = 0; i < calls; ++i) draw(dc);
        dc.EndDoc();
        state.PauseTiming();
        charged += kAmple - *dc.GetPaintAllowance();
        runs += 1;
        state.ResumeTiming();
    }
    state.counters["units/call"] = charged / runs / calls;
    state.counters["ns/unit"] =
        benchmark::Counter(charged / 1e9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Case(const char* name, int calls, Draw setup, Draw draw) {
    for (const bool pdf : {false, true}) {
        benchmark::RegisterBenchmark((std::string(name) + (pdf ? "/pdf" : "/image")).c_str(),
                                     [=](benchmark::State& s) { Run(s, pdf, calls, setup, draw); })
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime();
    }
}

const Draw kNothing = [](DeviceContext&) {};
Draw Brush(LogBrush b) {
    return [b](DeviceContext& dc) {
        dc.SelectPen(LogPen{PS_NULL, 0, 0});
        dc.SelectBrush(b);
    };
}
Draw Pen(int style, int width) {
    return [=](DeviceContext& dc) {
        dc.SelectPen(LogPen{static_cast<std::uint32_t>(style), width, RGB(0, 0, 255), PS_ENDCAP_ROUND, PS_JOIN_ROUND});
        dc.SelectBrush(LogBrush::Null());
    };
}

void Register() {
    const LogBrush red = LogBrush::Solid(RGB(255, 0, 0));
    Case("page-rect", 20, Brush(red), [](DeviceContext& dc) { dc.Rectangle(0, 0, kSide, kSide); });
    Case("hatched-page-rect", 5, Brush(LogBrush{BS_HATCHED, RGB(0, 0, 255), HS_DIAGCROSS, {}}),
         [](DeviceContext& dc) { dc.Rectangle(0, 0, kSide, kSide); });
    Case("tiny-rects", 40000, Brush(red), [i = 0](DeviceContext& dc) mutable {
        const int x = (i * 37) % kSide, y = (i++ * 91) % kSide;
        dc.Rectangle(x, y, x + 8, y + 8);
    });
    static const std::vector<Point> circle = Circle(2000, 2000, 1900, 400);
    Case("big-circle", 20, Brush(red), [](DeviceContext& dc) { dc.Polygon(circle.data(), int(circle.size())); });
    static const std::vector<Point> star = [] {
        std::vector<Point> p;
        for (int i = 0; i < 2000; ++i) p.push_back(i % 2 ? Point{2000, 2000} : Point{i * 2, i % 4 ? 0 : kSide - 1});
        return p;
    }();
    Case("tall-edges-fill", 5, Brush(red), [](DeviceContext& dc) { dc.Polygon(star.data(), int(star.size())); });
    Case("thin-lines", 2000, Pen(PS_SOLID, 0), [i = 0](DeviceContext& dc) mutable {
        dc.MoveTo({0, (i * 7) % kSide});
        dc.LineTo({kSide, (i++ * 13) % kSide});
    });
    Case("wide-lines", 50, Pen(PS_SOLID, 60), [i = 0](DeviceContext& dc) mutable {
        dc.MoveTo({0, (i * 7) % kSide});
        dc.LineTo({kSide, (i++ * 13) % kSide});
    });
    static const std::vector<Point> wiggle = Wiggle(3000, 4);
    Case("lettering-polyline", 20, Pen(PS_SOLID, 60),
         [](DeviceContext& dc) { dc.Polyline(wiggle.data(), int(wiggle.size())); });
    Case("lettering-polyline-dashed", 20, Pen(PS_DASH, 20),
         [](DeviceContext& dc) { dc.Polyline(wiggle.data(), int(wiggle.size())); });
    static const std::vector<Point> scatter = Scatter(3000);
    Case("scattered-polyline-wide", 1, Pen(PS_SOLID, 60),
         [](DeviceContext& dc) { dc.Polyline(scatter.data(), int(scatter.size())); });
    Case("scattered-polyline-thin", 1, Pen(PS_SOLID, 0),
         [](DeviceContext& dc) { dc.Polyline(scatter.data(), int(scatter.size())); });
    static const std::vector<Point> small_circle = Circle(0, 0, 12, 16);
    Case("markers", 20000, Brush(red), [i = 0](DeviceContext& dc) mutable {
        std::vector<Point> p = small_circle;
        const int x = (i * 37) % kSide, y = (i++ * 91) % kSide;
        for (Point& q : p) q = {q.x + x, q.y + y};
        dc.Polygon(p.data(), int(p.size()));
    });
    Case(
        "tiny-rects-comb-clip", 4000,
        [red](DeviceContext& dc) {
            CombClip(dc, 1000);
            Brush(red)(dc);
        },
        [i = 0](DeviceContext& dc) mutable {
            const int x = (i * 37) % kSide, y = (i++ * 91) % kSide;
            dc.Rectangle(x, y, x + 8, y + 8);
        });
    Case("bitmap", 10, kNothing, [](DeviceContext& dc) {
        static const auto dib =
            std::make_shared<const platform::picture::Dib>(platform::picture::Dib::Filled(400, 400, 0xFF00FF00u));
        dc.StretchDIBits(Rect{0, 0, kSide, kSide}, dib);
    });
    Case(
        "text", 500,
        [](DeviceContext& dc) {
            LogFont font;
            font.height = -60;
            font.face_name = "MS Gothic";
            dc.SelectFont(font);
        },
        [i = 0](DeviceContext& dc) mutable {
            dc.TextOut(10, (i++ * 7) % kSide, "Hello \x82\xa0\x82\xa2\x82\xa4 world");
        });
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

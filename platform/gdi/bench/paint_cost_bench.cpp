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
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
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
    // Never destroyed: a static one is destroyed after the font database, and
    // with fonts registered at run time its destructor read freed memory.
    if (QCoreApplication::instance() == nullptr) new QGuiApplication(argc, argv);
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

// The large overlapping shapes of an illustration, all over the surface
// (some reaching past its edges), 6 to 30 % of its side across: ellipses
// of four Bezier quarters (as the metafile player draws them), stars of 5
// to 12 tips and round polygons of 200 points. Each is a path of the
// current pen and brush.
enum class Shape { kEllipse, kStar, kRound };
struct Placed {
    Shape shape;
    double cx, cy, rx, ry;
    int tips;
};
std::vector<Placed> Illustration(int n, Shape shape) {
    std::vector<Placed> placed;
    unsigned s = 5;
    const auto next = [&s](int range) {
        s = s * 1103515245u + 12345u;
        return static_cast<int>((s >> 8) % static_cast<unsigned>(range));
    };
    for (int i = 0; i < n; ++i)
        placed.push_back(
            {shape, double(next(kSide)), double(next(kSide)), 240.0 + next(960), 240.0 + next(960), 5 + next(8)});
    return placed;
}
void DrawPlaced(DeviceContext& dc, const Placed& p) {
    const auto at = [&p](double a, double r) {
        return Point{static_cast<int>(p.cx + r * p.rx * std::cos(a)), static_cast<int>(p.cy + r * p.ry * std::sin(a))};
    };
    std::vector<Point> points;
    switch (p.shape) {
    case Shape::kEllipse: {
        constexpr double k = 0.5522847498;
        const double c[13][2] = {{-1, 0}, {-1, -k}, {-k, -1}, {0, -1}, {k, -1}, {1, -k}, {1, 0},
                                 {1, k},  {k, 1},   {0, 1},   {-k, 1}, {-1, k}, {-1, 0}};
        for (const auto& q : c)
            points.push_back({static_cast<int>(p.cx + q[0] * p.rx), static_cast<int>(p.cy + q[1] * p.ry)});
        dc.BeginPath();
        dc.PolyBezier(points.data(), 13);
        dc.CloseFigure();
        dc.EndPath();
        dc.StrokeAndFillPath();
        return;
    }
    case Shape::kStar:
        for (int i = 0; i < 2 * p.tips; ++i) points.push_back(at(std::numbers::pi * i / p.tips, i % 2 ? 0.55 : 1.0));
        break;
    case Shape::kRound:
        for (int i = 0; i < 200; ++i) points.push_back(at(2 * std::numbers::pi * i / 200, 1.0));
        break;
    }
    dc.Polygon(points.data(), static_cast<int>(points.size()));
}

// Lines of 40 kanji of the first level (code page 932), all of them in
// turn: a page of text, few glyphs alike.
std::vector<std::string> KanjiLines() {
    std::vector<std::string> lines(1);
    for (int lead = 0x88; lead <= 0x98; ++lead) {
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F || (lead == 0x88 && trail < 0x9F) || (lead == 0x98 && trail > 0x72)) continue;
            if (lines.back().size() == 80) lines.emplace_back();
            lines.back() += static_cast<char>(lead);
            lines.back() += static_cast<char>(trail);
        }
    }
    return lines;
}

// A Mincho font of an em of `em` pixels, regular or bold.
Draw Mincho(int em, int weight) {
    return [=](DeviceContext& dc) {
        LogFont font;
        font.height = -em;
        font.weight = weight;
        font.char_set = 128;
        font.face_name = "MS Mincho";
        dc.SelectFont(font);
        dc.SetBkMode(TRANSPARENT);
    };
}

// A Mincho font of an em of `em` pixels whose glyphs are stretched
// `stretch` times their width (a width of stretch × em / 2).
Draw StretchedMincho(int em, int stretch) {
    return [=](DeviceContext& dc) {
        LogFont font;
        font.height = -em;
        font.width = stretch * em / 2;
        font.char_set = 128;
        font.face_name = "MS Mincho";
        dc.SelectFont(font);
        dc.SetBkMode(TRANSPARENT);
    };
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
    // Squares of one side here and there over the surface: a fill's pixels
    // cost less while they stay in the caches from one fill to the next.
    for (const int side : {250, 500, 1000, 2000, 2800}) {
        const int calls = 20 * kSide * kSide / (side * side);
        Case(("rects-" + std::to_string(side)).c_str(), calls, Brush(red), [side, i = 0](DeviceContext& dc) mutable {
            const int x = (i * 1237) % (kSide - side + 1), y = (i++ * 2791) % (kSide - side + 1);
            dc.Rectangle(x, y, x + side, y + side);
        });
    }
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
    // An illustration's shapes filled, and framed by a pen 10 pixels wide.
    const Draw framed = [red](DeviceContext& dc) {
        dc.SelectPen(LogPen{PS_SOLID, 10, RGB(0, 0, 255)});
        dc.SelectBrush(red);
    };
    const Draw outlined = [](DeviceContext& dc) {
        dc.SelectPen(LogPen{PS_SOLID, 10, RGB(0, 0, 255)});
        dc.SelectBrush(LogBrush::Null());
    };
    for (const auto& [name, shape] : {std::pair{"ellipses", Shape::kEllipse}, std::pair{"stars", Shape::kStar},
                                      std::pair{"round-polygons", Shape::kRound}}) {
        const std::vector<Placed> placed = Illustration(200, shape);
        const Draw draw = [placed, i = 0](DeviceContext& dc) mutable {
            DrawPlaced(dc, placed[static_cast<std::size_t>(i++) % placed.size()]);
        };
        Case((std::string("overlapping-") + name).c_str(), 200, Brush(red), draw);
        Case((std::string("overlapping-") + name + "-framed").c_str(), 200, framed, draw);
        Case((std::string("overlapping-") + name + "-outlined").c_str(), 200, outlined, draw);
    }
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
    // Lines of kanji, regular and bold, within and beyond the glyph cache's
    // size; and written into a path, then filled.
    static const std::vector<std::string> kanji = KanjiLines();
    for (const int em : {20, 60, 200}) {
        for (const int weight : {FW_NORMAL, FW_BOLD}) {
            const std::string name = std::string(weight == FW_BOLD ? "bold-" : "") + "kanji-" + std::to_string(em);
            Case(name.c_str(), 200, Mincho(em, weight), [em, i = 0](DeviceContext& dc) mutable {
                const std::string& line = kanji[static_cast<std::size_t>(i) % kanji.size()];
                dc.TextOut(10, (i++ * em) % (kSide - em), line);
            });
        }
    }
    // Lines of stretched kanji, as many as the surface's width holds: made
    // in the glyph cache as wide as they are drawn (those of an em small
    // enough), or filled from outlines.
    for (const auto& [em, stretch] :
         {std::pair{5, 16}, std::pair{12, 16}, std::pair{20, 16}, std::pair{40, 16}, std::pair{64, 16}, std::pair{14, 2},
          std::pair{14, 4}, std::pair{14, 8}, std::pair{14, 12}, std::pair{40, 4}, std::pair{80, 2}, std::pair{20, 4},
          std::pair{100, 1}}) {
        const std::string name = "stretched-kanji-" + std::to_string(em) + "x" + std::to_string(stretch);
        const std::size_t glyphs = std::clamp<std::size_t>((kSide - 600) / (em * stretch), 1, 40);
        Case(name.c_str(), 200, StretchedMincho(em, stretch), [em, glyphs, i = 0](DeviceContext& dc) mutable {
            const std::string& line = kanji[static_cast<std::size_t>(i) % kanji.size()];
            dc.TextOut((i * 37) % 500, (i * em) % (kSide - em), line.substr(0, 2 * glyphs));
            ++i;
        });
    }
    // Lines of kanji, each in a font of a new escapement (a font made anew,
    // its glyphs and their outlines too), regular and bold.
    for (const int em : {1, 12, 60}) {
        for (const int weight : {FW_NORMAL, FW_BOLD}) {
            for (const std::size_t glyphs : {4, 40}) {
                const std::string name = std::string(weight == FW_BOLD ? "bold-" : "") + "turning-kanji-" +
                                         std::to_string(em) + (glyphs == 4 ? "-short" : "");
                Case(name.c_str(), 200, Mincho(em, weight), [glyphs, i = 0](DeviceContext& dc) mutable {
                    LogFont font = dc.GetFont();
                    font.escapement = font.orientation = (i * 370 + i / 10) % 3600;
                    dc.SelectFont(font);
                    dc.TextOut(100 + (i * 37) % 2000, 100 + (i * 13) % 3000,
                               kanji[static_cast<std::size_t>(i) % kanji.size()].substr(0, 2 * glyphs));
                    ++i;
                });
            }
        }
    }
    Case("kanji-60-into-path", 200, Mincho(60, FW_NORMAL), [i = 0](DeviceContext& dc) mutable {
        dc.BeginPath();
        dc.TextOut(10, (i * 60) % (kSide - 60), kanji[static_cast<std::size_t>(i) % kanji.size()]);
        ++i;
        dc.EndPath();
        dc.AbortPath();
    });
    Case("kanji-60-path-filled", 200, Mincho(60, FW_NORMAL), [i = 0](DeviceContext& dc) mutable {
        dc.BeginPath();
        dc.TextOut(10, (i * 60) % (kSide - 60), kanji[static_cast<std::size_t>(i) % kanji.size()]);
        ++i;
        dc.EndPath();
        dc.FillPath();
    });
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

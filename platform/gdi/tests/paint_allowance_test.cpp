// The allowance of painting: every painting call is charged at least the
// pixels it paints before it paints them; a call beyond what is left paints
// nothing and spends the allowance; what the clipping hides costs nothing.
// The charge follows what painting really costs: a shape by its area, an
// outline by the order its lines cross the rows in, a clipping by its
// outline, a PDF page by what it records.

#include <gtest/gtest.h>

#include <QBuffer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/gdi_path.h"
#include "platform/gdi/pdf_surface.h"
#include "platform/gdi/tests/gdi_test_support.h"
#include "platform/text/cp932.h"

namespace {

using namespace platform::gdi;

constexpr int kSide = 200;

struct Case {
    std::string what;
    std::function<void(DeviceContext&)> draw;
    double least_per_pixel;  // charged per pixel painted, at least
};

std::vector<Case> Cases() {
    const auto solid = [](DeviceContext& dc) { dc.SelectBrush(LogBrush::Solid(RGB(255, 0, 0))); };
    return {
        {"a filled rectangle",
         [=](DeviceContext& dc) {
             solid(dc);
             dc.Rectangle(10, 10, 190, 150);
         },
         1},
        {"a hatched rectangle",
         [](DeviceContext& dc) {
             dc.SelectBrush(LogBrush{BS_HATCHED, RGB(0, 0, 255), HS_DIAGCROSS, {}});
             dc.Rectangle(10, 10, 190, 150);
         },
         16},
        {"a line under a wide pen",
         [](DeviceContext& dc) {
             dc.SelectPen(LogPen{PS_SOLID, 40, RGB(0, 0, 255)});
             dc.MoveTo({0, 0});
             dc.LineTo({kSide, kSide});
         },
         2},
        {"a thin diagonal line",
         [](DeviceContext& dc) {
             dc.MoveTo({0, 5});
             dc.LineTo({kSide, kSide - 5});
         },
         64},
        {"a polyline of tall lines under a wide pen",
         [](DeviceContext& dc) {
             dc.SelectPen(LogPen{PS_SOLID, 5, RGB(0, 0, 255)});
             std::vector<Point> zigzag;
             for (int i = 0; i < 40; ++i) zigzag.push_back({5 * i, i % 2 == 0 ? 0 : kSide});
             dc.Polyline(zigzag.data(), static_cast<int>(zigzag.size()));
         },
         2},
        {"a path filled",
         [=](DeviceContext& dc) {
             solid(dc);
             dc.BeginPath();
             const Point p[] = {{10, 100}, {10, 10}, {190, 10}, {190, 100}, {190, 190}, {10, 190}, {10, 100}};
             dc.PolyBezier(p, 7);
             dc.EndPath();
             dc.FillPath();
         },
         1},
        {"a bitmap",
         [](DeviceContext& dc) {
             dc.StretchDIBits(Rect{20, 20, 180, 120}, platform::picture::Dib::Filled(4, 4, 0xFF00FF00u));
         },
         8},
        {"a text",
         [](DeviceContext& dc) {
             LogFont font;
             font.height = -60;
             font.face_name = "MS Gothic";
             dc.SelectFont(font);
             dc.TextOut(5, 5, "W\x82\xa0");
         },
         8},
    };
}

// Every call is charged at least what it paints, and paints nothing, spending
// the allowance, when that is one unit short of its charge.
TEST(PaintAllowance, EachCallIsChargedBeforeItPaintsAndRefusedBeyondWhatIsLeft) {
    gditest::EnsureGuiApplication();
    for (const Case& c : Cases()) {
        gditest::Canvas free(kSide, kSide);
        c.draw(free.dc());
        const int painted = kSide * kSide - free.count(gditest::kWhite);
        ASSERT_GT(painted, 100) << c.what;

        constexpr double kAmple = 1e12;
        gditest::Canvas counted(kSide, kSide);
        counted.dc().SetPaintAllowance(kAmple);
        c.draw(counted.dc());
        const double charged = kAmple - *counted.dc().GetPaintAllowance();
        EXPECT_FALSE(counted.dc().PaintAllowanceSpent()) << c.what;
        EXPECT_EQ(counted.image(), free.image()) << c.what;
        EXPECT_GE(charged, c.least_per_pixel * painted) << c.what;

        gditest::Canvas short_of_it(kSide, kSide);
        short_of_it.dc().SetPaintAllowance(charged - 1);
        c.draw(short_of_it.dc());
        EXPECT_TRUE(short_of_it.dc().PaintAllowanceSpent()) << c.what;
        short_of_it.dc().SelectBrush(LogBrush::Solid(0));
        short_of_it.dc().Rectangle(0, 0, 4, 4);  // spent: nothing more is painted
        EXPECT_EQ(short_of_it.count(gditest::kWhite), kSide * kSide) << c.what;
    }
}

// Work outside the clipping is not counted: a rectangle over the whole
// page clipped to a 10 × 10 box costs about the box; without a clipping,
// about the page.
TEST(PaintAllowance, OnlyWhatTheClippingLetsThroughCounts) {
    gditest::EnsureGuiApplication();
    gditest::Canvas canvas(1000, 1000);
    DeviceContext& dc = canvas.dc();
    dc.SelectPen(LogPen{PS_NULL, 0, 0});
    const auto charge = [&] {
        dc.SetPaintAllowance(1e12);
        dc.Rectangle(-5000, -5000, 5000, 5000);
        return 1e12 - *dc.GetPaintAllowance();
    };
    const double page = charge();
    EXPECT_GE(page, 1000 * 1000);
    dc.IntersectClipRect(50, 50, 60, 60);
    const double box = charge();
    EXPECT_GE(box, 100);
    EXPECT_LT(box * 20, page);
}

// A 2,000-pixel square image, or a PDF page of the same size, with a red
// brush and no pen.
class Page {
public:
    explicit Page(bool pdf = false) : document_(&buffer_, 600), image_(pdf ? 1 : kPage, pdf ? 1 : kPage, 600, 600) {
        gditest::EnsureGuiApplication();
        buffer_.open(QIODevice::WriteOnly);
        document_.SetPageLayout(PageLayout{kPage * 25.4 / 600, kPage * 25.4 / 600});
        dc_ = std::make_unique<DeviceContext>(pdf ? static_cast<Surface&>(document_) : image_);
        dc_->StartPage();
        dc_->SelectPen(LogPen{PS_NULL, 0, 0});
        dc_->SelectBrush(LogBrush::Solid(RGB(255, 0, 0)));
    }
    DeviceContext& dc() { return *dc_; }

private:
    static constexpr int kPage = 2000;
    QBuffer buffer_;
    PdfSurface document_;
    ImageSurface image_;
    std::unique_ptr<DeviceContext> dc_;
};

using Draw = std::function<void(DeviceContext&)>;

// What `draw` is charged, drawing it.
double Charged(const Draw& draw, bool pdf = false) {
    Page page(pdf);
    constexpr double kAmple = 1e15;
    page.dc().SetPaintAllowance(kAmple);
    draw(page.dc());
    return kAmple - *page.dc().GetPaintAllowance();
}

// Whether `draw` is refused under an allowance of `work`: it is charged
// more. A refused call paints nothing, however dear it is.
bool Refused(const Draw& draw, double work, bool pdf = false) {
    Page page(pdf);
    page.dc().SetPaintAllowance(work);
    draw(page.dc());
    return page.dc().PaintAllowanceSpent();
}

// A comb of `teeth` teeth from the top to the bottom of the page, its
// teeth in order across it or in a shuffled order.
std::vector<Point> Comb(int teeth, bool shuffled) {
    std::vector<int> order(static_cast<std::size_t>(teeth));
    for (int i = 0; i < teeth; ++i) order[static_cast<std::size_t>(i)] = i;
    if (shuffled) std::shuffle(order.begin(), order.end(), std::mt19937(7));
    std::vector<Point> points;
    const int pitch = 2000 / teeth;
    for (const int i : order) {
        points.push_back({i * pitch, 0});
        points.push_back({i * pitch + pitch / 2, 1999});
    }
    return points;
}

void Fill(DeviceContext& dc, const std::vector<Point>& points) {
    dc.Polygon(points.data(), static_cast<int>(points.size()));
}

// The rasterizer files each row's crossings among those before: teeth that
// come in order across the rows cost by the square of their number, the
// same teeth shuffled hardly more than their crossings. The charge counts
// the filing as it is done, whatever the order.
TEST(PaintAllowance, AnOutlineIsChargedByTheOrderItsLinesCrossTheRows) {
    const std::vector<Point> ordered = Comb(256, false), shuffled = Comb(256, true);
    const Draw in_order = [&](DeviceContext& dc) { Fill(dc, ordered); };
    const double out_of_order = Charged([&](DeviceContext& dc) { Fill(dc, shuffled); });
    EXPECT_TRUE(Refused(in_order, 8 * out_of_order));
    // 512 crossings on each of 2,000 rows, filed one after the other.
    EXPECT_TRUE(Refused(in_order, 2000 * 512.0 * 512 / 2));
}

// A circle costs its area, not its bounding square's; a figure that
// crosses itself, cancelling its own area, at least half its bounds.
TEST(PaintAllowance, AShapeIsChargedByItsArea) {
    std::vector<Point> round;
    for (int i = 0; i < 720; ++i) {
        const double a = i * std::numbers::pi / 360;
        round.push_back({static_cast<int>(1000 + 900 * std::cos(a)), static_cast<int>(1000 + 900 * std::sin(a))});
    }
    const std::vector<Point> square{{100, 100}, {1900, 100}, {1900, 1900}, {100, 1900}};
    const std::vector<Point> bow{{100, 100}, {1900, 1900}, {1900, 100}, {100, 1900}};
    const double disc = Charged([&](DeviceContext& dc) { Fill(dc, round); });
    const double box = Charged([&](DeviceContext& dc) { Fill(dc, square); });
    const double tie = Charged([&](DeviceContext& dc) { Fill(dc, bow); });
    EXPECT_GE(disc, std::numbers::pi * 900 * 900);
    EXPECT_LT(disc, 0.9 * box);
    EXPECT_GE(tie, 1800.0 * 1800 / 2);
}

// A clipping of many teeth is rasterized when it is given to the painter
// (each row's crossings filed as a fill's), and every row painted under it
// is cut against its crossings there: a small rectangle under a clipping
// of 500 teeth costs far more than under one of 5.
TEST(PaintAllowance, AClippingIsChargedByItsOutline) {
    const auto under = [](int teeth) -> Draw {
        return [teeth](DeviceContext& dc) {
            const std::vector<Point> comb = Comb(teeth, false);
            dc.BeginPath();
            Fill(dc, comb);
            dc.EndPath();
            dc.SelectClipPath(RGN_AND);
            dc.Rectangle(500, 500, 520, 520);
        };
    };
    EXPECT_TRUE(Refused(under(500), 1000 * Charged(under(5))));
}

// A PDF page records what it is given; its printer paints it with a
// rasterizer of its own. The ordered comb costs there its points and its
// pixels, not the raster engine's filing.
TEST(PaintAllowance, APdfPageIsChargedWhatItRecords) {
    const std::vector<Point> ordered = Comb(256, false);
    const Draw fill = [&](DeviceContext& dc) { Fill(dc, ordered); };
    const double recorded = Charged(fill, true);
    EXPECT_GE(recorded, 2000.0 * 2000 / 2);
    EXPECT_TRUE(Refused(fill, 20 * recorded));
}

std::string Sjis(const std::string& utf8) { return platform::text::to_cp932(utf8); }

// A Mincho font of an em of `em` pixels.
void Mincho(DeviceContext& dc, int em) {
    LogFont font;
    font.height = -em;
    font.char_set = 128;
    font.face_name = "ＭＳ 明朝";
    dc.SelectFont(font);
}

// Glyph outlines written into a path cost their making, by their points,
// as they are recorded: an intricate ideograph far more than a stroke, and
// a text short of its charge is refused.
TEST(PaintAllowance, GlyphOutlinesWrittenIntoAPathAreChargedByTheirPoints) {
    const auto into_path = [](const std::string& text) -> Draw {
        return [text](DeviceContext& dc) {
            Mincho(dc, 200);
            dc.BeginPath();
            dc.TextOut(100, 100, text);
            dc.EndPath();
        };
    };
    const double stroke = Charged(into_path(Sjis("一")));
    const double intricate = Charged(into_path(Sjis("鬱")));
    EXPECT_GT(stroke, 0);
    EXPECT_GT(intricate, 5 * stroke);
    const Draw line = into_path(Sjis("花束の御届け鬱"));
    EXPECT_TRUE(Refused(line, Charged(line) - 1));
}

// A Mincho font of an em of `em` pixels, stretched `stretch` times its
// width and turned by `escapement` tenths of a degree.
void TurnedMincho(DeviceContext& dc, int em, int stretch, int escapement, int weight = FW_NORMAL) {
    LogFont font;
    font.height = -em;
    font.width = stretch == 1 ? 0 : stretch * em / 2;
    font.escapement = font.orientation = escapement;
    font.weight = weight;
    font.char_set = 128;
    font.face_name = "ＭＳ 明朝";
    dc.SelectFont(font);
}

// The rasterizer goes over a stretched glyph's outline again for every band
// of rows its cells overflow: each row of a glyph sixteen times as wide as
// its em costs some thirty times what an upright row does (a file of such
// text took four times the time its charge stood for). A PDF page, where
// the glyph is text, refuses it where an image would.
TEST(PaintAllowance, AStretchedGlyphIsChargedByTheSquareOfItsWidening) {
    const auto glyph = [](int stretch) -> Draw {
        return [stretch](DeviceContext& dc) {
            TurnedMincho(dc, 80, stretch, 0);
            dc.TextOut(10, 10, Sjis("鬱"));
        };
    };
    const double upright = Charged(glyph(1));
    EXPECT_GT(Charged(glyph(16)), 10 * upright);
    // A PDF page refuses it where an image would.
    EXPECT_TRUE(Refused(glyph(16), 10 * upright, true));
    EXPECT_FALSE(Refused(glyph(1), 10 * upright, true));
}

// Each new turn of a text makes its font anew, and the painter makes the
// glyphs of every turn anew in its glyph cache: texts in fonts of a turn
// of their own each cost well more than the same texts all in one turned
// font, on either surface (a file of such texts took twenty times the time its
// charge stood for); bold ones too.
TEST(PaintAllowance, TextsInFontsOfNewTurnsAreChargedTheirFontsAndGlyphsMakingAnew) {
    for (const int weight : {FW_NORMAL, FW_BOLD}) {
        const auto texts = [weight](bool turning) -> Draw {
            return [weight, turning](DeviceContext& dc) {
                for (int i = 0; i < 40; ++i) {
                    TurnedMincho(dc, 12, 1, turning ? 100 + 37 * i : 450, weight);
                    dc.TextOut(100 + 30 * i, 1000, Sjis("花"));
                }
            };
        };
        for (const bool pdf : {false, true}) {
            SCOPED_TRACE(std::string(weight == FW_BOLD ? "bold" : "regular") + (pdf ? " on a PDF page" : " on an image"));
            EXPECT_GT(Charged(texts(true), pdf), 1.3 * Charged(texts(false), pdf));
        }
    }
}

// The painter makes a glyph anew for every turn and stretch it is drawn
// in. A text turned a quarter round covers as many pixels and rows as the
// same text upright: on an image it costs more by that making alone, the
// same for every glyph; on a PDF page, where the glyphs are text, nothing
// more.
TEST(PaintAllowance, AGlyphOfATurnedTextIsChargedItsMakingAnew) {
    const auto text = [](int glyphs, int escapement) -> Draw {
        return [=](DeviceContext& dc) {
            TurnedMincho(dc, 40, 1, escapement);
            std::string line;
            for (int i = 0; i < glyphs; ++i) line += Sjis("花");
            dc.TextOut(1000, 1000, line);
        };
    };
    const auto turning = [&](int glyphs, bool pdf) {
        return Charged(text(glyphs, 900), pdf) - Charged(text(glyphs, 0), pdf);
    };
    const double per_glyph = turning(1, false);
    EXPECT_GT(per_glyph, 0);
    EXPECT_NEAR(turning(3, false), 3 * per_glyph, 1e-3);
    EXPECT_NEAR(turning(3, true), 0, 1e-3);
}

// A glyph beyond the glyph cache's size is filled from its outline each
// time it is drawn. One wholly outside the clipping costs its setting up
// (beside its outline's making, which a path it is written into costs
// too), the same whatever its size: none of its rows are filled. Charged
// in full, glyphs beside the clipping would cost as if they were drawn;
// left uncharged, any number of them would cost nothing.
TEST(PaintAllowance, AnOutlinedGlyphOutsideTheClippingCostsItsSettingUpAlone) {
    const auto text = [](int em, int glyphs, bool into_path) -> Draw {
        return [=](DeviceContext& dc) {
            Mincho(dc, em);
            dc.IntersectClipRect(0, 0, 1000, 2000);
            std::string line;
            for (int i = 0; i < glyphs; ++i) line += Sjis("鬱");
            if (into_path) dc.BeginPath();
            dc.TextOut(1500, 500, line);
            if (into_path) dc.EndPath();
        };
    };
    // What filling the glyphs costs beyond making their outlines.
    const auto filling = [&](int em, int glyphs) {
        return Charged(text(em, glyphs, false)) - Charged(text(em, glyphs, true));
    };
    const double small = filling(100, 2) - filling(100, 1), large = filling(300, 2) - filling(300, 1);
    EXPECT_GT(small, 0);
    EXPECT_NEAR(large, small, 1e-3);
}

// A bold glyph is filled from its outline emboldened (at a size beyond the
// glyph cache's, on an image); making that outline costs several times
// what making the regular one does, a glyph of few points or of many.
TEST(PaintAllowance, AnEmboldenedOutlineIsChargedSeveralTimesTheRegularOnesMaking) {
    for (const char* glyph : {"一", "鬱"}) {
        SCOPED_TRACE(glyph);
        const auto text = [glyph](int weight, bool into_path) -> Draw {
            return [=](DeviceContext& dc) {
                TurnedMincho(dc, 100, 1, 0, weight);
                if (into_path) dc.BeginPath();
                dc.TextOut(100, 100, Sjis(glyph));
                if (into_path) dc.EndPath();
            };
        };
        const double making = Charged(text(FW_NORMAL, true));
        const double emboldened = making + Charged(text(FW_BOLD, false)) - Charged(text(FW_NORMAL, false));
        EXPECT_GT(making, 0);
        EXPECT_GE(emboldened, 3 * making);
    }
}

// A path keeps at most GdiPath::kMostPoints points: one grown beyond (by
// lines, by glyph outlines or by curves flattened into lines) is dropped
// whole and paints nothing, spending an allowance; the next path is kept.
TEST(PaintAllowance, APathTooLongToKeepIsDroppedWhole) {
    const int most = static_cast<int>(GdiPath::kMostPoints);
    const struct {
        std::string what;
        // Records the path; answers whether it was kept (EndPath, and
        // FlattenPath where it flattens).
        std::function<bool(DeviceContext&)> record;
    } cases[] = {
        {"a polyline",
         [most](DeviceContext& dc) {
             std::vector<Point> zigzag;
             for (int i = 0; i <= most; ++i) zigzag.push_back({i % 2000, i % 2 == 0 ? 0 : 1999});
             dc.Polyline(zigzag.data(), static_cast<int>(zigzag.size()));
             return dc.EndPath();
         }},
        {"glyph outlines",
         [](DeviceContext& dc) {
             Mincho(dc, 20);
             std::string page;
             for (int i = 0; i < 1000; ++i) page += Sjis("鬱薔薇憂鬱");
             dc.TextOut(0, 0, page);
             return dc.EndPath();
         }},
        {"curves flattened",
         [](DeviceContext& dc) {
             // Each curve turns a million pixels about: a thousand lines.
             std::vector<Point> curves{{0, 0}};
             for (int i = 0; i < 1200; ++i) {
                 curves.push_back({1000000, 0});
                 curves.push_back({0, 1000000});
                 curves.push_back({i % 2 == 0 ? 1000000 : 0, 1000000 * (i % 2)});
             }
             dc.PolyBezier(curves.data(), static_cast<int>(curves.size()));
             return dc.EndPath() && dc.FlattenPath();
         }},
    };
    for (const auto& c : cases) {
        for (const bool allowed : {false, true}) {
            SCOPED_TRACE(c.what + (allowed ? " under an allowance" : ""));
            Page page;
            DeviceContext& dc = page.dc();
            if (allowed) dc.SetPaintAllowance(1e15);
            ASSERT_TRUE(dc.BeginPath());
            EXPECT_FALSE(c.record(dc));
            EXPECT_EQ(dc.GetPath(nullptr, nullptr), -1);
            EXPECT_FALSE(dc.FillPath());
            EXPECT_EQ(dc.PaintAllowanceSpent(), allowed);
            if (allowed) continue;
            ASSERT_TRUE(dc.BeginPath());
            dc.Rectangle(10, 10, 20, 20);
            ASSERT_TRUE(dc.EndPath());
            EXPECT_EQ(dc.GetPath(nullptr, nullptr), 4);
        }
    }
}

}  // namespace

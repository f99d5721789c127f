// A picture painted once into a layer of its box and drawn from it
// (picture_layer.h, DeviceContext::DrawPainted) shows what playing it in
// place would: on an image the same pixels over what lies beneath, under
// the context's clipping, within the rounding of anti-aliased glyph edges;
// on a PDF page the same drawings and texts where playing puts them, from
// one form of the document however many boxes show it. The paintings kept
// stay within their bound.

#include <gtest/gtest.h>
#include <malloc.h>

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/image_surface.h"
#include "platform/gdi/metafile_player.h"
#include "platform/gdi/painted_pictures.h"
#include "platform/gdi/pdf_surface.h"
#include "platform/gdi/picture_layer.h"
#include "platform/gdi/playing_start.h"
#include "platform/gdi/stretched_painting.h"
#include "platform/gdi/tests/gdi_test_support.h"
#include "platform/picture/metafile.h"
#include "platform/picture/picture_file.h"
#include "testsupport/testsupport.h"

namespace {

using namespace platform::gdi;
namespace pic = platform::picture;

constexpr int kDpi = 150;
constexpr ColorRef kRed = RGB(255, 0, 0);
// The clipping's right edge: logical, and on the device (20 pixels right).
constexpr int kClippedAt = 300;
constexpr int kClippedAtPixel = 320;

class PictureLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        gditest::EnsureGuiApplication();
        const testsupport::ProcessResult made =
            testsupport::run({"/usr/bin/python3", ORVANE_SOURCE_DIR "/platform/gdi/tests/make_metafiles.py",
                              dir_.path().string(), "gift-tag.emf"});
        ASSERT_EQ(made.exit_code, 0) << made.out;
        bytes_ = pic::ReadWholeFile((dir_.path() / "gift-tag.emf").string());
        metafile_ = pic::ReadEmf(bytes_);
    }
    // The picture into `box`, played in place or drawn from its painting.
    void Draw(DeviceContext& dc, const Rect& box, int direction, bool painted) {
        const double allowance = PictureAllowance(PictureBoxPixels(dc, box));
        if (!painted) {
            PlayMetafile(dc, metafile_, box, direction, allowance);
            return;
        }
        PictureLayer layer(dc, box);
        PaintMetafile(layer.DC(), metafile_, box, direction, allowance);
        ASSERT_TRUE(dc.DrawPainted(box, layer.Painted()));
    }

    testsupport::TempDir dir_{"gdi-picture-layer"};
    std::vector<std::uint8_t> bytes_;
    pic::Metafile metafile_;
};

// A red field under part of the box, a clipping that cuts the box's right
// part off, and the tag in a turn (5: upright, in a mapping whose y axis
// runs up the device; 6: the same box given from its lower edge up, as
// that mapping counts, so that on the device it is given bottom to top).
QImage PageImage(const std::function<void(DeviceContext&, const Rect&, int)>& draw, int direction) {
    ImageSurface surface(700, 500, kDpi, kDpi);
    {
        DeviceContext dc(surface);
        dc.FillRect(Rect{0, 0, 260, 500}, LogBrush::Solid(kRed));
        Rect box{37, 41, 37 + 354, 41 + 236};
        if (direction >= 5) {
            dc.SetMapMode(MM_ANISOTROPIC);
            dc.SetWindowExt(1, -1);
            dc.SetViewportExt(1, 1);
            dc.SetViewportOrg(Point{20, 500});
            box = Rect{37, 500 - 71, 37 + 354, 500 - 71 - 236};
            if (direction == 6) std::swap(box.top, box.bottom);
            direction = 1;
        } else {
            dc.SetWindowOrg(Point{-20, -30});
        }
        dc.IntersectClipRect(-20, -30, kClippedAt, 470);
        draw(dc, box, direction);
        dc.EndDoc();
    }
    return surface.Image();
}

TEST_F(PictureLayerTest, OnAnImageThePaintingShowsWhatPlayingInPlaceWouldOverWhatLiesBeneath) {
    for (int direction = 1; direction <= 6; ++direction) {
        SCOPED_TRACE(direction);
        const QImage in_place =
            PageImage([&](DeviceContext& dc, const Rect& box, int d) { Draw(dc, box, d, false); }, direction);
        const QImage painted =
            PageImage([&](DeviceContext& dc, const Rect& box, int d) { Draw(dc, box, d, true); }, direction);
        int differing = 0, most = 0, red_left = 0;
        for (int y = 0; y < in_place.height(); ++y) {
            for (int x = 0; x < in_place.width(); ++x) {
                const QRgb a = in_place.pixel(x, y), b = painted.pixel(x, y);
                const int d = std::max(
                    {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
                // A dash that the clipping ends may end a pixel apart:
                // dashes are made only near what is painted, which the
                // clipping bounds in place and the box in a layer.
                if (x != kClippedAtPixel - 1) {
                    differing += d != 0;
                    most = std::max(most, d);
                }
                // The red field shows through where the tag paints nothing.
                red_left += x < 260 && b == gditest::Rgb(kRed);
            }
        }
        // Glyph edges are blended over the field, or within the layer
        // first: the same but for rounding.
        EXPECT_LE(most, 2);
        EXPECT_LT(differing, 200);
        EXPECT_GT(red_left, 20000);
        // Nothing beyond the clipping, which cuts the box (57 to 411).
        int beyond = 0;
        for (int y = 0; y < painted.height(); ++y)
            for (int x = kClippedAtPixel; x < painted.width(); ++x) beyond += painted.pixel(x, y) != gditest::kWhite;
        EXPECT_EQ(beyond, 0);
    }
}

// What a picture takes of its page (a hatch's phase and the background
// colour of its gaps, a text's font, colours and alignment, a line on from
// the current position with its dashes going on) it takes in a layer of
// its box too: the painting shows the pixels playing it in place would.
TEST_F(PictureLayerTest, APaintingDrawsWithWhatThePageGivesThePictureAsPlayingInPlaceWould) {
    const testsupport::ProcessResult made =
        testsupport::run({"/usr/bin/python3", ORVANE_SOURCE_DIR "/platform/gdi/tests/make_metafiles.py",
                          dir_.path().string(), "page-state.emf"});
    ASSERT_EQ(made.exit_code, 0) << made.out;
    const std::vector<std::uint8_t> bytes = pic::ReadWholeFile((dir_.path() / "page-state.emf").string());
    const pic::Metafile page_state = pic::ReadEmf(bytes);
    const Rect box{37, 41, 37 + 354, 41 + 236};
    unsigned taken = 0;
    const auto page = [&](bool painted) {
        ImageSurface surface(500, 400, kDpi, kDpi);
        {
            DeviceContext dc(surface);
            dc.SetBrushOrg(Point{3, 5});
            dc.SetBkColor(RGB(255, 230, 0));
            dc.SetTextColor(RGB(0, 0, 200));
            dc.SetTextAlign(TA_BASELINE);
            LogFont font;
            font.height = -40;
            font.weight = 700;
            font.face_name = "MS Gothic";
            dc.SelectFont(font);
            // The page's own dashed line, its pattern left partway.
            dc.SelectPen(LogPen{PS_DASH, 3, RGB(0, 0, 0)});
            dc.MoveTo(Point{10, 380});
            dc.LineTo(Point{57, 380});
            const double allowance = PictureAllowance(PictureBoxPixels(dc, box));
            if (painted) {
                PictureLayer layer(dc, box);
                PaintMetafile(layer.DC(), page_state, box, 1, allowance);
                taken = layer.DC().StartPartsUsed();
                EXPECT_TRUE(dc.DrawPainted(box, layer.Painted()));
            } else {
                PlayMetafile(dc, page_state, box, 1, allowance);
            }
            dc.EndDoc();
        }
        return surface.Image();
    };
    const QImage in_place = page(false), painted = page(true);
    int differing = 0, yellow = 0;
    for (int y = 0; y < in_place.height(); ++y)
        for (int x = 0; x < in_place.width(); ++x) {
            const QRgb a = in_place.pixel(x, y), b = painted.pixel(x, y);
            differing += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                   std::abs(qBlue(a) - qBlue(b))}) > 2;
            yellow += b == qRgb(255, 230, 0);
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(yellow, 10000) << "the hatch's gaps and the text's cells in the page's background colour";
    EXPECT_EQ(taken, unsigned{kStartBkColor | kStartTextColor | kStartTextAlign | kStartPolyFillMode | kStartFont |
                              kStartPosition});
}

// The texts and drawings of a PDF page, a line each with its place in
// points first, and how many forms the document holds.
struct PdfContents {
    std::vector<std::string> lines;
    int forms = 0;
    // The lines whose place begins left of x and above y.
    std::vector<std::string> Within(double x, double y) const {
        std::vector<std::string> within;
        for (const std::string& line : lines) {
            double x0 = 0, y0 = 0;
            if (std::sscanf(line.c_str(), "%lf %lf", &x0, &y0) == 2 && x0 < x && y0 < y) within.push_back(line);
        }
        return within;
    }
};

PdfContents ReadPdf(const std::string& pdf) {
    const testsupport::ProcessResult r = testsupport::run_python(
        "import sys, fitz\n"
        "document = fitz.open(sys.argv[1])\n"
        "page = document[0]\n"
        "for w in page.get_text('words'):\n"
        "    print('%.1f %.1f %.1f %.1f word %s' % (w[0], w[1], w[2], w[3], w[4]))\n"
        "for d in page.get_drawings():\n"
        "    r = d['rect']\n"
        "    print('%.1f %.1f %.1f %.1f drawing %s %s' % (r.x0, r.y0, r.x1, r.y1, d.get('fill'), d.get('color')))\n"
        "print(sum(1 for x in range(1, document.xref_length())\n"
        "          if document.xref_get_key(x, 'Subtype')[1] == '/Form'))\n",
        {pdf});
    EXPECT_EQ(r.exit_code, 0) << r.out;
    PdfContents contents;
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(r.out.substr(at, end - at));
    if (!lines.empty()) {
        contents.forms = std::atoi(lines.back().c_str());
        lines.pop_back();
    }
    std::sort(lines.begin(), lines.end());
    contents.lines = lines;
    return contents;
}

// An A4 printer's page (its printable area 6 mm in from the left, 8 mm
// down) with `draw` done in each box.
PdfContents PdfPageOf(const std::string& path, const std::vector<Rect>& boxes,
                      const std::function<void(DeviceContext&, const Rect&)>& draw) {
    {
        PdfSurface surface(path, kDpi, true);
        surface.SetPageLayout(PageLayout{210, 297, 6, 8, 5, 5});
        DeviceContext dc(surface);
        EXPECT_TRUE(dc.StartPage());
        for (const Rect& box : boxes) draw(dc, box);
        EXPECT_TRUE(dc.EndDoc());
    }
    return ReadPdf(path);
}

TEST_F(PictureLayerTest, OnAPdfPageThePaintingIsOneFormDrawnWherePlayingPutsItsTextsAndShapes) {
    const Rect box{59, 83, 59 + 354, 83 + 236};
    const PdfContents in_place = PdfPageOf((dir_.path() / "in-place.pdf").string(), {box},
                                           [&](DeviceContext& dc, const Rect& b) { Draw(dc, b, 1, false); });
    // Painted once, drawn in its box and in two more of its size.
    std::shared_ptr<const PaintedPicture> painting;
    const PdfContents painted =
        PdfPageOf((dir_.path() / "painted.pdf").string(), {box, Rect{500, 83, 854, 319}, Rect{59, 900, 413, 1136}},
                  [&](DeviceContext& dc, const Rect& b) {
                      if (painting == nullptr) {
                          PictureLayer layer(dc, b);
                          PaintMetafile(layer.DC(), metafile_, b, 1, PictureAllowance(PictureBoxPixels(dc, b)));
                          painting = layer.Painted();
                      }
                      EXPECT_TRUE(dc.DrawPainted(b, painting));
                  });
    EXPECT_EQ(in_place.forms, 0);
    EXPECT_EQ(painted.forms, 1) << "one form for the three boxes";
    ASSERT_FALSE(in_place.lines.empty());
    // Every text and drawing of the first box where playing put them.
    const double points = 72.0 / kDpi;
    EXPECT_EQ(painted.Within(500 * points, 900 * points), in_place.lines);
    int texts = 0;
    for (const std::string& line : painted.lines) texts += line.find("word 御祝い") != std::string::npos;
    EXPECT_EQ(texts, 3) << "a text in every box";
}

// What the allocator has handed out and not taken back.
std::size_t BlocksInUse() {
    const struct mallinfo2 blocks = mallinfo2();
    return blocks.uordblks + blocks.hblkhd;
}

// A painting for a PDF page holds what it is charged for (PaintedPicture::
// Bytes, which the paintings' bound counts), its document's bytes and no
// more, though they grew by doublings as the layer wrote them: held beyond
// them, the paintings kept would take up to twice their bound, more of it
// resident the longer a job reuses the memory they lie in. Paintings of
// grain pictures of three sizes, kept: the allocator has handed out for
// them what they are charged.
TEST_F(PictureLayerTest, APaintingForAPdfPageHoldsWhatItIsChargedFor) {
    PdfSurface surface((dir_.path() / "paintings.pdf").string(), 600);
    DeviceContext dc(surface);
    ASSERT_TRUE(dc.StartPage());
    std::vector<std::shared_ptr<const PaintedPicture>> kept;
    std::size_t charged = 0;
    std::uint32_t seed = 3;
    const std::size_t before = BlocksInUse();
    for (const int side : {1200, 1300, 1400}) {
        std::vector<std::uint32_t> grain(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
        for (std::uint32_t& pixel : grain) pixel = 0xFF000000u | ((seed = seed * 1664525u + 1013904223u) >> 8);
        const Rect box{100, 100, 100 + side, 100 + side};
        {
            PictureLayer layer(dc, box);
            ASSERT_TRUE(layer.DC().StretchPixels(box, grain.data(), side, side, false));
            kept.push_back(layer.Painted());
        }
        charged += kept.back()->Bytes();
    }
    const std::size_t held = BlocksInUse() - before;
    EXPECT_LE(held, charged + charged / 20) << (held >> 10) << " kB held for " << (charged >> 10) << " kB charged";
    EXPECT_TRUE(dc.EndDoc());
}

std::shared_ptr<const PaintedPicture> PaintingOfSide(int side) {
    auto p = std::make_shared<PaintedPicture>();
    p->width = p->height = side;
    p->pixels = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    return p;
}

// A painting is found for a box only while every part of the start its
// playing took reads as it did (a part it did not take may change), and
// under a mapping of fractions of a pixel only for a box that lies alike
// within its pixels. A hatch's phase is not such a part: a painting serves
// boxes wherever they lie against the brush origin. One that took where
// its box lies (a line from the current position) serves no box of
// another size; another serves those within a twentieth of its size each
// way, told stretched.
TEST(PaintedPictures, APaintingServesTheBoxesWhoseStartReadsAlike) {
    gditest::EnsureGuiApplication();
    LogFont other_font;
    other_font.height = -30;
    other_font.face_name = "MS Mincho";
    LogFont other_face;
    other_face.face_name = "MS Gothic";
    // A dashed line leaves the current position at (40, 0) with its
    // pattern at another place than one that began nearer.
    const auto dashed_from = [](int x) {
        return [x](DeviceContext& dc) {
            dc.SelectPen(LogPen{PS_DASH, 1, 0});
            dc.MoveTo(Point{x, 0});
            dc.LineTo(Point{40, 0});
        };
    };
    const auto moved_to = [](int x, int y) { return [x, y](DeviceContext& dc) { dc.MoveTo(Point{x, y}); }; };
    using Step = std::function<void(DeviceContext&)>;
    const struct {
        const char* name;
        unsigned part;
        Step change;
        Step start = [](DeviceContext&) {};
    } cases[] = {
        {"back colour", kStartBkColor, [](DeviceContext& dc) { dc.SetBkColor(RGB(0, 0, 255)); }},
        {"text colour", kStartTextColor, [](DeviceContext& dc) { dc.SetTextColor(RGB(0, 0, 255)); }},
        {"text align", kStartTextAlign, [](DeviceContext& dc) { dc.SetTextAlign(TA_BASELINE); }},
        {"fill mode", kStartPolyFillMode, [](DeviceContext& dc) { dc.SetPolyFillMode(WINDING); }},
        {"font", kStartFont, [&](DeviceContext& dc) { dc.SelectFont(other_font); }},
        {"font's face", kStartFont, [&](DeviceContext& dc) { dc.SelectFont(other_face); }},
        {"position across", kStartPosition, moved_to(5, 0)},
        {"position down", kStartPosition, moved_to(0, 5)},
        {"dash phase", kStartPosition, dashed_from(37), dashed_from(0)},
    };
    const Rect box{10, 10, 110, 110};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const unsigned taken : {c.part, 0u}) {
            ImageSurface surface(200, 200, kDpi, kDpi);
            DeviceContext dc(surface);
            LogFont first_face;
            first_face.face_name = "MS Mincho";
            dc.SelectFont(first_face);
            c.start(dc);
            PaintedPictures kept;
            kept.Keep("p", dc, box, taken, {PaintingOfSide(100), 1, 1, {}});
            c.change(dc);
            EXPECT_EQ(kept.Find("p", dc, box, false).has_value(), taken == 0) << "taken " << taken;
        }
    }
    {
        // Every part taken but the current position, a hatch drawn:
        // another brush origin, and a box at another place of the hatch's
        // 8 pixels, find it all the same.
        ImageSurface surface(200, 200, kDpi, kDpi);
        DeviceContext dc(surface);
        PaintedPictures kept;
        kept.Keep("p", dc, box, kAllStartParts & ~kStartPosition, {PaintingOfSide(100), 1, 1, {}});
        dc.SetBrushOrg(Point{3, 5});
        const auto found = kept.Find("p", dc, Rect{13, 11, 113, 111}, false);
        ASSERT_TRUE(found);
        EXPECT_FALSE(found->stretched);
    }

    // Three device pixels to two logical units: a box's corner lies on a
    // whole pixel every second unit.
    ImageSurface surface(200, 200, kDpi, kDpi);
    DeviceContext dc(surface);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(2, 2);
    dc.SetViewportExt(3, 3);
    PaintedPictures kept;
    kept.Keep("p", dc, Rect{0, 0, 60, 60}, 0, {PaintingOfSide(90), 1, 1, {}});
    EXPECT_TRUE(kept.Find("p", dc, Rect{2, 4, 62, 64}, false)) << "on whole pixels";
    EXPECT_FALSE(kept.Find("p", dc, Rect{1, 0, 61, 60}, false)) << "half a pixel across";

    // A painting of 100 pixels a side: boxes of 95 to 105 each way.
    ImageSurface plain(200, 200, kDpi, kDpi);
    DeviceContext at_whole(plain);
    for (const unsigned taken : {0u, unsigned{kStartPosition}}) {
        PaintedPictures near;
        near.Keep("p", at_whole, box, taken, {PaintingOfSide(100), 1, 1, {}});
        const struct {
            int width, height;
            bool served;
        } sizes[] = {{95, 100, true},   {105, 105, true},  {100, 95, true}, {94, 100, false},
                     {106, 100, false}, {100, 106, false}, {100, 94, false}};
        for (const auto& size : sizes) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
            const auto found = near.Find("p", at_whole, Rect{10, 10, 10 + size.width, 10 + size.height}, false);
            EXPECT_EQ(found.has_value(), size.served && taken == 0) << taken;
            if (!found) continue;
            EXPECT_TRUE(found->stretched);
            EXPECT_DOUBLE_EQ(found->area_ratio, size.width * size.height / 10000.0);
        }
    }
}

// A painting made a few pixels narrower or wider (stretched_painting.h):
// shrunk, each pixel the average of those it covers, so every line a
// pixel wide stays, as one pixel or two lighter ones holding its ink;
// grown, the nearest pixel repeated, each line still black and sharp.
TEST(StretchedPaintingTest, AShrinkAveragesThePixelsItTakesAndAGrowthRepeatsThem) {
    QImage painted(200, 3, QImage::Format_ARGB32_Premultiplied);
    painted.fill(qRgb(255, 255, 255));
    for (int x = 1; x < 200; x += 4)
        for (int y = 0; y < 3; ++y) painted.setPixel(x, y, qRgb(0, 0, 0));
    // The lines in a row: runs of pixels darker than the white, and the
    // ink they hold in pixels of black.
    const auto lines = [](const QImage& image, double* ink) {
        int runs = 0;
        *ink = 0;
        bool in_run = false;
        for (int x = 0; x < image.width(); ++x) {
            const int red = qRed(image.pixel(x, 1));
            *ink += (255 - red) / 255.0;
            runs += red < 255 && !in_run;
            in_run = red < 255;
        }
        return runs;
    };
    double ink = 0;
    const QImage shrunk = StretchedPainting(painted, 190, 3);
    ASSERT_EQ(shrunk.size(), QSize(190, 3));
    EXPECT_EQ(lines(shrunk, &ink), 50) << "no line dropped";
    EXPECT_NEAR(ink, 50 * 190 / 200.0, 0.5) << "each column's share of the ink";
    int grey = 0;
    for (int x = 0; x < 190; ++x) grey += qRed(shrunk.pixel(x, 1)) % 255 != 0;
    EXPECT_GT(grey, 0) << "lines between two pixels shared out";

    const QImage grown = StretchedPainting(painted, 210, 3);
    EXPECT_EQ(lines(grown, &ink), 50);
    for (int x = 0; x < 210; ++x) EXPECT_EQ(qRed(grown.pixel(x, 1)) % 255, 0) << x;
    EXPECT_EQ(StretchedPainting(painted, 200, 3), painted);
}

// Paintings are kept by what they are until their bytes reach the bound;
// then those used longest ago go, and one larger than the bound is not
// kept at all. Rehearsals cost nothing to keep.
TEST(PaintedPictures, PaintingsUsedLongestAgoGoBeyondTheBound) {
    gditest::EnsureGuiApplication();
    const auto painting = &PaintingOfSide;
    ImageSurface surface(10, 10, kDpi, kDpi);
    DeviceContext dc(surface);
    const Rect box{0, 0, 100, 100};
    const auto found = [&](PaintedPictures& kept, const char* picture) {
        return kept.Find(picture, dc, box, true).has_value();
    };
    PaintedPictures kept(3 * 100 * 100 * 4);
    kept.Keep("a", dc, box, 0, {painting(100), 1, 1, {}});
    kept.Keep("b", dc, box, 0, {painting(100), 2, 2, {}});
    kept.Keep("rehearsed", dc, box, 0, {nullptr, 3, 3, {}});
    kept.Keep("c", dc, box, 0, {painting(100), 4, 4, {}});
    ASSERT_TRUE(found(kept, "a"));  // a is now used after b
    kept.Keep("d", dc, box, 0, {painting(100), 5, 5, {}});
    EXPECT_TRUE(found(kept, "a"));
    EXPECT_FALSE(found(kept, "b"));
    EXPECT_TRUE(found(kept, "c"));
    EXPECT_TRUE(found(kept, "d"));
    EXPECT_EQ(kept.Find("rehearsed", dc, box, true)->entry.charged, 3);
    EXPECT_FALSE(kept.Find("rehearsed", dc, box, false)) << "a rehearsal where a painting is wanted";
    EXPECT_EQ(kept.Bytes(), std::size_t{3 * 100 * 100 * 4});
    kept.Keep("huge", dc, box, 0, {painting(200), 6, 6, {}});
    EXPECT_FALSE(found(kept, "huge"));
    EXPECT_TRUE(found(kept, "a"));
    kept.Clear();
    EXPECT_FALSE(found(kept, "a"));
    EXPECT_EQ(kept.Bytes(), 0u);
}

}  // namespace

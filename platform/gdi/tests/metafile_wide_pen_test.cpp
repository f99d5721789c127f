// An ordinary picture of a wide pen (1,200 sharp turns in rows that touch
// nowhere; platform/gdi/tests/make_metafiles.py), long enough to be
// stroked in pieces, played onto an image and compared with the same file
// rendered by emf2svg (EMF) and libwmf's wmf2svg (WMF), each SVG
// rasterised by rsvg-convert. Files that ask for their picture to be
// painted over thousands of times are refused; ordinary overdraw is drawn.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "platform/gdi/metafile_player.h"
#include "platform/gdi/pdf_surface.h"
#include "platform/gdi/tests/gdi_test_support.h"
#include "platform/picture/picture_error.h"
#include "platform/picture/picture_file.h"
#include "testsupport/testsupport.h"

namespace {

constexpr int kSide = 600;

bool Inked(QRgb c) { return qGray(c) < 235; }

// The smallest rectangle holding every inked pixel.
QRect InkBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Inked(image.pixel(x, y))) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

int InkIn(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += Inked(image.pixel(x, y));
    return n;
}

// The pixels `a` inks with no pixel of `b` inked within one pixel of them,
// `b` laid over `a` with its top-left corner at `at`: anti-aliased edges
// and rounding aside, what `a` draws where `b` draws nothing.
int InkedApart(const QImage& a, const QImage& b, QPoint at = {}) {
    int apart = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!Inked(a.pixel(x, y))) continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const QPoint p(x + dx - at.x(), y + dy - at.y());
                    near = b.valid(p) && Inked(b.pixel(p));
                }
            apart += !near;
        }
    }
    return apart;
}

class WidePenMetafiles : public ::testing::Test {
protected:
    void SetUp() override {
        gditest::EnsureGuiApplication();
        const testsupport::ProcessResult made =
            testsupport::run({"/usr/bin/python3", ORVANE_SOURCE_DIR "/platform/gdi/tests/make_metafiles.py",
                              dir_.path().string(), "wide-zigzag.emf", "wide-zigzag.wmf", "dashed-spiral.emf",
                              "clip-comb.emf", "page-rects.emf", "covered-50.emf", "covered-600.emf", "wide-lines.emf",
                              "wide-polylines.emf", "wide-pen.emf", "wider-pen.emf", "wide-pen.wmf", "palettes.wmf"});
        ASSERT_EQ(made.exit_code, 0) << made.out;
    }

    // The metafile's records point into its bytes, kept here.
    platform::picture::Metafile Read(const std::string& name) {
        const auto [file, read] = files_.try_emplace(name);
        if (read) file->second = platform::picture::ReadWholeFile((dir_ / name).string());
        const std::vector<std::uint8_t>& bytes = file->second;
        return name.ends_with(".wmf") ? platform::picture::ReadWmf(bytes) : platform::picture::ReadEmf(bytes);
    }

    QImage Played(const std::string& name, int side = kSide) {
        const platform::picture::Metafile metafile = Read(name);
        gditest::Canvas canvas(side, side, 254);
        platform::gdi::PlayMetafile(canvas.dc(), metafile, {0, 0, side, side}, 1);
        QImage image = canvas.image().copy();
        if (std::getenv("METAFILE_TEST_KEEP") != nullptr)
            image.save(QString::fromStdString("/tmp/gdi-" + name + ".png"));
        return image;
    }

    QImage Reference(const std::string& name, bool wmf, int w, int h) {
        const std::string svg = (dir_ / (name + ".svg")).string(), png = (dir_ / (name + ".png")).string();
        const std::string file = (dir_ / name).string();
        const testsupport::ProcessResult made = wmf ? testsupport::run({"wmf2svg", "-o", svg, file})
                                                    : testsupport::run({"emf2svg-conv", "-i", file, "-o", svg});
        EXPECT_EQ(made.exit_code, 0) << made.out;
        const testsupport::ProcessResult drawn = testsupport::run(
            {"rsvg-convert", "-w", std::to_string(w), "-h", std::to_string(h), "-b", "white", svg, "-o", png});
        EXPECT_EQ(drawn.exit_code, 0) << drawn.out;
        return QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
    }

    testsupport::TempDir dir_{"gdi-wide-pen"};
    std::map<std::string, std::vector<std::uint8_t>> files_;
};

TEST_F(WidePenMetafiles, EmfMatchesEmf2svg) {
    const QImage played = Played("wide-zigzag.emf");
    const QImage reference = Reference("wide-zigzag.emf", false, kSide, kSide);
    ASSERT_GT(InkIn(played), 50000);
    EXPECT_LE(InkedApart(played, reference), InkIn(played) / 200);
    EXPECT_LE(InkedApart(reference, played), InkIn(reference) / 200);
    EXPECT_EQ(played.pixel(30, 24), qRgb(0, 0, 255)) << "the first point";
}

// libwmf crops its picture to what the records draw and fills open
// polylines: its rendering is laid over the ink of ours, and all we draw
// lies where it draws. The same picture as an EMF is drawn alike.
TEST_F(WidePenMetafiles, WmfMatchesLibwmfAndTheEmf) {
    const QImage played = Played("wide-zigzag.wmf");
    const QRect ink = InkBounds(played);
    const QImage reference = Reference("wide-zigzag.wmf", true, ink.width(), ink.height());
    ASSERT_GT(InkIn(played), 50000);
    EXPECT_LE(InkedApart(played, reference, ink.topLeft()), InkIn(played) / 200);
    EXPECT_EQ(played, Played("wide-zigzag.emf"));
}

// A spiral of 5,000 points under a dashed pen with flat ends and round
// joins, its lines shorter than half the pen: on the image every dash has
// the flat ends and the corners it has on the PDF page (rendered here by
// PyMuPDF), none reaching past its end.
TEST_F(WidePenMetafiles, ADashedSpiralIsDrawnOnImagesAsOnPdfPages) {
    const QImage played = Played("dashed-spiral.emf");
    const std::string pdf = (dir_ / "spiral.pdf").string(), png = (dir_ / "spiral.png").string();
    {
        platform::gdi::PdfSurface page(pdf, 254);
        page.SetPageLayout(platform::gdi::PageLayout{kSide / 10.0, kSide / 10.0});
        platform::gdi::DeviceContext dc(page);
        ASSERT_TRUE(dc.StartPage());
        platform::gdi::PlayMetafile(dc, Read("dashed-spiral.emf"), {0, 0, kSide, kSide}, 1);
        ASSERT_TRUE(dc.EndDoc());
    }
    const testsupport::ProcessResult drawn = testsupport::run_python(
        "import sys, fitz\n"
        "document = fitz.open(sys.argv[1])\n"
        "document[0].get_pixmap(dpi=254).save(sys.argv[2])\n",
        {pdf, png});
    ASSERT_EQ(drawn.exit_code, 0) << drawn.out;
    const QImage printed = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
    ASSERT_GT(InkIn(played), 100000);
    EXPECT_LE(InkedApart(played, printed), 40);
    EXPECT_LE(InkedApart(printed, played), 40);
}

// Each of these asks for its whole picture to be painted tens of thousands
// of times (a file's worth of page-sized rectangles, lines under a pen as
// wide as the picture, one record of 60,000 such lines, a 100,000-point
// polyline under a pen wider than the picture): minutes on a 600-dpi page.
// A small box may cost about four seconds of painting; here a hundredth of
// that in a box of 300 pixels, as a whole page is at 600 dpi (the tools'
// tests draw them so). Refused, the device is as it was; 50 such rectangles in a
// small file, or a megabyte of records that paint nothing before one
// rectangle, draw.
TEST_F(WidePenMetafiles, FilesThatPaintTheirPictureOverAndOverAreRefused) {
    constexpr double kBoxOfAPage = platform::gdi::kPictureAllowance / 100;
    for (const std::string name : {"page-rects.emf", "wide-lines.emf", "wide-polylines.emf", "wide-pen.emf",
                                   "wider-pen.emf", "wide-pen.wmf", "clip-comb.emf"}) {
        const platform::picture::Metafile metafile = Read(name);
        gditest::Canvas canvas(300, 300, 254);
        canvas.dc().SetPaintAllowance(1e18);
        EXPECT_THROW(platform::gdi::PlayMetafile(canvas.dc(), metafile, {0, 0, 300, 300}, 1, kBoxOfAPage),
                     platform::picture::PictureError)
            << name;
        EXPECT_EQ(canvas.dc().GetSaveLevel(), 0) << name;
        EXPECT_EQ(canvas.dc().GetPaintAllowance(), 1e18) << name << ": the caller's allowance untouched";
    }
    for (const std::string name : {"covered-50.emf", "palettes.wmf"}) {
        gditest::Canvas canvas(300, 300, 254);
        EXPECT_NO_THROW(platform::gdi::PlayMetafile(canvas.dc(), Read(name), {0, 0, 300, 300}, 1, kBoxOfAPage));
        EXPECT_EQ(canvas.at(150, 150), qRgb(255, 0, 0)) << name;
    }
}

// What a page image (the preview) draws as the placeholder, a PDF page
// (the print) of the same box does too, and a picture refused there leaves
// nothing of itself in the document. A clipping of 20,000 points (5,000
// teeth across the picture) over 40,000 small rectangles would take the
// raster engine minutes however small the box, where a PDF page only
// records it (it was drawn there, the placeholder in the preview); 40,000
// rectangles over the picture are dear on both (a PDF page kept thousands
// of them under the placeholder); 50 are drawn on both.
TEST_F(WidePenMetafiles, APictureIsRefusedOnAPageImageAndAPdfPageAlikeAndLeavesNothingInThePdf) {
    constexpr int kWidth = 1890, kHeight = 1181;  // 80 × 50 mm at 600 dpi
    const struct {
        std::string name;
        bool refused;
    } cases[] = {{"clip-comb.emf", true}, {"page-rects.emf", true}, {"covered-50.emf", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::picture::Metafile metafile = Read(c.name);
        const auto refused = [&](platform::gdi::DeviceContext& dc) {
            try {
                platform::gdi::PlayMetafile(dc, metafile, {0, 0, kWidth, kHeight}, 1);
            } catch (const platform::picture::PictureError&) {
                return true;
            }
            return false;
        };
        gditest::Canvas canvas(kWidth, kHeight, 600);
        EXPECT_EQ(refused(canvas.dc()), c.refused) << "on the page image";
        const std::string pdf = (dir_ / (c.name + ".pdf")).string();
        {
            platform::gdi::PdfSurface page(pdf, 600);
            page.SetPageLayout(platform::gdi::PageLayout{81, 51});
            platform::gdi::DeviceContext dc(page);
            ASSERT_TRUE(dc.StartPage());
            EXPECT_EQ(refused(dc), c.refused) << "on the PDF page";
            ASSERT_TRUE(dc.EndDoc());
        }
        const testsupport::ProcessResult drawings = testsupport::run_python(
            "import sys, fitz\ndocument = fitz.open(sys.argv[1])\nprint(len(document[0].get_drawings()))\n", {pdf});
        ASSERT_EQ(drawings.exit_code, 0) << drawings.out;
        if (c.refused) {
            EXPECT_EQ(std::stoi(drawings.out), 0) << "nothing of the refused picture";
            EXPECT_LT(std::filesystem::file_size(pdf), 4096u);
        } else {
            EXPECT_GT(std::stoi(drawings.out), 0);
        }
    }
}

// A picture may cost more in a larger box, as painting it costs more, at
// every size the paper allows: 50 rectangles over the picture (some
// hundred units a pixel of the box) are drawn in a box of 300 mm and in
// one of the largest sheet, 34 × 44 inches, at 600 dpi, where painting them
// takes minutes; 40,000 (tens of thousands a pixel) are refused there. A
// box reaching past its page counts as far as the page shows it: 600
// rectangles (over a thousand units a pixel) are refused in a box ten
// times the page's side as in the page's own, and drawn within what the
// whole box would allow. (On PDF pages: a rehearsal charges them without
// painting.)
TEST_F(WidePenMetafiles, APictureMayCostMoreInALargerBoxByTheBoxsPixelsAtEverySizeThePaperAllows) {
    const struct {
        std::string name;
        double width_mm, height_mm, box_sides;  // the page, and the box's sides in the page's
        bool refused;
    } cases[] = {{"covered-50.emf", 300, 300, 1, false},    {"covered-50.emf", 863.6, 1117.6, 1, false},
                 {"page-rects.emf", 863.6, 1117.6, 1, true}, {"covered-600.emf", 200, 200, 1, true},
                 {"covered-600.emf", 200, 200, 10, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " in " + std::to_string(c.box_sides) + " times a page of " +
                     std::to_string(c.width_mm) + " × " + std::to_string(c.height_mm) + " mm");
        const int width = static_cast<int>(c.width_mm * 600 / 25.4), height = static_cast<int>(c.height_mm * 600 / 25.4);
        const platform::gdi::Rect box{0, 0, static_cast<int>(width * c.box_sides),
                                      static_cast<int>(height * c.box_sides)};
        EXPECT_GT(platform::gdi::PictureAllowance(double(width) * height),
                  0.9 * platform::gdi::kPictureWorkPerPixel * width * height);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        platform::gdi::PdfSurface page(&buffer, 600);
        page.SetPageLayout(platform::gdi::PageLayout{c.width_mm + 1, c.height_mm + 1});
        platform::gdi::DeviceContext dc(page);
        ASSERT_TRUE(dc.StartPage());
        const platform::picture::Metafile metafile = Read(c.name);
        if (!c.refused) {
            double charged = 0;
            EXPECT_NO_THROW(charged = platform::gdi::PlayMetafile(dc, metafile, box, 1));
            // On the largest sheet, some fifteen seconds of painting.
            if (c.width_mm > 800) {
                EXPECT_GT(charged, 3 * platform::gdi::kPictureAllowance);
            }
            continue;
        }
        EXPECT_THROW(platform::gdi::PlayMetafile(dc, metafile, box, 1), platform::picture::PictureError);
        if (c.box_sides > 1) {
            EXPECT_NO_THROW(platform::gdi::PlayMetafile(dc, metafile, box, 1,
                                                        platform::gdi::kPictureWorkPerPixel * box.right * box.bottom));
        }
    }
    // No box counts more than the largest sheet's pixels at 600 dpi.
    constexpr double kLargestSheet = 20400.0 * 26400;
    EXPECT_EQ(platform::gdi::PictureAllowance(4 * kLargestSheet), platform::gdi::PictureAllowance(kLargestSheet));
    EXPECT_EQ(platform::gdi::PictureAllowance(std::nan("")), platform::gdi::PictureAllowance(kLargestSheet));
}

}  // namespace

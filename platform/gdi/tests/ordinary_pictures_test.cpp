// Pictures as shops get them, saved as EMF and WMF by a drawing program
// (tests/data, make_ordinary_pictures.py): a road map, a clip-art logo, a
// badge of 128 stacked circles, brush lettering of wide pens and a chart of
// 20,000 markers. Each is drawn in boxes of 30, 45 and 190 mm at 300 and
// 600 dpi, on images and on PDF pages, well within what a picture may
// cost, and its charge grows with its box.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/image_surface.h"
#include "platform/gdi/metafile_player.h"
#include "platform/gdi/pdf_surface.h"
#include "platform/gdi/tests/gdi_test_support.h"
#include "platform/picture/metafile.h"
#include "platform/picture/picture_file.h"
#include "testsupport/testsupport.h"

namespace {

using namespace platform::gdi;
namespace pic = platform::picture;

const char* const kPictures[] = {"map.wmf", "logo.wmf", "logo.emf", "badge.emf", "lettering.emf", "chart.wmf"};

// Inked pixels of the image, every fifth row and column.
int InkedSample(const QImage& image) {
    int inked = 0;
    for (int y = 0; y < image.height(); y += 5)
        for (int x = 0; x < image.width(); x += 5) inked += image.pixel(x, y) != gditest::kWhite;
    return inked;
}

struct Drawn {
    double charged = 0;
    int inked = 0;  // on an image
};

// The picture played into a box of `mm` by `high_mm` (square without it)
// at `dpi`, on an image or a PDF page.
Drawn Play(const pic::Metafile& metafile, int mm, int dpi, bool pdf, int high_mm = 0) {
    if (high_mm == 0) high_mm = mm;
    const int width = mm * dpi * 10 / 254, height = high_mm * dpi * 10 / 254;
    Drawn drawn;
    if (pdf) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        PdfSurface page(&buffer, dpi);
        page.SetPageLayout(PageLayout{mm + 1.0, high_mm + 1.0});
        DeviceContext dc(page);
        EXPECT_TRUE(dc.StartPage());
        drawn.charged = PlayMetafile(dc, metafile, Rect{0, 0, width, height}, 1);
        EXPECT_TRUE(dc.EndDoc());
        return drawn;
    }
    gditest::Canvas canvas(width, height, dpi);
    drawn.charged = PlayMetafile(canvas.dc(), metafile, Rect{0, 0, width, height}, 1);
    drawn.inked = InkedSample(canvas.image());
    return drawn;
}

TEST(OrdinaryPictures, AreDrawnInEveryBoxAtEveryResolutionOnImagesAndPdfPages) {
    gditest::EnsureGuiApplication();
    for (const std::string name : kPictures) {
        const std::vector<std::uint8_t> bytes =
            pic::ReadWholeFile(std::string(ORVANE_SOURCE_DIR) + "/platform/gdi/tests/data/" + name);
        const pic::Metafile metafile = name.ends_with(".wmf") ? pic::ReadWmf(bytes) : pic::ReadEmf(bytes);
        for (const bool pdf : {false, true}) {
            for (const int dpi : {300, 600}) {
                double smaller = 0;
                for (const int mm : {30, 45, 190}) {
                    const std::string what = name + " in " + std::to_string(mm) + " mm at " + std::to_string(dpi) +
                                             " dpi on " + (pdf ? "a PDF page" : "an image");
                    Drawn drawn;
                    ASSERT_NO_THROW(drawn = Play(metafile, mm, dpi, pdf)) << what;
                    EXPECT_LT(drawn.charged, kPictureAllowance / 3) << what;
                    EXPECT_GT(drawn.charged, smaller) << what << ": charged more than in the smaller box";
                    smaller = drawn.charged;
                    if (!pdf) {
                        EXPECT_GT(drawn.inked, 30) << what;
                    }
                }
            }
        }
    }
}

// A large drawing in a box of `mm` × `high_mm` at 600 dpi, drawn on a PDF
// page and, where `image`, on an image too.
struct LargePicture {
    std::string path;
    int mm, high_mm;
    bool image = true;
};

// Each drawn, not the placeholder, within what a picture in its box may
// cost (which grows with the box). A PDF page's charge reckons what an
// image of it would take and refuses a picture where an image would, so
// the largest sheets are drawn on PDF pages alone.
void ExpectDrawnWithinTheirAllowance(const std::vector<LargePicture>& pictures) {
    gditest::EnsureGuiApplication();
    for (const LargePicture& p : pictures) {
        const std::vector<std::uint8_t> bytes = pic::ReadWholeFile(p.path);
        const pic::Metafile metafile = p.path.ends_with(".wmf") ? pic::ReadWmf(bytes) : pic::ReadEmf(bytes);
        const double pixels = (p.mm * 600 * 10 / 254) * double(p.high_mm * 600 * 10 / 254);
        for (const bool pdf : {false, true}) {
            if (!pdf && !p.image) continue;
            SCOPED_TRACE(p.path + " in " + std::to_string(p.mm) + " × " + std::to_string(p.high_mm) + " mm" +
                         (pdf ? " on a PDF page" : " on an image"));
            Drawn drawn;
            ASSERT_NO_THROW(drawn = Play(metafile, p.mm, 600, pdf, p.high_mm));
            EXPECT_LT(drawn.charged, PictureAllowance(pixels));
            if (!pdf) {
                EXPECT_GT(drawn.inked, 100000);
            }
        }
    }
}

// Large drawings as shops get them (tests/make_metafiles.py: an
// illustration of 3,000 large overlapping shapes, an A4 page of 9,280 bold
// kanji), written into `dir`.
void MakeLargeDrawings(const testsupport::TempDir& dir, const std::vector<std::string>& names) {
    std::vector<std::string> command{"/usr/bin/python3", ORVANE_SOURCE_DIR "/platform/gdi/tests/make_metafiles.py",
                                     dir.path().string()};
    command.insert(command.end(), names.begin(), names.end());
    const testsupport::ProcessResult made = testsupport::run(command);
    ASSERT_EQ(made.exit_code, 0) << made.out;
}

std::string TestData(const std::string& name) {
    return std::string(ORVANE_SOURCE_DIR) + "/platform/gdi/tests/data/" + name;
}

// The illustration and the page of bold kanji, each over a whole A4 page.
TEST(OrdinaryPictures, LargeDrawingsAreDrawnPageWideAt600Dpi) {
    const testsupport::TempDir dir("gdi-large-pictures");
    ASSERT_NO_FATAL_FAILURE(MakeLargeDrawings(dir, {"illustration.emf", "bold-kanji-page.emf"}));
    ExpectDrawnWithinTheirAllowance({{(dir.path() / "illustration.emf").string(), 210, 297},
                                     {(dir.path() / "bold-kanji-page.emf").string(), 210, 297}});
}

// The illustration and the badge of 128 circles in a box of 277 × 400 mm,
// the largest an A3 page holds within margins of 10 mm.
TEST(OrdinaryPictures, LargeDrawingsAreDrawnInTheLargestBoxOfAnA3PageAt600Dpi) {
    const testsupport::TempDir dir("gdi-large-pictures");
    ASSERT_NO_FATAL_FAILURE(MakeLargeDrawings(dir, {"illustration.emf"}));
    ExpectDrawnWithinTheirAllowance(
        {{(dir.path() / "illustration.emf").string(), 277, 400}, {TestData("badge.emf"), 277, 400}});
}

// The boxes of the paper table's sheets larger than A3: the C size sheet
// (432 × 559 mm) and the D (559 × 864). The illustration paints its box
// over some 300 times, which in a box of 420 × 594 mm took more than a
// picture could cost when the allowance stopped at an A3 page's.
TEST(OrdinaryPictures, LargeDrawingsAreDrawnInTheBoxesOfTheCAndDSheetsAt600Dpi) {
    const testsupport::TempDir dir("gdi-large-pictures");
    ASSERT_NO_FATAL_FAILURE(MakeLargeDrawings(dir, {"illustration.emf", "bold-kanji-page.emf"}));
    ExpectDrawnWithinTheirAllowance({{(dir.path() / "illustration.emf").string(), 432, 559, false},
                                     {(dir.path() / "illustration.emf").string(), 559, 864, false},
                                     {(dir.path() / "bold-kanji-page.emf").string(), 559, 864, false}});
}

// The box of the largest sheet, the E (864 × 1118 mm).
TEST(OrdinaryPictures, LargeDrawingsAreDrawnInTheBoxOfTheESheetAt600Dpi) {
    const testsupport::TempDir dir("gdi-large-pictures");
    ASSERT_NO_FATAL_FAILURE(MakeLargeDrawings(dir, {"illustration.emf"}));
    ExpectDrawnWithinTheirAllowance({{(dir.path() / "illustration.emf").string(), 864, 1118, false},
                                     {TestData("badge.emf"), 864, 1118, false},
                                     {TestData("map.wmf"), 864, 1118, false}});
}

}  // namespace

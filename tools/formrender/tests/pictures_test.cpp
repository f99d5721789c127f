// Pictures that once cost gigabytes or ended the program, drawn by
// orvane-render from a form beside them, with its address space capped at
// 1 GB: each small file of a huge picture draws what it shows, the JBIG one
// whose library would abort draws the placeholder, and the program ends
// well with both pages written; a poster-sized box and sixteen page-sized
// boxes naming one file, at 600 dpi (a test each), read back from the PDF
// by PyMuPDF.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "tools/formrender/tests/capped_render.h"

namespace {

using formrender_test::CountIn;

TEST(FormRenderPictures, HugeAndHostilePicturesDrawWithinAGigabyte) {
    testsupport::TempDir dir("formrender-pictures");
    const std::string form =
        formrender_test::FormBesideFiles(dir, "platform/picture/tests/make_pictures.py", "Pictures.FVF");
    const std::string png = (dir.path() / "page.png").string(), pdf = (dir.path() / "page.pdf").string();
    const testsupport::ProcessResult r =
        formrender_test::RenderCapped({"--dpi", "100", "--png", png, "--pdf", pdf, form});
    ASSERT_EQ(r.exit_code, 0) << r.out;
    const QImage page = formrender_test::LoadPng(png);
    ASSERT_FALSE(page.isNull());
    // At 100 dpi: the white page's box 1 inch from the corner, 2 inches a
    // side; the JBIG's 1 inch a side, 4 inches across; the shared strips'
    // 2 × 1 inches below.
    const QRect white(100, 100, 200, 200), jbig(400, 100, 100, 100), shared(100, 400, 200, 100);
    EXPECT_EQ(CountIn(page, white.adjusted(1, 1, -1, -1), 0xFFFFFFFFu), 198 * 198);
    EXPECT_EQ(CountIn(page, shared.adjusted(1, 1, -1, -1), 0xFFFFFFFFu), 198 * 98);
    EXPECT_GT(CountIn(page, jbig, qRgb(0x40, 0x40, 0x40)), 100) << "the placeholder's frame";
    EXPECT_TRUE(std::filesystem::file_size(pdf) > 0);
}

// The images a PDF's page holds, one line each: width, height, the number
// of places the page draws it, and whether every sample is white.
std::string PdfImages(const std::string& pdf) {
    const testsupport::ProcessResult r = testsupport::run_python(
        "import sys, fitz\n"
        "document = fitz.open(sys.argv[1])\n"
        "page = document[0]\n"
        "for image in page.get_images():\n"
        "    pixmap = fitz.Pixmap(document, image[0])\n"
        "    white = set(pixmap.samples) == {255}\n"
        "    print(pixmap.width, pixmap.height, len(page.get_image_rects(image[0])), white)\n",
        {pdf});
    EXPECT_EQ(r.exit_code, 0) << r.out;
    return r.out;
}

// The page of `form_name` at 600 dpi holds one white picture of at most
// 2^25 pixels, drawn at `placed` places.
void ExpectOneWhitePictureAt600Dpi(const char* form_name, int placed_expected) {
    testsupport::TempDir dir("formrender-poster");
    const std::string form =
        formrender_test::FormBesideFiles(dir, "platform/picture/tests/make_pictures.py", form_name);
    const std::string pdf = (dir.path() / "page.pdf").string();
    const testsupport::ProcessResult r = formrender_test::RenderCapped({"--dpi", "600", "--pdf", pdf, form});
    ASSERT_EQ(r.exit_code, 0) << r.out;
    std::istringstream images(PdfImages(pdf));
    int width = 0, height = 0, placed = 0, count = 0;
    std::string white;
    while (images >> width >> height >> placed >> white) ++count;
    EXPECT_EQ(count, 1) << "one picture in the page";
    EXPECT_LE(std::int64_t{width} * height, std::int64_t{1} << 25);
    EXPECT_GT(width, 4000);
    EXPECT_EQ(placed, placed_expected);
    EXPECT_EQ(white, "True");
}

// A white picture of 16384 x 16384 pixels filling a page of 27 x 27 inches
// at 600 dpi (16,200 pixels a side: a gigabyte) is drawn from a bitmap of
// at most 2^25 pixels.
TEST(FormRenderPictures, APosterDrawsWithinAGigabyteAt600Dpi) { ExpectOneWhitePictureAt600Dpi("Poster.FVF", 1); }

// Sixteen page-sized boxes naming one fax page share one bitmap, which the
// PDF holds once.
TEST(FormRenderPictures, SixteenBoxesOfOneFileDrawWithinAGigabyteAt600Dpi) {
    ExpectOneWhitePictureAt600Dpi("Sixteen.FVF", 16);
}

}  // namespace

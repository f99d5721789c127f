// Pictures as shops get them, saved by a drawing program
// (platform/gdi/tests/data): a clip-art logo in boxes of 190, 45 and 30 mm
// with a road map of 80 x 60 mm, and a page of 40 logos, drawn by
// orvane-render at 300 and 600 dpi to a PNG page and a PDF. Every picture
// is drawn: its banner is on the page image, the log names no picture,
// and the PDF holds no placeholder bitmap, only the pictures' vectors.

#include <gtest/gtest.h>

#include <QImageReader>
#include <QRect>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tools/formrender/tests/capped_render.h"

namespace {

using formrender_test::CountIn;

struct Box {
    double x, y, side;  // millimetres
};

// The built form copied beside the drawing program's files it names.
std::string FormBesideOrdinaryPictures(const testsupport::TempDir& dir, const std::string& form_name) {
    for (const char* name : {"logo.wmf", "map.wmf"})
        std::filesystem::copy_file(std::string(ORVANE_SOURCE_DIR) + "/platform/gdi/tests/data/" + name, dir / name);
    const std::string form = (dir.path() / form_name).string();
    std::filesystem::copy_file(std::string(BUILT_FORMS_DIR) + "/" + form_name, form);
    return form;
}

// The images of the PDF's first page, and its vector drawings.
std::string PdfContents(const std::string& pdf) {
    const testsupport::ProcessResult r = testsupport::run_python(
        "import sys, fitz\n"
        "document = fitz.open(sys.argv[1])\n"
        "page = document[0]\n"
        "print(len(page.get_images()), len(page.get_drawings()))\n",
        {pdf});
    EXPECT_EQ(r.exit_code, 0) << r.out;
    return r.out;
}

void ExpectLogosDrawn(const std::string& form_name, const std::vector<Box>& logos, int dpi, int least_drawings) {
    testsupport::TempDir dir("formrender-ordinary");
    const std::string form = FormBesideOrdinaryPictures(dir, form_name);
    const std::string png = (dir.path() / "page.png").string(), pdf = (dir.path() / "page.pdf").string();
    const testsupport::ProcessResult r =
        formrender_test::RenderCapped({"--dpi", std::to_string(dpi), "--png", png, "--pdf", pdf, form});
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out.find("not readable"), std::string::npos) << form_name << " at " << dpi << " dpi: " << r.out;
    QImageReader::setAllocationLimit(256);  // an A4 page at 600 dpi: 139 MB
    const QImage page = formrender_test::LoadPng(png);
    ASSERT_FALSE(page.isNull());
    const double px = dpi / 25.4;
    for (const Box& b : logos) {
        const QRect box(static_cast<int>(b.x * px), static_cast<int>(b.y * px), static_cast<int>(b.side * px),
                        static_cast<int>(b.side * px));
        const double area = static_cast<double>(box.width()) * box.height();
        const std::string what = form_name + ": the logo of " + std::to_string(b.side) + " mm at " +
                                 std::to_string(b.x) + ", " + std::to_string(b.y) + " at " + std::to_string(dpi) +
                                 " dpi";
        // The banner is a tenth of the logo; the placeholder's grey none.
        EXPECT_GT(CountIn(page, box, qRgb(0x30, 0x50, 0xa0)), area / 20) << what;
        EXPECT_EQ(CountIn(page, box, qRgb(0xd4, 0xd0, 0xc8)), 0) << what;
    }
    int images = -1, drawings = -1;
    std::istringstream(PdfContents(pdf)) >> images >> drawings;
    EXPECT_EQ(images, 0) << form_name << ": no placeholder on the PDF page";
    EXPECT_GT(drawings, least_drawings) << form_name;
}

TEST(FormRenderOrdinaryPictures, ALogoIsDrawnAt190And45And30MmAt300And600Dpi) {
    const std::vector<Box> logos{{10, 10, 190}, {10, 205, 45}, {60, 205, 30}};
    for (const int dpi : {300, 600}) ExpectLogosDrawn("Logos.FVF", logos, dpi, 3 * 100);
}

TEST(FormRenderOrdinaryPictures, APageOfFortyLogosIsDrawnAt600Dpi) {
    std::vector<Box> logos;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 5; ++col) logos.push_back({10.0 + col * 38, 10.0 + row * 34 + 2, 30});
    ExpectLogosDrawn("FortyLogos.FVF", logos, 600, 40 * 100);
}

}  // namespace

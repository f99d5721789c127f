// Metafiles whose records once cost minutes, gigabytes or the process
// (platform/gdi/tests/make_metafiles.py), drawn by orvane-render at 300 dpi
// with its address space capped at 1 GB: 170,000 objects never deleted are
// drawn; a path saved 100,000 times, and files that ask for their picture
// to be painted over tens of thousands of times (a polyline of 100,000
// points under a pen wider than the picture, as EMF and WMF, 40,000
// rectangles over the picture, 28,000 lines under a pen as wide as it, one
// record of 60,000 such lines) are refused, and the log says why.

#include <gtest/gtest.h>

#include "tools/formrender/tests/capped_render.h"

namespace {

using formrender_test::CountIn;

TEST(FormRenderMetafiles, CostlyRecordsDrawWithinAGigabyte) {
    testsupport::TempDir dir("formrender-metafiles");
    const std::string form =
        formrender_test::FormBesideFiles(dir, "platform/gdi/tests/make_metafiles.py", "Metafiles.FVF");
    const std::string png = (dir.path() / "page.png").string();
    const testsupport::ProcessResult r = formrender_test::RenderCapped({"--dpi", "300", "--png", png, form});
    ASSERT_EQ(r.exit_code, 0) << r.out;
    const QImage page = formrender_test::LoadPng(png);
    ASSERT_FALSE(page.isNull());
    // At 300 dpi each box is 600 × 300 pixels, 1 inch (300 pixels) from the
    // left and 1, 3, 5 and 7 inches from the top, and 4 inches along.
    const QRect palettes(300, 300, 600, 300);
    const auto inside = [](const QRect& box) { return box.adjusted(2, 2, -2, -2); };
    EXPECT_EQ(CountIn(page, inside(palettes), qRgb(255, 0, 0)), 596 * 296) << "the red brush selected first";
    const struct {
        std::string file;
        QRect box;
        std::string why;
    } refused[] = {
        {"wide-pen.emf", QRect(1200, 300, 600, 300), "it asks for more painting than its size allows"},
        {"wide-pen.wmf", QRect(300, 900, 600, 300), "it asks for more painting than its size allows"},
        {"saved-path.emf", QRect(1200, 900, 600, 300), "its path saved too many times"},
        {"page-rects.emf", QRect(300, 1500, 600, 300), "it asks for more painting than its size allows"},
        {"wide-lines.emf", QRect(1200, 1500, 600, 300), "it asks for more painting than its size allows"},
        {"wide-polylines.emf", QRect(300, 2100, 600, 300), "it asks for more painting than its size allows"},
    };
    for (const auto& f : refused) {
        EXPECT_GT(CountIn(page, f.box, qRgb(0x40, 0x40, 0x40)), 600) << f.file << ": the placeholder's frame";
        EXPECT_EQ(CountIn(page, inside(f.box), qRgb(0, 0, 255)), 0) << f.file;
        EXPECT_NE(r.out.find("\"" + f.file + "\" not readable: metafile: " + f.why), std::string::npos) << r.out;
    }
}

}  // namespace

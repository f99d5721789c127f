// Metafiles whose records once cost minutes, gigabytes or the process
// (platform/gdi/tests/make_metafiles.py), drawn by orvane-render at 300 dpi
// with its address space capped at 1 GB: 170,000 objects never deleted
// and a polyline of 100,000 points under a pen wider than the picture are
// drawn; a path saved 100,000 times is refused, and the log says why.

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
    // left and top and 3 and 4 inches along.
    const QRect palettes(300, 300, 600, 300), wide_emf(1200, 300, 600, 300), wide_wmf(300, 900, 600, 300),
        saved_path(1200, 900, 600, 300);
    const auto inside = [](const QRect& box) { return box.adjusted(2, 2, -2, -2); };
    EXPECT_EQ(CountIn(page, inside(palettes), qRgb(255, 0, 0)), 596 * 296) << "the red brush selected first";
    EXPECT_EQ(CountIn(page, inside(wide_emf), qRgb(0, 0, 255)), 596 * 296) << "the pen covers its picture";
    EXPECT_EQ(CountIn(page, inside(wide_wmf), qRgb(0, 0, 255)), 596 * 296);
    EXPECT_GT(CountIn(page, saved_path, qRgb(0x40, 0x40, 0x40)), 600) << "the placeholder's frame";
    EXPECT_NE(r.out.find("\"saved-path.emf\" not readable: metafile: its path saved too many times"), std::string::npos)
        << r.out;
}

}  // namespace

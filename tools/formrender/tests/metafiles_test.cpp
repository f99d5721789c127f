// Metafiles whose records once cost minutes, gigabytes or the process
// (platform/gdi/tests/make_metafiles.py), drawn by orvane-render at 300 dpi
// with its address space capped at 1 GB: 170,000 objects never deleted are
// drawn; a path saved 100,000 times is refused, and so are files whose
// painting is dear in any box (a polyline of 100,000 points under a pen
// wider than the picture, as EMF and WMF; a clipping of 5,000 teeth; the
// kanji of a page written into a path, 108,000 and 425,000 of them), and
// the log says why. Files that ask for their picture to be painted over
// tens of thousands of times (40,000 rectangles over the picture, 28,000
// lines under a pen as wide as it, one record of 60,000 such lines) cost by
// their box: drawn whole in a box where that is cheap, the placeholder and
// the reason in the log where it is not, never half drawn.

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
    // left and 1, 3, 5, 7 and 9 inches from the top, and 4 inches along.
    const QRect palettes(300, 300, 600, 300);
    const auto inside = [](const QRect& box) { return box.adjusted(2, 2, -2, -2); };
    EXPECT_EQ(CountIn(page, inside(palettes), qRgb(255, 0, 0)), 596 * 296) << "the red brush selected first";
    const auto refused_because = [&](const std::string& file, const std::string& why) {
        return r.out.find("\"" + file + "\" not readable: metafile: " + why) != std::string::npos;
    };
    const std::string dear = "it asks for more painting than a picture may take";
    const struct {
        std::string file;
        QRect box;
        std::string why;
    } refused[] = {
        {"wide-pen.emf", QRect(1200, 300, 600, 300), dear},
        {"wide-pen.wmf", QRect(300, 900, 600, 300), dear},
        {"saved-path.emf", QRect(1200, 900, 600, 300), "its path saved too many times"},
        {"clip-comb.emf", QRect(1200, 2100, 600, 300), dear},
        {"text-path.emf", QRect(300, 2700, 600, 300), dear},
        {"text-path-large.emf", QRect(1200, 2700, 600, 300), dear},
    };
    for (const auto& f : refused) {
        EXPECT_GT(CountIn(page, f.box, qRgb(0x40, 0x40, 0x40)), 600) << f.file << ": the placeholder's frame";
        EXPECT_EQ(CountIn(page, inside(f.box), qRgb(0, 0, 255)), 0) << f.file;
        EXPECT_TRUE(refused_because(f.file, f.why)) << r.out;
    }
    const struct {
        std::string file;
        QRect box;
        QRgb ink;
    } by_their_box[] = {
        {"page-rects.emf", QRect(300, 1500, 600, 300), qRgb(255, 0, 0)},
        {"wide-lines.emf", QRect(1200, 1500, 600, 300), qRgb(0, 0, 255)},
        {"wide-polylines.emf", QRect(300, 2100, 600, 300), qRgb(0, 0, 255)},
    };
    for (const auto& f : by_their_box) {
        if (refused_because(f.file, dear)) {
            EXPECT_GT(CountIn(page, f.box, qRgb(0x40, 0x40, 0x40)), 600) << f.file << ": the placeholder's frame";
            EXPECT_EQ(CountIn(page, inside(f.box), f.ink), 0) << f.file;
        } else {
            EXPECT_GT(CountIn(page, inside(f.box), f.ink), 596 * 296 * 9 / 10) << f.file << ": drawn whole";
        }
    }
}

}  // namespace

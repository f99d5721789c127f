// Metafiles whose records once cost minutes, gigabytes or the process
// (platform/gdi/tests/make_metafiles.py), drawn by orvane-render at 300 dpi
// with its address space capped at 1 GB: 170,000 objects never deleted
// and a polyline of 100,000 points under a pen wider than the picture are
// drawn; a path saved 100,000 times is refused, and the log says why.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <filesystem>

#include "testsupport/testsupport.h"

namespace {

QImage LoadPng(const std::string& path) {
    static int argc = 1;
    static char name[] = "formrender_test";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) static QGuiApplication app(argc, argv);
    return QImage(QString::fromStdString(path));
}

int CountIn(const QImage& image, const QRect& box, QRgb colour) {
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) n += image.pixel(x, y) == colour;
    return n;
}

TEST(FormRenderMetafiles, CostlyRecordsDrawWithinAGigabyte) {
    testsupport::TempDir dir("formrender-metafiles");
    const testsupport::ProcessResult made = testsupport::run(
        {"/usr/bin/python3", ORVANE_SOURCE_DIR "/platform/gdi/tests/make_metafiles.py", dir.path().string()});
    ASSERT_EQ(made.exit_code, 0) << made.out;
    const std::string form = (dir.path() / "Metafiles.FVF").string();
    std::filesystem::copy_file(std::string(BUILT_FORMS_DIR) + "/Metafiles.FVF", form);
    const std::string png = (dir.path() / "page.png").string();
    const testsupport::ProcessResult r = testsupport::run({"/bin/sh", "-c", "ulimit -v 1048576 && exec \"$@\" 2>&1",
                                                           "sh", RENDER_PROGRAM, "--dpi", "300", "--png", png, form});
    ASSERT_EQ(r.exit_code, 0) << r.out;
    const QImage page = LoadPng(png);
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

// Pictures that once cost gigabytes or ended the program, drawn by
// orvane-render from a form beside them, with its address space capped at
// 1 GB: each small file of a huge picture draws what it shows, the JBIG one
// whose library would abort draws the placeholder, and the program ends
// well with both pages written.

#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace

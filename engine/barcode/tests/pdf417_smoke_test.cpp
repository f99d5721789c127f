/*
 * Draws one mixed text-and-digit message, writes it as a PNG and checks that zxing-cpp reads back
 * the same bytes, then prints the folder, the decoded level and the encoder's row and column
 * counts.
 */
#include <gtest/gtest.h>

#include "engine/barcode/pdf417/pdf417_entry_points.h"
#include "pdf417_test_image.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {
using namespace pdf417_test;

TEST(Pdf417Smoke, HelloDecodes) {
    testsupport::TempDir dir("pdf417");
    // The folder is always kept, so the printed path still holds the image after the test.
    dir.keep();
    const std::string data = "Hello, World! 12345678901234567890 abc";
    FvPdfParam p = MakeRecord(data);
    int result = 0;
    auto image = DrawToImage(p, &result);
    ASSERT_TRUE(image) << result;
    WritePng(dir / "hello.png", *image);
    const auto decoded = DecodePdf417({dir / "hello.png"});
    ASSERT_TRUE(decoded[0].found);
    EXPECT_EQ(decoded[0].bytes, data);
    std::printf("%s level %d rows %d cols %d\n", dir.path().c_str(), decoded[0].eccLevel, p.InfoRows, p.InfoColumns);
}

}  // namespace
}  // namespace fv

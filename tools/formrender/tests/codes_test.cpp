// The form renderer on a form with a QR symbol and a PDF417 symbol: both
// are drawn with the engine's own encoders and read back from the PNG by
// zxing-cpp's ZXingReader and, for the QR symbol, by zbarimg.

#include <gtest/gtest.h>

#include <string>

#include "testsupport/testsupport.h"

namespace {

const std::string kProgram = RENDER_PROGRAM;
const std::string kCodes = std::string(BUILT_FORMS_DIR) + "/Codes.FVF";

TEST(FormRenderCodes, TheQRAndPdf417SymbolsDecode) {
    testsupport::TempDir dir("formrender-codes");
    testsupport::ScopedRegistry registry;
    for (const char* dpi : {"300", "600"}) {
        SCOPED_TRACE(dpi);
        const std::string png = (dir / (std::string("codes-") + dpi + ".png")).string();
        const auto r = testsupport::run({kProgram, "--dpi", dpi, "--png", png, kCodes});
        ASSERT_EQ(r.exit_code, 0) << r.out;
        const std::string zxing = testsupport::run({"ZXingReader", "-1", png}).out;
        EXPECT_NE(zxing.find("https://orvane.example/order/0042"), std::string::npos) << zxing;
        EXPECT_NE(zxing.find("ORVANE PDF417 SLIP 0042"), std::string::npos) << zxing;
        EXPECT_EQ(testsupport::run({"zbarimg", "-q", "--raw", "-Sdisable", "-Sqrcode.enable", png}).out,
                  "https://orvane.example/order/0042\n");
    }
}

}  // namespace

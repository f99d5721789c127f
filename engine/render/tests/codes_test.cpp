// Barcodes, PDF417 and QR objects drawn through the page protocol on
// images and read back by independent decoders: zbarimg and zxing-cpp's
// ZXingReader for the 1-D symbologies and PDF417, zint's dump for the
// postal customer barcode's bar kinds.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/model/core/byte_buffer.h"
#include "engine/model/symbols/barcode_modules_pdf.h"
#include "engine/model/symbols/fv_barcode.h"
#include "engine/model/symbols/fv_pdf417.h"
#include "engine/model/symbols/fv_qr.h"
#include "engine/render/tests/render_test_page.h"
#include "testsupport/testsupport.h"

namespace {

using rendertest::Page;

constexpr std::int32_t kMm = 56693;  // form units per millimetre, rounded

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

std::string Zbar(const std::string& png) {
    return Trimmed(testsupport::run({"zbarimg", "-q", "--raw", "-Supca.enable", "-Supce.enable", "-Sean8.enable",
                                     "-Si25.enable", "-Scodabar.enable", png})
                       .out);
}

// Without -noscale this zxing-cpp build stops on an assertion when it
// finds one linear symbol on several scales of a mostly white page.
std::string Zxing(const std::string& png) {
    return Trimmed(testsupport::run({"ZXingReader", "-bytes", "-noscale", png}).out);
}

// A page `mm` millimetres square at `dpi` with its layer's print
// resolution set, so that symbols are drawn for real.
struct CodePage {
    Page page;
    explicit CodePage(int dpi, int mm = 90) : page(mm * dpi * 10 / 254, mm * dpi * 10 / 254, dpi) {
        page.layer().PrintDpiX = page.layer().PrintDpiY = dpi;
    }
};

// Moves an object so that its box, whichever way it is turned, starts at
// (`at`, `at`).
void PlaceAt(fv::FvObject& object, std::int32_t at) {
    fv::Rect r = object.GetRect(false);
    r.Normalize();
    object.StartX += at - r.left;
    object.StartY += at - r.top;
}

class Codes : public ::testing::Test {
protected:
    void SetUp() override { rendertest::EnsureGuiApplication(); }
    std::string Save(Page& page, const std::string& name) {
        const std::string path = (dir_ / (name + ".png")).string();
        page.Save(path);
        if (std::getenv("CODES_TEST_KEEP") != nullptr) page.Save("/tmp/codes-" + name + ".png");
        return path;
    }
    testsupport::TempDir dir_{"render-codes"};
};

TEST_F(Codes, EveryOneDimensionalSymbologyDecodesAtBothResolutionsInEveryDirection) {
    struct Case {
        std::int32_t type;
        const char* data;
        const char* zbar;   // what zbarimg reads
        const char* zxing;  // what ZXingReader reads
    };
    const Case cases[] = {
        {fv::kBarcodeCode39, "ORV-123", "ORV-123", "ORV-123"},
        // Neither decoder expands full ASCII: both give the symbol's characters.
        {fv::kBarcodeCode39FullAscii, "Ab-1/z", "A+B-1/O+Z", "A+B-1/O+Z"},
        {fv::kBarcodeJan13, "490123456789", "4901234567894", "4901234567894"},
        {fv::kBarcodeJan8, "4901234", "49012347", "49012347"},
        {fv::kBarcodeItf, "12345678", "12345678", "12345678"},
        // zxing leaves out the start and stop characters.
        {fv::kBarcodeNw7, "A1234B", "A1234B", "1234"},
        {fv::kBarcodeCode128, "Hello World 12345678", "Hello World 12345678", "Hello World 12345678"},
        {fv::kBarcodeEan128, "0104912345123459", "0104912345123459", "0104912345123459"},
        {fv::kBarcodeUpcA, "03600029145", "036000291452", "036000291452"},
        {fv::kBarcodeUpcE, "0123456", "01234565", "01234565"},
    };
    for (const int dpi : {300, 600}) {
        for (const Case& c : cases) {
            for (int direction = 1; direction <= 4; ++direction) {
                const std::string name =
                    std::to_string(c.type) + "-" + std::to_string(dpi) + "-" + std::to_string(direction);
                SCOPED_TRACE(name + " " + c.data);
                CodePage p(dpi, 50);
                auto barcode = std::make_unique<fv::FvBarcode>();
                barcode->BarcodeType = c.type;
                barcode->SetType(c.type);
                barcode->CheckDigit = 0;
                barcode->Direction = direction;
                barcode->Width = 40 * kMm;
                barcode->Height = 12 * kMm;
                PlaceAt(*barcode, 5 * kMm);
                barcode->Data = c.data;
                p.page.Add(std::move(barcode));
                p.page.Render();
                const std::string png = Save(p.page, name);
                EXPECT_EQ(Zbar(png), c.zbar);
                EXPECT_EQ(Zxing(png), c.zxing);
            }
        }
    }
}

}  // namespace

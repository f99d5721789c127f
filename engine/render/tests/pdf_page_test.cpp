// A form page with a picture, a turned metafile, barcodes and a QR symbol
// printed on a 600 dpi printer's page (a printing PDF surface), then read
// back by poppler's pdftoppm, zbarimg and ZXingReader; pictures in many
// boxes of several pages counted in the PDF by poppler's pdfimages.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/model/core/byte_buffer.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/objects/fv_image.h"
#include "engine/model/symbols/barcode_modules_qr.h"
#include "engine/model/symbols/fv_barcode.h"
#include "engine/model/symbols/fv_qr.h"
#include "engine/render/page_protocol.h"
#include "engine/render/tests/render_test_page.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/pdf_surface.h"
#include "testsupport/testsupport.h"

namespace {

constexpr std::int32_t kMm = 56693;

template <class T>
T& Add(fv::FvLayer& layer, std::unique_ptr<T> object) {
    T& ref = *object;
    layer.AppendObject(std::move(object));
    return ref;
}

std::unique_ptr<fv::FvBarcode> Barcode(std::int32_t type, const char* data, std::int32_t adjust, double y_mm) {
    auto barcode = std::make_unique<fv::FvBarcode>();
    barcode->BarcodeType = type;
    barcode->SetType(type);
    barcode->CheckDigit = 0;
    barcode->AdjustType = adjust;
    barcode->StartX = 10 * kMm;
    barcode->StartY = static_cast<std::int32_t>(y_mm * kMm);
    barcode->Width = 60 * kMm;
    barcode->Height = 12 * kMm;
    barcode->Data = data;
    return barcode;
}

TEST(PdfPage, PicturesMetafilesAndCodesOnAPrintersPage) {
    rendertest::EnsureGuiApplication();
    fv::CFvBarQRModule::MarkLoaded();
    testsupport::TempDir dir("render-pdf");
    const std::string bmp = (dir / "halves.bmp").string(), pdf = (dir / "page.pdf").string();
    QImage halves(40, 20, QImage::Format_RGB32);
    halves.fill(qRgb(255, 0, 0));
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x) halves.setPixel(x, y, qRgb(0, 0, 255));
    ASSERT_TRUE(halves.save(QString::fromStdString(bmp), "BMP"));

    fv::FvFedObject form;
    fv::FvLayer& layer = *form.AppendLayer(std::make_unique<fv::FvLayer>());
    layer.PrintDpiX = layer.PrintDpiY = 600;
    auto picture = std::make_unique<fv::FvImage>();
    picture->FileName = bmp;
    picture->StartX = 10 * kMm;
    picture->StartY = 10 * kMm;
    picture->Width = 40 * kMm;
    picture->Height = 20 * kMm;
    Add(layer, std::move(picture));
    auto metafile = std::make_unique<fv::FvImage>();
    metafile->FileName = std::string(ORVANE_TEST_DATA) + "/data/shapes.emf";
    metafile->Direction = 2;
    metafile->Width = 60 * kMm;
    metafile->Height = 40 * kMm;
    fv::FvImage& turned = Add(layer, std::move(metafile));
    fv::Rect r = turned.GetRect(false);
    r.Normalize();
    turned.StartX += 120 * kMm - r.left;
    turned.StartY += 10 * kMm - r.top;
    // Built at the printer's own 600 dpi, and at the layer's resolution.
    Add(layer, Barcode(fv::kBarcodeCode128, "PRINTER-600", fv::kBarcodeAdjustResolution, 40));
    Add(layer, Barcode(fv::kBarcodeCode39, "LAYER-DPI", fv::kBarcodeAdjustDefault, 60));
    auto qr = std::make_unique<fv::FvQR>();
    qr->StartX = 10 * kMm;
    qr->StartY = 80 * kMm;
    qr->Width = qr->Height = 30 * kMm;
    qr->Data = fv::CByteBuffer(std::string_view("ORVANE QR ON PAPER"));
    Add(layer, std::move(qr));

    {
        platform::gdi::PdfSurface surface(pdf, 600, true);
        platform::gdi::PageLayout a4;
        a4.margin_left_mm = a4.margin_top_mm = a4.margin_right_mm = a4.margin_bottom_mm = 5;
        surface.SetPageLayout(a4);
        platform::gdi::DeviceContext dc(surface);
        ASSERT_TRUE(dc.StartPage());
        fv::DrawFormPage(dc, form);
        dc.EndPage();
        ASSERT_TRUE(dc.EndDoc());
    }
    fv::CFvBarQRModule::Unload();

    const std::string prefix = (dir / "page").string();
    ASSERT_EQ(testsupport::run({"pdftoppm", "-r", "300", "-png", "-singlefile", pdf, prefix}).exit_code, 0);
    const std::string png = prefix + ".png";
    const testsupport::ProcessResult zbar =
        testsupport::run({"zbarimg", "-q", "--raw", "-Sdisable", "-Scode128.enable", "-Scode39.enable", png});
    EXPECT_NE(zbar.out.find("PRINTER-600"), std::string::npos) << zbar.out;
    EXPECT_NE(zbar.out.find("LAYER-DPI"), std::string::npos) << zbar.out;
    const std::string zxing = testsupport::run({"ZXingReader", "-1", "-noscale", png}).out;
    EXPECT_NE(zxing.find("ORVANE QR ON PAPER"), std::string::npos) << zxing;

    // The picture at 10 mm from the paper's edge: red left half, blue right.
    const QImage page(QString::fromStdString(png));
    const auto at_mm = [&](double x, double y) { return page.pixel(int(x * 300 / 25.4), int(y * 300 / 25.4)); };
    EXPECT_EQ(at_mm(20, 20), qRgb(255, 0, 0));
    EXPECT_EQ(at_mm(40, 20), qRgb(0, 0, 255));
    // The metafile turned a quarter clockwise: its red rectangle (upper
    // left upright) is now at the upper right of its 40 × 60 mm box.
    const QRgb red = at_mm(120 + 40 - 10, 10 + 15);
    EXPECT_GT(qRed(red), 180);
    EXPECT_LT(qGreen(red), 80);
    if (std::getenv("PDF_TEST_KEEP") != nullptr) page.save("/tmp/pdf-page.png");
}

// A picture file in many boxes goes into the PDF once for each turn it is
// drawn in, whatever the order of the boxes and on every page: the labels'
// logo and mark alternate, the cards' photograph stands upright and turned
// by turns. Each page is a form of its own, as a stored document's pages
// are, and each mark is embedded in its object, read from a work file of
// its own. The boxes stand at places whose edges round to a device pixel
// more or less, and the photograph is larger than its boxes.
TEST(PdfPage, APictureInManyBoxesIsWrittenOnceForEachTurn) {
    rendertest::EnsureGuiApplication();
    testsupport::TempDir dir("render-pdf-pictures");
    const auto picture = [&](const char* name, int width, int height, QRgb colour) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        for (int x = 0; x < width; ++x) image.setPixel(x, x * height / width, qRgb(0, 0, 0));
        const std::string path = (dir / name).string();
        EXPECT_TRUE(image.save(QString::fromStdString(path)));
        return path;
    };
    const std::string logo = picture("logo.png", 120, 60, qRgb(200, 0, 0)),
                      mark = picture("mark.jpg", 64, 64, qRgb(0, 160, 0)),
                      photo = picture("photo.png", 1600, 1000, qRgb(0, 0, 220));
    int copies = 0;
    const auto embedded = [&](const std::string& path) {
        const std::string copy = (dir / ("work-" + std::to_string(++copies))).string();
        std::filesystem::copy_file(path, copy);
        return copy;
    };
    const auto box = [](fv::FvLayer& layer, const std::string& path, int direction, double x_mm, double y_mm,
                        const std::string& work_file = "") {
        auto object = std::make_unique<fv::FvImage>();
        object->FileName = path;
        object->Embed = work_file.empty() ? 0 : 1;
        object->EmbedFile = work_file;
        object->Direction = direction;
        object->Width = 30 * kMm;
        object->Height = 18 * kMm;
        fv::FvImage& added = Add(layer, std::move(object));
        fv::Rect r = added.GetRect(false);
        r.Normalize();
        added.StartX += static_cast<std::int32_t>(x_mm * kMm) - r.left;
        added.StartY += static_cast<std::int32_t>(y_mm * kMm) - r.top;
    };
    constexpr int kPages = 3, kRows = 8;
    const std::string pdf = (dir / "labels.pdf").string();
    {
        platform::gdi::PdfSurface surface(pdf, 600, true);
        surface.SetPageLayout(platform::gdi::PageLayout{210, 297});
        platform::gdi::DeviceContext dc(surface);
        for (int page = 0; page < kPages; ++page) {
            fv::FvFedObject form;
            fv::FvLayer& layer = *form.AppendLayer(std::make_unique<fv::FvLayer>());
            for (int row = 0; row < kRows; ++row) {
                const double y = 10 + 33.37 * row;
                box(layer, logo, 1, 10, y);
                box(layer, mark, 1, 50, y, embedded(mark));
                box(layer, photo, row % 2 == 0 ? 1 : 2, 100, y);
            }
            ASSERT_TRUE(dc.StartPage());
            fv::DrawFormPage(dc, form);
            dc.EndPage();
        }
        ASSERT_TRUE(dc.EndDoc());
    }
    const testsupport::ProcessResult list = testsupport::run({"pdfimages", "-list", pdf});
    ASSERT_EQ(list.exit_code, 0) << list.out;
    // page num type width height color comp bpc enc interp object ID ...
    std::istringstream rows(list.out);
    std::string line;
    int placements = 0;
    std::set<std::string> objects;
    while (std::getline(rows, line)) {
        std::istringstream fields(line);
        std::vector<std::string> f{std::istream_iterator<std::string>(fields), std::istream_iterator<std::string>()};
        if (f.size() < 12 || f[2] != "image") continue;
        ++placements;
        objects.insert(f[10]);
    }
    EXPECT_EQ(placements, kPages * kRows * 3);
    EXPECT_EQ(objects.size(), 4u) << "the logo, the mark and the photograph upright and turned\n" << list.out;
}

}  // namespace

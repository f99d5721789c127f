// A form page with a picture, a turned metafile, barcodes and a QR symbol
// printed on a 600 dpi printer's page (a printing PDF surface), then read
// back by poppler's pdftoppm, zbarimg and ZXingReader; pictures in many
// boxes of several pages counted in the PDF by poppler's pdfimages.

#include <gtest/gtest.h>

#include <unistd.h>
#include <QImage>

#include <algorithm>
#include <cstdlib>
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
#include "platform/gdi/image_surface.h"
#include "platform/gdi/pdf_surface.h"
#include "platform/printing/print_job.h"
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

// A page of photographs (make_photos.py) in boxes of an A4 page.
struct PhotoBox {
    const char* file;
    int direction;
    double x_mm, y_mm, width_mm, height_mm;  // width and height before turning
    const char* stored;                      // what the PDF holds: "jpeg" its bytes, "image" pixels
};

class PhotoPage : public ::testing::Test {
protected:
    static constexpr int kShowDpi = 150;

    void SetUp() override {
        rendertest::EnsureGuiApplication();
        const std::string script = std::string(ORVANE_TEST_DATA) + "/data/make_photos.py";
        ASSERT_EQ(testsupport::run({"/usr/bin/python3", script, dir_.path().string()}).exit_code, 0);
    }

    // The page drawn with the page protocol on `dc`.
    void Draw(platform::gdi::DeviceContext& dc) const {
        fv::FvFedObject form;
        fv::FvLayer& layer = *form.AppendLayer(std::make_unique<fv::FvLayer>());
        for (const PhotoBox& b : boxes_) {
            auto object = std::make_unique<fv::FvImage>();
            object->FileName = (dir_ / b.file).string();
            object->Direction = b.direction;
            object->Width = static_cast<std::int32_t>(b.width_mm * kMm);
            object->Height = static_cast<std::int32_t>(b.height_mm * kMm);
            fv::FvImage& added = Add(layer, std::move(object));
            fv::Rect r = added.GetRect(false);
            r.Normalize();
            added.StartX += static_cast<std::int32_t>(b.x_mm * kMm) - r.left;
            added.StartY += static_cast<std::int32_t>(b.y_mm * kMm) - r.top;
        }
        ASSERT_TRUE(dc.StartPage());
        fv::DrawFormPage(dc, form);
        ASSERT_TRUE(dc.EndPage());
    }

    // The page image at kShowDpi.
    QImage PageImage() const {
        platform::gdi::ImageSurface surface(1240, 1754, kShowDpi, kShowDpi);
        {
            platform::gdi::DeviceContext dc(surface);
            Draw(dc);
        }
        return surface.Image().convertToFormat(QImage::Format_RGB32);
    }

    // Each box of the picture a reader showed (a PNG at kShowDpi) is the
    // box of the page image, within what smoothing changes: the page image
    // takes the nearest pixel, a reader smooths the JPEG it scales down.
    // The mean difference per channel (0-255) stays small, and so does the
    // share of pixels that differ by more than a fifth.
    void ExpectShownAsThePageImage(const std::string& shown_png, const QImage& page) const {
        const QImage shown = QImage(QString::fromStdString(shown_png)).convertToFormat(QImage::Format_RGB32);
        // Within a pixel of the page's size: the boxes lie well inside.
        ASSERT_LE(std::abs(shown.height() - page.height()) + std::abs(shown.width() - page.width()), 1) << shown_png;
        const auto px = [](double mm) { return static_cast<int>(mm * kShowDpi / 25.4); };
        for (const PhotoBox& b : boxes_) {
            const bool across = b.direction == 2 || b.direction == 4;
            const double w = across ? b.height_mm : b.width_mm, h = across ? b.width_mm : b.height_mm;
            double sum = 0;
            int far = 0, count = 0;
            for (int y = px(b.y_mm) + 2; y < px(b.y_mm + h) - 2; ++y) {
                for (int x = px(b.x_mm) + 2; x < px(b.x_mm + w) - 2; ++x) {
                    const QRgb p = page.pixel(x, y), q = shown.pixel(x, y);
                    const int d[] = {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                     std::abs(qBlue(p) - qBlue(q))};
                    sum += d[0] + d[1] + d[2];
                    far += *std::max_element(std::begin(d), std::end(d)) > 51;
                    ++count;
                }
            }
            EXPECT_LT(sum / (3.0 * count), 4.0) << shown_png << " " << b.file << " turned " << b.direction;
            EXPECT_LT(double(far) / count, 0.03) << shown_png << " " << b.file << " turned " << b.direction;
        }
    }

    testsupport::TempDir dir_{"render-pdf-photos"};
    const std::vector<PhotoBox> boxes_ = {
        {"photo.jpg", 1, 10, 10, 60, 40, "jpeg"},  {"photo.jpg", 2, 80, 10, 60, 40, "jpeg"},
        {"photo.jpg", 3, 130, 10, 60, 40, "jpeg"}, {"photo.jpg", 4, 130, 60, 60, 40, "jpeg"},
        {"photo.jpg", 1, 80, 80, 30, 20, "jpeg"},  {"progressive.jpg", 1, 10, 125, 60, 40, "jpeg"},
        {"grey.jpg", 1, 80, 125, 40, 30, "jpeg"},  {"odd.jpg", 1, 130, 125, 50, 32, "jpeg"},
        {"exif.jpg", 1, 10, 175, 60, 45, "jpeg"},  {"logo.png", 1, 80, 175, 45, 30, "image"},
    };
};

// A JPEG drawn as it is decoded (whole, its pixels unchanged) goes into the
// PDF as the file's own bytes, once whatever its boxes and turns, and
// poppler and MuPDF show it as the page image does: colour, progressive,
// grey, of an odd size, and with an Exif orientation (which the decoder
// does not apply, and the PDF holds the picture without it). A PNG goes in
// as pixels.
TEST_F(PhotoPage, APhotographGoesIntoThePdfAsItsOwnJpeg) {
    const std::string pdf = (dir_ / "photos.pdf").string();
    {
        platform::gdi::PdfSurface surface(pdf, 600);
        surface.SetPageLayout(platform::gdi::PageLayout{210, 297});
        platform::gdi::DeviceContext dc(surface);
        Draw(dc);
        ASSERT_TRUE(dc.EndDoc());
    }

    // page num type width height color comp bpc enc interp object ID ...
    const testsupport::ProcessResult list = testsupport::run({"pdfimages", "-list", pdf});
    ASSERT_EQ(list.exit_code, 0) << list.out;
    std::istringstream rows(list.out);
    std::vector<std::string> stored;
    std::set<std::string> jpeg_objects, jpeg_sizes;
    for (std::string line; std::getline(rows, line);) {
        std::istringstream fields(line);
        std::vector<std::string> f{std::istream_iterator<std::string>(fields), std::istream_iterator<std::string>()};
        if (f.size() < 12 || f[2] != "image") continue;
        stored.push_back(f[8]);
        if (f[8] != "jpeg") continue;
        jpeg_objects.insert(f[10]);
        jpeg_sizes.insert(f[3] + "x" + f[4] + " " + f[5]);
    }
    ASSERT_EQ(stored.size(), boxes_.size()) << list.out;
    for (std::size_t i = 0; i < boxes_.size(); ++i) EXPECT_EQ(stored[i], boxes_[i].stored) << boxes_[i].file;
    EXPECT_EQ(jpeg_objects.size(), 5u) << list.out;
    EXPECT_EQ(jpeg_sizes,
              (std::set<std::string>{"1200x800 rgb", "900x600 rgb", "640x480 gray", "333x211 rgb", "800x600 rgb"}))
        << list.out;

    // The JPEG streams are the files' bytes; the Exif one without its Exif
    // and profile segments, the same picture to Pillow.
    const std::string prefix = (dir_ / "held").string();
    ASSERT_EQ(testsupport::run({"pdfimages", "-j", pdf, prefix}).exit_code, 0);
    const testsupport::ProcessResult held = testsupport::run_python(R"(
import glob, io, sys
from PIL import Image
folder, prefix = sys.argv[1], sys.argv[2]
held = {open(f, 'rb').read() for f in glob.glob(prefix + '-*.jpg')}
files = {n: open(f'{folder}/{n}.jpg', 'rb').read() for n in ('photo', 'progressive', 'grey', 'odd', 'exif')}
for name in ('photo', 'progressive', 'grey', 'odd'):
    assert files[name] in held, name
exif = held - {files[n] for n in ('photo', 'progressive', 'grey', 'odd')}
assert len(held) == 5 and len(exif) == 1, (len(held), len(exif))
shown, original = Image.open(io.BytesIO(exif.pop())), Image.open(f'{folder}/exif.jpg')
assert 'exif' not in shown.info and 'icc_profile' not in shown.info, shown.info.keys()
assert shown.tobytes() == original.tobytes()
print('ok')
)",
                                                                    {dir_.path().string(), prefix});
    EXPECT_EQ(held.exit_code, 0) << held.out;

    const QImage page = PageImage();
    const std::string poppler = (dir_ / "poppler").string(), mupdf = (dir_ / "mupdf.png").string();
    ASSERT_EQ(
        testsupport::run({"pdftoppm", "-r", std::to_string(kShowDpi), "-png", "-singlefile", pdf, poppler}).exit_code,
        0);
    ASSERT_EQ(testsupport::run_python("import sys, fitz\ndocument = fitz.open(sys.argv[1])\n"
                                      "document[0].get_pixmap(dpi=int(sys.argv[2])).save(sys.argv[3])",
                                      {pdf, std::to_string(kShowDpi), mupdf})
                  .exit_code,
              0);
    ExpectShownAsThePageImage(poppler + ".png", page);
    ExpectShownAsThePageImage(mupdf, page);
    if (std::getenv("PDF_TEST_KEEP") != nullptr) {
        page.save("/tmp/photos-page.png");
        std::filesystem::copy_file(poppler + ".png", "/tmp/photos-poppler.png",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(mupdf, "/tmp/photos-mupdf.png", std::filesystem::copy_options::overwrite_existing);
    }
}

// The page printed through the local queue: the queue's PDF shows what the
// page image shows.
TEST_F(PhotoPage, APageOfPhotographsPrintsAsThePageImageShowsIt) {
    platform::printing::DevMode a4;
    a4.fields = platform::printing::DM_ORIENTATION | platform::printing::DM_PAPERSIZE;
    a4.paper_size = 9;
    const auto submitted = std::filesystem::file_time_type::clock::now();
    platform::printing::PrintJob job;
    const int id = job.Start("Orvane_PDF", "orvane photographs " + std::to_string(::getpid()), a4);
    ASSERT_GT(id, 0);
    Draw(job.DC());
    ASSERT_TRUE(job.End());
    const auto printed = testsupport::take_printed_pdf(id, dir_.path(), submitted);
    ASSERT_TRUE(printed) << "no PDF for job " << id;
    const std::string shown = (dir_ / "printed").string();
    ASSERT_EQ(
        testsupport::run({"pdftoppm", "-r", std::to_string(kShowDpi), "-png", "-singlefile", printed->string(), shown})
            .exit_code,
        0);
    ExpectShownAsThePageImage(shown + ".png", PageImage());
    if (std::getenv("PDF_TEST_KEEP") != nullptr) {
        std::filesystem::copy_file(shown + ".png", "/tmp/photos-printed.png",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(*printed, "/tmp/photos-printed.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace

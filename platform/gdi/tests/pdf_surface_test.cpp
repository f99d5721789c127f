// PDF pages as a device context's surface, read back by independent tools:
// PyMuPDF for page sizes, drawings, line widths, dashes and fill colours
// (and its rasteriser for patterns), qpdf for the file's structure.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <span>
#include <sstream>

#include "platform/gdi/bitmap_images.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/image_surface.h"
#include "platform/gdi/painted_picture.h"
#include "platform/gdi/pdf_surface.h"
#include "platform/gdi/tests/gdi_test_support.h"
#include "platform/picture/dib.h"
#include "platform/picture/jpeg_original.h"
#include "platform/picture/jpeg_reader.h"
#include "testsupport/process_namespace.h"
#include "testsupport/testsupport.h"

namespace {

using namespace platform::gdi;

class PdfSurfaceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { gditest::EnsureGuiApplication(); }
    testsupport::TempDir dir_{"gdi-pdf"};
};

// Runs a PyMuPDF script on the file; the script raises on a mismatch.
void ExpectPdf(const std::filesystem::path& pdf, const std::string& checks) {
    const std::string script = "import sys, fitz\ndoc = fitz.open(sys.argv[1])\n" + checks + "\nprint('ok')\n";
    const testsupport::ProcessResult r = testsupport::run_python(script, {pdf.string()});
    EXPECT_EQ(r.exit_code, 0) << r.out;
    const testsupport::ProcessResult q = testsupport::run({"qpdf", "--check", pdf.string()});
    EXPECT_EQ(q.exit_code, 0) << q.out;
}

TEST_F(PdfSurfaceTest, PagesKeepTheirOwnSizesAndDrawingsLandInPoints) {
    const auto pdf = dir_ / "pages.pdf";
    {
        PdfSurface surface(pdf.string(), 300);
        DeviceContext dc(surface);
        surface.SetPageLayout(PageLayout{210, 297});
        ASSERT_TRUE(dc.StartPage());
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), 2480);
        EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 2480);
        // A dashed line, 6 dots wide, from one inch to three inches.
        dc.SelectPen(LogPen{PS_DASH, 6, RGB(0, 0, 255), PS_ENDCAP_FLAT, PS_JOIN_MITER});
        dc.MoveTo({300, 300});
        dc.LineTo({900, 300});
        dc.FillRect({600, 600, 1200, 900}, LogBrush::Solid(RGB(255, 0, 0)));
        ASSERT_TRUE(dc.EndPage());

        surface.SetPageLayout(PageLayout{148, 105});
        ASSERT_TRUE(dc.StartPage());
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), 1748);
        dc.SelectPen(LogPen{PS_SOLID, 3, RGB(0, 128, 0), PS_ENDCAP_SQUARE, PS_JOIN_MITER});
        dc.SelectBrush(LogBrush::Null());
        dc.Rectangle(300, 300, 601, 451);
        ASSERT_TRUE(dc.EndPage());
        ASSERT_TRUE(dc.EndDoc());
    }
    ExpectPdf(pdf, R"(
assert len(doc) == 2, len(doc)
def near(a, b, tol=0.6): return abs(a - b) <= tol
p1, p2 = doc[0], doc[1]
assert near(p1.rect.width, 595.3, 1) and near(p1.rect.height, 841.9, 1), p1.rect
assert near(p2.rect.width, 419.5, 1) and near(p2.rect.height, 297.6, 1), p2.rect
d = p1.get_drawings()
line = [x for x in d if x['type'] == 's'][0]
(kind, a, b), = line['items']
assert kind == 'l' and near(a.x, 72) and near(a.y, 72) and near(b.x, 216) and near(b.y, 72), line['items']
assert near(line['width'], 1.44, 0.01), line['width']
assert line['color'] == (0.0, 0.0, 1.0), line['color']
dashes = [float(v) for v in line['dashes'].split(']')[0].strip('[ ').split()]
assert len(dashes) == 2 and all(near(v, 2.88, 0.01) for v in dashes), line['dashes']
fill = [x for x in d if x['type'] == 'f'][0]
assert fill['fill'] == (1.0, 0.0, 0.0), fill['fill']
r = fill['rect']
assert near(r.x0, 144) and near(r.y0, 144) and near(r.x1, 288) and near(r.y1, 216), r
box = p2.get_drawings()[0]
assert box['color'][1] > 0.49 and box['fill'] is None, box
r = box['rect']
assert near(r.x0, 72) and near(r.y0, 72) and near(r.x1, 144) and near(r.y1, 108), r
)");
}

TEST_F(PdfSurfaceTest, APrintingSurfaceStartsAtThePrintableAreaAndClipsToIt) {
    const auto pdf = dir_ / "printer.pdf";
    {
        PdfSurface surface(pdf.string(), 300, true);
        // Quarter-inch margins at the left and top, none at the right and bottom.
        surface.SetPageLayout(PageLayout{100, 100, 6.35, 6.35, 0, 0});
        DeviceContext dc(surface);
        ASSERT_TRUE(dc.StartPage());
        EXPECT_TRUE(dc.IsPrinting());
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETX), 75);
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETY), 75);
        EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 1181 - 75);
        // The paper's edge lies at minus the offsets.
        dc.SetViewportOrg({-75, -75});
        dc.FillRect({0, 0, 300, 300}, LogBrush::Solid(RGB(255, 0, 0)));
        dc.FillRect({300, 300, 600, 600}, LogBrush::Solid(RGB(0, 0, 255)));
        dc.EndPage();

        // The next page has half-inch margins; the same drawing lands on the
        // same places of the paper, and a clipping rectangle stays put on
        // the device.
        surface.SetPageLayout(PageLayout{100, 100, 12.7, 12.7, 0, 0});
        ASSERT_TRUE(dc.StartPage());
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETX), 150);
        dc.SetViewportOrg({-150, -150});
        dc.IntersectClipRect(150, 150, 450, 450);  // device 0-300: one inch from the printable corner
        dc.FillRect({0, 0, 300, 300}, LogBrush::Solid(RGB(255, 0, 0)));
        dc.FillRect({300, 300, 600, 600}, LogBrush::Solid(RGB(0, 0, 255)));
        dc.EndPage();
    }
    ExpectPdf(pdf, R"(
for number, cut in ((0, 18), (1, 36)):
    page = doc[number]
    pix = page.get_pixmap(dpi=72)
    def rgb(x, y): return tuple(pix.pixel(x, y))
    # The red square from the paper's corner is cut at the printable area.
    assert rgb(cut - 4, cut - 4) == (255, 255, 255), (number, rgb(cut - 4, cut - 4))
    assert rgb(cut + 4, cut + 4) == (255, 0, 0), (number, rgb(cut + 4, cut + 4))
    # The blue one lies from one to two inches of the paper's corner (on
    # the second page cut by the clipping at 1.5 inches).
    assert rgb(100, 100) == (0, 0, 255), (number, rgb(100, 100))
    assert rgb(60, 100) == (255, 255, 255) and rgb(150, 100) == (255, 255, 255), (number, rgb(60, 100))
    assert (rgb(120, 120) == (0, 0, 255)) == (number == 0), (number, rgb(120, 120))
)");
}

TEST_F(PdfSurfaceTest, HatchesAndPatternsKeepTheirEightDotPeriodInThePdf) {
    const auto pdf = dir_ / "hatch.pdf";
    {
        PdfSurface surface(pdf.string(), 100);
        surface.SetPageLayout(PageLayout{50.8, 50.8});
        DeviceContext dc(surface);
        ASSERT_TRUE(dc.StartPage());
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(RGB(0, 255, 0));
        dc.FillRect({0, 0, 80, 80}, LogBrush::Hatch(HS_VERTICAL, RGB(255, 0, 0)));
        dc.SetTextColor(RGB(0, 0, 255));
        dc.FillRect({100, 0, 180, 80}, LogBrush::Pattern({0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}));
        dc.EndPage();
    }
    ExpectPdf(pdf, R"(
pix = doc[0].get_pixmap(dpi=100)
def rgb(x, y): return tuple(pix.pixel(x, y))
cols = [rgb(x, 40) for x in range(8, 72)]
reds = [i for i, c in enumerate(cols) if c[0] > 200 and c[1] < 80]
assert len(reds) == 8, cols
assert all(b - a == 8 for a, b in zip(reds, reds[1:])), reds
assert all(c[1] > 200 and c[0] < 80 for i, c in enumerate(cols) if i not in reds), cols
# The checkerboard: neighbours differ, every other pixel alike.
row = [rgb(x, 40) for x in range(108, 172)]
assert all(row[i] != row[i + 1] for i in range(len(row) - 1)), row
assert set(row) == {(0, 0, 255), (0, 255, 0)}, set(row)
)");
}

// A sharp turn of a mitred pen: beyond the miter limit (a miter more than
// ten pen widths long) the join is bevelled on the page image as on the PDF
// page, within it both draw the whole miter. The ink's left end, where the
// turn points, is compared with PyMuPDF's rendering of the PDF.
TEST_F(PdfSurfaceTest, APageImageMitresAndBevelsSharpTurnsAsThePdfPageDoes) {
    constexpr int kDpi = 100, kWidth = 400, kHeight = 200, kTipX = 150;
    const auto draw = [](DeviceContext& dc, double degrees) {
        const double half = std::tan(degrees * 3.14159265358979323846 / 360);
        const Point v[] = {
            {390, static_cast<int>(100 - 240 * half)}, {kTipX, 100}, {390, static_cast<int>(100 + 240 * half)}};
        dc.SelectPen(LogPen{PS_SOLID, 12, RGB(0, 0, 0), PS_ENDCAP_FLAT, PS_JOIN_MITER});
        dc.Polyline(v, 3);
    };
    for (const double degrees : {8.0, 30.0}) {  // miters 14.3 and 3.9 pen widths long
        const auto pdf = dir_ / "miter.pdf";
        {
            PdfSurface surface(pdf.string(), kDpi);
            surface.SetPageLayout(PageLayout{kWidth * 25.4 / kDpi, kHeight * 25.4 / kDpi});
            DeviceContext dc(surface);
            ASSERT_TRUE(dc.StartPage());
            draw(dc, degrees);
            dc.EndPage();
        }
        ImageSurface image(kWidth, kHeight, kDpi, kDpi);
        {
            DeviceContext dc(image);
            draw(dc, degrees);
        }
        int image_left = kWidth;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (qGray(image.Image().pixel(x, y)) < 128) image_left = std::min(image_left, x);
        // The miter's tip lies 6 / sin(angle / 2) from the corner, the bevel
        // at most half a pen width before it; a bevel and a miter lie 20
        // pixels apart or more, antialiasing and rounding 3 at most.
        const int tip = kTipX - static_cast<int>(6 / std::sin(degrees * 3.14159265358979323846 / 360));
        EXPECT_EQ(image_left <= tip + 1, degrees == 30.0) << degrees << ": " << image_left;
        ExpectPdf(pdf, "pix = doc[0].get_pixmap(dpi=" + std::to_string(kDpi) + R"()
left = min(x for y in range(pix.height) for x in range(pix.width) if sum(pix.pixel(x, y)[:3]) < 384)
image_left = )" + std::to_string(image_left) +
                           R"(
assert abs(left - image_left) <= 3, (left, image_left)
)");
    }
}

// A picture painted on a PDF page of its own, as a layer paints it: a
// page of `side` × `side` dots at 600 dpi showing a grey image of
// `bytes` bytes of grain of its own (`seed`), as a painted scan does.
std::shared_ptr<const PaintedPicture> PaintedPage(int side, std::size_t bytes, std::uint32_t seed) {
    std::string grain(bytes / 1024 * 1024, '\0');
    for (char& c : grain) c = static_cast<char>((seed = seed * 1664525u + 1013904223u) >> 24);
    const std::string points = std::to_string(static_cast<int>(std::ceil(side * 72.0 / 600)) + 1);
    const std::string drawing = "q " + points + " 0 0 " + points + " 0 0 cm /Grain Do Q\n";
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    const auto object = [&](const std::string& head, const std::string& stream = {}) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(offsets.size()) + " 0 obj\n" + head;
        if (!stream.empty() || head.find("/Length") != std::string::npos) pdf += "\nstream\n" + stream + "\nendstream";
        pdf += "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + points + ' ' + points +
           "] /Resources << /XObject << /Grain 5 0 R >> >> /Contents 4 0 R >>");
    object("<< /Length " + std::to_string(drawing.size()) + " >>", drawing);
    object("<< /Type /XObject /Subtype /Image /Width 1024 /Height " + std::to_string(grain.size() / 1024) +
               " /ColorSpace /DeviceGray /BitsPerComponent 8 /Length " + std::to_string(grain.size()) + " >>",
           grain);
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t at : offsets) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", at);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    auto painted = std::make_shared<PaintedPicture>();
    painted->width = painted->height = side;
    painted->dpi = 600;
    painted->pdf = QByteArray(pdf.data(), static_cast<qsizetype>(pdf.size()));
    return painted;
}

// What the process holds in its address space, in bytes.
std::uintmax_t AddressSpaceHeld() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
    return 0;
}

// What is left in a folder, as a test's message shows it.
std::string LeftIn(const std::filesystem::path& folder) {
    const std::vector<std::string> names = testsupport::listing(folder);
    return names.empty() ? std::string() : ::testing::PrintToString(names);
}

// A bitmap that keeps its JPEG's picture goes into a PDF written to a file
// or a buffer as the JPEG's bytes, one image for both pages it is drawn on
// even when the second page's was read from the file again (the file's
// shows the JPEG's own colours to MuPDF); into any other device, which the
// surface cannot write again, as pixels, each bitmap its own.
TEST_F(PdfSurfaceTest, AJpegGoesIntoAFileOrABufferAsItsBytesAndIntoOtherDevicesAsPixels) {
    QImage photo(120, 60, QImage::Format_RGB32);
    photo.fill(qRgb(30, 60, 200));
    QByteArray jpeg;
    QBuffer encoder(&jpeg);
    ASSERT_TRUE(photo.save(&encoder, "JPG", 90));
    const auto dib = std::make_shared<const platform::picture::Dib>(platform::picture::ReadJpegKeepingOriginal(
        std::span(reinterpret_cast<const std::uint8_t*>(jpeg.constData()), static_cast<std::size_t>(jpeg.size())),
        {60, 30}));
    // The file read again: the same bytes, another picture.
    const auto again = std::make_shared<const platform::picture::Dib>(platform::picture::ReadJpegKeepingOriginal(
        std::span(reinterpret_cast<const std::uint8_t*>(jpeg.constData()), static_cast<std::size_t>(jpeg.size())),
        {60, 30}));
    ASSERT_NE(dib->Original, nullptr);
    ASSERT_NE(again->Original, dib->Original);
    const auto draw = [&](PdfSurface& surface) {
        DeviceContext dc(surface);
        for (int page = 0; page < 2; ++page) {
            ASSERT_TRUE(dc.StartPage());
            EXPECT_TRUE(dc.StretchDIBits(Rect{300, 300, 900, 600}, page == 0 ? dib : again));
            ASSERT_TRUE(dc.EndPage());
        }
        ASSERT_TRUE(dc.EndDoc());
    };
    const auto encodings = [&](const std::filesystem::path& pdf) {
        const testsupport::ProcessResult list = testsupport::run({"pdfimages", "-list", pdf.string()});
        EXPECT_EQ(list.exit_code, 0) << list.out;
        std::istringstream rows(list.out);
        std::string line, found;
        std::set<std::string> objects;
        while (std::getline(rows, line)) {
            std::istringstream fields(line);
            std::vector<std::string> f{std::istream_iterator<std::string>(fields),
                                       std::istream_iterator<std::string>()};
            if (f.size() < 12 || f[2] != "image") continue;
            found += f[8] + " ";
            objects.insert(f[10]);
        }
        return found + std::to_string(objects.size());
    };

    const auto file = dir_ / "file.pdf";
    {
        PdfSurface surface(file.string(), 300);
        draw(surface);
    }
    EXPECT_EQ(encodings(file), "jpeg jpeg 1");
    ExpectPdf(file, R"(
pix = doc[0].get_pixmap(dpi=300)
r, g, b = pix.pixel(600, 450)
assert abs(r - 30) <= 4 and abs(g - 60) <= 4 and abs(b - 200) <= 4, (r, g, b)
)");

    QByteArray held;
    {
        QBuffer buffer(&held);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        PdfSurface surface(&buffer, 300);
        draw(surface);
    }
    testsupport::write_file(dir_ / "buffer.pdf", held.toStdString());
    EXPECT_EQ(encodings(dir_ / "buffer.pdf"), "jpeg jpeg 1");

    const auto other = dir_ / "device.pdf";
    {
        QFile device(QString::fromStdString(other.string()));
        ASSERT_TRUE(device.open(QIODevice::WriteOnly));
        PdfSurface surface(&device, 300);
        draw(surface);
    }
    EXPECT_EQ(encodings(other), "image image 2");
}

// A bitmap everyone else has let go is let go by the document soon enough
// that it holds at most BitmapImages::kSweepBytes of them, however many it
// drew: 24 pictures of 4 MB, each let go once drawn.
TEST_F(PdfSurfaceTest, BitmapsLetGoAreNotHeldOnByTheDocument) {
    constexpr std::size_t kBitmap = std::size_t{4} << 20;
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    PdfSurface surface(&device, 600);
    DeviceContext dc(surface);
    ASSERT_TRUE(dc.StartPage());
    std::vector<std::weak_ptr<const platform::picture::Dib>> drawn;
    for (std::uint32_t n = 0; n < 24; ++n) {
        const auto bitmap =
            std::make_shared<const platform::picture::Dib>(platform::picture::Dib::Filled(1024, 1024, 0xFF000000u | n));
        ASSERT_TRUE(dc.StretchDIBits(Rect{100, 100, 1100, 1100}, bitmap));
        drawn.push_back(bitmap);
    }
    const auto held = std::count_if(drawn.begin(), drawn.end(), [](const auto& bitmap) { return !bitmap.expired(); });
    EXPECT_LE(static_cast<std::size_t>(held) * kBitmap, BitmapImages::kSweepBytes + kBitmap) << held << " held";
    EXPECT_TRUE(dc.EndDoc());
}

// A photograph of grain, `bytes` of JPEG, that keeps its file's bytes.
QByteArray GrainJpeg(std::size_t bytes) {
    const int side = static_cast<int>(std::sqrt(static_cast<double>(bytes) / 1.5));
    QImage grain(side, side, QImage::Format_RGB32);
    std::uint32_t seed = 11;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) grain.setPixel(x, y, (seed = seed * 1664525u + 1013904223u) >> 8);
    QByteArray jpeg;
    QBuffer encoder(&jpeg);
    encoder.open(QIODevice::WriteOnly);
    grain.save(&encoder, "JPG", 95);
    return jpeg;
}

// The photograph `jpeg` as a picture reader keeps it for a PDF, made a
// file of its own by a comment naming `n` (so no two are alike).
std::shared_ptr<const platform::picture::Dib> PhotographOf(const QByteArray& jpeg, int n) {
    const std::string note = "photograph " + std::to_string(n);
    const auto length = static_cast<char>(note.size() + 2);
    auto original = std::make_shared<platform::picture::JpegOriginal>();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(jpeg.constData());
    original->Bytes.assign(bytes, bytes + 2);  // the start of image
    for (const char c : std::string{'\xFF', '\xFE', '\0', length} + note)
        original->Bytes.push_back(static_cast<std::uint8_t>(c));
    original->Bytes.insert(original->Bytes.end(), bytes + 2, bytes + jpeg.size());
    original->Width = original->Height = 1;
    auto dib = std::make_shared<platform::picture::Dib>(platform::picture::Dib::Filled(1, 1, 0xFF808080));
    dib->Original = std::move(original);
    return dib;
}

// A document holds none of its pictures in memory, and writing it again
// takes the memory of its largest stream, not of the document: a process
// allowed 48 MB beyond what it holds (the painting library's own page
// writing takes 32 MB of it) writes a document of 36 paintings of 8 MB and
// 36 photographs of 2 MB, each painting one form and each photograph one
// JPEG image, and leaves no work file behind. However much the pages
// before it placed (288 MB of paintings here), a page places its paintings
// as it would alone: a document has no bound past which a later page's
// picture is played box by box where the preview placed one painting.
TEST_F(PdfSurfaceTest, ADocumentLargerThanTheMemoryLeftIsWrittenWholeFromItsWorkFiles) {
    constexpr int kPictures = 36;
    constexpr std::size_t kPainting = std::size_t{8} << 20;
    constexpr std::uintmax_t kMemoryLeft = std::uintmax_t{48} << 20;
    const QByteArray jpeg = GrainJpeg(std::size_t{2} << 20);
    const auto pdf = dir_ / "large.pdf";
    const auto work = dir_ / "work";
    std::filesystem::create_directories(work);
    const std::optional<std::string> faults = testsupport::forked_findings(dir_ / "faults", [&]() -> std::string {
        {
            // What a first document of the process sets up once is not the rewriting's.
            QByteArray held;
            QBuffer buffer(&held);
            buffer.open(QIODevice::WriteOnly);
            PdfSurface warm(&buffer, 600);
            DeviceContext dc(warm);
            dc.StartPage();
            dc.DrawPainted(Rect{0, 0, 600, 600}, PaintedPage(600, 1024, 0));
            dc.StretchDIBits(Rect{0, 0, 600, 600}, PhotographOf(jpeg, -1));
            dc.EndDoc();
        }
        const rlimit limit{AddressSpaceHeld() + kMemoryLeft, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) return "no limit";
        PdfSurface surface(pdf.string(), 600, false, work.string());
        DeviceContext dc(surface);
        for (int n = 0; n < kPictures; ++n) {
            if (n % 8 == 0 && !dc.StartPage()) return "no page";
            const Rect box{100 + n % 4 * 700, 100 + n % 8 / 4 * 700, 700 + n % 4 * 700, 700 + n % 8 / 4 * 700};
            if (!dc.DrawsPaintedPictures()) return "painting " + std::to_string(n) + " would be played";
            if (!dc.DrawPainted(box, PaintedPage(600, kPainting, n))) return "painting " + std::to_string(n);
            const Rect below{box.left, box.top + 1400, box.right, box.bottom + 1400};
            if (!dc.StretchDIBits(below, PhotographOf(jpeg, n))) return "photograph " + std::to_string(n);
        }
        return dc.EndDoc() ? "" : "the document was not written";
    });
    ASSERT_EQ(faults, std::string());
    EXPECT_GT(std::filesystem::file_size(pdf), kPictures * (kPainting + jpeg.size()));
    EXPECT_EQ(LeftIn(work), "");
    ExpectPdf(pdf, R"(
assert len(doc) == 5, len(doc)
def kind(x, key): return doc.xref_get_key(x, key)[1]
forms = sum(1 for x in range(1, doc.xref_length()) if kind(x, 'Subtype') == '/Form')
photographs = sum(1 for x in range(1, doc.xref_length()) if kind(x, 'Filter') == '/DCTDecode')
assert forms == 36 and photographs == 36, (forms, photographs)
)");
}

// A document a full disk cuts short, where its work files cannot go on (it
// is the temporary folder's disk too), is told (EndDoc answers false) and
// leaves nothing behind, no half document and no work file, wherever the
// disk fills: with the pictures painted, with the writer's own pages, or
// with the document written again.
TEST_F(PdfSurfaceTest, ADocumentAFullDiskCutsShortIsToldAndLeavesNothing) {
    const auto disk = dir_ / "disk";
    const auto elsewhere = dir_ / "elsewhere";
    const struct {
        const char* what;
        std::size_t room;
        bool document_on_disk, work_on_disk, painting, photograph;
    } cases[] = {
        {"the pictures painted", std::size_t{1} << 20, false, true, true, false},
        {"the writer's pages", std::size_t{1} << 20, true, false, false, true},
        {"the document written again", std::size_t{3} << 20, true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(disk);
        std::filesystem::remove_all(elsewhere);
        std::filesystem::create_directories(disk);
        std::filesystem::create_directories(elsewhere);
        const auto pdf = (c.document_on_disk ? disk : elsewhere) / "cut.pdf";
        const auto work = c.work_on_disk ? disk : elsewhere;
        int status = 0;
        const std::optional<std::string> faults = testsupport::forked_findings(
            dir_ / "faults",
            [&]() -> std::string {
                if (!testsupport::see_small_disk(disk, c.room)) ::_exit(testsupport::No_Namespace);
                // The work files can go on nowhere else.
                ::setenv("TMPDIR", disk.c_str(), 1);
                bool ended = true;
                {
                    PdfSurface surface(pdf.string(), 600, false, work.string());
                    DeviceContext dc(surface);
                    if (!dc.StartPage()) return "no page";
                    if (c.painting && !dc.DrawPainted(Rect{100, 100, 700, 700}, PaintedPage(600, 4 << 20, 1)))
                        return "no painting";
                    if (c.photograph) {
                        // Grain the writer cannot make smaller.
                        std::vector<std::uint32_t> grain(1000 * 1000);
                        std::uint32_t seed = 7;
                        for (std::uint32_t& pixel : grain)
                            pixel = 0xFF000000u | ((seed = seed * 1664525u + 1013904223u) >> 8);
                        dc.StretchPixels(Rect{100, 100, 1100, 1100}, grain.data(), 1000, 1000, false);
                    }
                    ended = dc.EndDoc();
                }
                return (ended ? "told as written; " : "") + LeftIn(disk) + LeftIn(elsewhere);
            },
            &status);
        if (status == testsupport::No_Namespace) GTEST_SKIP() << "no mount namespace here";
        EXPECT_EQ(faults, std::string());
    }
}

// Grain the writer cannot make smaller: some 3 MB of PDF.
void DrawGrain(DeviceContext& dc) {
    std::vector<std::uint32_t> grain(1000 * 1000);
    std::uint32_t seed = 7;
    for (std::uint32_t& pixel : grain) pixel = 0xFF000000u | ((seed = seed * 1664525u + 1013904223u) >> 8);
    dc.StretchPixels(Rect{100, 100, 1100, 1100}, grain.data(), 1000, 1000, false);
}

// A work document (a print job's PDF) whose work folder's disk fills up
// goes on in the system's temporary folder with its work files, whichever
// fills the disk first, the writer's pages or a painting: it is written
// whole there, and nothing is left in either folder once it goes.
TEST_F(PdfSurfaceTest, AWorkDocumentGoesOnWithItsWorkFilesWhereTheirDiskFills) {
    const auto disk = dir_ / "disk", temp = dir_ / "temp";
    for (const bool pages_first : {true, false}) {
        SCOPED_TRACE(pages_first ? "the pages fill the disk" : "a painting fills the disk");
        for (const auto& folder : {disk, temp}) {
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
        }
        int status = 0;
        const std::optional<std::string> faults = testsupport::forked_findings(
            dir_ / "faults",
            [&]() -> std::string {
                if (!testsupport::see_small_disk(disk, std::size_t{1} << 20)) ::_exit(testsupport::No_Namespace);
                ::setenv("TMPDIR", temp.c_str(), 1);
                std::string found;
                {
                    const std::unique_ptr<PdfSurface> surface = PdfSurface::WorkDocument(600, true, disk.string());
                    DeviceContext dc(*surface);
                    if (!dc.StartPage()) return "no page";
                    if (pages_first) DrawGrain(dc);
                    if (!dc.DrawPainted(Rect{1200, 100, 1800, 700}, PaintedPage(600, 2 << 20, 1))) return "no painting";
                    if (!pages_first) DrawGrain(dc);
                    if (!dc.EndDoc()) return "not written";
                    const std::filesystem::path pdf = surface->Path();
                    if (pdf.parent_path().parent_path() != temp) found += "written in " + pdf.string() + "; ";
                    if (!surface->FullDisk().empty()) found += "a full disk told; ";
                    const testsupport::ProcessResult check = testsupport::run({"qpdf", "--check", pdf.string()});
                    if (check.exit_code != 0) found += check.out;
                    std::istringstream images(testsupport::run({"pdfimages", "-list", pdf.string()}).out);
                    bool grain = false;
                    for (std::string line; std::getline(images, line);) {
                        std::istringstream fields(line);
                        std::string page, number, type, width, height;
                        fields >> page >> number >> type >> width >> height;
                        grain |= type == "image" && width == "1000" && height == "1000";
                    }
                    if (!grain) found += "no grain; ";
                }
                return found + LeftIn(disk) + LeftIn(temp);
            },
            &status);
        if (status == testsupport::No_Namespace) GTEST_SKIP() << "no mount namespace here";
        EXPECT_EQ(faults, std::string());
    }
}

// A work document needs room for its paintings once, not twice: each
// painting's work file goes as the document written again takes it in, so
// a disk that holds the paintings and a little more, but not the paintings
// beside their full copy, takes a document of four (the work files can go
// on nowhere else). Every painting is its form in the document, and
// nothing is left once it goes.
TEST_F(PdfSurfaceTest, AWorkDocumentNeedsRoomForItsPaintingsOnce) {
    constexpr int kPaintings = 4;
    constexpr std::size_t kPainting = std::size_t{2} << 20;
    const auto disk = dir_ / "disk";
    std::filesystem::create_directories(disk);
    int status = 0;
    const std::optional<std::string> faults = testsupport::forked_findings(
        dir_ / "faults",
        [&]() -> std::string {
            if (!testsupport::see_small_disk(disk, kPaintings * kPainting * 3 / 2)) ::_exit(testsupport::No_Namespace);
            ::setenv("TMPDIR", disk.c_str(), 1);
            std::string found;
            {
                const std::unique_ptr<PdfSurface> surface = PdfSurface::WorkDocument(600, true, disk.string());
                DeviceContext dc(*surface);
                if (!dc.StartPage()) return "no page";
                for (int n = 0; n < kPaintings; ++n) {
                    const Rect box{100 + n * 700, 100, 700 + n * 700, 700};
                    if (!dc.DrawPainted(box, PaintedPage(600, kPainting, n + 1)))
                        return "painting " + std::to_string(n);
                }
                if (!dc.EndDoc()) return "not written: " + LeftIn(disk);
                const std::string pdf = surface->Path();
                const testsupport::ProcessResult forms = testsupport::run_python(
                    "import sys, fitz\ndoc = fitz.open(sys.argv[1])\n"
                    "print(sum(1 for x in range(1, doc.xref_length()) if doc.xref_get_key(x, 'Subtype')[1] == "
                    "'/Form'))\n",
                    {pdf});
                if (forms.out != std::to_string(kPaintings) + "\n") found += "forms: " + forms.out + "; ";
                const testsupport::ProcessResult check = testsupport::run({"qpdf", "--check", pdf});
                if (check.exit_code != 0) found += check.out;
            }
            return found + LeftIn(disk);
        },
        &status);
    if (status == testsupport::No_Namespace) GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(faults, std::string());
}

}  // namespace

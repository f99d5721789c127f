// Barcodes, PDF417 and QR objects drawn through the page protocol on
// images and read back by independent decoders: zbarimg and zxing-cpp's
// ZXingReader for the 1-D symbologies and PDF417, zint's dump for the
// postal customer barcode's bar kinds.

#include <gtest/gtest.h>

#include <QImage>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/model/core/byte_buffer.h"
#include "engine/model/form/fv_font_desc.h"
#include "engine/model/symbols/barcode_modules_pdf.h"
#include "engine/model/symbols/barcode_modules_qr.h"
#include "engine/model/symbols/fv_barcode.h"
#include "engine/model/symbols/fv_macro_pdf.h"
#include "engine/model/symbols/fv_pdf417.h"
#include "engine/model/symbols/fv_qr.h"
#include "engine/render/form_renderer.h"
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

// A symbology of one dimension, what it encodes and what each decoder reads.
struct OneDimensional {
    const char* name;
    std::int32_t type;
    const char* data;
    const char* zbar;   // what zbarimg reads
    const char* zxing;  // what ZXingReader reads
};

const OneDimensional kOneDimensional[] = {
    {"Code39", fv::kBarcodeCode39, "ORV-123", "ORV-123", "ORV-123"},
    // Neither decoder expands full ASCII: both give the symbol's characters.
    {"Code39FullAscii", fv::kBarcodeCode39FullAscii, "Ab-1/z", "A+B-1/O+Z", "A+B-1/O+Z"},
    {"Jan13", fv::kBarcodeJan13, "490123456789", "4901234567894", "4901234567894"},
    {"Jan8", fv::kBarcodeJan8, "4901234", "49012347", "49012347"},
    {"Itf", fv::kBarcodeItf, "12345678", "12345678", "12345678"},
    // zxing leaves out the start and stop characters.
    {"Nw7", fv::kBarcodeNw7, "A1234B", "A1234B", "1234"},
    {"Code128", fv::kBarcodeCode128, "Hello World 12345678", "Hello World 12345678", "Hello World 12345678"},
    {"Ean128", fv::kBarcodeEan128, "0104912345123459", "0104912345123459", "0104912345123459"},
    {"UpcA", fv::kBarcodeUpcA, "03600029145", "036000291452", "036000291452"},
    {"UpcE", fv::kBarcodeUpcE, "0123456", "01234565", "01234565"},
};

// Named in a test's parameter by its test's name.
void PrintTo(const OneDimensional& symbology, std::ostream* out) { *out << symbology.name; }

// A test for each symbology: each draws eight pages and reads every one
// with two decoders, which on a busy machine takes a while.
class OneDimensionalCodes : public Codes, public ::testing::WithParamInterface<OneDimensional> {};

INSTANTIATE_TEST_SUITE_P(EverySymbology, OneDimensionalCodes, ::testing::ValuesIn(kOneDimensional),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(OneDimensionalCodes, DecodeAtBothResolutionsInEveryDirection) {
    const OneDimensional& c = GetParam();
    for (const int dpi : {300, 600}) {
        for (int direction = 1; direction <= 4; ++direction) {
            const std::string name = std::to_string(c.type) + "-" + std::to_string(dpi) + "-" + std::to_string(direction);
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

// The bar kinds of zint's dump: three rows of bits (ascender, tracker,
// descender), bars in the even columns; 1 full, 2 upper, 3 lower, 4 tracker.
std::string ZintKinds(const std::string& data) {
    const auto dump = testsupport::run({"zint", "--barcode=JAPANPOST", "--dump", "-d", data});
    std::vector<std::string> rows;
    std::string row;
    for (const char c : dump.out + "\n") {
        if (c == '\n') {
            if (!row.empty()) rows.push_back(row);
            row.clear();
        } else if (std::isxdigit(static_cast<unsigned char>(c))) {
            const int v = std::stoi(std::string(1, c), nullptr, 16);
            for (int b = 3; b >= 0; --b) row += (v >> b) & 1 ? '1' : '0';
        }
    }
    if (rows.size() != 3) return "zint: " + dump.out;
    std::string kinds;
    for (std::size_t col = 0; col < rows[0].size(); col += 2) {
        const bool top = rows[0][col] == '1', tracker = rows[1][col] == '1', bottom = rows[2][col] == '1';
        if (!tracker) break;
        kinds += top && bottom ? '1' : top ? '2' : bottom ? '3' : '4';
    }
    return kinds;
}

// The kinds of the bars drawn across one column band, read from the image:
// where each bar begins and ends against the span of the full bars.
std::string DrawnKinds(Page& page, int y0, int y1, int width) {
    struct Bar {
        int top, bottom;
    };
    std::vector<Bar> bars;
    bool in_bar = false;
    for (int x = 0; x < width; ++x) {
        int top = -1, bottom = -1;
        for (int y = y0; y < y1; ++y) {
            if (page.at(x, y) != rendertest::kWhite) {
                if (top < 0) top = y;
                bottom = y;
            }
        }
        if (top >= 0 && !in_bar) bars.push_back({top, bottom});
        in_bar = top >= 0;
    }
    int full_top = y1, full_bottom = y0;
    for (const Bar& b : bars) {
        full_top = std::min(full_top, b.top);
        full_bottom = std::max(full_bottom, b.bottom);
    }
    std::string kinds;
    for (const Bar& b : bars) {
        const bool top = b.top <= full_top + 1, bottom = b.bottom >= full_bottom - 1;
        kinds += top && bottom ? '1' : top ? '2' : bottom ? '3' : '4';
    }
    return kinds;
}

TEST_F(Codes, CustomerBarcodeBarsMatchZint) {
    for (const std::string data : {"15400233-16-4-205", "2630023-3-30-8-403", "1-2A-3B"}) {
        SCOPED_TRACE(data);
        CodePage p(600, 100);
        auto barcode = std::make_unique<fv::FvBarcode>();
        barcode->BarcodeType = fv::kBarcodeCustomer;
        barcode->SetType(fv::kBarcodeCustomer);
        barcode->Width = 90 * kMm;
        barcode->Height = 4 * kMm;
        barcode->Data = data;
        PlaceAt(*barcode, 5 * kMm);
        p.page.Add(std::move(barcode));
        p.page.Render();
        Save(p.page, "customer");
        EXPECT_EQ(DrawnKinds(p.page, 0, 30 * 600 / 25, 100 * 600 * 10 / 254), ZintKinds(data));
    }
}

TEST_F(Codes, PagesAtHalfScaleKeepEveryBar) {
    // A 300 dpi symbol drawn at 50 % on a 300 dpi work page: half as long
    // as at 100 %, and no bar thinner than one pixel, so that it still reads.
    int lengths[2] = {};
    for (const int scale : {100, 50}) {
        SCOPED_TRACE(scale);
        Page page(900, 300, 300);
        page.layer().PrintDpiX = page.layer().PrintDpiY = 300;
        auto barcode = std::make_unique<fv::FvBarcode>();
        barcode->BarcodeType = fv::kBarcodeCode128;
        barcode->SetType(fv::kBarcodeCode128);
        barcode->Width = 60 * kMm;
        barcode->Height = 15 * kMm;
        barcode->Data = "ORVANE-0001";
        PlaceAt(*barcode, 10 * kMm);
        page.Add(std::move(barcode));
        fv::PageRenderOptions options;
        options.scale_percent = scale;
        page.Render(options);
        const std::string png = Save(page, "scale" + std::to_string(scale));
        EXPECT_EQ(Zbar(png), "ORVANE-0001");
        const std::string row = page.row(12 * 300 * 10 / 254 * scale / 100, 0, 900, rendertest::Rgb(0));
        const auto first = row.find('#'), last = row.rfind('#');
        ASSERT_NE(first, std::string::npos);
        lengths[scale == 100 ? 0 : 1] = static_cast<int>(last - first + 1);
    }
    EXPECT_NEAR(lengths[1], lengths[0] / 2.0, 2.0);
}

TEST_F(Codes, PlaceholdersStandInBeforeTheLayerResolutionIsKnown) {
    // Without a layer resolution every symbol draws its placeholder: ink
    // inside its box and nothing outside.
    Page page(400, 400, 300);
    page.layer().PrintDpiX = page.layer().PrintDpiY = 0;
    auto add = [&](std::unique_ptr<fv::FvObject> object, int x, int y) -> fv::FvObject& {
        object->StartX = page.px(x);
        object->StartY = page.px(y);
        return page.Add(std::move(object));
    };
    auto customer = std::make_unique<fv::FvBarcode>();
    customer->BarcodeType = fv::kBarcodeCustomer;
    customer->SetType(fv::kBarcodeCustomer);
    customer->StandardSize = 0;
    customer->Width = page.px(150);
    customer->Height = page.px(30);
    auto code39 = std::make_unique<fv::FvBarcode>();
    code39->Width = page.px(150);
    code39->Height = page.px(40);
    auto pdf = std::make_unique<fv::FvPdf417>();
    pdf->Width = page.px(150);
    pdf->Height = page.px(60);
    auto qr = std::make_unique<fv::FvQR>();
    qr->Width = page.px(90);
    qr->Height = page.px(90);
    fv::FvObject* objects[] = {&add(std::move(customer), 20, 20), &add(std::move(code39), 20, 80),
                               &add(std::move(pdf), 20, 150), &add(std::move(qr), 250, 20)};
    // A renderer that was never told a layer resolution.
    fv::CFormRenderer renderer(0, false, false);
    renderer.Begin(page.dc(), fv::kDisplayValues, &page.form(), 100, 0);
    renderer.SetPageOrigin(fv::Point{});
    for (fv::FvObject* object : objects) renderer.DrawObject(*object);
    Save(page, "placeholders");
    const QRgb black = rendertest::Rgb(0);
    int inside_total = 0;
    for (fv::FvObject* object : objects) {
        fv::Rect r = object->GetRect(false);
        r.Normalize();
        const QRect box(r.left * 300 / 1440000, r.top * 300 / 1440000, r.Width() * 300 / 1440000,
                        r.Height() * 300 / 1440000);
        const int inside = page.countIn(box, black);
        EXPECT_GT(inside, box.width() * box.height() / 10) << object->GetObjectType();
        inside_total += page.countIn(box.adjusted(-1, -1, 1, 1), black);  // edges may round outwards
    }
    EXPECT_EQ(page.count(black), inside_total) << "nothing outside the boxes";
}

TEST_F(Codes, MacroAndDividedPlaceholdersBringTheirLabelFont) {
    // The labels "MACRO" and "分割" are texts in "ＭＳ ゴシック", which joins
    // the form's font table once, numbered by its place.
    Page page(300, 300, 300);
    auto macro = std::make_unique<fv::FvMacroPdf>();
    macro->Width = page.px(200);
    macro->Height = page.px(60);
    auto divided = std::make_unique<fv::FvQR>();
    divided->StartY = page.px(100);
    divided->Width = divided->Height = page.px(90);
    divided->Divide = 1;
    divided->ChildList = {"Q2"};
    fv::FvObject* objects[] = {&page.Add(std::move(macro)), &page.Add(std::move(divided))};
    const std::size_t fonts_before = page.form().Fonts.size();
    fv::CFormRenderer renderer(0, false, false);
    renderer.Begin(page.dc(), fv::kDisplayValues, &page.form(), 100, 0);
    renderer.SetPageOrigin(fv::Point{});
    for (fv::FvObject* object : objects) renderer.DrawObject(*object);
    ASSERT_EQ(page.form().Fonts.size(), fonts_before + 1);
    const fv::FvFontDesc& font = *page.form().Fonts.back();
    EXPECT_EQ(font.FontName, "ＭＳ ゴシック");
    EXPECT_EQ(font.FontNo, static_cast<std::int32_t>(fonts_before));
    EXPECT_EQ(font.CharacterSet, 128);
    EXPECT_EQ(font.PitchAndFamily, 17);
    EXPECT_EQ(page.count(rendertest::Rgb(0)) > 0, true) << "the placeholders themselves";
}

TEST_F(Codes, Pdf417AndQRObjectsAreRealSymbols) {
    fv::CFvBarPdfModule::MarkLoaded();
    fv::CFvBarQRModule::MarkLoaded();
    CodePage p(600, 70);
    auto pdf = std::make_unique<fv::FvPdf417>();
    pdf->Width = 50 * kMm;
    pdf->Height = 20 * kMm;
    pdf->Data = fv::CByteBuffer(std::string_view("ORVANE PDF417 0123456789"));
    PlaceAt(*pdf, 5 * kMm);
    p.page.Add(std::move(pdf));
    auto qr = std::make_unique<fv::FvQR>();
    qr->Width = qr->Height = 25 * kMm;
    qr->Data = fv::CByteBuffer(std::string_view("https://orvane.example/order/123"));
    qr->StartX = 5 * kMm;
    qr->StartY = 35 * kMm;
    p.page.Add(std::move(qr));
    p.page.Render();
    const std::string png = Save(p.page, "symbols");
    const std::string zxing = Trimmed(testsupport::run({"ZXingReader", "-1", png}).out);
    EXPECT_NE(zxing.find("ORVANE PDF417 0123456789"), std::string::npos) << zxing;
    EXPECT_NE(zxing.find("https://orvane.example/order/123"), std::string::npos) << zxing;
    EXPECT_EQ(testsupport::run({"zbarimg", "-q", "--raw", "-Sdisable", "-Sqrcode.enable", png}).out,
              "https://orvane.example/order/123\n");
    fv::CFvBarPdfModule::Unload();
    fv::CFvBarQRModule::Unload();
}

// A symbol that a macro PDF417 names as its member while naming no group
// itself is encoded with the group and then drawn on its own: both show,
// and what the group's encoding gave the member is handed back (under the
// address sanitizer a leak fails the test).
TEST_F(Codes, AMemberThatNamesNoGroupIsDrawnOnItsOwnToo) {
    fv::CFvBarPdfModule::MarkLoaded();
    CodePage p(300, 70);
    auto macro = std::make_unique<fv::FvMacroPdf>();
    macro->Name = "PDF1";
    macro->Width = 50 * kMm;
    macro->Height = 20 * kMm;
    macro->Data = fv::CByteBuffer(std::string_view("ORVANE MACRO PDF417"));
    macro->ChildList = {"PDF2"};
    PlaceAt(*macro, 5 * kMm);
    p.page.Add(std::move(macro));
    auto member = std::make_unique<fv::FvPdf417>();
    member->Name = "PDF2";
    member->Width = 50 * kMm;
    member->Height = 20 * kMm;
    member->Data = fv::CByteBuffer(std::string_view("ORVANE MEMBER"));
    member->StartX = 5 * kMm;
    member->StartY = 40 * kMm;
    p.page.Add(std::move(member));
    p.page.Render();
    const int dots_per_mm = 300 * 10 / 254;
    EXPECT_GT(
        p.page.countIn(QRect(5 * dots_per_mm, 5 * dots_per_mm, 50 * dots_per_mm, 20 * dots_per_mm), qRgb(0, 0, 0)),
        1000);
    EXPECT_GT(
        p.page.countIn(QRect(5 * dots_per_mm, 40 * dots_per_mm, 50 * dots_per_mm, 20 * dots_per_mm), qRgb(0, 0, 0)),
        1000);
    fv::CFvBarPdfModule::Unload();
}

// Draws `qr` alone on a new page `dpi` dots to the inch and 70 mm square;
// the object comes back out of the page afterwards.
QImage DrawAlone(std::unique_ptr<fv::FvQR>& qr, int dpi) {
    CodePage p(dpi, 70);
    p.page.Add(std::move(qr));
    p.page.Render();
    QImage image = p.page.image().copy();
    qr.reset(static_cast<fv::FvQR*>(p.page.layer().Objects.back().release()));
    p.page.layer().Objects.pop_back();
    return image;
}

// A symbol drawn again paints what it painted before only while nothing it
// depends on has changed: after each change it looks exactly like a symbol
// with the same properties drawn for the first time.
TEST_F(Codes, AQRSymbolDrawnAgainFollowsEveryChangeToWhatItDependsOn) {
    fv::CFvBarQRModule::MarkLoaded();
    auto qr = std::make_unique<fv::FvQR>();
    qr->Width = qr->Height = 25 * kMm;
    qr->StartX = qr->StartY = 35 * kMm;  // room for every direction
    qr->Data = fv::CByteBuffer(std::string_view("https://orvane.example/order/1"));
    DrawAlone(qr, 600);

    qr->Data = fv::CByteBuffer(std::string_view("https://orvane.example/order/2"));
    QImage previous = DrawAlone(qr, 600);
    const std::string png = (dir_ / "changed-data.png").string();
    previous.save(QString::fromStdString(png));
    EXPECT_EQ(testsupport::run({"zbarimg", "-q", "--raw", "-Sdisable", "-Sqrcode.enable", png}).out,
              "https://orvane.example/order/2\n");

    struct Change {
        const char* what;
        int dpi;
        void (*apply)(fv::FvQR&);
    };
    const Change changes[] = {
        {"data", 600, [](fv::FvQR& q) { q.Data = fv::CByteBuffer(std::string_view("ORVANE 3")); }},
        {"size", 600, [](fv::FvQR& q) { q.Width = q.Height = 30 * kMm; }},
        {"error correction", 600, [](fv::FvQR& q) { q.EccLevel = 3; }},
        {"mask", 600, [](fv::FvQR& q) { q.Mask = 5; }},
        {"model", 600, [](fv::FvQR& q) { q.Model = 0; }},
        {"direction", 600, [](fv::FvQR& q) { q.Direction = 2; }},
        {"ink correction", 600, [](fv::FvQR& q) { q.CorrectWidth = 3; }},
        {"colour", 600, [](fv::FvQR& q) { q.FillColor = 0xFF0000; }},
        {"position", 600, [](fv::FvQR& q) { q.StartX += 2 * kMm; }},
        {"resolution", 300, [](fv::FvQR&) {}},
        {"nothing", 300, [](fv::FvQR&) {}},
    };
    for (const Change& change : changes) {
        change.apply(*qr);
        const QImage again = DrawAlone(qr, change.dpi);
        std::unique_ptr<fv::FvQR> fresh(static_cast<fv::FvQR*>(qr->Clone().release()));
        fresh->PaintRecord.Clear();
        EXPECT_EQ(again, DrawAlone(fresh, change.dpi)) << change.what;
        if (std::string(change.what) != "nothing") {
            EXPECT_NE(again, previous) << change.what;
        }
        previous = again;
    }

    // Data read from a file: new contents of the same file are a new symbol.
    const std::filesystem::path file = dir_ / "data.txt";
    testsupport::write_file(file, "ORVANE FILE 1");
    qr = std::make_unique<fv::FvQR>();
    qr->Width = qr->Height = 25 * kMm;
    qr->StartX = qr->StartY = 5 * kMm;
    qr->DataType = fv::kQRDataFile;
    qr->Data = fv::CByteBuffer(file.string());
    DrawAlone(qr, 300);
    testsupport::write_file(file, "ORVANE FILE 2");
    DrawAlone(qr, 300).save(QString::fromStdString(png));
    EXPECT_EQ(testsupport::run({"zbarimg", "-q", "--raw", "-Sdisable", "-Sqrcode.enable", png}).out, "ORVANE FILE 2\n");
    fv::CFvBarQRModule::Unload();
}

}  // namespace

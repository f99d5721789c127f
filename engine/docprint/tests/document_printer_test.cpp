// Stored documents drawn by the document printer: every page on a
// printer's PDF pages read back by PyMuPDF (values, boxes, lines, the blank
// page of the layer rule, the page's own objects), on images, the one-page
// cache, the page settings, clip-box culling on screens only, the device
// context's state afterwards, and the printer identification that
// spool-manager forms with PDF417 symbols receive.

#include <gtest/gtest.h>

#include <QImage>

#include "engine/base/app_exception.h"
#include "engine/base/engine_strings.h"
#include "engine/docprint/document_printer.h"
#include "engine/docprint/printer_device_name.h"
#include "engine/docprint/tests/slip_document.h"
#include "engine/document/glyphs/ext_char_map.h"
#include "engine/document/page/document_page.h"
#include "engine/document/records/doc_user_header.h"
#include "engine/model/core/temp_file_list.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/symbols/barcode_modules_pdf.h"
#include "engine/model/tests/interchange_test_support.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/image_surface.h"
#include "platform/gdi/pdf_surface.h"
#include "platform/registry/registry.h"
#include "platform/system/file_version_info.h"
#include "testsupport/testsupport.h"

// What the PDF417 module answers as its file version while the engine's own
// encoder stands in for it (the program's version).
FV_MODULE_VERSION_INFO("FileVersion=1.0.0.1")

namespace fv {
namespace {

namespace gdi = platform::gdi;
using docprinttest::ObjectNamed;
using testing::AppExceptionOf;

constexpr std::uint16_t kDriverVersion = 0x1A3;
constexpr const char* kIdentification = "1.0.0.1 CFG01a3 DRV";

// The built-in PDF417 encoder bound as the module for the test's life.
class Pdf417Module {
public:
    Pdf417Module() { CFvBarPdfModule::MarkLoaded(); }
    ~Pdf417Module() {
        while (CFvBarPdfModule::IsLoaded()) CFvBarPdfModule::Unload();
    }
};

// Runs a PyMuPDF script on the PDF; the script raises on a mismatch.
void ExpectPdf(const std::string& pdf, const std::string& checks) {
    const std::string script = "import sys, fitz\ndoc = fitz.open(sys.argv[1])\n" + checks + "\nprint('ok')\n";
    const testsupport::ProcessResult r = testsupport::run_python(script, {pdf});
    EXPECT_EQ(r.exit_code, 0) << r.out;
}

// Dark pixels inside the area.
int Ink(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += qGray(image.pixel(x, y)) < 128;
    return n;
}

class DocumentPrinterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { docprinttest::EnsureGuiApplication(); }

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // A printer opened on a new slip document of the header kind.
    std::unique_ptr<CDocumentPrinter> OpenSlip(std::int32_t kind = kDocumentHeaderNormal) {
        const std::string path = Path(kind == kDocumentHeaderNormal ? "slip.cid" : "slip.sld");
        docprinttest::SlipOptions options;
        options.kind = kind;
        docprinttest::WriteSlipDocument(path, temp_files, options);
        auto printer = std::make_unique<CDocumentPrinter>();
        printer->SetHeaderKind(kind);
        printer->SetTempFileList(&temp_files);
        printer->SetDriverVersion(kDriverVersion);
        printer->SetDriverName("DRV");
        printer->SetDriverConfigName("CFG");
        printer->Open(path);
        return printer;
    }

    // Every page on a PDF page of A4; a printing surface stands for a printer.
    void PrintToPdf(CDocumentPrinter& printer, const std::string& pdf, bool printing, const gdi::Rect* clip = nullptr) {
        gdi::PdfSurface surface(pdf, 600, printing);
        surface.SetPageLayout(gdi::PageLayout{210, 297});
        gdi::DeviceContext dc(surface);
        for (std::int32_t n = 1; n <= printer.GetPageCount(); ++n) {
            ASSERT_TRUE(dc.StartPage());
            if (clip) dc.SelectClipRect(clip);
            printer.DrawPage(dc, n, Point{}, 100);
            ASSERT_TRUE(dc.EndPage());
        }
        ASSERT_TRUE(dc.EndDoc());
    }

    testsupport::TempDir dir{"docprint"};
    std::string folder = dir.path().string();
    CTempFileList temp_files{&folder};
};

TEST_F(DocumentPrinterTest, PrinterIdentificationGoesOnlyIntoSpoolManagerFormsWithPdf417) {
    EXPECT_EQ(FormatPrinterDeviceName("1.0.0.1", "CFG", kDriverVersion, "DRV"), kIdentification);
    EXPECT_EQ(FormatPrinterDeviceName("", "", 0xFFFF, ""), " ffff ");

    const struct {
        const char* what;
        std::int32_t kind;
        bool module_loaded;
        const char* change;  // what is done to the form first
        const char* field;   // the object that is read back
        const char* expected;
    } cases[] = {
        {"spool manager, PDF417 and the module", 1, true, "", "PrinterDeviceName", kIdentification},
        {"without the module its version is empty", 1, false, "", "PrinterDeviceName", " CFG01a3 DRV"},
        {"a normal document's form never", 0, true, "", "PrinterDeviceName", "stored"},
        {"a form without PDF417 keeps the field", 1, true, "no PDF417", "PrinterDeviceName", "stored"},
        {"the name is compared with its case", 1, true, "lower-case name", "printerdevicename", "stored"},
        {"only a text field takes it", 1, true, "data field of the name", "PrinterDeviceName", "stored"},
    };
    for (const auto& k : cases) {
        if (k.module_loaded) CFvBarPdfModule::MarkLoaded();
        std::unique_ptr<FvFedObject> form = docprinttest::LoadSlipForm(temp_files);
        dynamic_cast<FvField&>(ObjectNamed(*form, "PrinterDeviceName")).Value = "stored";
        const std::string change = k.change;
        if (change == "no PDF417") {
            FvObject& pdf = ObjectNamed(*form, "PDF1");
            form->RemoveObject(&pdf, pdf.Layer, false);
        } else if (change == "lower-case name") {
            ObjectNamed(*form, "PrinterDeviceName").Name = "printerdevicename";
        } else if (change == "data field of the name") {
            ObjectNamed(*form, "PrinterDeviceName").Name = "送り先";
            ObjectNamed(*form, "金額").Name = "PrinterDeviceName";
            dynamic_cast<FvField&>(ObjectNamed(*form, "PrinterDeviceName")).Value = "stored";
        }
        SetPrinterDeviceNameField(*form, k.kind, kDriverVersion, "DRV", "CFG");
        EXPECT_EQ(dynamic_cast<FvField&>(ObjectNamed(*form, k.field)).Value, k.expected) << k.what;
        while (CFvBarPdfModule::IsLoaded()) CFvBarPdfModule::Unload();
    }
}

// The whole document printed as the drawing control prints it, once as a
// normal and once as a spool-manager document, read back by PyMuPDF: the
// values where the form has its fields, the box and the line, the stamp,
// the blank page of the layer rule, the page's own text and the printer
// identification of the spool manager's form.
TEST_F(DocumentPrinterTest, EveryPagePrintsWithItsValuesBoxesAndLines) {
    Pdf417Module module;
    for (const std::int32_t kind : {kDocumentHeaderNormal, kDocumentHeaderSpoolManager}) {
        std::unique_ptr<CDocumentPrinter> printer = OpenSlip(kind);
        ASSERT_EQ(printer->GetPageCount(), 4);
        const std::string pdf = Path("printed-" + std::to_string(kind) + ".pdf");
        PrintToPdf(*printer, pdf, true);

        std::string checks = R"(
assert doc.page_count == 4, doc.page_count
pages = [doc[i] for i in range(4)]
texts = [' '.join(p.get_text().split()) for p in pages]
for p in pages:
    assert abs(p.rect.width - 595.3) < 1 and abs(p.rect.height - 841.9) < 1, p.rect
def near(a, b, tolerance=1.5):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))
def boxes(page):
    return [tuple(d['rect']) for d in page.get_drawings()]
for i, wanted in enumerate([['納品書', '12,800', '東京都港区芝公園', '山田花子 様'], [],
                            ['納品書', '55,000', '横浜市中区', '特急'], ['納品書', '7,700', '大阪市北区']]):
    for w in wanted:
        assert w in texts[i], (i, w, texts[i])
# The frame of 4 x 1 inches at (0.5, 1) inch, the rule at 2.25 inches, the
# stamp's circle of 0.75 inch at (3.5, 1) inch; on every printed page.
for i in (0, 2, 3):
    found = boxes(pages[i])
    assert any(near(b, (36, 72, 324, 144)) for b in found), (i, found)
    assert any(near(b, (36, 162, 324, 162)) for b in found), (i, found)
    assert any(near(b, (252, 72, 306, 126)) for b in found), (i, found)
# Page 2 hides its stamp layer opaquely: nothing below it prints either.
assert texts[1].strip() == '' and boxes(pages[1]) == [], (texts[1], boxes(pages[1]))
assert '特急' not in texts[0] + texts[3]
)";
        checks += kind == kDocumentHeaderSpoolManager
                      ? "assert all('1.0.0.1 CFG01a3 DRV' in texts[i] for i in (0, 2, 3)), texts\n"
                      : "assert all('CFG' not in t for t in texts), texts\n";
        ExpectPdf(pdf, checks);
        const testsupport::ProcessResult text = testsupport::run({"pdftotext", "-f", "3", "-l", "3", pdf, "-"});
        EXPECT_NE(text.out.find("55,000"), std::string::npos) << text.out;
        EXPECT_NE(text.out.find("特急"), std::string::npos) << text.out;
    }
}

// On a screen's image at 100 dpi: the frame where the form has it (at the
// scale asked for, moved by the offset given), the blank page of the layer
// rule, and the page's own text only on its page.
TEST_F(DocumentPrinterTest, PagesOnAnImageAtTheScaleAskedFor) {
    std::unique_ptr<CDocumentPrinter> printer = OpenSlip();
    const auto draw = [&](std::int32_t page, int percent, Point offset = {}) {
        gdi::ImageSurface surface(827, 1169, 100, 100);
        {
            gdi::DeviceContext dc(surface);
            printer->DrawPage(dc, page, offset, percent);
            dc.EndDoc();
        }
        return surface.Image().convertToFormat(QImage::Format_RGB32);
    };
    const QImage first = draw(1, 100);
    // The frame's left edge at half an inch, its top at one inch.
    EXPECT_LT(qGray(first.pixel(50, 120)), 128);
    EXPECT_LT(qGray(first.pixel(150, 100)), 128);
    EXPECT_GT(qGray(first.pixel(150, 120)), 128);
    const QImage half = draw(1, 50);
    EXPECT_LT(qGray(half.pixel(25, 60)), 128);
    EXPECT_GT(qGray(half.pixel(50, 120)), 128);
    const QImage moved = draw(1, 100, Point{720000, 1440000});  // half an inch right, one down
    EXPECT_LT(qGray(moved.pixel(100, 220)), 128);
    EXPECT_GT(qGray(moved.pixel(50, 120)), 128);

    EXPECT_EQ(Ink(draw(2, 100), first.rect()), 0) << "the layer rule leaves page 2 blank";
    const QRect urgent(350, 50, 100, 40);  // where the page's own text stands
    EXPECT_EQ(Ink(first, urgent), 0);
    const QImage third = draw(3, 100);
    EXPECT_GT(Ink(third, urgent), 20);
}

// An external character's glyph: a filled square inside the cell, as a
// polygon of the glyph outline format (16.16 points, 3000 units to the em).
class SquareGlyphs : public CGlyphSource {
public:
    SquareGlyphs() {
        const auto u32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) data_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        const auto point = [&](int x, int y) {
            u32(static_cast<std::uint32_t>(x) << 16);
            u32(static_cast<std::uint32_t>(y) << 16);
        };
        data_.assign(20, 0);
        u32(16 + 4 + 3 * 8);  // the polygon's size
        u32(24);
        point(300, 300);
        data_.insert(data_.end(), {1, 0, 3, 0});  // lines to 3 points
        point(2700, 300);
        point(2700, 2700);
        point(300, 2700);
    }
    const std::uint8_t* GetGlyph(std::uint32_t, std::uint32_t, const std::string&, GlyphInfo& info) override {
        info = GlyphInfo{3, static_cast<std::uint32_t>(data_.size()), 3000, 3000};
        return data_.data();
    }
    void GetGlyphSize(std::uint32_t, std::uint32_t, const std::string&, std::uint32_t& s1, std::uint32_t& s2) override {
        s1 = s2 = 3000;
    }
    bool MustCopy() const override { return true; }

private:
    std::vector<std::uint8_t> data_;
};

// The document's own settings reach the page: its NullBlank mode (the
// quantity field, never filled, shows 0 or nothing) and its glyph map (the
// external character at the end of page 4's address is drawn from it).
TEST_F(DocumentPrinterTest, TheDocumentsNullBlankModeAndGlyphsReachThePage) {
    testsupport::ScopedRegistry registry;
    platform::registry::set_string(std::string(CEudcRanges::kRegistryKey), std::string(CEudcRanges::kValueName),
                                   "F040-F9FC");
    SquareGlyphs glyphs;
    const QRect quantity(300, 125, 40, 25);   // the field at 100 dpi
    const QRect last_char(133, 250, 20, 18);  // the sixth 12-point character of the address
    for (const bool blank_nulls : {false, true}) {
        const std::string path = Path("settings.cid");
        docprinttest::SlipOptions options;
        options.blank_nulls = blank_nulls;
        options.glyphs = &glyphs;
        docprinttest::WriteSlipDocument(path, temp_files, options);
        CDocumentPrinter printer;
        printer.SetTempFileList(&temp_files);
        printer.Open(path);
        ASSERT_NE(printer.GetDocument().GetExtCharMap(), nullptr);
        gdi::ImageSurface surface(827, 1169, 100, 100);
        {
            gdi::DeviceContext dc(surface);
            printer.DrawPage(dc, 4, Point{}, 100);
            dc.EndDoc();
        }
        const QImage page = surface.Image().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(Ink(page, quantity) == 0, blank_nulls) << "blank nulls " << blank_nulls;
        EXPECT_GT(Ink(page, last_char), 130) << "the square glyph, filled (a missing glyph's box has half the ink)";
    }
}

TEST_F(DocumentPrinterTest, OnePageIsKeptAndReadAgainOnlyAfterAnother) {
    std::unique_ptr<CDocumentPrinter> printer = OpenSlip();
    const auto amount = [](CDocumentPage& page) -> std::string& {
        return dynamic_cast<FvField&>(ObjectNamed(*page.PageForm, "金額")).Value;
    };
    EXPECT_EQ(printer->GetCachedPageNumber(), 0);
    CDocumentPage& third = printer->GetPage(3);
    EXPECT_EQ(amount(third), "55,000");
    // A mark on the kept page shows whether the page is read again.
    amount(third) = "marked";
    EXPECT_EQ(&printer->GetPage(3), &third);
    EXPECT_EQ(amount(printer->GetPage(3)), "marked") << "3, 3 reads page 3 once";
    EXPECT_EQ(amount(printer->GetPage(4)), "7,700");
    EXPECT_EQ(printer->GetCachedPageNumber(), 4);
    EXPECT_EQ(amount(printer->GetPage(3)), "55,000") << "3, 4, 3 reads page 3 again";

    EXPECT_EQ(AppExceptionOf([&] { printer->GetPage(5); }), kMsgPageNotFound);
    EXPECT_EQ(printer->GetCachedPageNumber(), 0) << "a page that fails to read is not kept";
    EXPECT_EQ(amount(printer->GetPage(1)), "12,800");

    // Every page carries a copy of the document's page settings.
    for (std::int32_t n = 1; n <= 4; ++n) {
        ASSERT_NE(printer->GetPageSettings(n), nullptr) << n;
        EXPECT_NE(printer->GetPageSettings(n), &printer->GetDocument().PageSettings()) << n;
        EXPECT_EQ(printer->GetPageSettings(n)->PaperSize, printer->GetDocument().PageSettings().PaperSize);
    }
    EXPECT_NE(printer->GetPageSettings(1), printer->GetPageSettings(2));
    EXPECT_EQ(printer->GetPageSettings(0), nullptr);
    EXPECT_EQ(printer->GetPageSettings(5), nullptr);
}

// The clip box covers the upper part of the page (to 1.5 inches): the
// title, the amount, the top of the frame and the stamp. A screen's context
// draws only the objects that reach into it; a printing context draws
// every visible object (its clipping still hides the rest on paper). The
// PDF page lists every path drawn, clipped or not.
TEST_F(DocumentPrinterTest, ScreensDrawOnlyWhatReachesIntoTheClipBox) {
    std::unique_ptr<CDocumentPrinter> printer = OpenSlip();
    const gdi::Rect upper{0, 0, 4960, 900};
    for (const bool printing : {false, true}) {
        const std::string pdf = Path(printing ? "printing.pdf" : "screen.pdf");
        PrintToPdf(*printer, pdf, printing, &upper);
        ExpectPdf(pdf, std::string(R"(
found = [tuple(round(v) for v in d['rect']) for d in doc[0].get_drawings()]
assert (36, 72, 324, 144) in found and (252, 72, 306, 126) in found, found
texts = doc[0].get_text()
assert '納品書' in texts and '12,800' in texts, texts
)") + (printing ? "assert (36, 162, 324, 162) in found, found\n" : "assert (36, 162, 324, 162) not in found, found\n"));
    }
}

TEST_F(DocumentPrinterTest, DeviceStateComesBackAfterAPageAndAfterAFailure) {
    std::unique_ptr<CDocumentPrinter> printer = OpenSlip();
    gdi::ImageSurface surface(200, 200, 50, 50);
    gdi::DeviceContext dc(surface);
    dc.SetViewportOrg(gdi::Point{7, 9});
    const gdi::LogPen pen{gdi::PS_DASH, 3, gdi::RGB(1, 2, 3)};
    dc.SelectPen(pen);
    dc.SetTextColor(gdi::RGB(4, 5, 6));
    const auto expect_unchanged = [&](const char* after) {
        EXPECT_EQ(dc.GetSaveLevel(), 0) << after;
        EXPECT_EQ(dc.GetViewportOrg(), (gdi::Point{7, 9})) << after;
        EXPECT_EQ(dc.GetPen().style, pen.style) << after;
        EXPECT_EQ(dc.GetPen().color, pen.color) << after;
        EXPECT_EQ(dc.GetTextColor(), gdi::RGB(4, 5, 6)) << after;
    };
    printer->DrawPage(dc, 1, Point{}, 100);
    expect_unchanged("a page");
    EXPECT_EQ(AppExceptionOf([&] { printer->DrawPage(dc, 7, Point{}, 100); }), kMsgPageNotFound);
    expect_unchanged("a page that failed");
}

TEST_F(DocumentPrinterTest, DocumentsThatCannotBeReadRaiseFromOpen) {
    CDocumentPrinter missing;
    EXPECT_EQ(AppExceptionOf([&] { missing.Open(Path("none.cid")); }), kMsgOpenDocumentFile);
    testsupport::write_file(dir / "text.cid", "not a document at all");
    CDocumentPrinter damaged;
    EXPECT_THROW(damaged.Open(Path("text.cid")), std::exception);
    EXPECT_EQ(damaged.GetPageCount(), 0);
}

}  // namespace
}  // namespace fv

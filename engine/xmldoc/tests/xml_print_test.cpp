// A stored XML document printed by the document printer, as the drawing
// control's PrintDocument and the viewer print it: each page draws exactly
// as the same page of its native twin.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include "engine/docprint/document_printer.h"
#include "engine/xmldoc/tests/long_text_document.h"
#include "engine/xmldoc/tests/twin_document.h"
#include "engine/xmldoc/tests/xml_test_support.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/image_surface.h"
#include "platform/gdi/pdf_surface.h"

namespace fv::testing {
namespace {

namespace gdi = platform::gdi;

// Pixels that are not white.
int Ink(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) != 0xFFFFFFFF;
    return n;
}

class XmlPrintTest : public XmlDocumentTest {
protected:
    static void SetUpTestSuite() {
        if (QCoreApplication::instance() != nullptr) return;
        static int argc = 1;
        static char name[] = "xmldoc_test";
        static char* argv[] = {name, nullptr};
        // Never destroyed: a static one is destroyed after the font database, and
        // with fonts registered at run time its destructor read freed memory.
        static QGuiApplication* app = new QGuiApplication(argc, argv);
        (void)app;
    }

    // The page on an A4 image at 100 dpi.
    QImage Draw(CDocumentPrinter& printer, std::int32_t page) {
        gdi::ImageSurface surface(827, 1169, 100, 100);
        {
            gdi::DeviceContext dc(surface);
            printer.DrawPage(dc, page, Point{}, 100);
            dc.EndDoc();
        }
        return surface.Image().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(XmlPrintTest, PagesDrawAsTheNativeTwinsPages) {
    WriteEveryElementTwin(Path("twin.cid"), temp_files_);
    CDocumentPrinter xml, twin;
    for (auto* printer : {&xml, &twin}) printer->SetTempFileList(&temp_files_);
    xml.Open(FixturePath("every_element.xml"));
    twin.Open(Path("twin.cid"));
    ASSERT_EQ(xml.GetPageCount(), 3);
    for (std::int32_t page = 1; page <= 3; ++page) {
        const QImage drawn = Draw(xml, page);
        const QImage expected = Draw(twin, page);
        EXPECT_TRUE(drawn == expected) << "page " << page;
        EXPECT_GT(Ink(drawn), 10) << "page " << page << " is blank";
    }
}

// A text field given two million characters (an entity of 100,000 used
// twenty times) prints what its box shows: the page holds the box's
// characters (the text outside the page counted too), not the thousands of
// lines beyond it.
TEST_F(XmlPrintTest, ALongTextPrintsWhatItsBoxShows) {
    const std::string path = Path("long.xml");
    testsupport::write_file(path, LongTextDocument(100'000, 20, false));
    CDocumentPrinter printer;
    printer.SetTempFileList(&temp_files_);
    printer.Open(path);
    ASSERT_EQ(printer.GetPageCount(), 1);
    const std::string pdf = Path("long.pdf");
    {
        gdi::PdfSurface surface(pdf, 600);
        gdi::DeviceContext dc(surface);
        surface.SetPageLayout(gdi::PageLayout{210, 297});
        ASSERT_TRUE(dc.StartPage());
        printer.DrawPage(dc, 1, Point{}, 100);
        ASSERT_TRUE(dc.EndPage());
        ASSERT_TRUE(dc.EndDoc());
    }
    const auto r = testsupport::run_python(R"(
import sys, fitz
doc = fitz.open(sys.argv[1])
page = doc[0]
print("".join(c["c"] for b in page.get_text("rawdict", flags=0)["blocks"]
              for l in b.get("lines", []) for s in l["spans"] for c in s["chars"]).count("x"))
)",
                                           {pdf});
    ASSERT_EQ(r.exit_code, 0) << r.out;
    // Seven lines of a dozen characters or so show in the inch square.
    EXPECT_GE(std::stoi(r.out), 49);
    EXPECT_LT(std::stoi(r.out), 400);
}

}  // namespace
}  // namespace fv::testing

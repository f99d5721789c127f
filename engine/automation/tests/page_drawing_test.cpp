// Page-only drawing through the form's dispatch interface: the drawing
// attributes with their defaults and refusals, the objects each call makes,
// and a page whose drawings are stored in an output document, read back,
// printed to a PDF page and found there by PyMuPDF.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cmath>

#include "engine/automation/cx_form.h"
#include "engine/automation/cx_layer.h"
#include "engine/automation/tests/fixture_support.h"
#include "engine/automation/tests/test_host.h"
#include "engine/base/units.h"
#include "engine/docprint/document_printer.h"
#include "engine/document/file/document_file.h"
#include "engine/document/page/document_page.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/objects/fv_arc.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_line.h"
#include "engine/model/objects/fv_polygon.h"
#include "engine/model/objects/fv_text.h"
#include "engine/model/symbols/fv_barcode.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/pdf_surface.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

using platform::automation::Dispatch;
using platform::automation::Ref;
using platform::automation::Variant;
using testing::ErrorOf;

constexpr std::int32_t kMm = 56693;  // form units of a millimetre (1/100 mm: 566.93)

void EnsureGuiApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    static int argc = 1;
    static char name[] = "page_drawing_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: a static one is destroyed after the font database, and
    // with fonts registered at run time its destructor read freed memory.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

std::vector<Variant> Args(std::initializer_list<Variant> values) { return values; }

class PageDrawing : public ::testing::Test {
protected:
    // The drawings go to the fixture's layer in AP mode (the front-most
    // layer, active when the form opens, is in LP mode).
    PageDrawing() {
        EnsureGuiApplication();
        form_ = host_.OpenForm(testing::FixtureFormPath());
        form_->put("ActiveLayer", Variant(Layer("本文")));
    }
    Ref<Dispatch> Layer(const std::string& name) {
        return form_->get("FvLayers").to_dispatch()->get("Item", {Variant(name)}).to_dispatch();
    }
    Variant Call(const std::string& name, std::vector<Variant> args = {}) { return form_->call(name, args); }
    // The objects the calls added for the next page, on the active layer.
    std::vector<std::unique_ptr<FvObject>>& Drawn() { return form_->ActiveLayer()->PageObjects(); }
    template <class T>
    T& Last() {
        return dynamic_cast<T&>(*Drawn().back());
    }

    testing::TestHost host_;
    Ref<CXForm> form_;
};

TEST_F(PageDrawing, AttributesStartAtTheirDefaultsAndTakeTheHostsValues) {
    const DrawAttributes defaults;
    EXPECT_EQ(form_->Attributes(), defaults);
    EXPECT_EQ(defaults.zen_face, "ＭＳ 明朝");

    host_.unit = kUnitPoint100;  // font sizes as they are
    Call("SetLine", Args({Variant(3), Variant(20), Variant(0x0000FF)}));
    Call("SetFillPattern", Args({Variant(1), Variant(0x00FF00)}));
    Call("SetBackColor", Args({Variant(0x00C0C0C0)}));
    Call("SetDirection", Args({Variant(2)}));
    Call("SetFont", Args({Variant(1000), Variant(1200), Variant(300), Variant("ＭＳ ゴシック"), Variant(true),
                          Variant(false), Variant(1), Variant(6)}));
    Call("SetTextAttribute", Args({Variant(0), Variant(2)}));
    Call("SetTextAttribute", Args({Variant(9), Variant(400)}));
    Call("SetBarcodeAttribute", Args({Variant(3), Variant(7)}));
    Call("SetBarcodeAttribute", Args({Variant(13), Variant(0x123456)}));
    Call("SetEndArrowType", Args({Variant(1)}));
    Call("SetEndArrowLength", Args({Variant(2)}));

    const DrawAttributes& a = form_->Attributes();
    EXPECT_EQ(a.line_style, 3);  // dot
    EXPECT_EQ(a.line_width, 20 * 200);
    EXPECT_EQ(a.line_color, 0x0000FFu);
    EXPECT_EQ(a.fill_pattern, 1);
    EXPECT_EQ(a.back_color, 0x00C0C0C0u);
    EXPECT_EQ(a.direction, 2);  // top to bottom
    // One face for both fonts (the form's font 1); half the width and pitch
    // for the half-width font.
    EXPECT_EQ(a.zen_font_id, 1);
    EXPECT_EQ(a.han_font_id, 1);
    EXPECT_EQ(a.zen_width, 1000);
    EXPECT_EQ(a.han_width, 500);
    EXPECT_EQ(a.han_height, 1200);
    EXPECT_EQ(a.zen_pitch, 300 * 200);
    EXPECT_EQ(a.han_pitch, 150 * 200);
    EXPECT_EQ(a.bold, 1);
    EXPECT_EQ(a.delete_line, 1);
    EXPECT_EQ(a.under_line, 7);  // double
    EXPECT_EQ(a.alignment, 3);   // centre
    EXPECT_EQ(a.line_pitch, 400 * 200);
    EXPECT_EQ(a.bar_sizes[3], 7);
    EXPECT_EQ(a.barcode_color, 0x123456u);  // not translated
    EXPECT_EQ(a.end_arrow_type, 1);
    EXPECT_EQ(a.end_arrow_length, 5);
}

TEST_F(PageDrawing, ARefusedValueRaisesItsMessageAndChangesNothing) {
    const struct {
        std::string member;
        std::vector<Variant> args;
        std::uint32_t scode;
        std::uint32_t message;
    } cases[] = {
        {"SetLine", {Variant(9), Variant(10), Variant(0)}, 0x800A0005, 20014},
        {"SetLine", {Variant(1), Variant(-10), Variant(0)}, 0x800A017C, 20040},
        {"SetFillPattern", {Variant(99), Variant(0)}, 0x800A0005, 20015},
        {"SetDirection", {Variant(4)}, 0x800A0005, 20010},
        {"SetHanFont", {Variant(100), Variant(100), Variant(100), Variant("No Such Face")}, 0x800A017C, 20018},
        {"SetFont",
         {Variant(100), Variant(100), Variant(100), Variant("ＭＳ 明朝"), Variant(false), Variant(false), Variant(8),
          Variant(0)},
         0x800A0005,
         20021},
        {"SetTextAttribute", {Variant(14), Variant(0)}, 0x800A0005, 20027},
        {"SetTextAttribute", {Variant(1), Variant(5)}, 0x800A0005, 20024},
        {"SetTextAttribute", {Variant(13), Variant(6)}, 0x800A0005, 21043},
        {"SetBarcodeAttribute", {Variant(9), Variant(0)}, 0x800A0005, 20041},
        {"SetBarcodeAttribute", {Variant(8), Variant(4)}, 0x800A0005, 20022},
        {"SetBarcodeAttribute", {Variant(14), Variant(0)}, 0x800A0005, 20027},
        {"SetPolygonType", {Variant(4)}, 0x800A017C, 21033},
        {"SetStartArrowType", {Variant(6)}, 0x800A017C, 21037},
        {"SetEndArrowExtent", {Variant(3)}, 0x800A017C, 21040},
        {"DrawFvArc2",
         {Variant(3), Variant(0), Variant(0), Variant(10), Variant(10), Variant(0), Variant(9000)},
         0x800A0005,
         20028},
        {"DrawFvBarcode",
         {Variant(11), Variant(0), Variant(0), Variant(10), Variant(10), Variant("1")},
         0x800A0005,
         20033},
        {"DrawFvBarcode",
         {Variant(3), Variant(0), Variant(0), Variant(1000), Variant(500), Variant("12345")},
         0x800A017C,
         20034},
        {"DrawFvBarcode",
         {Variant(3), Variant(0), Variant(0), Variant(1000), Variant(500), Variant("49123456789X")},
         0x800A017C,
         20035},
        {"DrawFvImage", {Variant(0), Variant(0), Variant(10), Variant(10), Variant("none.png")}, 0x800A0035, 20030},
        {"DrawFvPerfectPolygon", {Variant(6), Variant(100), Variant(0), Variant(0)}, 0x800A017C, 21034},
        {"DrawFvPolygon", {}, 0x800A017C, 21035},
    };
    const DrawAttributes before = form_->Attributes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        const auto raised = ErrorOf([&] { Call(c.member, c.args); });
        EXPECT_EQ(raised.scode, c.scode);
        EXPECT_EQ(raised.message, c.message) << raised.description;
        EXPECT_EQ(form_->Attributes(), before);
        EXPECT_TRUE(Drawn().empty());
    }
    // The pending points stay until cleared; without any, nothing to draw.
    Call("SetPolygonPoint", Args({Variant(0), Variant(0)}));
    Call("ClearPolygonPoint");
    EXPECT_EQ(ErrorOf([&] { Call("DrawFvPolygon"); }).message, 21035u);

    // Any drawing call on a layer in LP mode.
    form_->put("ActiveLayer", Variant(Layer("升目")));
    const struct {
        std::string member;
        std::vector<Variant> args;
    } drawing[] = {
        {"DrawFvText", {Variant(0), Variant(0), Variant(10), Variant(10), Variant("x")}},
        {"DrawFvBox", {Variant(0), Variant(0), Variant(10), Variant(10), Variant(0)}},
        {"DrawFvLine", {Variant(0), Variant(0), Variant(10), Variant(10)}},
        {"DrawFvPerfectPolygon", {Variant(0), Variant(10), Variant(20), Variant(20)}},
    };
    for (const auto& c : drawing) {
        SCOPED_TRACE(c.member);
        const auto raised = ErrorOf([&] { Call(c.member, c.args); });
        EXPECT_EQ(raised.scode, 0x800A0005u);
        EXPECT_EQ(raised.message, 20029u);
    }
    EXPECT_TRUE(form_->ActiveLayer()->PageObjects().empty());
}

// A text beyond code page 932 is drawn as it prints, not refused: one
// stand-in for a family of emoji, nothing for a byte-order mark.
TEST_F(PageDrawing, ATextBeyondTheCodePageIsDrawnAsItPrints) {
    Call("DrawFvText", Args({Variant(1000), Variant(2000), Variant(0), Variant(0),
                             Variant("\U0001F468\u200D\U0001F469\u200D\U0001F467\uFEFF様")}));
    EXPECT_EQ(Last<FvText>().Text, "?様");
}

TEST_F(PageDrawing, EachCallAddsOneObjectMadeFromTheAttributes) {
    // The host's unit is 1/100 mm.
    const auto mm100 = [](std::int32_t v) { return static_cast<std::int32_t>(std::trunc(v * 566.929133858)); };
    FvLayer* layer = form_->ActiveLayer()->Layer();
    Call("SetFrame", Args({Variant(true)}));

    // Without width and height the box just fits the text, and has no frame.
    Call("DrawFvText", Args({Variant(1000), Variant(2000), Variant(0), Variant(0), Variant("ページ限定")}));
    const FvText& fitted = Last<FvText>();
    EXPECT_EQ(fitted.Name, "DrawObject");
    EXPECT_EQ(fitted.SeqNo, -1);
    EXPECT_EQ(fitted.Layer, layer);
    EXPECT_EQ(fitted.Text, "ページ限定");
    EXPECT_FALSE(fitted.HasTextFlag(FvText::kTextFrame));
    Rect r = fitted.GetRect(false);
    EXPECT_EQ(r.left, mm100(1000));
    EXPECT_EQ(r.top, mm100(2000));
    // Five full-width characters of 12 points side by side, one line high.
    EXPECT_NEAR(r.Width(), 5 * 240000, 5 * 240000 / 10);
    EXPECT_NEAR(r.Height(), 240000, 240000 / 5);
    // Given both extents: that box, framed.
    Call("DrawFvText", Args({Variant(1000), Variant(2000), Variant(3000), Variant(500), Variant("枠付き")}));
    EXPECT_TRUE(Last<FvText>().HasTextFlag(FvText::kTextFrame));
    EXPECT_EQ(Last<FvText>().GetRect(false).Width(), mm100(3000));
    // Top to bottom: the anchor is the top right corner, the text runs down.
    Call("SetDirection", Args({Variant(2)}));
    Call("DrawFvText", Args({Variant(5000), Variant(2000), Variant(0), Variant(0), Variant("縦書き")}));
    r = Last<FvText>().GetRect(false);
    EXPECT_EQ(r.right, mm100(5000));
    EXPECT_EQ(r.top, mm100(2000));
    EXPECT_GT(r.Height(), r.Width());
    Call("SetDirection", Args({Variant(0)}));

    // Round corners of at most half the smaller side, and none below zero.
    Call("DrawFvBox", Args({Variant(0), Variant(0), Variant(1000), Variant(600), Variant(400)}));
    EXPECT_EQ(Last<FvBox>().RoundSize, mm100(300));
    EXPECT_EQ(Last<FvBox>().Frame, 1);
    Call("DrawFvBox", Args({Variant(0), Variant(0), Variant(1000), Variant(600), Variant(-5)}));
    EXPECT_EQ(Last<FvBox>().RoundSize, 0);

    Call("DrawFvCircle", Args({Variant(5000), Variant(5000), Variant(1000), Variant(500)}));
    EXPECT_EQ(Last<FvCircle>().GetRect(false).left, mm100(4000));
    EXPECT_EQ(Last<FvCircle>().GetRect(false).bottom, mm100(5500));
    Call("DrawFvArc",
         Args({Variant(2), Variant(5000), Variant(5000), Variant(1000), Variant(1000), Variant(0), Variant(9000)}));
    EXPECT_EQ(Last<FvArc>().ArcType, kArcPie);
    EXPECT_EQ(Last<FvArc>().EndAngle, 9000);

    // A square stands on a level side: its corners at 45, 135, 225, 315 degrees.
    Call("DrawFvPerfectPolygon", Args({Variant(1), Variant(1000), Variant(5000), Variant(5000)}));
    const FvPolygon& square = Last<FvPolygon>();
    ASSERT_EQ(square.PolyCount, 5);
    EXPECT_EQ(square.PolyType, kPolyPolygon);
    const auto& v = square.Vertices;
    EXPECT_EQ(v[0].y, v[1].y);
    EXPECT_EQ(v[1].x, v[2].x);
    EXPECT_EQ(v[2].y, v[3].y);
    EXPECT_EQ(v[0], v[4]);
    EXPECT_EQ(v[0].x, mm100(5707));
    EXPECT_EQ(v[0].y, mm100(4293));

    Call("SetPolygonType", Args({Variant(1)}));
    Call("SetPolygonPoint", Args({Variant(0), Variant(0)}));
    Call("SetPolygonPoint", Args({Variant(-100), Variant(300)}));
    Call("DrawFvPolygon");
    EXPECT_EQ(Last<FvPolygon>().PolyType, kPolyLine);
    EXPECT_EQ(Last<FvPolygon>().PolyCount, 2);
    Call("DrawFvPolygon");  // the points stay for the next call
    EXPECT_EQ(Last<FvPolygon>().PolyCount, 2);

    Call("SetStartArrowType", Args({Variant(3)}));
    Call("SetLine", Args({Variant(2), Variant(50), Variant(0x0000FF)}));
    Call("DrawFvLine", Args({Variant(0), Variant(0), Variant(2000), Variant(1000)}));
    EXPECT_EQ(Last<FvLine>().StartArrowType, kArrowStealth);
    EXPECT_EQ(Last<FvLine>().LineStyle, kLineDash);
    EXPECT_EQ(Last<FvLine>().EndX, mm100(2000));

    // A barcode answers the text printed under its bars.
    const Variant shown =
        Call("DrawFvBarcode",
             Args({Variant(3), Variant(1000), Variant(1000), Variant(3000), Variant(1000), Variant("491234567890")}));
    EXPECT_EQ(shown.to_string(), "4912345678904");
    EXPECT_EQ(Last<FvBarcode>().BarcodeType, kBarcodeJan13);
    EXPECT_EQ(Last<FvBarcode>().Data, "491234567890");
    EXPECT_EQ(Drawn().size(), 12u);
}

// The page's drawings go into the document with it and are gone for the
// next page; the document printed, they stand where the host put them.
TEST_F(PageDrawing, DrawingsOfOnePageArePrintedWithItAndNoOther) {
    testsupport::TempDir dir("page-drawing");
    CDocumentFile document;
    ASSERT_EQ(document.Create((dir / "drawn.cid").string()), 1);
    host_.document = &document;
    Call("SetFrame", Args({Variant(true)}));
    Call("SetLine", Args({Variant(1), Variant(50), Variant(0x0000FF)}));  // red, 0.5 mm
    Call("DrawFvText", Args({Variant(2000), Variant(3000), Variant(8000), Variant(1000), Variant("ページ限定の文字")}));
    Call("DrawFvBox", Args({Variant(2000), Variant(5000), Variant(8000), Variant(3000), Variant(0)}));
    Call("DrawFvPerfectPolygon", Args({Variant(2), Variant(1500), Variant(15000), Variant(6500)}));
    EXPECT_EQ(Call("PrintOut").to_i4(), 0);
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(Call("PrintOut").to_i4(), 0);
    document.WriteFontTable(CDocumentFonts());  // as the control ends a document
    document.Close();

    // The pages read back from the document: page 1 keeps its drawings.
    CTempFileList temp_files;
    CDocumentFile read;
    read.SetTempFileList(&temp_files);
    ASSERT_EQ(read.Open((dir / "drawn.cid").string()), 1);
    ASSERT_EQ(read.GetPageCount(), 2);
    const std::int32_t layer_id = form_->ActiveLayer()->Layer()->DrawSeq;
    for (int number = 1; number <= 2; ++number) {
        CDocumentPage page(&temp_files);
        read.ReadPage(page, number);
        const CPageObjectList* drawn = page.ObjectLists.Lookup(layer_id);
        if (number == 2) {
            EXPECT_EQ(drawn, nullptr);
            continue;
        }
        ASSERT_NE(drawn, nullptr);
        ASSERT_EQ(drawn->Objects.size(), 3u);
        EXPECT_EQ(drawn->Objects[1]->GetObjectType(), kObjectTypeBox);
    }
    read.Close();

    // The document printed as a printer job draws it: each page on a
    // printing PDF surface of its own.
    CDocumentPrinter printer;
    printer.SetTempFileList(&temp_files);
    printer.Open((dir / "drawn.cid").string());
    std::vector<std::string> pdfs;
    for (int number = 1; number <= 2; ++number) {
        const std::string pdf = (dir / ("page" + std::to_string(number) + ".pdf")).string();
        {
            platform::gdi::PdfSurface surface(pdf, 300, true);
            platform::gdi::DeviceContext dc(surface);
            ASSERT_TRUE(dc.StartPage());
            printer.DrawPage(dc, number, Point{}, 100);
            dc.EndPage();
            ASSERT_TRUE(dc.EndDoc());
        }
        pdfs.push_back(pdf);
    }
    // PyMuPDF reads the words and the stroked rectangles (in mm) back.
    const std::string script = R"(
import sys, fitz
mm = 72 / 25.4
for path in sys.argv[1:]:
    document = fitz.open(path)
    page = document[0]
    text = page.get_text().replace("\n", "")
    print("TEXT", "ページ限定の文字" in text)
    for w in page.get_text("words"):
        if "ページ" in w[4]:
            print("WORD %.1f %.1f" % (w[0] / mm, w[1] / mm))
    for d in page.get_drawings():
        if d.get("color") and d["color"][0] > 0.9 and d["color"][1] < 0.1:
            r = d["rect"]
            print("RED %.0f %.0f %.0f %.0f" % (r.x0 / mm, r.y0 / mm, r.x1 / mm, r.y1 / mm))
)";
    const testsupport::ProcessResult read_back = testsupport::run_python(script, pdfs);
    ASSERT_EQ(read_back.exit_code, 0) << read_back.out;
    const std::string& out = read_back.out;
    const std::size_t second = out.find("TEXT", 1);
    ASSERT_NE(second, std::string::npos) << out;
    const std::string first_page = out.substr(0, second), second_page = out.substr(second);
    EXPECT_NE(first_page.find("TEXT True"), std::string::npos) << out;
    EXPECT_NE(first_page.find("WORD 20."), std::string::npos) << out;
    // The box, red and framed, from (20, 50) to (100, 80) mm.
    EXPECT_NE(first_page.find("RED 20 50 100 80"), std::string::npos) << out;
    EXPECT_EQ(second_page.find("True"), std::string::npos) << out;
    EXPECT_EQ(second_page.find("RED"), std::string::npos) << out;
    if (std::getenv("PAGE_DRAWING_KEEP") != nullptr) dir.keep();
}

}  // namespace
}  // namespace fv

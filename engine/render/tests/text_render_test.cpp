// Texts, fields and lists drawn by the renderer: on PDF pages read back by
// pdftotext, pdffonts and PyMuPDF (the text as text, in order, on the
// baselines the layout computed, in embedded Japanese fonts), and on
// images read back pixel by pixel (effects, box and frame, margins,
// shrinking to fit, list grids, the search highlight, external
// characters).

#include <gtest/gtest.h>

#include <QPolygonF>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/document/glyphs/ext_char_map.h"
#include "engine/document/glyphs/glyph_source.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_font_desc.h"
#include "engine/model/form/fv_form_info.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/objects/fv_text.h"
#include "engine/model/objects/fv_text_field.h"
#include "engine/render/glyph_outline.h"
#include "engine/render/page_protocol.h"
#include "engine/render/tests/render_test_page.h"
#include "engine/render/text_layout.h"
#include "platform/gdi/pdf_surface.h"
#include "platform/registry/registry.h"
#include "platform/system/eudc_ranges.h"
#include "platform/text/cp932.h"
#include "testsupport/testsupport.h"

namespace {

using namespace fv;
using rendertest::kWhite;
using rendertest::Page;

constexpr std::int32_t kInch = 1'440'000;
constexpr std::int32_t kPoint = 20'000;

void AddFonts(FvFedObject& form) {
    const char* faces[] = {"ＭＳ 明朝", "ＭＳ ゴシック"};
    for (int i = 0; i < 2; ++i) {
        auto font = std::make_unique<FvFontDesc>();
        font->FontNo = i;
        font->FontName = faces[i];
        font->CharacterSet = 128;
        form.AppendFont(std::move(font));
    }
    if (!form.FormInfo) form.SetFormInfo(std::make_unique<FvFormInfo>());
}

// A text of `size` hundredths of a point in font `font_no`, measured pitch.
template <class T>
std::unique_ptr<T> MakeText(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t size,
                            int font_no, const std::string& text) {
    auto t = std::make_unique<T>();
    t->StartX = x, t->StartY = y, t->Width = w, t->Height = h;
    t->HanFontNo = t->ZenFontNo = font_no;
    t->HanFontHeight = t->ZenFontHeight = size;
    t->HanFontWidth = size / 2;
    t->ZenFontWidth = size;
    t->Text = text;
    t->SetTextFlag(FvText::kTextDefaultPitch, true);
    t->SetTextFlag(FvText::kTextAutoLineFeed, true);
    return t;
}

class TextRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { rendertest::EnsureGuiApplication(); }
    testsupport::TempDir dir_{"render-text"};
};

// The baseline of a text's first character in points from the page's top.
double FirstBaselinePoints(FvFedObject& form, FvText& text) {
    CTextLayout layout;
    layout.Prepare(&form, text, nullptr, form.Layers[0].get());
    layout.LayoutLines(platform::text::to_cp932(text.Text));
    return layout.Lines().at(0)->Chars().at(0).Position.y / static_cast<double>(kPoint);
}

TEST_F(TextRenderTest, PdfPagesHoldTheTextsOnTheLayoutsBaselinesInEmbeddedFonts) {
    FvFedObject form;
    AddFonts(form);
    form.AppendLayer(std::make_unique<FvLayer>());
    FvLayer& layer = *form.Layers[0];
    auto* title =
        layer.AppendObject(MakeText<FvText>(kInch, kInch, 6 * kInch, kInch / 2, 1800, 0, "御注文票　ｵｰﾀﾞｰ No.123"));
    auto* name =
        static_cast<FvData*>(layer.AppendObject(MakeText<FvData>(kInch, 2 * kInch, 4 * kInch, kInch / 3, 1200, 1, "")));
    name->Value = "山田　花子 様";
    auto* amount =
        static_cast<FvData*>(layer.AppendObject(MakeText<FvData>(kInch, 3 * kInch, 2 * kInch, kInch / 3, 1200, 1, "")));
    amount->Format = "ZZZZZZ9";
    amount->SetTextFlag(FvText::kTextComma, true);
    amount->BeforeString = "￥";
    amount->Value = "1234567";
    auto* address = static_cast<FvTextField*>(
        layer.AppendObject(MakeText<FvTextField>(kInch, 4 * kInch, 5 * kInch, kInch, 1000, 0, "")));
    address->Value = "〒100-0001\r東京都千代田区千代田1-1";

    const auto pdf = dir_ / "texts.pdf";
    {
        platform::gdi::PdfSurface surface(pdf.string(), 600);
        platform::gdi::DeviceContext dc(surface);
        surface.SetPageLayout(platform::gdi::PageLayout{210, 297});
        ASSERT_TRUE(dc.StartPage());
        DrawFormPage(dc, form);
        ASSERT_TRUE(dc.EndPage());
        ASSERT_TRUE(dc.EndDoc());
    }
    const auto text = testsupport::run({"pdftotext", "-layout", pdf.string(), "-"});
    // (pdftotext shows the ideographic space as spaces, and the face maps
    // the full-width yen sign's glyph back to the plain one.)
    const std::vector<std::string> expected = {"御注文票",   "ｵｰﾀﾞｰ No.123",           "山田", "花子 様", "1,234,567",
                                               "〒100-0001", "東京都千代田区千代田1-1"};
    std::size_t at = 0;
    for (const std::string& piece : expected) {
        const std::size_t found = text.out.find(piece, at);
        EXPECT_NE(found, std::string::npos) << piece << " after " << at << " in\n" << text.out;
        if (found != std::string::npos) at = found;
    }
    const auto bbox = testsupport::run({"pdftotext", "-bbox-layout", pdf.string(), "-"});
    EXPECT_NE(bbox.out.find(">No.123</word>"), std::string::npos) << bbox.out;
    const auto fonts = testsupport::run({"pdffonts", pdf.string()});
    EXPECT_NE(fonts.out.find("IPAMincho"), std::string::npos) << fonts.out;
    EXPECT_NE(fonts.out.find("IPAGothic"), std::string::npos) << fonts.out;

    // Each first line stands on the baseline the layout computed (device
    // pixels of 1/600 inch truncate: within a quarter point).
    const double title_base = FirstBaselinePoints(form, static_cast<FvText&>(*title));
    name->Text = name->Value;
    const double name_base = FirstBaselinePoints(form, *name);
    const auto r = testsupport::run_python(R"(
import sys, fitz
doc = fitz.open(sys.argv[1])
page = doc[0]
want = {"御": float(sys.argv[2]), "山": float(sys.argv[3])}
found = {}
for b in page.get_text("rawdict")["blocks"]:
    for l in b.get("lines", []):
        for s in l["spans"]:
            for c in s["chars"]:
                if c["c"] in want and c["c"] not in found:
                    found[c["c"]] = c["origin"]
for k, v in want.items():
    assert k in found, (k, found)
    assert abs(found[k][1] - v) < 0.25, (k, found[k], v)
    assert abs(found[k][0] - 72) < 0.25, (k, found[k])
print("ok")
)",
                                           {pdf.string(), std::to_string(title_base), std::to_string(name_base)});
    EXPECT_EQ(r.exit_code, 0) << r.out;
}

// A black square (U+25A0) of 30 points drawn with each text effect.
class EffectsTest : public TextRenderTest {
protected:
    Page& Draw(int effect) {
        page_ = std::make_unique<Page>(200, 200, 300);
        AddFonts(page_->form());
        auto t = MakeText<FvText>(page_->px(40), page_->px(40), page_->px(150), page_->px(150), 3000, 1, "■");
        t->TextEffects = effect;
        t->TextColor = 0x000000;
        page_->Add(std::move(t));
        page_->Render();
        return *page_;
    }
    std::unique_ptr<Page> page_;
};

TEST_F(EffectsTest, EachEffectPaintsItsLayers) {
    const QRgb black = qRgb(0, 0, 0), grey = qRgb(195, 195, 195), dark = qRgb(155, 155, 155);
    // The square's middle lies near (40 + 62, 40 + 62) pixels at 300 dpi
    // (30 points are 125 pixels).
    const int cx = 100, cy = 100;
    {
        Page& p = Draw(0);
        EXPECT_EQ(p.at(cx, cy), black);
        EXPECT_EQ(p.count(grey), 0);
    }
    {
        Page& p = Draw(1);  // shadow: grey 125 / 21 = 5 pixels right and down
        EXPECT_EQ(p.at(cx, cy), black);
        EXPECT_GT(p.count(grey), 300);
    }
    {
        Page& p = Draw(2);  // hollow
        EXPECT_EQ(p.at(cx, cy), kWhite);
        EXPECT_GT(p.count(black), 100);
    }
    {
        Page& p = Draw(3);  // shadow and hollow letters filled white
        EXPECT_EQ(p.at(cx, cy), kWhite);
        EXPECT_GT(p.count(grey), 300);
    }
    // Emboss and engrave: dark and white copies one pixel each way on a
    // screen; the dark one shows beside the square.
    const int plain = [&] {
        Page& p = Draw(0);
        return p.image().width() * p.image().height() - p.count(kWhite);
    }();
    for (int effect : {4, 5}) {
        Page& p = Draw(effect);
        EXPECT_EQ(p.at(cx, cy), black) << effect;
        EXPECT_GT(p.image().width() * p.image().height() - p.count(kWhite), plain + 100) << effect;
    }
    (void)dark;
}

TEST_F(TextRenderTest, BoxFrameAndMarginsWhichMayHideTheText) {
    for (bool wide_margins : {false, true}) {
        Page page(200, 120, 300);
        AddFonts(page.form());
        auto t = MakeText<FvText>(page.px(20), page.px(20), page.px(160), page.px(80), 1200, 1, "ABC");
        t->SetTextFlag(FvText::kTextFrame, true);
        t->LineWidth = page.px(3);
        t->LineColor = 0x0000FF;
        t->FillPattern = 1;
        t->FillColor = 0x00FF00;
        t->TextColor = 0xFF0000;
        if (wide_margins) t->MarginLeft = t->MarginRight = page.px(100);
        page.Add(std::move(t));
        page.Render();
        EXPECT_EQ(page.at(20, 95), qRgb(255, 0, 0)) << wide_margins;   // the frame
        EXPECT_EQ(page.at(100, 90), qRgb(0, 255, 0)) << wide_margins;  // the fill
        const int text_pixels = page.countIn(QRect(20, 20, 160, 80), qRgb(0, 0, 255));
        if (wide_margins)
            EXPECT_EQ(text_pixels, 0);
        else
            EXPECT_GT(text_pixels, 50);
    }
}

TEST_F(TextRenderTest, ShrinkToFitTriesHalfPointsDownToThreePoints) {
    FvFedObject form;
    AddFonts(form);
    form.AppendLayer(std::make_unique<FvLayer>());
    struct Case {
        const char* text;
        bool auto_feed;
        std::int32_t want;
    };
    const Case cases[] = {
        {"あいうえおかきくけこ", true, 1000},  // two lines of 10 points fit 20 points
        {"あいうえおかきくけこ", false, 600},  // one line: 6 points
        {"あいうえおかきくけこあいうえおかきくけこあいうえおかきくけこ", false, 300},  // never below 3
        {"あい", false, 1200},                                                         // fits at once
    };
    for (const Case& c : cases) {
        auto t = MakeText<FvText>(0, 0, 60 * kPoint, 20 * kPoint, 1200, 1, c.text);
        t->SetTextFlag(FvText::kTextAutoLineFeed, c.auto_feed);
        t->ShrinkToFit = 1;
        Page page(10, 10, 300);
        CFormRenderer renderer(0, false, false);
        renderer.Begin(page.dc(), 0, &form, 100, 0);
        renderer.FitTextToBox(*t);
        EXPECT_EQ(t->ZenFontHeight, c.want) << c.text;
        EXPECT_EQ(t->HanFontHeight, c.want) << c.text;
        EXPECT_EQ(t->ZenFontWidth, c.want) << c.text;
    }
    // Drawing shrinks a copy: the form's object keeps its sizes.
    Page page(300, 120, 300);
    AddFonts(page.form());
    auto& t = page.Add(MakeText<FvText>(0, 0, 60 * kPoint, 20 * kPoint, 1200, 1, "あいうえおかきくけこ"));
    t.ShrinkToFit = 1;
    page.Render();
    EXPECT_EQ(t.ZenFontHeight, 1200);
    const QRect ink = QRect(0, 0, 251, 84);  // 60 x 20 points at 300 dpi
    EXPECT_EQ(page.count(qRgb(0, 0, 0)), page.countIn(ink, qRgb(0, 0, 0)));
    EXPECT_GT(page.count(qRgb(0, 0, 0)), 100);
}

// A text stored at a size of kilometres (a damaged or hostile form) shrinks
// to the largest half point below it that fits, as a text of 12 points does.
TEST_F(TextRenderTest, AHugeStoredSizeShrinksToTheLargestHalfPointThatFits) {
    FvFedObject form;
    AddFonts(form);
    form.AppendLayer(std::make_unique<FvLayer>());
    for (const bool default_pitch : {false, true}) {
        SCOPED_TRACE(default_pitch ? "measured pitch" : "fixed pitch");
        constexpr std::int32_t kHuge = 2'000'000'000;
        auto t = MakeText<FvText>(0, 0, 200 * kPoint, 20 * kPoint, kHuge, 1, "12345");
        t->SetTextFlag(FvText::kTextDefaultPitch, default_pitch);
        t->SetTextFlag(FvText::kTextAutoLineFeed, false);
        t->HanCharacterPitch = 5 * kPoint;
        t->LinePitch = 18 * kPoint;
        t->ShrinkToFit = 1;
        auto measured = [&](std::int32_t size) {
            auto trial = MakeText<FvText>(0, 0, 200 * kPoint, 20 * kPoint, size, 1, "12345");
            trial->TextFlags = t->TextFlags;
            trial->HanCharacterPitch = t->HanCharacterPitch;
            trial->LinePitch = t->LinePitch;
            CTextLayout layout;
            layout.Prepare(&form, *trial, nullptr, form.Layers[0].get());
            return layout.MeasureText("12345");
        };
        auto fits = [&](std::int32_t size) {
            const Size m = measured(size);
            return m.cx <= t->Width && m.cy <= t->Height;
        };
        Page page(10, 10, 300);
        CFormRenderer renderer(0, false, false);
        renderer.Begin(page.dc(), 0, &form, 100, 0);
        renderer.FitTextToBox(*t);
        const std::int32_t chosen = t->ZenFontHeight;
        // A text twice too wide halves the size first, which moves the half
        // points; a fixed pitch never makes it wider than the box.
        if (!default_pitch) {
            EXPECT_EQ((kHuge - chosen) % 50, 0) << chosen;
        }
        EXPECT_TRUE(fits(chosen)) << chosen;
        EXPECT_FALSE(fits(chosen + 50)) << chosen;
        EXPECT_GT(chosen, 1500);  // 20 points hold a line of more than 15
        EXPECT_EQ(t->HanFontHeight, chosen);
        EXPECT_EQ(t->HanFontWidth, chosen / 2);
    }
}

// A damaged or hostile file's values at the ends of the 32-bit range: a
// text is laid out and drawn with its positions saturating at the largest
// coordinate, never wrapping round to the other end of the page (and,
// under the sanitizers, without any undefined arithmetic).
TEST_F(TextRenderTest, ValuesAtThe32BitExtremesLayOutAndDraw) {
    constexpr std::int32_t kMax = INT32_MAX, kMin = INT32_MIN;
    struct Case {
        const char* what;
        std::function<void(FvText&)> set;
        bool forward = false;  // every character lies right of and below the page's origin
    };
    const Case cases[] = {
        {"at the right and bottom end", [](FvText& t) { t.StartX = t.StartY = kMax - 1000; }, true},
        {"at the left and top end", [](FvText& t) { t.StartX = t.StartY = kMin + 1000; }},
        {"a box as wide as the range",
         [](FvText& t) { t.StartX = kMin, t.Width = kMax, t.Height = kMax, t.SetTextFlag(FvText::kTextFrame, true); }},
        {"the largest pitches",
         [](FvText& t) {
             t.SetTextFlag(FvText::kTextDefaultPitch, false);
             t.SetTextFlag(FvText::kTextAutoLineFeed, false);
             t.HanCharacterPitch = t.ZenCharacterPitch = t.LinePitch = kMax;
         },
         true},
        {"the most negative pitches",
         [](FvText& t) {
             t.SetTextFlag(FvText::kTextDefaultPitch, false);
             t.HanCharacterPitch = t.ZenCharacterPitch = t.LinePitch = kMin;
         }},
        {"margins of the whole range",
         [](FvText& t) { t.MarginLeft = t.MarginRight = t.MarginTop = t.MarginBottom = kMax; }},
        {"negative margins of the whole range",
         [](FvText& t) { t.MarginLeft = t.MarginRight = t.MarginTop = t.MarginBottom = kMin; }},
        {"the most negative sizes", [](FvText& t) { t.HanFontHeight = t.HanFontWidth = t.ZenFontWidth = kMin; }},
        {"the largest sizes", [](FvText& t) { t.HanFontHeight = t.ZenFontHeight = t.HanFontWidth = kMax; }, true},
        {"shrinking the largest sizes by a full-width height of one",
         [](FvText& t) {
             t.ShrinkToFit = 1;
             t.ZenFontHeight = 1;
             t.HanFontHeight = t.HanFontWidth = t.ZenFontWidth = kMax;
         }},
        {"shrinking with margins of the whole range",
         [](FvText& t) {
             t.ShrinkToFit = 1;
             t.MarginTop = t.MarginBottom = t.MarginLeft = t.MarginRight = kMax;
         }},
        {"a free angle of the most negative direction", [](FvText& t) { t.Direction = kMin; }},
        {"the extreme character angles", [](FvText& t) { t.Angle = kMin; }},
        {"decorations far down",
         [](FvText& t) {
             t.StartY = kMax - 1000;
             t.UnderLine = t.DeleteLine = 7;
             t.HanFontHeight = t.ZenFontHeight = kMax;
         },
         true},
        {"centred lines in a box of the range",
         [](FvText& t) { t.StartY = kMin, t.Height = kMax, t.VerticalAlignment = 3, t.Alignment = 3; }},
        {"a frame at the end with a bottom margin past the range's end",
         [](FvText& t) {
             t.StartY = kMax - 1000;
             t.MarginBottom = 1'778'384'896;
             t.SetTextFlag(FvText::kTextFrame, true);
         }},
        {"effects at the end", [](FvText& t) { t.StartX = t.StartY = kMax - 10, t.TextEffects = 5; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page page(60, 60, 300);
        AddFonts(page.form());
        auto& t = page.Add(MakeText<FvText>(page.px(5), page.px(5), page.px(50), page.px(50), 1200, 1, "花A\r束"));
        c.set(t);
        CTextLayout layout;
        layout.Prepare(&page.form(), t, nullptr, &page.layer());
        layout.LayoutLines(platform::text::to_cp932(t.Text));
        if (c.forward) {
            for (const auto& line : layout.Lines())
                for (const CTextChar& ch : line->Chars()) {
                    EXPECT_GT(ch.Position.x, 0);
                    EXPECT_GT(ch.Position.y, 0);
                }
        }
        EXPECT_NO_THROW(page.Render());
    }
}

// A field shrinks for the value it prints, not for its design text: a
// value twice as wide as the box prints at half the size, while the
// designer, who sees the design text, keeps the field's size.
TEST_F(TextRenderTest, AFieldShrinksForTheValueItShows) {
    FvFedObject form;
    AddFonts(form);
    form.AppendLayer(std::make_unique<FvLayer>());
    struct Case {
        int design_flag;
        std::int32_t want;
    };
    for (const Case& c : {Case{0, 600}, Case{1, 1200}}) {
        auto t = MakeText<FvData>(0, 0, 60 * kPoint, 20 * kPoint, 1200, 1, "");
        t->SetTextFlag(FvText::kTextAutoLineFeed, false);
        t->Value = "あいうえおかきくけこ";  // 120 points at 12 points
        t->ShrinkToFit = 1;
        Page page(10, 10, 300);
        CFormRenderer renderer(c.design_flag, false, false);
        renderer.Begin(page.dc(), 0, &form, 100, 0);
        renderer.FitTextToBox(*t);
        EXPECT_EQ(t->ZenFontHeight, c.want) << c.design_flag;
    }
}

// Records the fonts the renderer makes.
class FontRecorder : public CFormRenderer {
public:
    FontRecorder() : CFormRenderer(0, false, true) {}
    void OnTextFontCreated(const platform::gdi::LogFont& font) override { fonts.push_back(font); }
    std::vector<platform::gdi::LogFont> fonts;
};

TEST_F(TextRenderTest, FontsTurnWithTheDirectionAndTheAngle) {
    struct Case {
        std::int32_t direction, angle, escapement;
    };
    const Case cases[] = {{1, 0, 0}, {2, 0, 2700}, {2, 9000, 0}, {3, 0, 1800}, {4, 0, 900}, {-4500, 0, 450}};
    for (const Case& c : cases) {
        Page page(100, 100, 300);
        AddFonts(page.form());
        auto& t = page.Add(MakeText<FvText>(page.px(50), page.px(50), page.px(40), page.px(20), 1000, 0, "A"));
        t.Direction = c.direction;
        t.Angle = c.angle;
        t.ZenFontWidth = 800;
        FontRecorder renderer;
        renderer.Begin(page.dc(), 0, &page.form(), 100, 0);
        renderer.DrawObject(t);
        ASSERT_GE(renderer.fonts.size(), 2u);
        EXPECT_EQ(renderer.fonts[0].escapement, c.escapement) << c.direction << " " << c.angle;
        EXPECT_EQ(renderer.fonts[1].escapement, c.escapement) << c.direction << " " << c.angle;
        // 10 points at 300 dpi: 41 pixels; the full-width font is made with
        // half the cell width, 8 points / 2 = 16 pixels.
        EXPECT_EQ(renderer.fonts[1].height, -41);
        EXPECT_EQ(renderer.fonts[1].width, -16);
        EXPECT_EQ(renderer.fonts[1].face_name, "ＭＳ 明朝");
    }
}

// A character of kilometres (a damaged form's size) is drawn with a font no
// larger than the largest paper, 44 inches: 13,200 pixels at 300 dpi, both
// ways and for either sign of the size.
TEST_F(TextRenderTest, NoCharacterIsDrawnLargerThanTheLargestPaper) {
    for (const std::int32_t size : {1'714'176'000, -2'000'000'000}) {
        SCOPED_TRACE(size);
        Page page(100, 100, 300);
        AddFonts(page.form());
        auto& t = page.Add(MakeText<FvText>(page.px(10), page.px(10), page.px(80), page.px(80), 1000, 0, "A花"));
        t.HanFontHeight = t.HanFontWidth = t.ZenFontWidth = size;
        FontRecorder renderer;
        renderer.Begin(page.dc(), 0, &page.form(), 100, 0);
        renderer.DrawObject(t);
        ASSERT_GE(renderer.fonts.size(), 2u);
        EXPECT_EQ(std::abs(renderer.fonts[0].height), 13200);
        EXPECT_EQ(std::abs(renderer.fonts[0].width), 13200);
        EXPECT_EQ(std::abs(renderer.fonts[1].width), 13200);
        EXPECT_EQ(renderer.fonts[1].height, -41) << "a full-width height of 10 points stays";
    }
}

std::unique_ptr<FvList> MakeList(Page& page, bool first_cell_framed) {
    auto list = std::make_unique<FvList>();
    list->StartX = page.px(10), list->StartY = page.px(10);
    list->LineColor = 0xFF0000;
    list->LineWidth = page.px(1);
    list->SetTextFlag(FvText::kTextFrame, true);
    for (int c = 0; c < 2; ++c) {
        for (int r = 0; r < 2; ++r) {
            auto cell =
                MakeText<FvData>(page.px(10 + 90 * c), page.px(10 + 40 * r), page.px(90), page.px(40), 1000, 1, "");
            cell->Value = c == 0 ? (r == 0 ? "品名" : "薔薇") : (r == 0 ? "数量" : "12");
            cell->SetTextFlag(FvText::kTextFrame, first_cell_framed || c + r > 0);
            cell->LineStyle = 1;
            if (c == 1 && r == 1) {
                cell->FillPattern = 1;
                cell->FillColor = 0x00FFFF;
            }
            list->SetCell(c, r, cell.get());
        }
    }
    list->ListColumns = 2;
    list->ListRows = 2;
    list->Width = page.px(180);
    list->Height = page.px(80);
    return list;
}

TEST_F(TextRenderTest, ListsDrawBackgroundsGridAndCellTexts) {
    const QRgb blue = qRgb(0, 0, 255), yellow = qRgb(255, 255, 0);
    for (bool framed : {true, false}) {
        Page page(200, 100, 300);
        AddFonts(page.form());
        page.Add(MakeList(page, framed));
        page.Render();
        // The cell (1, 1) background.
        EXPECT_EQ(page.at(180, 80), yellow) << framed;
        // The grid line between the columns, from the list's top to its bottom.
        EXPECT_EQ(page.at(100, 30) == blue, framed);
        EXPECT_EQ(page.at(150, 50) == blue, framed);  // the row line
        EXPECT_EQ(page.at(10, 30) == blue, framed);   // the outer frame
        // Texts in every cell.
        EXPECT_GT(page.countIn(QRect(12, 12, 86, 36), qRgb(0, 0, 0)), 30) << framed;
        EXPECT_GT(page.countIn(QRect(102, 52, 86, 36), qRgb(0, 0, 0)), 10) << framed;
    }
}

TEST_F(TextRenderTest, TheSearchHighlightInvertsTheHitsCharacters) {
    Page page(300, 100, 300);
    AddFonts(page.form());
    auto& t = page.Add(MakeText<FvText>(page.px(10), page.px(10), page.px(280), page.px(60), 1200, 1, "ABあい"));
    CFormRenderer renderer(0, false, true);
    renderer.Begin(page.dc(), 0, &page.form(), 100, 0);
    renderer.SetPageOrigin({});
    // Bytes 2-3 are "あ" in code page 932.
    renderer.SetHighlight(&t, 2, 2);
    DrawFormLayers(renderer, page.form());
    const QRgb black = qRgb(0, 0, 0);
    // "あ" starts after two half-width cells of 25 pixels; its cell is
    // mostly black now, the "A" cell mostly white.
    const int hit = page.countIn(QRect(62, 15, 45, 40), black);
    const int plain = page.countIn(QRect(12, 15, 22, 40), black);
    EXPECT_GT(hit, 45 * 40 / 2);
    EXPECT_LT(plain, 22 * 40 / 2);
}

// External characters: the code range F040-F9FC from the registry and one
// square outline for every character, designed on the layout's measuring
// size (3000 units to the em).
class SquareGlyphs : public CEudcRanges, public CGlyphSource {
public:
    SquareGlyphs() {
        auto u32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) data_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        auto point = [&](int x, int y) {
            u32(static_cast<std::uint32_t>(x) << 16);
            u32(static_cast<std::uint32_t>(y) << 16);
        };
        data_.assign(20, 0);
        u32(16 + 4 + 3 * 8);  // polygon size
        u32(24);
        point(300, 300);
        data_.push_back(1), data_.push_back(0), data_.push_back(3), data_.push_back(0);  // lines, 3 points
        point(2700, 300);
        point(2700, 2700);
        point(300, 2700);
    }
    const std::uint8_t* GetGlyph(std::uint32_t code, std::uint32_t, const std::string& face, GlyphInfo& info) override {
        asked_code = code;
        asked_face = face;
        info = GlyphInfo{3, static_cast<std::uint32_t>(data_.size()), 3000, 3000};
        return data_.data();
    }
    void GetGlyphSize(std::uint32_t, std::uint32_t, const std::string&, std::uint32_t& s1, std::uint32_t& s2) override {
        s1 = s2 = 3000;
    }
    bool MustCopy() const override { return false; }
    std::uint32_t asked_code = 0;
    std::string asked_face;

private:
    std::vector<std::uint8_t> data_;
};

TEST_F(TextRenderTest, ExternalCharactersAreDrawnFromTheGlyphSource) {
    const testsupport::ScopedEnv config("XDG_CONFIG_DIRS", dir_.path().string());
    platform::registry::set_string(CEudcRanges::kRegistryKey, CEudcRanges::kValueName, "F040-F9FC");
    SquareGlyphs glyphs;
    ASSERT_TRUE(glyphs.Contains(0xF040));

    Page page(200, 100, 300);
    AddFonts(page.form());
    const std::string user_char = platform::text::from_cp932("\xF0\x40");
    auto& t = page.Add(MakeText<FvText>(page.px(10), page.px(10), page.px(180), page.px(80), 2400, 1, "A" + user_char));
    t.TextColor = 0x0000FF;
    CFormRenderer renderer(0, false, true);
    renderer.Begin(page.dc(), 0, &page.form(), 100, 0);
    renderer.SetPageOrigin({});
    renderer.SetGlyphSource(&glyphs, &glyphs);
    DrawFormLayers(renderer, page.form());
    EXPECT_EQ(glyphs.asked_code, 0xE000u);
    EXPECT_EQ(glyphs.asked_face, "ＭＳ ゴシック");
    // The square fills most of a 24-point cell (100 pixels) after the "A"
    // in red; the "A" itself is drawn with the font.
    const int red = page.countIn(QRect(60, 10, 110, 90), qRgb(255, 0, 0));
    EXPECT_GT(red, 3000);

    // The same through a document's glyph map, filled from the source as
    // pages are written and then the renderer's glyph source.
    CExtCharMap map;
    map.AddGlyph(0xE000, 0, "ＭＳ ゴシック", &glyphs);
    Page second(200, 100, 300);
    AddFonts(second.form());
    auto& u =
        second.Add(MakeText<FvText>(second.px(10), second.px(10), second.px(180), second.px(80), 2400, 1, user_char));
    u.TextColor = 0x0000FF;
    CFormRenderer from_map(0, false, true);
    from_map.Begin(second.dc(), 0, &second.form(), 100, 0);
    from_map.SetPageOrigin({});
    from_map.SetGlyphSource(&map, &map);
    DrawFormLayers(from_map, second.form());
    EXPECT_GT(second.countIn(QRect(10, 10, 110, 90), qRgb(255, 0, 0)), 3000);
}

}  // namespace

namespace {

TEST_F(TextRenderTest, OnAPrintersPageShadowsAndReliefsKeepTheirDistances) {
    // 10 points at 600 dpi: 83 pixels, a shadow 83 / 21 = 3 pixels off; the
    // relief 15,000 form units = 6 pixels. Read back as the characters'
    // origins in points (1 pixel = 0.12 points).
    FvFedObject form;
    AddFonts(form);
    form.AppendLayer(std::make_unique<FvLayer>());
    auto* shadow = form.Layers[0]->AppendObject(MakeText<FvText>(kInch, kInch, 3 * kInch, kInch, 1000, 1, "影"));
    static_cast<FvText*>(shadow)->TextEffects = 1;
    auto* emboss = form.Layers[0]->AppendObject(MakeText<FvText>(kInch, 3 * kInch, 3 * kInch, kInch, 1000, 1, "浮"));
    static_cast<FvText*>(emboss)->TextEffects = 4;
    const auto pdf = dir_ / "effects.pdf";
    {
        platform::gdi::PdfSurface surface(pdf.string(), 600, true);
        platform::gdi::DeviceContext dc(surface);
        surface.SetPageLayout(platform::gdi::PageLayout{210, 297});
        ASSERT_TRUE(dc.StartPage());
        ASSERT_TRUE(dc.IsPrinting());
        DrawFormPage(dc, form);
        ASSERT_TRUE(dc.EndPage());
        ASSERT_TRUE(dc.EndDoc());
    }
    const auto r = testsupport::run_python(R"(
import sys, fitz
doc = fitz.open(sys.argv[1])
page = doc[0]
chars = {}
for b in page.get_text("rawdict")["blocks"]:
    for l in b.get("lines", []):
        for s in l["spans"]:
            for c in s["chars"]:
                chars.setdefault(c["c"], []).append((s["color"], c["origin"]))
px = 72 / 600
def offsets(ch):
    found = chars[ch]
    plain = [o for col, o in found if col == 0][0]
    return {col: (round((o[0] - plain[0]) / px), round((o[1] - plain[1]) / px)) for col, o in found}
shadow = offsets("影")
assert shadow == {0xC3C3C3: (3, 3), 0: (0, 0)}, shadow
relief = offsets("浮")
assert relief == {0x9B9B9B: (6, 6), 0xFFFFFF: (-6, -6), 0: (0, 0)}, relief
print("ok")
)",
                                           {pdf.string()});
    EXPECT_EQ(r.exit_code, 0) << r.out;
}

TEST_F(TextRenderTest, AFreeAngleTextIsClippedToItsTurnedInnerBox) {
    Page page(300, 300, 150);
    AddFonts(page.form());
    auto& t = page.Add(MakeText<FvText>(page.px(60), page.px(100), page.px(200), page.px(60), 2400, 1,
                                        "斜めに置いた長い長いテキストは箱の中だけに描かれる"));
    t.Direction = -3000;
    t.TextColor = 0xFF0000;
    page.Render();
    // The 200 x 60 box turned 30 degrees about its corner, centred on the
    // upright rectangle's centre.
    const double a = 30 * 3.14159265358979 / 180, w = 200, h = 60;
    QPolygonF box;
    for (QPointF c : {QPointF(0, 0), QPointF(w, 0), QPointF(w, h), QPointF(0, h)})
        box << QPointF(c.x() * std::cos(a) + c.y() * std::sin(a), c.y() * std::cos(a) - c.x() * std::sin(a));
    const QRectF bounds = box.boundingRect();
    box.translate(QPointF(60 + w / 2, 100 + h / 2) - bounds.center());
    int inside = 0, outside = 0;
    const QImage& img = page.image();
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (qBlue(img.pixel(x, y)) < 128 || qRed(img.pixel(x, y)) > 128) continue;  // not the blue text
            const QPointF p(x + 0.5, y + 0.5);
            bool near_edge = false;
            for (int dx = -2; dx <= 2 && !near_edge; ++dx)
                for (int dy = -2; dy <= 2 && !near_edge; ++dy)
                    near_edge = box.containsPoint(p + QPointF(dx, dy), Qt::OddEvenFill) !=
                                box.containsPoint(p, Qt::OddEvenFill);
            if (near_edge) continue;
            (box.containsPoint(p, Qt::OddEvenFill) ? inside : outside)++;
        }
    }
    EXPECT_GT(inside, 500);
    EXPECT_EQ(outside, 0);
}

TEST_F(TextRenderTest, UnencodableCharactersShowAsTheSubstituteInTheirOwnCell) {
    Page page(400, 80, 150);
    AddFonts(page.form());
    auto& t = page.Add(MakeText<FvText>(page.px(10), page.px(10), page.px(380), page.px(60), 1200, 1, ""));
    t.Text = "花\xF0\x9F\x98\x80束";  // an emoji has no code-page-932 form
    CFormRenderer renderer(0, false, true);
    renderer.Begin(page.dc(), 0, &page.form(), 100, 0);
    EXPECT_EQ(renderer.TextToShow(t), platform::text::to_cp932("花?束"));
    CTextLayout layout;
    layout.Prepare(&page.form(), t, nullptr, &page.layer());
    layout.LayoutLines(renderer.TextToShow(t));
    ASSERT_EQ(layout.Lines().size(), 1u);
    const auto& chars = layout.Lines()[0]->Chars();
    ASSERT_EQ(chars.size(), 3u);
    // The neighbours keep their full cells: the substitute is half-width.
    EXPECT_EQ(chars[2].Position.x - chars[0].Position.x, chars[0].Advance + chars[1].Advance);
    EXPECT_EQ(chars[1].Advance * 2, chars[0].Advance);
}

TEST_F(TextRenderTest, AnEmptyValueWithNullBlankShowsNothingForANumericMask) {
    for (int null_blank : {1, 0}) {
        Page page(200, 60, 150);
        AddFonts(page.form());
        auto& d = page.Add(MakeText<FvData>(page.px(10), page.px(10), page.px(180), page.px(40), 1200, 1, ""));
        d.Format = "ZZZ9";
        d.Value = "";
        PageRenderOptions options;
        options.null_blank = null_blank;
        page.Render(options);
        const int ink = page.image().width() * page.image().height() - page.count(kWhite);
        if (null_blank)
            EXPECT_EQ(ink, 0);
        else
            EXPECT_GT(ink, 20);  // "0"
    }
}

// Outline data that lies about its sizes draws what fits and nothing more.
class LyingGlyphs : public CGlyphSource {
public:
    explicit LyingGlyphs(std::vector<std::uint8_t> data) : data_(std::move(data)) {}
    const std::uint8_t* GetGlyph(std::uint32_t, std::uint32_t, const std::string&, GlyphInfo& info) override {
        info = GlyphInfo{3, static_cast<std::uint32_t>(data_.size()), 3000, 3000};
        return data_.data();
    }
    void GetGlyphSize(std::uint32_t, std::uint32_t, const std::string&, std::uint32_t& a, std::uint32_t& b) override {
        a = b = 1000;
    }
    bool MustCopy() const override { return false; }

private:
    std::vector<std::uint8_t> data_;
};

TEST_F(TextRenderTest, GlyphOutlinesAreCheckedAgainstTheirData) {
    auto u32 = [](std::vector<std::uint8_t>& d, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) d.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
    };
    std::vector<Case> cases;
    {
        std::vector<std::uint8_t> d(20, 0);
        u32(d, 0xFFFFFFF0);  // a polygon far larger than the data
        u32(d, 24), u32(d, 0), u32(d, 0);
        cases.push_back({"polygon size", d});
    }
    {
        std::vector<std::uint8_t> d(20, 0);
        u32(d, 16 + 4 + 8);
        u32(d, 24), u32(d, 0), u32(d, 0);
        d.push_back(1), d.push_back(0), d.push_back(0xFF), d.push_back(0xFF);  // 65,535 points announced
        u32(d, 0), u32(d, 0);
        cases.push_back({"point count", d});
    }
    cases.push_back({"shorter than its leading block", std::vector<std::uint8_t>(7, 0)});
    for (Case& c : cases) {
        Page page(50, 50, 150);
        LyingGlyphs glyphs(c.data);
        page.dc().BeginPath();
        EXPECT_TRUE(DrawGlyph(page.dc(), glyphs, 0xE000, 0, "x", 0, 1, Rect{10, 40, 40, 10})) << c.name;
        page.dc().EndPath();
        std::vector<platform::gdi::Point> points;
        page.dc().GetPath(&points, nullptr);
        EXPECT_LE(points.size(), 3u) << c.name;
        // The mapping is back as it was.
        EXPECT_EQ(page.dc().GetMapMode(), platform::gdi::MM_TEXT) << c.name;
        EXPECT_EQ(page.dc().GetViewportOrg(), (platform::gdi::Point{0, 0})) << c.name;
    }
}

TEST(GlyphQuarterTurn, FollowsTheDirectionAndTheCharactersQuarter) {
    struct Case {
        std::int32_t direction, angle;
        int q;
    };
    const Case cases[] = {{1, 0, 0}, {1, 9000, 1}, {1, -9000, 3}, {2, 0, 3},       {2, 9000, 0},
                          {3, 0, 2}, {4, 0, 1},    {4, 27000, 0}, {-4500, 9000, 0}};
    for (const Case& c : cases) EXPECT_EQ(GlyphQuarterTurn(c.direction, c.angle), c.q) << c.direction << " " << c.angle;
}

}  // namespace

namespace {

TEST_F(TextRenderTest, TheDeviceGetsItsFontBackAfterThePage) {
    Page page(100, 60, 150);
    AddFonts(page.form());
    page.Add(MakeText<FvText>(page.px(10), page.px(10), page.px(80), page.px(40), 1200, 1, "字"));
    platform::gdi::LogFont own;
    own.face_name = "MS PMincho";
    own.height = -7;
    page.dc().SelectFont(own);
    page.Render();
    EXPECT_EQ(page.dc().GetFont().face_name, "MS PMincho");
    EXPECT_EQ(page.dc().GetFont().height, -7);
    EXPECT_GT(page.image().width() * page.image().height() - page.count(kWhite), 20);
}

}  // namespace

namespace {

// Sizes of zero divide in the stored design: the fit scales every size by
// the full-width height, the layout by the largest size.
TEST_F(TextRenderTest, ZeroFontSizesNeitherFitNorCrash) {
    FvFedObject form;
    AddFonts(form);
    form.AppendLayer(std::make_unique<FvLayer>());
    auto t = MakeText<FvText>(0, 0, 10 * kPoint, 10 * kPoint, 1200, 1, "あいうえおかきくけこ");
    t->ZenFontHeight = 0;
    Page page(10, 10, 300);
    CFormRenderer renderer(0, false, true);
    renderer.Begin(page.dc(), 0, &form, 100, 0);
    renderer.FitTextToBox(*t);
    EXPECT_EQ(t->HanFontHeight, 1200);
    EXPECT_EQ(t->ZenFontHeight, 0);

    t->HanFontHeight = t->HanFontWidth = t->ZenFontWidth = 0;
    CTextLayout layout;
    layout.Prepare(&form, *t, nullptr, form.Layers[0].get());
    layout.LayoutLines(platform::text::to_cp932(t->Text));
    std::size_t characters = 0;
    for (const auto& line : layout.Lines()) characters += line->Chars().size();
    EXPECT_EQ(characters, 10u);
    renderer.DrawObject(*t);  // and drawing it does not fail
}

}  // namespace

namespace {

// The height in pixels of everything inked black inside `box` (0 for none).
int InkHeight(Page& page, const QRect& box) {
    int top = -1, bottom = -1;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (qGray(page.at(x, y)) < 128) {
                if (top < 0) top = y;
                bottom = y;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

// A page value wider than its field or list cell shrinks to one line that
// fits when the field asks for it: the digits come out smaller, not cut or
// wrapped. A value that fits, or a field that does not ask, keeps its size.
TEST_F(TextRenderTest, ShrinkToFitFollowsThePageValueOfFieldsAndListCells) {
    struct Case {
        bool list_cell;
        bool shrink;
        const char* value;
        bool smaller;
    };
    const Case cases[] = {
        {false, true, "8888888888888888", true},
        {true, true, "8888888888888888", true},
        {false, true, "8888", false},
        {true, true, "8888", false},
        {false, false, "8888888888888888", false},
        {true, false, "8888888888888888", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list_cell ? "cell " : "field ") + (c.shrink ? "shrink " : "") + c.value);
        // 12 points is 50 pixels at 300 dpi: a 200-pixel box holds 16 digits of 25
        // pixels only at half the size.
        const QRect box(10, 10, 200, 60);
        auto make_field = [&](Page& page, const std::string& value, bool shrink) {
            auto field = MakeText<FvData>(page.px(box.left()), page.px(box.top()), page.px(box.width()),
                                          page.px(box.height()), 1200, 1, "");
            field->Format = "XXXXXXXXXXXXXXXXXXXX";
            field->Value = value;
            field->ShrinkToFit = shrink ? 1 : 0;
            field->SetTextFlag(FvText::kTextAutoLineFeed, false);
            return field;
        };
        auto draw = [&](const std::string& value, bool shrink) {
            Page page(220, 80, 300);
            AddFonts(page.form());
            if (c.list_cell) {
                auto list = std::make_unique<FvList>();
                list->StartX = page.px(box.left()), list->StartY = page.px(box.top());
                list->Width = page.px(box.width()), list->Height = page.px(box.height());
                list->ListColumns = list->ListRows = 1;
                auto cell = make_field(page, value, shrink);
                list->SetCell(0, 0, cell.get());
                page.Add(std::move(list));
            } else {
                page.Add(make_field(page, value, shrink));
            }
            page.Render();
            return InkHeight(page, QRect(0, 0, 220, 80));
        };
        const int full = draw("8888", false), drawn = draw(c.value, c.shrink);
        ASSERT_GT(full, 20);
        if (c.smaller) {
            EXPECT_LT(drawn, full * 7 / 10);
            EXPECT_GT(drawn, full * 3 / 10);
        } else {
            EXPECT_EQ(drawn, full);
        }
    }
}

// ---- Texts far longer than their boxes

// Lines "L0001" ... separated by carriage returns.
std::string NumberedLines(int first, int last) {
    std::string text;
    for (int i = first; i <= last; ++i) {
        char line[8];
        std::snprintf(line, sizeof line, "L%04d", i);
        text += (i > first ? "\r" : "") + std::string(line);
    }
    return text;
}

std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// Each way a box shows part of a long text: the full text, a short one
// that shows the same in that box, and how many characters are drawn at
// most (those the box shows and a few lines or characters beyond).
struct Overflow {
    const char* what;
    std::function<void(FvText&)> set;
    std::string full;
    std::string shown;
    int drawn_at_most;
};

std::vector<Overflow> Overflows() {
    const auto one_line = [](FvText& t) { t.SetTextFlag(FvText::kTextAutoLineFeed, false); };
    return {
        {"lines from the top", [](FvText&) {}, NumberedLines(1, 400), NumberedLines(1, 15), 100},
        {"lines from the bottom", [](FvText& t) { t.VerticalAlignment = 3; }, NumberedLines(1, 400),
         NumberedLines(386, 400), 100},
        {"underlined lines from the bottom",
         [](FvText& t) {
             t.VerticalAlignment = 3;
             t.UnderLine = 7;
         },
         NumberedLines(1, 400), NumberedLines(386, 400), 100},
        {"centred lines", [](FvText& t) { t.VerticalAlignment = 2; }, NumberedLines(1, 401), NumberedLines(193, 209),
         120},
        // 12,000 lines of 10 points reach further down than 2^31 form units.
        {"lines from the bottom past 32 bits", [](FvText& t) { t.VerticalAlignment = 3; }, NumberedLines(1, 12000),
         NumberedLines(11986, 12000), 100},
        {"centred lines past 32 bits", [](FvText& t) { t.VerticalAlignment = 2; }, NumberedLines(1, 12001),
         NumberedLines(5993, 6009), 120},
        // Spread lines squeeze to three quarters of their pitch and no
        // closer: the box shows the first ten.
        {"spread lines past 32 bits", [](FvText& t) { t.VerticalAlignment = 4; }, NumberedLines(1, 12000),
         NumberedLines(1, 30), 100},
        // At a pitch of 0 every line prints over the one before: a line
        // that draws exactly as the one below it adds nothing.
        {"the same line at a pitch of 0",
         [](FvText& t) {
             t.VerticalAlignment = 3;
             t.SetTextFlag(FvText::kTextDefaultPitch, false);
             t.HanCharacterPitch = 5 * kPoint;
             t.ZenCharacterPitch = 10 * kPoint;
             t.LinePitch = 0;
         },
         Repeated("L0001\r", 12000) + "L0001", "L0001", 5},
        // Distinct lines at a pitch of 0 show each character at each place
        // along the line that any of them puts there: ten lines show what
        // ten thousand do.
        {"distinct lines at a pitch of 0",
         [](FvText& t) {
             t.VerticalAlignment = 3;
             t.SetTextFlag(FvText::kTextDefaultPitch, false);
             t.HanCharacterPitch = 5 * kPoint;
             t.ZenCharacterPitch = 10 * kPoint;
             t.LinePitch = 0;
         },
         NumberedLines(0, 9999), "L0000\rL1111\rL2222\rL3333\rL4444\rL5555\rL6666\rL7777\rL8888\rL9999", 41},
        {"vertical writing", [](FvText& t) { t.Direction = 2; }, NumberedLines(1, 400), NumberedLines(1, 15), 60},
        {"one line from the left", one_line, Repeated("AB", 1000), Repeated("AB", 30), 40},
        {"one line from the right",
         [&](FvText& t) {
             one_line(t);
             t.Alignment = 2;
         },
         Repeated("AB", 1000), Repeated("AB", 30), 40},
        {"one line at a quarter turn",
         [&](FvText& t) {
             one_line(t);
             t.Angle = 9000;
         },
         Repeated("AB", 1000), Repeated("AB", 30), 30},
        {"shrunk to the smallest size",
         [](FvText& t) {
             t.ShrinkToFit = 1;
             t.SetTextFlag(FvText::kTextAutoLineFeed, true);
         },
         NumberedLines(1, 2000), NumberedLines(1, 300), 200},
    };
}

// The one-inch square box at (x, y) inches with the text at 10 points.
void AddOverflowing(FvFedObject& form, const Overflow& c, const std::string& text, int x, int y) {
    auto t = MakeText<FvText>(x * kInch, y * kInch, kInch, kInch, 1000, 0, text);
    c.set(*t);
    form.Layers.at(0)->AppendObject(std::move(t));
}

// What a box cannot show is never drawn: the page holds the characters
// the box shows, not the thousands beyond it (the box stands in the middle
// of the page, so that what lies beyond it is on the page too).
TEST_F(TextRenderTest, AnOverflowingTextPutsOnlyWhatItsBoxShowsOnThePage) {
    for (const Overflow& c : Overflows()) {
        FvFedObject form;
        AddFonts(form);
        form.AppendLayer(std::make_unique<FvLayer>());
        AddOverflowing(form, c, c.full, 3, 5);
        const auto pdf = dir_ / "overflow.pdf";
        {
            platform::gdi::PdfSurface surface(pdf.string(), 600);
            platform::gdi::DeviceContext dc(surface);
            surface.SetPageLayout(platform::gdi::PageLayout{210, 297});
            ASSERT_TRUE(dc.StartPage());
            DrawFormPage(dc, form);
            ASSERT_TRUE(dc.EndPage());
            ASSERT_TRUE(dc.EndDoc());
        }
        const auto r = testsupport::run_python(R"(
import sys, fitz
doc = fitz.open(sys.argv[1])
page = doc[0]
print(sum(len(s["chars"]) for b in page.get_text("rawdict", flags=0)["blocks"]
          for l in b.get("lines", []) for s in l["spans"]))
)",
                                               {pdf.string()});
        ASSERT_EQ(r.exit_code, 0) << c.what << r.out;
        const int characters = std::stoi(r.out);
        EXPECT_GT(characters, 0) << c.what;
        EXPECT_LE(characters, c.drawn_at_most) << c.what;
    }
}

// At a line pitch of 0 every line of a text stands at one place, each
// printed over the one before, whatever the box's height: every line is
// drawn, in each vertical alignment. A character that a later line puts
// at the same place again is drawn once, by the later line.
TEST_F(TextRenderTest, ATextAtLinePitchZeroDrawsEveryLine) {
    // Each character of each line "L0001" ... "L0040" by its place along
    // the line.
    std::set<std::pair<int, char>> placed;
    for (int n = 1; n <= 40; ++n) {
        char line[8];
        std::snprintf(line, sizeof line, "L%04d", n);
        for (int i = 0; i < 5; ++i) placed.insert({i, line[i]});
    }
    for (const std::int32_t alignment : {1, 2, 3}) {
        SCOPED_TRACE(alignment);
        FvFedObject form;
        AddFonts(form);
        form.AppendLayer(std::make_unique<FvLayer>());
        // A box one line of 10 points high holding forty lines.
        auto t = MakeText<FvText>(3 * kInch, 5 * kInch, kInch, 12 * kPoint, 1000, 0, NumberedLines(1, 40));
        t->VerticalAlignment = alignment;
        t->SetTextFlag(FvText::kTextDefaultPitch, false);
        t->HanCharacterPitch = 5 * kPoint;
        t->ZenCharacterPitch = 10 * kPoint;
        t->LinePitch = 0;
        form.Layers.at(0)->AppendObject(std::move(t));
        const auto pdf = dir_ / "pitch0.pdf";
        {
            platform::gdi::PdfSurface surface(pdf.string(), 600);
            platform::gdi::DeviceContext dc(surface);
            surface.SetPageLayout(platform::gdi::PageLayout{210, 297});
            ASSERT_TRUE(dc.StartPage());
            DrawFormPage(dc, form);
            ASSERT_TRUE(dc.EndPage());
            ASSERT_TRUE(dc.EndDoc());
        }
        // The characters on the page, each line's apart: lines printed over
        // one another run together in the page's text. Each as its place
        // along the line (0 to 4, from the left) and itself.
        const auto r = testsupport::run_python(R"(
import sys, fitz
document = fitz.open(sys.argv[1])
page = document[0]
chars = [c for b in page.get_text("rawdict", flags=0)["blocks"] for l in b.get("lines", [])
         for s in l["spans"] for c in s["chars"]]
places = sorted({round(c["origin"][0], 1) for c in chars})
print(len({round(c["origin"][1], 1) for c in chars}))
for c in chars:
    print(places.index(round(c["origin"][0], 1)), c["c"])
)",
                                               {pdf.string()});
        ASSERT_EQ(r.exit_code, 0) << r.out;
        std::istringstream out(r.out);
        int baselines = 0;
        out >> baselines;
        EXPECT_EQ(baselines, 1) << "all on one baseline";
        std::multiset<std::pair<int, char>> drawn;
        int place = 0;
        char c = 0;
        while (out >> place >> c) drawn.insert({place, c});
        const std::multiset<std::pair<int, char>> once(placed.begin(), placed.end());
        EXPECT_EQ(drawn, once) << "every character of every line, once at each place";
    }
}

// Leaving out what a box cannot show changes nothing drawn: the long text
// draws exactly as the short one that shows the same.
TEST_F(TextRenderTest, AnOverflowingTextDrawsAsWhatItsBoxShows) {
    for (const Overflow& c : Overflows()) {
        auto draw = [&](const std::string& text) {
            Page page(450, 450, 150);
            AddFonts(page.form());
            AddOverflowing(page.form(), c, text, 1, 1);
            page.Render();
            return page.image().copy();
        };
        const QImage full = draw(c.full), shown = draw(c.shown);
        EXPECT_TRUE(full == shown) << c.what;
        QImage blank(full.size(), full.format());
        blank.fill(Qt::white);
        EXPECT_NE(full, blank) << c.what;
    }
}

}  // namespace

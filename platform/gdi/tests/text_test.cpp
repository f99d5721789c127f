// Fonts and text output of the device context: face names mapped through
// the installation's fontconfig file (checked against fc-match), measuring
// with the em height and the stretching width, drawing on images at the
// reference point, turned baselines, glyph outlines in paths, and text in
// PDF pages read back by pdftotext and pdffonts.

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/font_files.h"
#include "platform/gdi/pdf_surface.h"
#include "platform/gdi/tests/gdi_test_support.h"
#include "platform/text/cp932.h"
#include "platform/text/utf8.h"
#include "testsupport/testsupport.h"

namespace {

using namespace platform::gdi;

class TextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { gditest::EnsureGuiApplication(); }
    testsupport::TempDir dir_{"gdi-text"};
};

LogFont Font(const std::string& face, int height, int width = 0, int escapement = 0) {
    LogFont f;
    f.face_name = face;
    f.height = height;
    f.width = width;
    f.escapement = f.orientation = escapement;
    f.char_set = 128;
    f.weight = FW_NORMAL;
    return f;
}

std::string Sjis(const std::string& utf8) { return platform::text::to_cp932(utf8); }

TEST_F(TextTest, WindowsFaceNamesMapToTheJapaneseFontsAsFcMatchSeesThem) {
    const std::string conf = FontConfigFilePath();
    ASSERT_FALSE(conf.empty());
    const struct {
        const char* face;
        const char* family;
    } cases[] = {
        {"ＭＳ 明朝", "IPAMincho"},        {"MS Mincho", "IPAMincho"},     {"ＭＳ Ｐ明朝", "IPAPMincho"},
        {"MS PMincho", "IPAPMincho"},      {"ＭＳ ゴシック", "IPAGothic"}, {"MS Gothic", "IPAGothic"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"MS PGothic", "IPAPGothic"},   {"MS Sans Serif", "IPAPGothic"},
        {"@ＭＳ 明朝", "IPAMincho"},
    };
    for (const auto& c : cases) {
        const FontFileLocation found = FindFontFile(c.face, 128);
        EXPECT_EQ(found.family, c.family) << c.face;
        // The same answer from fontconfig's own tool with the same file.
        std::string face = c.face;
        if (face.front() == '@') face.erase(0, 1);
        const auto r = testsupport::run({"env", "FONTCONFIG_FILE=" + conf, "fc-match", "-f", "%{file}", face});
        EXPECT_EQ(r.out, found.path) << c.face;
    }
}

TEST_F(TextTest, ExtentsFollowTheEmHeightAndTheAverageWidth) {
    gditest::Canvas canvas(8, 8, 96);
    DeviceContext& dc = canvas.dc();
    // A full-width character of a fixed-pitch face is one em wide, a
    // half-width one half an em; the width stretches both.
    Size size;
    dc.SelectFont(Font("ＭＳ ゴシック", -1000));
    ASSERT_TRUE(dc.GetTextExtentPoint32(Sjis("あ"), &size));
    EXPECT_EQ(size.cx, 1000);
    ASSERT_TRUE(dc.GetTextExtentPoint32("A", &size));
    EXPECT_EQ(size.cx, 500);
    ASSERT_TRUE(dc.GetTextExtentPoint32(Sjis("ｱ") + "1", &size));
    EXPECT_EQ(size.cx, 1000);
    EXPECT_EQ(size.cy, 1000);  // the IPA faces' cell is their em
    dc.SelectFont(Font("ＭＳ ゴシック", -1000, 250));
    ASSERT_TRUE(dc.GetTextExtentPoint32(Sjis("あい"), &size));
    EXPECT_EQ(size.cx, 1000);
    // A proportional face: "i" narrower than "W".
    dc.SelectFont(Font("ＭＳ Ｐゴシック", -1000));
    Size i, w;
    ASSERT_TRUE(dc.GetTextExtentPoint32("i", &i));
    ASSERT_TRUE(dc.GetTextExtentPoint32("W", &w));
    EXPECT_LT(i.cx * 2, w.cx);
    TextMetrics tm;
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.height, tm.ascent + tm.descent);
    EXPECT_GT(tm.ascent, 800);
}

TEST_F(TextTest, TextSitsOnItsBaselineAndTurnsWithTheEscapement) {
    {
        gditest::Canvas canvas(200, 100, 96);
        DeviceContext& dc = canvas.dc();
        dc.SelectFont(Font("ＭＳ 明朝", -40));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 0, 255));
        dc.SetTextAlign(TA_BASELINE);
        ASSERT_TRUE(dc.TextOut(20, 60, Sjis("日本")));
        const QRect ink = canvas.inkBounds();
        // Two ideographs of 40 pixels from x 20, standing on y 60 with a
        // little of them below it.
        EXPECT_GE(ink.left(), 20);
        EXPECT_LE(ink.right(), 100);
        EXPECT_GT(ink.right(), 90);
        EXPECT_GE(ink.top(), 60 - 40);
        EXPECT_LE(ink.bottom(), 60 + 10);
        EXPECT_GT(ink.bottom(), 60);
    }
    {
        // Escapement 2700: the baseline runs down the page from the point.
        gditest::Canvas canvas(100, 200, 96);
        DeviceContext& dc = canvas.dc();
        dc.SelectFont(Font("ＭＳ 明朝", -40, 0, 2700));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(TA_BASELINE);
        ASSERT_TRUE(dc.TextOut(50, 20, Sjis("日本")));
        const QRect ink = canvas.inkBounds();
        EXPECT_GE(ink.top(), 20);
        EXPECT_GT(ink.bottom(), 90);
        EXPECT_LE(ink.bottom(), 100);
        // Turned clockwise, the glyphs' tops face right: their bodies lie
        // right of the baseline.
        EXPECT_GE(ink.left(), 50 - 4);
        EXPECT_LE(ink.right(), 50 + 40);
    }
}

TEST_F(TextTest, AnOpaqueBackgroundFillsTheCellAndAPathTakesTheOutlines) {
    gditest::Canvas canvas(100, 60, 96);
    DeviceContext& dc = canvas.dc();
    dc.SelectFont(Font("ＭＳ ゴシック", -40));
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(255, 0, 0));
    dc.SetTextAlign(TA_TOP);
    ASSERT_TRUE(dc.TextOut(10, 10, "-"));
    EXPECT_EQ(canvas.at(12, 12), qRgb(255, 0, 0));  // the cell's corner is background
    EXPECT_EQ(canvas.at(40, 12), gditest::kWhite);  // past the 20-pixel half-width cell

    gditest::Canvas paths(100, 60, 96);
    DeviceContext& p = paths.dc();
    p.SelectFont(Font("ＭＳ ゴシック", -40));
    p.SetTextAlign(TA_BASELINE);
    ASSERT_TRUE(p.BeginPath());
    ASSERT_TRUE(p.TextOut(10, 50, Sjis("口")));
    ASSERT_TRUE(p.EndPath());
    std::vector<Point> points;
    std::vector<std::uint8_t> types;
    ASSERT_GT(p.GetPath(&points, &types), 4);
    int figures = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_GE(points[i].x, 10);
        EXPECT_LE(points[i].x, 50);
        EXPECT_LE(points[i].y, 52);
        figures += (types[i] & PT_CLOSEFIGURE) != 0;
    }
    EXPECT_EQ(figures, 2);  // the square's outer and inner outline
    // Nothing was painted while the path was open.
    EXPECT_EQ(paths.inkBounds(), QRect());
}

TEST_F(TextTest, PdfPagesCarryTheTextAsTextInEmbeddedJapaneseFonts) {
    const auto pdf = dir_ / "text.pdf";
    {
        PdfSurface surface(pdf.string(), 600);
        DeviceContext dc(surface);
        surface.SetPageLayout(PageLayout{210, 297});
        ASSERT_TRUE(dc.StartPage());
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(TA_BASELINE);
        dc.SelectFont(Font("ＭＳ 明朝", -200));
        ASSERT_TRUE(dc.TextOut(600, 600, Sjis("花束の御届け")));
        dc.SelectFont(Font("ＭＳ ゴシック", -100));
        ASSERT_TRUE(dc.TextOut(600, 1200, Sjis("ｵｰﾀﾞｰ No.123")));
        ASSERT_TRUE(dc.EndPage());
        ASSERT_TRUE(dc.EndDoc());
    }
    const auto text = testsupport::run({"pdftotext", "-layout", pdf.string(), "-"});
    EXPECT_NE(text.out.find("花束の御届け"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("ｵｰﾀﾞｰ No.123"), std::string::npos) << text.out;
    const auto fonts = testsupport::run({"pdffonts", pdf.string()});
    EXPECT_NE(fonts.out.find("IPAMincho"), std::string::npos) << fonts.out;
    EXPECT_NE(fonts.out.find("IPAGothic"), std::string::npos) << fonts.out;
    // Every font listed is embedded: the "emb" column, fifth from the end.
    std::istringstream listing(fonts.out);
    std::string line;
    int listed = 0;
    while (std::getline(listing, line)) {
        std::istringstream words(line);
        std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
        if (line.rfind("IPA", 0) != 0 || w.size() < 5) continue;
        EXPECT_EQ(w[w.size() - 5], "yes") << line;
        ++listed;
    }
    // The Gothic face's Western glyphs ("No.123") in a font of their own.
    EXPECT_NE(fonts.out.find("IPAGothicWestern"), std::string::npos) << fonts.out;
    EXPECT_EQ(listed, 3) << fonts.out;
    // The first line's baseline at 1 inch (72 points) from the top.
    const auto r = testsupport::run_python(R"(
import sys, fitz
doc = fitz.open(sys.argv[1])
page = doc[0]
spans = [s for b in page.get_text("rawdict")["blocks"] for l in b.get("lines", []) for s in l["spans"]]
first = [s for s in spans if "".join(c["c"] for c in s["chars"]).startswith("花束")][0]
assert abs(first["origin"][1] - 72) < 0.5, first["origin"]
assert abs(first["origin"][0] - 72) < 0.5, first["origin"]
assert abs(first["size"] - 24) < 0.5, first["size"]
print("ok")
)",
                                           {pdf.string()});
    EXPECT_EQ(r.exit_code, 0) << r.out;
}

// Dark pixels (the ink of anti-aliased text without its fringe) and their
// bounds.
struct Ink {
    int count = 0;
    QRect bounds;
};
Ink InkOf(const QImage& image) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                ++ink.count;
                ink.bounds |= QRect(x, y, 1, 1);
            }
    return ink;
}

// A bold face is the regular one with every stroke widened by 3.5 % of the
// em about where it lies: bolder by its outline's length, reaching no more
// than half that beyond the regular ink on any side, and measured as the
// regular face, so that no layout moves. So at the glyph cache's sizes
// (bold glyphs copied from images of their outlines), beyond them and
// turned (outlines filled), and on PDF pages, where the text stays text.
TEST_F(TextTest, BoldTextIsTheRegularOutlineWidenedAndMeasuresAsTheRegular) {
    const std::string text = Sjis("花束の御届け");
    const struct { int em, escapement; } cases[] = {{24, 0}, {48, 0}, {48, 900}, {150, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "em " << c.em << ", escapement " << c.escapement);
        const auto drawn = [&](int weight, Size* extent) {
            gditest::Canvas canvas(8 * c.em, 8 * c.em, 96);
            DeviceContext& dc = canvas.dc();
            LogFont font = Font("ＭＳ 明朝", -c.em, 0, c.escapement);
            font.weight = weight;
            dc.SelectFont(font);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextAlign(TA_BASELINE);
            EXPECT_TRUE(dc.GetTextExtentPoint32(text, extent));
            EXPECT_TRUE(dc.TextOut(c.em, 7 * c.em, text));
            return canvas.image().copy();
        };
        Size regular_extent, bold_extent;
        const Ink regular = InkOf(drawn(FW_NORMAL, &regular_extent));
        const Ink bold = InkOf(drawn(FW_BOLD, &bold_extent));
        EXPECT_EQ(bold_extent.cx, regular_extent.cx);
        EXPECT_EQ(bold_extent.cy, regular_extent.cy);
        EXPECT_GT(bold.count, regular.count * 5 / 4);
        EXPECT_LT(bold.count, regular.count * 2);
        const int reach = static_cast<int>(std::ceil(c.em * 0.035 / 2)) + 1;
        EXPECT_TRUE(bold.bounds.contains(regular.bounds.adjusted(1, 1, -1, -1)))
            << "regular " << regular.bounds.x() << "," << regular.bounds.y() << " " << regular.bounds.width() << "x"
            << regular.bounds.height() << ", bold " << bold.bounds.x() << "," << bold.bounds.y() << " "
            << bold.bounds.width() << "x" << bold.bounds.height();
        EXPECT_TRUE(regular.bounds.adjusted(-reach, -reach, reach, reach).contains(bold.bounds));
    }

    const auto page = [&](const char* name, int weight) {
        const auto pdf = dir_ / name;
        {
            PdfSurface surface(pdf.string(), 600);
            DeviceContext dc(surface);
            surface.SetPageLayout(PageLayout{100, 30});
            EXPECT_TRUE(dc.StartPage());
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextAlign(TA_BASELINE);
            LogFont font = Font("ＭＳ 明朝", -200);
            font.weight = weight;
            dc.SelectFont(font);
            EXPECT_TRUE(dc.TextOut(100, 400, text));
            EXPECT_TRUE(dc.EndDoc());
        }
        // Rendered by poppler into <name>.png.
        const std::string stem = (dir_ / name).replace_extension().string();
        EXPECT_EQ(testsupport::run({"pdftoppm", "-r", "300", "-png", "-singlefile", pdf.string(), stem}).exit_code, 0);
        return stem;
    };
    const std::string regular = page("regular.pdf", FW_NORMAL), bold = page("bold.pdf", FW_BOLD);
    const auto text_of_bold = testsupport::run({"pdftotext", bold + ".pdf", "-"});
    EXPECT_NE(text_of_bold.out.find("花束の御届け"), std::string::npos) << text_of_bold.out;
    const Ink regular_ink = InkOf(QImage(QString::fromStdString(regular + ".png")));
    const Ink bold_ink = InkOf(QImage(QString::fromStdString(bold + ".png")));
    EXPECT_GT(regular_ink.count, 1000);
    EXPECT_GT(bold_ink.count, regular_ink.count * 5 / 4);
    EXPECT_LT(bold_ink.count, regular_ink.count * 2);
}

// An A4 page of 9,280 bold kanji (116 lines of 80, 2.4 mm high) and a sum
// sign the fallback font draws: on a PDF page bold text is text of bold
// fonts made from the faces' files, each glyph once in the document, so
// the page is about the size of the regular one (it was ten times that,
// every glyph's outline written out where it stood) and reads back as the
// same text.
TEST_F(TextTest, APdfPageOfBoldKanjiIsAboutTheSizeOfTheRegularOne) {
    std::vector<std::string> level_one;  // the first JIS level's kanji, in their order
    for (int code = 0x889F; code <= 0x9872; ++code)
        if ((code & 0xFF) >= 0x40 && (code & 0xFF) <= 0xFC && (code & 0xFF) != 0x7F)
            level_one.push_back({static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)});
    std::vector<std::string> lines(116);
    lines[0] = Sjis("合計∑");
    for (std::size_t i = 0; i < 116 * 80; ++i) lines[i / 80] += level_one[i % level_one.size()];
    const auto page = [&](const char* name, int weight) {
        const auto pdf = dir_ / name;
        PdfSurface surface(pdf.string(), 600);
        DeviceContext dc(surface);
        surface.SetPageLayout(PageLayout{210, 297});
        EXPECT_TRUE(dc.StartPage());
        dc.SetBkMode(TRANSPARENT);
        LogFont font = Font("ＭＳ 明朝", -57);
        font.weight = weight;
        dc.SelectFont(font);
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(dc.TextOut(200, 200 + static_cast<int>(i) * 59, lines[i]));
        EXPECT_TRUE(dc.EndDoc());
        return pdf;
    };
    const auto regular = page("regular-page.pdf", FW_NORMAL), bold = page("bold-page.pdf", FW_BOLD);
    const auto regular_size = std::filesystem::file_size(regular), bold_size = std::filesystem::file_size(bold);
    EXPECT_GT(regular_size, 200'000u);
    EXPECT_LT(bold_size, regular_size * 2) << bold_size << " bytes against " << regular_size;
    const std::string regular_text = testsupport::run({"pdftotext", regular.string(), "-"}).out;
    EXPECT_NE(regular_text.find("合計∑"), std::string::npos) << regular_text.substr(0, 200);
    EXPECT_EQ(testsupport::run({"pdftotext", bold.string(), "-"}).out, regular_text);
    const std::string fonts = testsupport::run({"pdffonts", bold.string()}).out;
    EXPECT_NE(fonts.find("IPAMinchoEmboldened"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("DejaVuSerifEmboldened"), std::string::npos) << fonts;
}

// A character the form's face lacks ("∑" is in code page 932, not in the
// IPA faces) is drawn from the font the installation falls back on, and
// the PDF's text reads it; before, it was the face's empty box and the
// text left it out.
TEST_F(TextTest, ACharacterTheFaceLacksIsDrawnFromAFallbackFont) {
    const std::string sum = Sjis("∑");
    const std::string nothing = "\xF0\x40";  // a user-defined code no installed font has
    const struct {
        const char* face;
        const char* fallback;
    } faces[] = {{"ＭＳ 明朝", "DejaVu Serif"}, {"ＭＳ Ｐゴシック", "DejaVu Sans"}};
    for (const auto& [face, fallback] : faces) {
        SCOPED_TRACE(face);
        EXPECT_EQ(FindFallbackFontFile(face, 128, U'∑').family, fallback);
        const auto ink = [&](const std::string& text) {
            gditest::Canvas canvas(60, 60, 96);
            DeviceContext& dc = canvas.dc();
            dc.SelectFont(Font(face, -40));
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextAlign(TA_BASELINE);
            EXPECT_TRUE(dc.TextOut(10, 45, text));
            return canvas.image().copy();
        };
        const QImage drawn = ink(sum), empty_box = ink(nothing);
        EXPECT_TRUE(drawn != empty_box) << "the sign is not the face's empty box";
        EXPECT_TRUE(drawn != ink("")) << "the sign is drawn";
        gditest::Canvas canvas(8, 8, 96);
        canvas.dc().SelectFont(Font(face, -40));
        Size a, b;
        ASSERT_TRUE(canvas.dc().GetTextExtentPoint32("a" + sum, &a));
        ASSERT_TRUE(canvas.dc().GetTextExtentPoint32("a", &b));
        EXPECT_GT(a.cx - b.cx, 10) << "the sign is measured with its own advance";
    }

    const auto pdf = dir_ / "fallback.pdf";
    {
        PdfSurface surface(pdf.string(), 600);
        DeviceContext dc(surface);
        surface.SetPageLayout(PageLayout{210, 297});
        ASSERT_TRUE(dc.StartPage());
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(TA_BASELINE);
        dc.SelectFont(Font("ＭＳ 明朝", -200));
        ASSERT_TRUE(dc.TextOut(600, 600, Sjis("合計∑金額")));
        ASSERT_TRUE(dc.EndPage());
        ASSERT_TRUE(dc.EndDoc());
    }
    const auto text = testsupport::run({"pdftotext", pdf.string(), "-"});
    EXPECT_NE(text.out.find("合計∑金額"), std::string::npos) << text.out;
    const auto fonts = testsupport::run({"pdffonts", pdf.string()});
    EXPECT_NE(fonts.out.find("IPAMincho"), std::string::npos) << fonts.out;
    EXPECT_NE(fonts.out.find("DejaVuSerif"), std::string::npos) << fonts.out;
}

// Every character of code page 932 that a box takes is printed and read
// back by the PDF's text as itself, in its order, but for eight that the
// IPA faces draw with the glyph of a look-alike: the painting library's PDF
// writer names a glyph by the lowest character the font maps to it.
TEST_F(TextTest, EveryCharacterOfCodePage932ReadsBackFromThePdfsText) {
    const std::map<char32_t, char32_t> look_alikes = {
        {U'￣', U'‾'}, {U'―', U'—'},  {U'～', U'〜'}, {U'￥', U'¥'},
        {U'￠', U'¢'}, {U'￡', U'£'}, {U'￢', U'¬'},  {U'･', U'·'},
    };
    std::vector<std::string> characters;  // in code page 932, each once
    std::set<std::string> seen;
    const auto add = [&](const std::string& bytes) {
        if (platform::text::cp932_undecodable_at(bytes)) return;
        const std::string utf8 = platform::text::from_cp932(bytes);
        std::size_t at = 0;
        const char32_t c = platform::text::next_code_point(utf8, at);
        if (c <= 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x3000 || (c >= 0xE000 && c <= 0xF8FF)) return;
        if (seen.insert(utf8).second) characters.push_back(bytes);
    };
    for (int b = 0x21; b <= 0xDF; ++b)
        if (!platform::text::is_lead_byte(static_cast<unsigned char>(b))) add(std::string(1, static_cast<char>(b)));
    for (int lead = 0x81; lead <= 0xFC; ++lead)
        for (int trail = 0x40; trail <= 0xFC; ++trail)
            if (platform::text::is_lead_byte(static_cast<unsigned char>(lead)) && trail != 0x7F)
                add({static_cast<char>(lead), static_cast<char>(trail)});
    ASSERT_GT(characters.size(), 7400u);

    const auto pdf = dir_ / "cp932.pdf";
    std::string expected;
    {
        PdfSurface surface(pdf.string(), 600);
        DeviceContext dc(surface);
        surface.SetPageLayout(PageLayout{210, 297});
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(TA_BASELINE);
        dc.SelectFont(Font("ＭＳ 明朝", -60));
        constexpr std::size_t kPerLine = 60, kLinesPerPage = 60;
        for (std::size_t i = 0; i < characters.size(); i += kPerLine) {
            const std::size_t line = i / kPerLine % kLinesPerPage;
            if (line == 0 && i > 0) {
                ASSERT_TRUE(dc.EndPage());
            }
            if (line == 0) {
                ASSERT_TRUE(dc.StartPage());
            }
            std::string bytes;
            for (std::size_t k = i; k < std::min(characters.size(), i + kPerLine); ++k) {
                bytes += characters[k];
                const std::string utf8 = platform::text::from_cp932(characters[k]);
                std::size_t at = 0;
                const auto alike = look_alikes.find(platform::text::next_code_point(utf8, at));
                expected += alike == look_alikes.end() ? utf8 : platform::text::utf8_of(alike->second);
            }
            ASSERT_TRUE(dc.TextOut(300, 300 + static_cast<int>(line) * 100, bytes));
        }
        ASSERT_TRUE(dc.EndPage());
        ASSERT_TRUE(dc.EndDoc());
    }
    std::string read = testsupport::run({"pdftotext", "-raw", pdf.string(), "-"}).out;
    std::erase_if(read, [](char c) { return c == ' ' || c == '\n' || c == '\f'; });
    const auto code_points = [](const std::string& utf8) {
        std::vector<char32_t> all;
        for (std::size_t at = 0; at < utf8.size();) all.push_back(platform::text::next_code_point(utf8, at));
        return all;
    };
    const std::vector<char32_t> want = code_points(expected), got = code_points(read);
    const auto differ = std::mismatch(want.begin(), want.end(), got.begin(), got.end());
    EXPECT_TRUE(differ.first == want.end() && differ.second == got.end())
        << "at character " << (differ.first - want.begin()) << ": U+" << std::hex
        << static_cast<std::uint32_t>(differ.first == want.end() ? 0 : *differ.first) << " read as U+"
        << static_cast<std::uint32_t>(differ.second == got.end() ? 0 : *differ.second);
}

}  // namespace

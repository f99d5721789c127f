// Text records of metafiles (fonts, alignment, colour, UTF-16 and code-page
// 932 texts) played by the record player: on images, measured where their
// ink falls; on PDF pages, read back by pdftotext; broken text records
// refused. The fixtures come from data/make_text_metafiles.py.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/objects/fv_image.h"
#include "engine/render/page_protocol.h"
#include "engine/render/tests/render_test_page.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/image_surface.h"
#include "platform/gdi/metafile_player.h"
#include "platform/gdi/pdf_surface.h"
#include "platform/picture/metafile.h"
#include "platform/picture/picture_error.h"
#include "testsupport/testsupport.h"

namespace {

using rendertest::Page;

constexpr int kDpi = 254;                   // 10 pixels per millimetre
constexpr int kWidth = 600, kHeight = 200;  // the fixtures' 60 × 20 mm picture
constexpr std::int32_t kMm = 56693;

std::string Fixture(const std::string& name) { return std::string(ORVANE_TEST_DATA) + "/data/" + name; }

// The fixtures' dark blue, and any other drawn pixel.
bool Blue(QRgb c) { return qBlue(c) > 100 && qRed(c) < 100 && qGreen(c) < 100; }
bool Inked(QRgb c) { return qGray(c) < 235; }

QRect InkIn(const QImage& image, const QRect& area) {
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Inked(image.pixel(x, y))) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

std::unique_ptr<fv::FvImage> Picture(const std::string& file, std::int32_t x, std::int32_t y, std::int32_t w,
                                     std::int32_t h, int direction = 1) {
    auto picture = std::make_unique<fv::FvImage>();
    picture->FileName = Fixture(file);
    picture->Direction = direction;
    picture->StartX = x;
    picture->StartY = y;
    picture->Width = w;
    picture->Height = h;
    return picture;
}

class MetafileText : public ::testing::Test {
protected:
    void SetUp() override { rendertest::EnsureGuiApplication(); }
    void Keep(Page& page, const std::string& name) {
        if (std::getenv("METAFILE_TEST_KEEP") != nullptr) page.Save("/tmp/metafile-text-" + name + ".png");
    }
    testsupport::TempDir dir_{"render-metafile-text"};
};

// Both files hold a line of 60-unit Gothic text on the baseline y = 80 from
// x = 20, and a line centred on x = 300 with its top at y = 110.
TEST_F(MetafileText, TextsFallAtTheirReferencePointsInTheirColour) {
    for (const std::string file : {"text.emf", "text.wmf"}) {
        SCOPED_TRACE(file);
        Page page(kWidth, kHeight, kDpi);
        page.Add(Picture(file, 0, 0, page.px(kWidth), page.px(kHeight)));
        page.Render();
        Keep(page, file);
        const QImage& image = page.image();

        const QRect japanese = InkIn(image, QRect(0, 0, kWidth, 100));
        ASSERT_FALSE(japanese.isEmpty());
        EXPECT_NEAR(japanese.left(), 22, 6);
        EXPECT_NEAR(japanese.top(), 80 - 50, 8);  // the em's ascent above the baseline
        EXPECT_GE(japanese.bottom(), 80);         // the q's descender
        EXPECT_LE(japanese.bottom(), 80 + 16);
        // Two full-width characters, a space and seven half-width ones.
        EXPECT_NEAR(japanese.right(), 20 + 60 * 2 + 30 * 8, 20);

        const QRect latin = InkIn(image, QRect(0, 100, kWidth, 100));
        ASSERT_FALSE(latin.isEmpty());
        EXPECT_NEAR((latin.left() + latin.right()) / 2.0, 300, 8);
        EXPECT_GE(latin.top(), 110);
        EXPECT_LE(latin.top(), 110 + 14);
        EXPECT_NEAR(latin.width(), 30 * 11, 40);

        // In the text colour, without a background cell (transparent mode).
        int blue = 0, other = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const QRgb c = image.pixel(x, y);
                if (Blue(c))
                    ++blue;
                else if (Inked(c) && qBlue(c) <= qRed(c) + 8)
                    ++other;  // not even an edge of blue
            }
        EXPECT_GT(blue, 2000);
        EXPECT_EQ(other, 0);
    }
}

// A quarter turn turns the texts with the picture: the turned page is the
// upright one turned.
TEST_F(MetafileText, TextsTurnWithThePicture) {
    Page upright(kWidth, kHeight, kDpi);
    upright.Add(Picture("text.emf", 0, 0, upright.px(kWidth), upright.px(kHeight)));
    upright.Render();
    QTransform quarter;
    quarter.rotate(90);
    const QImage expected = upright.image().transformed(quarter);

    Page turned(kHeight, kWidth, kDpi);
    fv::FvImage& picture = turned.Add(Picture("text.emf", 0, 0, turned.px(kWidth), turned.px(kHeight), 2));
    fv::Rect r = picture.GetRect(false);
    r.Normalize();
    picture.StartX -= r.left;
    picture.StartY -= r.top;
    turned.Render();
    Keep(turned, "emf-dir2");
    int same = 0, ink = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            same += Inked(turned.at(x, y)) == Inked(expected.pixel(x, y));
            ink += Inked(turned.at(x, y));
        }
    EXPECT_GT(ink, 2000);
    EXPECT_GE(same / double(kWidth * kHeight), 0.98);  // glyph edges are rasterised afresh
}

// On PDF pages the texts stay text: pdftotext reads both lines of both
// pictures, the Japanese one from UTF-16 (EMF) and from code page 932 (WMF).
TEST_F(MetafileText, TextsStayTextOnPdfPages) {
    const std::string pdf = (dir_ / "text.pdf").string();
    fv::FvFedObject form;
    fv::FvLayer& layer = *form.AppendLayer(std::make_unique<fv::FvLayer>());
    layer.AppendObject(Picture("text.emf", 10 * kMm, 10 * kMm, 60 * kMm, 20 * kMm));
    layer.AppendObject(Picture("text.wmf", 10 * kMm, 40 * kMm, 60 * kMm, 20 * kMm));
    {
        platform::gdi::PdfSurface surface(pdf, 600, false);
        platform::gdi::DeviceContext dc(surface);
        ASSERT_TRUE(dc.StartPage());
        fv::DrawFormPage(dc, form);
        dc.EndPage();
        ASSERT_TRUE(dc.EndDoc());
    }
    const testsupport::ProcessResult text = testsupport::run({"pdftotext", "-layout", pdf, "-"});
    ASSERT_EQ(text.exit_code, 0) << text.out;
    auto count = [&](const std::string& what) {
        int n = 0;
        for (std::size_t at = text.out.find(what); at != std::string::npos; at = text.out.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("花束"), 2) << text.out;
    EXPECT_EQ(count("Bouquet"), 2) << text.out;
    EXPECT_EQ(count("Orvane 2026"), 2) << text.out;
    if (std::getenv("METAFILE_TEST_KEEP") != nullptr)
        testsupport::run({"pdftoppm", "-r", "150", "-png", "-singlefile", pdf, "/tmp/metafile-text-pdf"});
}

// Text records whose counts or sizes do not fit the record end the playing.
TEST_F(MetafileText, BrokenTextRecordsAreRefused) {
    const std::vector<std::uint8_t> emf = platform::picture::ReadWholeFile(Fixture("text.emf"));
    const std::vector<std::uint8_t> wmf = platform::picture::ReadWholeFile(Fixture("text.wmf"));
    auto play = [](const platform::picture::Metafile& metafile) {
        platform::gdi::ImageSurface surface(100, 100, 96, 96);
        platform::gdi::DeviceContext dc(surface);
        platform::gdi::PlayMetafile(dc, metafile, platform::gdi::Rect{0, 0, 100, 100}, 1);
    };
    ASSERT_NO_THROW(play(platform::picture::ReadEmf(emf)));
    ASSERT_NO_THROW(play(platform::picture::ReadWmf(wmf)));

    // Offsets of records by type, from the record list after the header.
    auto emf_record = [&](std::uint32_t type) {
        for (std::size_t at = emf[4] | emf[5] << 8; at + 8 <= emf.size();) {
            if (emf[at] == type) return at;
            at += emf[at + 4] | emf[at + 5] << 8;
        }
        return std::size_t{0};
    };
    auto wmf_record = [&](std::uint16_t function) {
        for (std::size_t at = 22 + 18; at + 6 <= wmf.size();) {
            if ((wmf[at + 4] | wmf[at + 5] << 8) == function) return at;
            at += 2 * (wmf[at] | wmf[at + 1] << 8);
        }
        return std::size_t{0};
    };
    struct Case {
        const char* what;
        bool enhanced;
        std::size_t at;  // the byte to change
        std::uint8_t value;
    };
    const std::size_t text = emf_record(84), font = emf_record(82);
    const std::size_t textout = wmf_record(0x521), ext = wmf_record(0xA32), wfont = wmf_record(0x2FB);
    ASSERT_TRUE(text && font && textout && ext && wfont);
    const Case cases[] = {
        {"EMF: more characters than the record", true, text + 8 + 36 + 1, 0x10},
        {"EMF: the string's offset past the record", true, text + 8 + 40, 0xF0},
        {"EMF: the string's offset inside the head", true, text + 8 + 40, 4},
        {"EMF: a font record too short for its LOGFONT", true, font + 4, 40},
        {"WMF: TEXTOUT longer than its record", false, textout + 7, 0x40},
        {"WMF: EXTTEXTOUT longer than its record", false, ext + 6 + 5, 0x40},
        {"WMF: EXTTEXTOUT with a rectangle it has not", false, ext + 6 + 6, 4},
        {"WMF: a font record too short", false, wfont, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = c.enhanced ? emf : wmf;
        bytes[c.at] = c.value;
        if (c.enhanced && c.at == font + 4) {  // keep the file's walk sound: cut the record short
            const std::size_t old_size = emf[font + 4];
            bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(font + c.value),
                        bytes.begin() + static_cast<std::ptrdiff_t>(font + old_size));
            const std::uint32_t total = static_cast<std::uint32_t>(bytes.size());
            for (int i = 0; i < 4; ++i) bytes[48 + i] = static_cast<std::uint8_t>(total >> (8 * i));
        }
        if (!c.enhanced && c.at == wfont) {  // the same for the WMF font record
            const std::size_t old_words = wmf[wfont];
            bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(wfont + 2 * c.value),
                        bytes.begin() + static_cast<std::ptrdiff_t>(wfont + 2 * old_words));
            const std::uint32_t words = static_cast<std::uint32_t>((bytes.size() - 22) / 2);
            for (int i = 0; i < 4; ++i) bytes[22 + 6 + i] = static_cast<std::uint8_t>(words >> (8 * i));
        }
        EXPECT_THROW(play(c.enhanced ? platform::picture::ReadEmf(bytes) : platform::picture::ReadWmf(bytes)),
                     platform::picture::PictureError);
    }

    // A font as high as the format allows is played at a size a page can
    // hold, not made for two billion pixels.
    std::vector<std::uint8_t> giant = emf;
    for (int i = 0; i < 4; ++i) giant[font + 8 + 4 + i] = i == 3 ? 0x80 : 0;
    EXPECT_NO_THROW(play(platform::picture::ReadEmf(giant)));
}

}  // namespace

// Metafiles made by Inkscape played by the engine's record player and
// compared with the same files rendered by emf2svg (EMF) and libwmf's
// wmf2svg (WMF), each SVG rasterised by rsvg-convert; hostile metafiles
// refused before their records are played.

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/model/objects/fv_image.h"
#include "engine/render/image_renderer.h"
#include "engine/render/tests/render_test_page.h"
#include "platform/picture/metafile.h"
#include "platform/picture/picture_error.h"
#include "testsupport/testsupport.h"

namespace {

using rendertest::Page;

constexpr int kDpi = 254;                   // 10 pixels per millimetre
constexpr int kWidth = 600, kHeight = 400;  // the fixtures' 60 × 40 mm page

std::string Fixture(const std::string& name) { return std::string(ORVANE_TEST_DATA) + "/data/" + name; }

// The metafile drawn upright or turned into a box of its own size (turned
// for directions 2 and 4) at the top-left corner of a page.
void DrawMetafile(Page& page, const std::string& path, int direction) {
    auto picture = std::make_unique<fv::FvImage>();
    picture->FileName = path;
    picture->Direction = direction;
    picture->Width = page.px(kWidth);
    picture->Height = page.px(kHeight);
    fv::FvImage& ref = page.Add(std::move(picture));
    fv::Rect r = ref.GetRect(false);
    r.Normalize();
    ref.StartX -= r.left;
    ref.StartY -= r.top;
    page.Render();
}

// The file rendered by emf2svg or wmf2svg and rsvg-convert at `w` × `h`.
QImage Reference(const testsupport::TempDir& dir, const std::string& name, bool wmf, int w, int h) {
    const std::string svg = (dir / (name + ".svg")).string(), png = (dir / (name + ".png")).string();
    const testsupport::ProcessResult made = wmf ? testsupport::run({"wmf2svg", "-o", svg, Fixture(name)})
                                                : testsupport::run({"emf2svg-conv", "-i", Fixture(name), "-o", svg});
    EXPECT_EQ(made.exit_code, 0) << made.out;
    const testsupport::ProcessResult drawn = testsupport::run(
        {"rsvg-convert", "-w", std::to_string(w), "-h", std::to_string(h), "-b", "white", svg, "-o", png});
    EXPECT_EQ(drawn.exit_code, 0) << drawn.out;
    return QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
}

bool Inked(QRgb c) { return qGray(c) < 235; }

// The share of pixels of `area` of `a` that both images paint, or both
// leave white; `b` covers the area from its top-left corner.
double Agreement(const QImage& a, const QImage& b, const QRect& area) {
    int same = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            same += Inked(a.pixel(area.left() + x, area.top() + y)) == Inked(b.pixel(x, y));
    return same / double(area.width() * area.height());
}

// The smallest rectangle holding every inked pixel.
QRect InkBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Inked(image.pixel(x, y))) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

class Metafiles : public ::testing::Test {
protected:
    void SetUp() override { rendertest::EnsureGuiApplication(); }
    void Keep(Page& page, const std::string& name) {
        if (std::getenv("METAFILE_TEST_KEEP") != nullptr) page.Save("/tmp/metafile-" + name + ".png");
    }
    testsupport::TempDir dir_{"render-metafiles"};
};

TEST_F(Metafiles, EmfMatchesEmf2svg) {
    Page page(kWidth, kHeight, kDpi);
    DrawMetafile(page, Fixture("shapes.emf"), 1);
    Keep(page, "emf");
    const QImage reference = Reference(dir_, "shapes.emf", false, kWidth, kHeight);
    // emf2svg closes the open Bézier stroke; the rest lies within the
    // width of a frame line.
    EXPECT_GE(Agreement(page.image(), reference, QRect(0, 0, kWidth, kHeight)), 0.95);
    // The fills themselves, exactly: rectangle, ellipse, triangle.
    for (const QPoint p : {QPoint(150, 100), QPoint(450, 120), QPoint(170, 320)})
        EXPECT_EQ(page.at(p.x(), p.y()), reference.pixel(p)) << p.x() << "," << p.y();
}

TEST_F(Metafiles, WmfMatchesLibwmf) {
    Page page(kWidth, kHeight, kDpi);
    DrawMetafile(page, Fixture("shapes.wmf"), 1);
    Keep(page, "wmf");
    // libwmf crops its picture to what the records draw, paints fills at
    // half opacity and fills open polylines: its rendering is laid over
    // the ink of ours and the coverage is compared, not the colours.
    const QRect ink = InkBounds(page.image());
    const QImage reference = Reference(dir_, "shapes.wmf", true, ink.width(), ink.height());
    EXPECT_GE(Agreement(page.image(), reference, ink), 0.90);
}

TEST_F(Metafiles, TurnedMetafilesAreTheUprightOneTurned) {
    Page upright(kWidth, kHeight, kDpi);
    DrawMetafile(upright, Fixture("shapes.emf"), 1);
    const QImage up = upright.image();
    struct Case {
        int direction;
        QTransform turn;
    };
    for (int direction = 2; direction <= 4; ++direction) {
        SCOPED_TRACE(direction);
        const bool quarter = direction != 3;
        Page page(quarter ? kHeight : kWidth, quarter ? kWidth : kHeight, kDpi);
        DrawMetafile(page, Fixture("shapes.emf"), direction);
        Keep(page, "emf-dir" + std::to_string(direction));
        QTransform t;
        t.rotate(direction == 2 ? 90 : direction == 3 ? 180 : 270);
        const QImage expected = up.transformed(t);
        int same = 0;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x) same += Inked(page.at(x, y)) == Inked(expected.pixel(x, y));
        EXPECT_GE(same / double(kWidth * kHeight), 0.99);
        // The background stays paper: the page's white shows through.
        EXPECT_EQ(page.at(quarter ? 5 : 595, quarter ? 595 : 395), rendertest::kWhite);
    }
}

TEST_F(Metafiles, NaturalSizesComeFromTheHeaders) {
    const fv::CImageRenderer renderer;
    const platform::picture::PictureSize emf = renderer.GetImageSize(Fixture("shapes.emf"));
    // The frame of the header (0, 0, 6099, 3999) in hundredths of a millimetre.
    EXPECT_EQ(emf.Width, 6099);
    EXPECT_EQ(emf.Height, 3999);
    const platform::picture::PictureSize wmf = renderer.GetImageSize(Fixture("shapes.wmf"));
    EXPECT_EQ(wmf.Width, 2834);
    EXPECT_EQ(wmf.Height, 1889);
    // Without its placeable header a WMF has the size of a page.
    std::vector<std::uint8_t> bytes = platform::picture::ReadWholeFile(Fixture("shapes.wmf"));
    bytes.erase(bytes.begin(), bytes.begin() + 22);
    EXPECT_EQ(platform::picture::MetafileSize(platform::picture::ReadWmf(bytes)),
              (platform::picture::PictureSize{4800, 6400}));
}

TEST_F(Metafiles, HostileMetafilesAreRefused) {
    using platform::picture::PictureError;
    std::vector<std::uint8_t> wmf = platform::picture::ReadWholeFile(Fixture("shapes.wmf"));
    std::vector<std::uint8_t> emf = platform::picture::ReadWholeFile(Fixture("shapes.emf"));
    ASSERT_NO_THROW(platform::picture::ReadWmf(wmf));
    ASSERT_NO_THROW(platform::picture::ReadEmf(emf));

    auto zero_inch = wmf;
    zero_inch[14] = zero_inch[15] = 0;
    EXPECT_THROW(platform::picture::ReadWmf(zero_inch), PictureError) << "zero units per inch";

    auto long_record = wmf;  // the first record claims more words than the file has
    long_record[22 + 18] = 0xFF;
    long_record[22 + 19] = 0xFF;
    EXPECT_THROW(platform::picture::ReadWmf(long_record), PictureError);

    auto emf_record = emf;  // the record after the header: size past the end
    const std::size_t header = emf[4] | emf[5] << 8;
    emf_record[header + 4] = 0xF0;
    emf_record[header + 5] = 0xFF;
    EXPECT_THROW(platform::picture::ReadEmf(emf_record), PictureError);

    auto odd_size = emf;  // sizes are whole 32-bit words
    odd_size[header + 4] = 13;
    EXPECT_THROW(platform::picture::ReadEmf(odd_size), PictureError);

    // A frame from INT32_MIN: its width is kept to 32 bits, not wrapped.
    auto wide = emf;
    wide[8 + 16] = wide[8 + 17] = wide[8 + 18] = 0;
    wide[8 + 19] = 0x80;
    EXPECT_EQ(platform::picture::MetafileSize(platform::picture::ReadEmf(wide)).Width, INT32_MAX);

    auto cut = emf;
    cut.resize(60);
    EXPECT_THROW(platform::picture::ReadEmf(cut), PictureError);

    // A polygon whose count runs past its record: refused while playing,
    // and drawn as the placeholder instead.
    auto count = wmf;
    for (std::size_t at = 22 + 18; at + 6 < count.size();) {
        const std::size_t words = count[at] | count[at + 1] << 8;
        if ((count[at + 4] | count[at + 5] << 8) == 0x324) {
            count[at + 6] = 0xFF;
            count[at + 7] = 0x7F;
            break;
        }
        at += 2 * words;
    }
    const std::string path = (dir_ / "count.wmf").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(count.data()), count.size());
    Page page(kWidth, kHeight, kDpi);
    fv::PageRenderOptions options;
    options.rethrow_errors = true;
    auto picture = std::make_unique<fv::FvImage>();
    picture->FileName = path;
    picture->Width = page.px(100);
    picture->Height = page.px(100);
    page.Add(std::move(picture));
    EXPECT_THROW(page.Render(options), std::exception);
}

}  // namespace

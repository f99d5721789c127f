// The form renderer end to end: a form of every line-art kind, compiled at
// build time, rendered by the program to PDF and PNG. The PDF is read back
// by PyMuPDF (positions, line widths, caps, joins, dash arrays, fill
// colours; its rasteriser for the hatch) and checked by qpdf; the PNG is
// compared with a reviewed reference within a tolerance.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <filesystem>

#include "testsupport/reviewed_picture.h"
#include "testsupport/testsupport.h"

namespace {

const std::string kProgram = RENDER_PROGRAM;
const std::string kLineArt = std::string(BUILT_FORMS_DIR) + "/LineArt.FVF";
// A 100-dpi render reviewed by eye; both the 100-dpi test and the half-scale 200-dpi test compare
// their pages with it.
const std::string kReference = std::string(ORVANE_TEST_DATA) + "/references/LineArt-100dpi.png";

// Each test gets its own temporary folder, and a testsupport::ScopedRegistry held for the test's
// length; Path names a file inside that folder.
class FormRender : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    testsupport::ProcessResult Render(std::vector<std::string> args) {
        // The program goes first, so callers pass only its arguments; an empty list runs it with
        // none.
        args.insert(args.begin(), kProgram);
        return testsupport::run(args);
    }
    // With the program's messages (its standard error) in `out`.
    testsupport::ProcessResult RenderSaying(std::vector<std::string> args) {
        // "sh" becomes $0, so "$@" is the program followed by args; exec makes the exit code the
        // program's own, and 2>&1 puts its messages into out beside its standard output.
        args.insert(args.begin(), {"/bin/sh", "-c", "exec \"$@\" 2>&1", "sh", kProgram});
        return testsupport::run(args);
    }
    // Declared before registry_, so the folder is made first and removed after the registry is
    // gone, members being destroyed in reverse order.
    testsupport::TempDir dir_{"formrender"};
    testsupport::ScopedRegistry registry_;
};

// Tolerances: positions within half a point (a 600-dpi dot is 0.12 pt,
// and pages are whole points), widths within 0.01 pt, colours exact.
const char* const kLineArtChecks = R"PY(
import sys, fitz
doc = fitz.open(sys.argv[1])
assert len(doc) == 1, len(doc)
page = doc[0]
assert abs(page.rect.width - 595.3) < 1 and abs(page.rect.height - 841.9) < 1, page.rect
draw = page.get_drawings()
def near(a, b, tol=0.5): return abs(a - b) <= tol
def rgb(c): return tuple(round(v * 255) for v in c)
# PyMuPDF reports a path filled and then stroked as one drawing, "fs".
def filled(d): return 'f' in d['type'] and d['fill'] is not None
def stroked(d): return 's' in d['type']
def strokes_at(y): return [d for d in draw if stroked(d) and near(d['rect'].y0, y) and near(d['rect'].y1, y)]
def dashes(d):
    inner = d['dashes'].split(']')[0].strip('[ ')
    return [float(v) for v in inner.split()] if inner else []

# Lines of every style, 0.5 mm: 11 dots at 600 dpi, 1.32 pt; round caps.
w = 11 * 72 / 600
expected = {36.0: ((0, 0, 0), []), 57.6: ((0, 0, 255), [2, 2]), 79.2: ((0, 160, 0), [0.01, 2]),
            100.8: ((255, 128, 0), [2, 2, 0.01, 2]), 122.4: ((128, 0, 128), [2, 2, 0.01, 2, 0.01, 2])}
for y, (colour, pattern) in expected.items():
    found = [d for d in strokes_at(y) if near(d['rect'].x0, 36) and near(d['rect'].x1, 252)]
    assert len(found) == 1, (y, [d['rect'] for d in strokes_at(y)])
    d = found[0]
    assert near(d['width'], w, 0.01), (y, d['width'])
    assert rgb(d['color']) == colour, (y, d['color'])
    assert d['lineCap'][0] == 1, (y, d['lineCap'])
    got = dashes(d)
    assert len(got) == len(pattern) and all(near(g, p * w, 0.01) for g, p in zip(got, pattern)), (y, d['dashes'])

# The red box with its solid frame: square caps, mitred joins, 7 dots.
fills = [d for d in draw if filled(d) and rgb(d['fill']) == (255, 0, 0)
         and near(d['rect'].x0, 36) and near(d['rect'].y0, 180)]
assert len(fills) == 1, [d['rect'] for d in draw if filled(d)][:10]
r = fills[0]['rect']
assert near(r.x1, 144) and near(r.y1, 252), r
frame = [d for d in draw if stroked(d) and near(d['rect'].x0, 36) and near(d['rect'].y0, 180)
         and near(d['rect'].x1, 144) and near(d['rect'].y1, 252)]
assert len(frame) == 1, frame
assert near(frame[0]['width'], 7 * 72 / 600, 0.01) and frame[0]['lineCap'][0] == 2 and frame[0]['lineJoin'] == 0, frame[0]

# The yellow ellipse: four curves filled.
ellipse = [d for d in draw if filled(d) and rgb(d['fill']) == (255, 255, 0)]
assert len(ellipse) == 1 and [i[0] for i in ellipse[0]['items']] == ['c'] * 4, ellipse
r = ellipse[0]['rect']
assert near(r.x0, 36) and near(r.y0, 504) and near(r.x1, 144) and near(r.y1, 576), r

# The pie's fill and the chord's fill.
assert any(filled(d) and rgb(d['fill']) == (255, 128, 128) for d in draw)
assert any(filled(d) and rgb(d['fill']) == (128, 255, 128) for d in draw)

# Gradient 100 at (36, 288): the top band is the start colour, the bottom
# band close to the end colour, 3 dots (0.36 pt) apart.
bands = [d for d in draw if filled(d) and near(d['rect'].x0, 36)
         and 288 - 0.5 <= d['rect'].y0 <= 324 + 0.5 and near(d['rect'].x1, 108)]
assert len(bands) >= 90, len(bands)
bands.sort(key=lambda d: d['rect'].y0)
assert rgb(bands[0]['fill']) == (255, 0, 0), bands[0]
assert near(bands[1]['rect'].y0 - bands[0]['rect'].y0, 0.36, 0.01)
last = rgb(bands[-1]['fill'])
assert last[2] > 245 and last[0] < 10, last

# The cross hatch of the round box, rasterised at the PDF's resolution:
# blue lines every 8 dots on the light yellow back colour.
pix = page.get_pixmap(dpi=600, clip=fitz.Rect(200, 200, 220, 220))
def line(c): return c[2] > 150 and c[0] < 120
row = [i for i in range(pix.width) if line(pix.pixel(i, pix.height // 2 + 3)) and line(pix.pixel(i, pix.height // 2 + 4))]
assert len(row) >= 15 and all(b - a == 8 for a, b in zip(row, row[1:])), row
assert any(c[0] > 240 and c[1] > 240 and c[2] < 220 for c in (pix.pixel(x, 3) for x in range(pix.width))), pix.pixel(3, 3)
print('ok')
)PY";

TEST_F(FormRender, TheLineArtFormReadsBackFromThePdf) {
    // At 600 dpi the script's widths come out in whole dots: 0.5 mm is 11 dots, 1.32 pt.
    const auto r = Render({"--dpi", "600", "--pdf", Path("lineart.pdf"), kLineArt});
    ASSERT_EQ(r.exit_code, 0) << r.out;
    // run_python hands the PDF's path to the script as sys.argv[1]; the script exits non-zero on
    // the first failed assert and prints what it found.
    const auto fitz = testsupport::run_python(kLineArtChecks, {Path("lineart.pdf")});
    EXPECT_EQ(fitz.exit_code, 0) << fitz.out;
    // qpdf --check exits non-zero when it finds errors in the file's structure.
    const auto qpdf = testsupport::run({"qpdf", "--check", Path("lineart.pdf")});
    EXPECT_EQ(qpdf.exit_code, 0) << qpdf.out;
}

TEST_F(FormRender, TheLineArtFormLooksAsReviewed) {
    const auto r = Render({"--dpi", "100", "--png", Path("lineart.png"), kLineArt});
    ASSERT_EQ(r.exit_code, 0) << r.out;
    const QImage rendered(QString::fromStdString(Path("lineart.png")));
    const QImage reference(QString::fromStdString(kReference));
    ASSERT_FALSE(reference.isNull()) << kReference;
    // A4 at 100 dpi: 210 mm is 826.8 pixels and 297 mm is 1169.3, the fractions dropped.
    EXPECT_EQ(rendered.size(), QSize(826, 1169));
    // Both are converted to RGB32 so the comparison does not depend on the format each PNG was
    // stored in; 0.2 % of 826 × 1169 pixels is about 1,931 pixels.
    EXPECT_LT(testsupport::differing_share(rendered.convertToFormat(QImage::Format_RGB32),
                                           reference.convertToFormat(QImage::Format_RGB32)),
              0.002);
}

TEST_F(FormRender, HalfScaleAtTwiceTheResolutionDrawsTheSamePage) {
    // 200 dpi at 50 % is the reference's 100 pixels an inch, so the same tolerance applies.
    const auto r = Render({"--dpi", "200", "--scale", "50", "--png", Path("half.png"), kLineArt});
    ASSERT_EQ(r.exit_code, 0) << r.out;
    const QImage rendered(QString::fromStdString(Path("half.png")));
    const QImage reference(QString::fromStdString(kReference));
    EXPECT_LT(testsupport::differing_share(rendered.convertToFormat(QImage::Format_RGB32),
                                           reference.convertToFormat(QImage::Format_RGB32)),
              0.002);
}

TEST_F(FormRender, BadArgumentsAndUnreadableFormsAreRefused) {
    // Exit code 2 is for arguments the program refuses: none at all, no output named, a resolution
    // of 0 or one that is not a number.
    EXPECT_EQ(Render({}).exit_code, 2);
    EXPECT_EQ(Render({kLineArt}).exit_code, 2);  // nothing to write
    EXPECT_EQ(Render({"--dpi", "0", "--png", Path("x.png"), kLineArt}).exit_code, 2);
    EXPECT_EQ(Render({"--dpi", "abc", "--png", Path("x.png"), kLineArt}).exit_code, 2);
    testsupport::write_file(Path("not-a-form.FVF"), "this is no form");
    const auto r = Render({"--png", Path("x.png"), Path("not-a-form.FVF")});
    // Exit code 1 is for a form that cannot be read or an output that cannot be written, as in the
    // cases that follow.
    EXPECT_EQ(r.exit_code, 1);
    // A refused form leaves no PNG behind, so the next line's x.png cannot be mistaken for a
    // leftover.
    EXPECT_FALSE(std::filesystem::exists(Path("x.png")));
    EXPECT_EQ(Render({"--png", Path("x.png"), Path("missing.FVF")}).exit_code, 1);
    EXPECT_EQ(Render({"--pdf", Path("no-such-folder/x.pdf"), kLineArt}).exit_code, 1);
}

// A damaged form's paper of kilometres, or a resolution and scale that
// make an A4 page terabytes, is refused with a message before an image or
// a PDF page is sized by it. The largest paper a printer takes, the E size
// sheet turned, renders.
TEST_F(FormRender, APageLargerThanAnyPaperOrImageIsRefusedWithAMessage) {
    const std::string huge = std::string(BUILT_FORMS_DIR) + "/HugePaper.FVF";
    // Each literal is copied into a std::string so "--" + kind builds the option.
    for (const std::string kind : {"png", "pdf"}) {
        SCOPED_TRACE(kind);
        const std::string out = Path("huge." + kind);
        // At 10 dpi this paper is only about 1389 × 14913 pixels (3527.8 mm / 25.4 × 10 and
        // 37879.2 mm / 25.4 × 10), so the refusal comes from the paper's size and not the image's;
        // RenderSaying is needed because the message is on standard error.
        const auto r = RenderSaying({"--dpi", "10", "--" + kind, out, huge});
        EXPECT_EQ(r.exit_code, 1) << r.out;
        EXPECT_NE(r.out.find("the form's paper, 3527.8 x 37879.2 mm, is larger than any printer's paper"),
                  std::string::npos)
            << r.out;
        // Neither a PNG nor a PDF is written once the page is refused.
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // 2400 dpi at 1000 % is 24,000 pixels an inch: 210 mm / 25.4 × 24000 is 198425.2, and 297 mm
    // is 280629.9, fractions dropped as in the message below.
    const auto big = RenderSaying({"--dpi", "2400", "--scale", "1000", "--png", Path("big.png"), kLineArt});
    EXPECT_EQ(big.exit_code, 1) << big.out;
    EXPECT_NE(big.out.find("the page would be 198425 x 280629 pixels, more than an image may have"), std::string::npos)
        << big.out;
    EXPECT_FALSE(std::filesystem::exists(Path("big.png")));

    // An ordinary render, with no need for its messages.
    const auto e = Render({"--dpi", "10", "--png", Path("e.png"), std::string(BUILT_FORMS_DIR) + "/ESheet.FVF"});
    ASSERT_EQ(e.exit_code, 0) << e.out;
    // 440 × 340 pixels at 10 dpi is a page of 44 × 34 inches.
    EXPECT_EQ(QImage(QString::fromStdString(Path("e.png"))).size(), QSize(440, 340));
}

}  // namespace

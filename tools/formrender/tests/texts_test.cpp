// The form renderer on a form of texts compiled at build time: the PDF
// holds the texts as text in embedded IPA fonts, each first line on the
// baseline the layout puts it (88 % of the line's height below the box's
// top for a measured pitch), read back by PyMuPDF, pdftotext and pdffonts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/testsupport.h"

namespace {

const std::string kProgram = RENDER_PROGRAM;
const std::string kTexts = std::string(BUILT_FORMS_DIR) + "/Texts.FVF";

TEST(FormRenderTexts, TheTextsFormReadsBackAsTextFromThePdf) {
    testsupport::TempDir dir("formrender-texts");
    testsupport::ScopedRegistry registry;
    const std::string pdf = (dir / "texts.pdf").string();
    const auto r = testsupport::run({kProgram, "--dpi", "600", "--pdf", pdf, kTexts});
    ASSERT_EQ(r.exit_code, 0) << r.out;

    // Positions in points: the boxes start at (72, 72), (72, 144) and
    // (72, 252); 20, 10 and 12 points high lines.
    const auto fitz = testsupport::run_python(R"PY(
import sys, fitz
doc = fitz.open(sys.argv[1])
page = doc[0]
chars = []
for b in page.get_text("rawdict")["blocks"]:
    for l in b.get("lines", []):
        for s in l["spans"]:
            for c in s["chars"]:
                chars.append((c["c"], c["origin"], s["font"], s["size"], s["color"]))
def first(ch):
    return [c for c in chars if c[0] == ch][0]
def near(a, b, tol=0.25): return abs(a - b) <= tol
c = first("御")
assert near(c[1][0], 72) and near(c[1][1], 72 + 20 * 0.88), c
assert "IPAMincho" in c[2] and near(c[3], 20, 0.1), c
c = first("ｶ")
assert near(c[1][0], 72) and near(c[1][1], 144 + 10 * 0.88), c
assert "IPAGothic" in c[2], c
# The right-aligned number ends at the box's right edge, 72 + 216 points:
# "4" and "2" are its last two half-width cells of 6 points.
c = first("4")
assert near(c[1][0] + 12, 288), c
assert c[4] == 0xFF0000, c
# The vertical text runs down the page from (504, 144), its baseline
# 12 points * 0.88 left of the right edge.
c = [x for x in chars if x[0] in "縦の文字" and "IPAMincho" in x[2]]
assert len(c) == 4, c
assert all(near(x[1][0], 504 - 12 * 0.88) for x in c), c
assert [round(x[1][1] - 144) for x in c] == [0, 12, 24, 36], c
print("ok")
)PY",
                                              {pdf});
    EXPECT_EQ(fitz.exit_code, 0) << fitz.out;

    // The paragraph broke at the box edge without starting a line with "、".
    const auto text = testsupport::run({"pdftotext", "-layout", pdf, "-"});
    EXPECT_NE(text.out.find("御届け伝票"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("ｶｰﾈｰｼｮﾝ12本と薔薇のアレンジ"), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find("\n、"), std::string::npos) << text.out;
    const auto fonts = testsupport::run({"pdffonts", pdf});
    EXPECT_NE(fonts.out.find("IPAMincho"), std::string::npos) << fonts.out;
    EXPECT_NE(fonts.out.find("IPAGothic"), std::string::npos) << fonts.out;
}

}  // namespace

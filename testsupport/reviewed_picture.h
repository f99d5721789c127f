#pragma once
// A fresh picture against the picture a person reviewed: a printed page
// rasterised and compared with Pillow (independent of the program's own
// drawing), or an image the test holds compared pixel by pixel. Header
// only: the tests that compare images link Qt's Gui already, the others
// never include it.

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "testsupport/testsupport.h"

namespace testsupport {

// How two pixels are told apart on a printed page: by the grey of the
// difference of their colours, or by the difference of their greys.
enum class PageDifference { Colour, Grey };

// Page `page` of `pdf` rasterised at `dpi` with pdftoppm, saved as
// `rendered` (unless empty), and compared with the reviewed picture
// `reference`: the share of pixels that differ by more than a quarter of
// the grey scale, or "missing" or "size <page> <reference>" as the answer.
inline std::string compare_page_with_reviewed(const std::filesystem::path& pdf, int page, int dpi,
                                              const std::filesystem::path& rendered,
                                              const std::filesystem::path& reference,
                                              PageDifference difference = PageDifference::Colour) {
    const char* compare = R"(
import sys, subprocess, io, os
from PIL import Image, ImageChops
pdf, page, dpi, out, reference, grey = sys.argv[1:7]
png = subprocess.run(["pdftoppm", "-r", dpi, "-f", page, "-l", page, "-png", pdf],
                     check=True, capture_output=True).stdout
page = Image.open(io.BytesIO(png)).convert("RGB")
if out:
    page.save(out)
if not os.path.exists(reference):
    print("missing")
    sys.exit()
ref = Image.open(reference).convert("RGB")
if ref.size != page.size:
    print("size", page.size, ref.size)
    sys.exit()
if grey == "1":
    diff = ImageChops.difference(page.convert("L"), ref.convert("L"))
else:
    diff = ImageChops.difference(page, ref).convert("L")
diff = diff.point(lambda v: 255 if v > 64 else 0)
print(repr(diff.histogram()[255] / (page.size[0] * page.size[1])))
)";
    std::string answer =
        run_python(compare, {pdf.string(), std::to_string(page), std::to_string(dpi), rendered.string(),
                             reference.string(), difference == PageDifference::Grey ? "1" : "0"})
            .out;
    while (!answer.empty() && answer.back() == '\n') answer.pop_back();
    return answer;
}

// Whether an answer of compare_page_with_reviewed is a share of at most
// `limit` (a missing or differently sized picture never is).
inline bool page_share_within(const std::string& answer, double limit) {
    if (answer.empty() || !(answer[0] >= '0' && answer[0] <= '9')) return false;
    return std::stod(answer) <= limit;
}

// The sum of the three channels' differences of two colours.
inline int colour_distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The share of pixels of `a` whose colour differs from `b`'s by more than
// `step` in any channel; 1 when the sizes differ.
inline double differing_share(const QImage& a, const QImage& b, int step = 16) {
    if (a.size() != b.size()) return 1.0;
    long differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            differing += std::abs(qRed(p) - qRed(q)) > step || std::abs(qGreen(p) - qGreen(q)) > step ||
                         std::abs(qBlue(p) - qBlue(q)) > step;
        }
    }
    return static_cast<double>(differing) / (a.width() * a.height());
}

}  // namespace testsupport

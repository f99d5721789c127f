// The painter on small hand-made patterns: which rectangles a row gives
// under inversion, correction, scale, flips and the four rotations.

#include <gtest/gtest.h>

#include "engine/barcode/pdf417/pdf417_entry_points.h"
#include "engine/barcode/pdf417/pdf417_painter.h"
#include "pdf417_test_image.h"

namespace fv {
namespace {
using namespace pdf417_test;
using Rects = std::vector<Rect>;

// One row of 6 modules: bar 2, space 1, bar 1, space 1, bar 1.
constexpr std::string_view kRow = "21111\n";

// The painter's return value together with the rectangles it sent to the sink.
struct Painted {
    int result;
    Rects rects;
};

// Modules are 3 × 5 pixels. row_chars is the length of the first line, and the module count is
// fixed at 6.
Painted Paint(std::string_view text, int rows, void (*setup)(FvPdfParam&) = nullptr) {
    FvPdfVersionCheck();
    FvPdfParam p{};
    FvPdfInitialize(&p);
    p.ElementWidth = 3;
    p.ElementHeight = 5;
    if (setup != nullptr) setup(p);
    RectRecorder sink;
    p.Dc = &sink;
    const int modules = 6;
    const int row_chars = static_cast<int>(text.find('\n'));
    const int result = PaintPdfPattern(p, {text, modules, rows, row_chars});
    // Every call made through this helper saves and restores the sink state exactly once, even
    // when nothing is painted.
    EXPECT_EQ(sink.saves, 1);
    EXPECT_EQ(sink.restores, 1);
    return {result, sink.rects};
}

TEST(Pdf417Paint, BarsAreOnePixelShortAtTheirFarEnd) {
    // The 2-module bar spans 0 to 6 but ends at 5. The bar at module 3 spans 9 to 12 but ends at
    // 11.
    EXPECT_EQ(Paint(kRow, 1).rects, (Rects{{0, 0, 5, 5}, {9, 0, 11, 5}, {15, 0, 17, 5}}));
}

TEST(Pdf417Paint, InvertPaintsTheSpaces) {
    // The spaces at modules 2 and 4 are painted instead: 6 to 9 becomes 6 to 8, and 12 to 15
    // becomes 12 to 14.
    EXPECT_EQ(Paint(kRow, 1, [](FvPdfParam& p) { p.Invert = 1; }).rects, (Rects{{6, 0, 8, 5}, {12, 0, 14, 5}}));
}

TEST(Pdf417Paint, WidthCorrectionShortensTheBarsWhileSmallerThanTheModule) {
    // Correction 1 takes one more pixel off each bar: 6 − 1 − 1 = 4 and 3 − 1 − 1 = 1.
    EXPECT_EQ(Paint(kRow, 1, [](FvPdfParam& p) { p.CorrectWidth = 1; }).rects,
              (Rects{{0, 0, 4, 5}, {9, 0, 10, 5}, {15, 0, 16, 5}}));
    // A correction equal to the 3-pixel module has no effect.
    EXPECT_EQ(Paint(kRow, 1, [](FvPdfParam& p) { p.CorrectWidth = 3; }).rects, Paint(kRow, 1).rects);
    // Never below one pixel.
    EXPECT_EQ(Paint(kRow, 1, [](FvPdfParam& p) { p.CorrectWidth = 2; }).rects,
              (Rects{{0, 0, 3, 5}, {9, 0, 10, 5}, {15, 0, 16, 5}}));
}

TEST(Pdf417Paint, ScaleMultipliesEveryCoordinateWithTheOrigin) {
    const auto origin = [](FvPdfParam& p) { p.Left = p.Top = 48000; };  // 10 pixels at 300 dpi
    EXPECT_EQ(Paint(kRow, 1, origin).rects, (Rects{{10, 10, 15, 15}, {19, 10, 21, 15}, {25, 10, 27, 15}}));
    EXPECT_EQ(Paint(kRow, 1,
                    [](FvPdfParam& p) {
                        p.Left = p.Top = 48000;
                        // Scale 200 doubles the origin too: the first bar's 0 to 5 plus an origin
                        // of 10 becomes 20 to 30.
                        p.Scale = 200;
                    })
                  .rects,
              (Rects{{20, 20, 30, 30}, {38, 20, 42, 30}, {50, 20, 54, 30}}));
    // Halves round up: 2.5 → 3, 4.5 → 5, 5.5 → 6.
    EXPECT_EQ(Paint(kRow, 1, [](FvPdfParam& p) { p.Scale = 50; }).rects,
              (Rects{{0, 0, 3, 3}, {5, 0, 6, 3}, {8, 0, 9, 3}}));
}

TEST(Pdf417Paint, FlipsReverseRowsAndRowContents) {
    // Rows "231" and "114" (bar, space, bar).
    const std::string two_rows = "231\n114\n";
    const Rects upright = Paint(two_rows, 2).rects;
    // Row 0 bars are 0 to 5 and module 5 (15 to 17). Row 1 bars are module 0 (0 to 2) and modules
    // 2 to 5 (6 to 17).
    EXPECT_EQ(upright, (Rects{{0, 0, 5, 5}, {15, 0, 17, 5}, {0, 5, 2, 10}, {6, 5, 17, 10}}));
    // Rows exchanged.
    EXPECT_EQ(Paint(two_rows, 2, [](FvPdfParam& p) { p.Flip = 1; }).rects,
              (Rects{{0, 0, 2, 5}, {6, 0, 17, 5}, {0, 5, 5, 10}, {15, 5, 17, 10}}));
    // Each row mirrored: "132" and "411".
    EXPECT_EQ(Paint(two_rows, 2, [](FvPdfParam& p) { p.Flip = 2; }).rects,
              (Rects{{0, 0, 2, 5}, {12, 0, 17, 5}, {0, 5, 11, 10}, {15, 5, 17, 10}}));
    // Flip 3 both exchanges the rows and mirrors each row.
    EXPECT_EQ(Paint(two_rows, 2, [](FvPdfParam& p) { p.Flip = 3; }).rects,
              (Rects{{0, 0, 11, 5}, {15, 0, 17, 5}, {0, 5, 2, 10}, {12, 5, 17, 10}}));
    EXPECT_EQ(Paint(two_rows, 2, [](FvPdfParam& p) { p.Flip = 7; }).rects, upright) << "no flip outside 1 to 3";
}

TEST(Pdf417Paint, RotationsTurnTheAxesAroundTheOrigin) {
    const auto at = [](int rotation) {
        // The setup must convert to a plain function pointer, so the rotation passes through a
        // static instead of a capture.
        static int r;
        r = rotation;
        return Paint(kRow, 1,
                     [](FvPdfParam& p) {
                         // 480000 units at 300 dpi put the origin at 100 pixels, so each turned
                         // rectangle is seen around that point.
                         p.Left = p.Top = 480000;  // 100 pixels
                         p.Rotation = r;
                     })
            .rects.front();
    };
    EXPECT_EQ(at(0), (Rect{100, 100, 105, 105}));
    EXPECT_EQ(at(512), (Rect{95, 95, 100, 100})) << "modules to the left, rows upwards";
    EXPECT_EQ(at(256), (Rect{100, 95, 105, 100})) << "modules upwards, rows to the right";
    EXPECT_EQ(at(768), (Rect{95, 100, 100, 105})) << "modules downwards, rows to the left";
}

TEST(Pdf417Paint, HeightCorrectionCutsBarsAboveLightModules) {
    // Row 0: bar 2 | space 1 | bar 1 | space 1 | bar 1; row 1 dark under modules 0 and 3 to 5.
    const std::string rows = "21111\n12111\n";
    const Rects painted = Paint(rows, 2, [](FvPdfParam& p) { p.CorrectHeight = 2; }).rects;
    // The first bar: module 0 above dark (full row step), module 1 above light (5 - 2 - 1 = 2 high).
    EXPECT_EQ(painted[0], (Rect{0, 0, 3, 5}));
    EXPECT_EQ(painted[1], (Rect{3, 0, 5, 2}));
    // The last row has light modules below it.
    EXPECT_EQ(painted.back().Height(), 2);
    // Without correction nothing is cut.
    EXPECT_EQ(Paint(rows, 2).rects.size(), 6u);
}

TEST(Pdf417Paint, NothingIsPaintedForAnEmptyOrMisshapenText) {
    EXPECT_TRUE(Paint("", 0).rects.empty());
    // The row count announced in the call is two, but only one line follows.
    EXPECT_TRUE(Paint("21111\n", 2).rects.empty()) << "fewer lines than announced";
    // Only the first bar, the one before the 'x', is painted.
    EXPECT_EQ(Paint("21x11\n", 1).rects.size(), 1u) << "the row stops where a character is not a width";
    FvPdfVersionCheck();
    FvPdfParam p{};
    FvPdfInitialize(&p);
    // Called directly instead of through Paint because there is no sink, so no save or restore is
    // counted.
    EXPECT_EQ(PaintPdfPattern(p, {kRow, 6, 1, 5}), -1) << "no sink";
}

}  // namespace
}  // namespace fv

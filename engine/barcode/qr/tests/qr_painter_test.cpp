// Painting module matrices: cell sizes, directions, ink corrections, scale,
// fill mode and its does-not-fit mark, and the sample symbol.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "engine/barcode/qr/qr_encoder.h"
#include "engine/barcode/qr/qr_painter.h"
#include "engine/base/units.h"
#include "qr_test_support.h"

namespace fv {
namespace {

// 2400 form units per pixel at 600 dpi, so 1,440,000 per inch. At 100 dpi one pixel is 14400
// units.
constexpr std::int32_t kPerPixel600 = 2400;  // form units of one pixel at 600 dpi

// A square matrix from rows of '0' and '1', packed as the painter reads it.
std::vector<std::uint8_t> Pack(const std::vector<std::string>& rows) {
    const int n = static_cast<int>(rows.size());
    std::vector<std::uint8_t> packed(static_cast<std::size_t>(n * ((n + 7) / 8)));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (rows[i][j] == '1') packed[static_cast<std::size_t>(i * ((n + 7) / 8) + j / 8)] |= 1 << (j % 8);
    return packed;
}

// Cell mode 1 gives fixed cells of `cell` pixels. The caller sets the position and any
// corrections.
QRDrawBlock FixedCells(qr_test::RasterSink& sink, int cell, int scale = 100, int direction = 1) {
    QRDrawBlock block{};
    block.Dc = &sink;
    block.DpiX = block.DpiY = 600;
    block.Scale = scale;
    block.Color = 0x0000FF;
    block.CellMode = 1;
    block.CellWidth = block.CellHeight = cell;
    block.ResolutionMode = 1;
    block.Direction = direction;
    return block;
}

// Begin, paint, end in that order. The result is PaintModules' own: 0 in these tests, and 4
// without a device.
int Paint(QRDrawBlock& block, std::span<const std::uint8_t> matrix, int n, bool fill = false) {
    CQRPainter painter;
    painter.Begin(&block);
    const int result = painter.PaintModules(matrix, n, fill);
    painter.End();
    return result;
}

QRSymbol Symbol(const std::string& text) {
    QREncodeRequest request;
    request.level = 1;
    request.data.assign(text.begin(), text.end());
    QRSymbol symbol;
    EXPECT_EQ(EncodeQRSymbol(request, symbol), QRError::kNone);
    return symbol;
}

// Half-open bounds of the black pixels. An all-white raster returns the inverted INT_MAX/INT_MIN
// box.
Rect BlackBounds(const qr_test::Raster& r) {
    Rect b{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            if (r.IsBlack(x, y))
                b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x + 1), std::max(b.bottom, y + 1)};
    return b;
}

// Cell mode 2 takes the cell size from the area. Ten pixels for 21 modules would need cells under
// a pixel, so each cell is one pixel. Every dark module then becomes one SetPixel, counted by
// popcount over the packed bytes; padding bits are zero.
TEST(QRPainter, CellsFromAnAreaSmallerThanTheModulesAreOnePixel) {
    qr_test::RasterSink sink(100, 100);
    QRDrawBlock block = FixedCells(sink, 0);
    block.CellMode = 2;
    block.Width = block.Height = 10 * kPerPixel600;  // 10 pixels for 21 modules
    ASSERT_EQ(Paint(block, CQRSample::Matrix(), 21), 0);
    EXPECT_TRUE(sink.modules.empty()) << "one-pixel modules are set as pixels";
    int dark = 0;
    for (const std::uint8_t byte : CQRSample::Matrix()) dark += __builtin_popcount(byte);
    EXPECT_EQ(sink.pixels_set, dark);
    EXPECT_EQ(sink.last_pixel_color, 0x0000FFu) << "in the block's colour";
    EXPECT_EQ(CDeviceScale(600, 600).ToDeviceX(block.SymbolWidth), 21) << "the extent written back";
}

// Cells of 5 pixels. Row 0 has dark modules 1 and 2, and row 1 has module 1. Width 1: the run's
// last module shrinks to [10, 14) and the lone module to [5, 9). Height 2: module (1, 0) has a
// dark module below it and keeps 5 rows, while (2, 0) and (1, 1) drop to 3. Both 5s equal the cell
// and are ignored.
TEST(QRPainter, WidthCorrectionShrinksOnlyTheLastModuleOfARun) {
    const auto matrix = Pack({"0110", "0100", "0000", "0000"});
    struct Case {
        int correct_width, correct_height;
        std::vector<Rect> modules;
    };
    const Case cases[] = {
        {1, 0, {{5, 0, 10, 5}, {10, 0, 14, 5}, {5, 5, 9, 10}}},
        // The module above another keeps its height; the lone ones lose the correction.
        {0, 2, {{5, 0, 10, 5}, {10, 0, 15, 3}, {5, 5, 10, 8}}},
        // A correction as large as the cell is not applied.
        {5, 5, {{5, 0, 10, 5}, {10, 0, 15, 5}, {5, 5, 10, 10}}},
    };
    for (const Case& c : cases) {
        qr_test::RasterSink sink(40, 40);
        QRDrawBlock block = FixedCells(sink, 5);
        block.CorrectWidth = c.correct_width;
        block.CorrectHeight = c.correct_height;
        ASSERT_EQ(Paint(block, matrix, 4), 0);
        EXPECT_EQ(sink.modules, c.modules) << c.correct_width << " " << c.correct_height;
    }
}

// Edges 0, 3, 6 at 50 % become 0, 1.5, 3, and 1.5 rounds to 2. With cells of 2, edges 0, 2, 4
// become 0, 1, 2: two one-pixel modules set as pixels.
TEST(QRPainter, ScaleMultipliesEveryEdgeRoundingHalfAwayFromZero) {
    const auto matrix = Pack({"110", "000", "000"});
    qr_test::RasterSink sink(40, 40);
    QRDrawBlock block = FixedCells(sink, 3, 50);
    ASSERT_EQ(Paint(block, matrix, 3), 0);
    // [0, 3) and [3, 6) at half size: 1.5 rounds to 2.
    EXPECT_EQ(sink.modules, (std::vector<Rect>{{0, 0, 2, 2}, {2, 0, 3, 2}}));
    qr_test::RasterSink small(40, 40);
    block = FixedCells(small, 2, 50);
    ASSERT_EQ(Paint(block, matrix, 3), 0);
    EXPECT_TRUE(small.modules.empty());
    EXPECT_EQ(small.pixels_set, 2) << "modules of one pixel after scaling";
}

TEST(QRPainter, DirectionsTurnTheSymbolAroundItsOrigin) {
    const QRSymbol symbol = Symbol("DIRECTION TEST 0123");
    const int n = symbol.size, c = 5;
    for (int direction = 1; direction <= 4; ++direction) {
        SCOPED_TRACE(direction);
        qr_test::RasterSink sink(300, 300, 600, 600);
        QRDrawBlock block = FixedCells(sink, c, 100, direction);
        // Turned symbols extend left or up from their origin, so those origins sit at 250 to keep
        // the whole symbol on the 300-pixel raster.
        const int ox = direction == 2 || direction == 3 ? 250 : 50;
        const int oy = direction == 3 || direction == 4 ? 250 : 50;
        block.X = ox * kPerPixel600;
        block.Y = oy * kPerPixel600;
        ASSERT_EQ(Paint(block, symbol.rows, n), 0);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                int x = 0, y = 0;  // the cell's upper left pixel
                switch (direction) {
                case 1: x = ox + j * c, y = oy + i * c; break;
                // Direction 2 puts module row i in the column ending at ox - i * c: row 0 is the
                // rightmost column, a quarter turn.
                case 2: x = ox - (i + 1) * c, y = oy + j * c; break;
                case 3: x = ox - (j + 1) * c, y = oy - (i + 1) * c; break;
                case 4: x = ox + i * c, y = oy - (j + 1) * c; break;
                }
                // Samples each cell's centre pixel, so edge rounding cannot affect the check.
                ASSERT_EQ(sink.raster.IsBlack(x + c / 2, y + c / 2), symbol.IsDark(j, i)) << i << " " << j;
            }
        }
        const auto read = qr_test::ZbarRead(sink.raster);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, "DIRECTION TEST 0123");
    }
}

TEST(QRPainter, OriginUsesTheDevicesResolutionAndCellsTheBlocks) {
    // The block is sized for 600 dpi; the device has 300: the cells keep
    // their pixels, the position follows the device.
    qr_test::RasterSink sink(200, 200, 300, 300);
    QRDrawBlock block = FixedCells(sink, 4);
    // 144000 units is 1,440,000 / 10, so 30 pixels at 300 dpi. The 4-pixel cell stays 4 pixels.
    block.X = block.Y = 144000;  // a tenth of an inch: 30 pixels at 300 dpi
    ASSERT_EQ(Paint(block, Pack({"10", "00"}), 2), 0);
    EXPECT_EQ(sink.modules, (std::vector<Rect>{{30, 30, 34, 34}}));
}

TEST(QRPainter, FillModeCoversTheRectangleExactly) {
    for (int direction = 1; direction <= 4; ++direction) {
        SCOPED_TRACE(direction);
        qr_test::RasterSink sink(600, 600, 300, 300);
        // One inch at 300 dpi: 300 pixels for 21 modules of 14 and 6 to spread.
        const Rect rect{720000, 720000, 2160000, 2160000};
        CQRSample(rect, direction, 100, 0).Draw(&sink);
        EXPECT_EQ(BlackBounds(sink.raster), (Rect{150, 150, 450, 450}));
        EXPECT_EQ(sink.depth, 0);
        const auto read = qr_test::ZbarRead(sink.raster);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, "SAMPLE");
    }
}

TEST(QRPainter, ASymbolLargerThanItsRectangleIsMarked) {
    for (int direction = 1; direction <= 4; ++direction) {
        SCOPED_TRACE(direction);
        qr_test::RasterSink sink(100, 100, 100, 100);
        QRDrawBlock block{};
        block.Dc = &sink;
        block.DpiX = block.DpiY = 100;
        block.Scale = 100;
        block.CellMode = 2;
        block.ResolutionMode = 4;
        block.Direction = direction;
        // 216000 / 14400 = 15 pixels for 21 modules, so the symbol cannot fit and fill mode marks
        // the area instead.
        block.Width = block.Height = 216000;  // 15 pixels for 21 modules
        // Turned directions have their origin at the far side, so the marked area still lies on
        // pixels 50 to 65.
        block.X = (direction == 2 || direction == 3 ? 65 : 50) * 14400;
        block.Y = (direction == 3 || direction == 4 ? 65 : 50) * 14400;
        ASSERT_EQ(Paint(block, CQRSample::Matrix(), 21, true), 0);
        EXPECT_TRUE(sink.modules.empty()) << "no modules";
        // Dots at pixels 0, 2, …, 14 of each axis give 8 per row and 8 rows.
        EXPECT_EQ(sink.pixels_set, 8 * 8) << "a dot every second pixel of the 15 x 15 area";
        EXPECT_TRUE(sink.raster.IsBlack(50, 50) || direction == 3);
        // Three 5-pixel frames stand where the finder patterns would be, so the empty corner shows
        // the direction.
        const Rect corners[4] = {{50, 50, 55, 55}, {60, 50, 65, 55}, {50, 60, 55, 65}, {60, 60, 65, 65}};
        // The corner without a finder pattern: lower right, lower left, upper left, upper right.
        const int missing[4] = {3, 2, 0, 1};
        std::vector<Rect> expected;
        for (int k = 0; k < 4; ++k)
            if (k != missing[direction - 1]) expected.push_back(corners[k]);
        std::vector<Rect> frames = sink.frames;
        auto order = [](const Rect& a, const Rect& b) { return std::tie(a.top, a.left) < std::tie(b.top, b.left); };
        std::sort(frames.begin(), frames.end(), order);
        EXPECT_EQ(frames, expected);
    }
}

// Cell sizes and places come from the caller: the largest ones neither
// overflow nor keep the painter busy beyond the device.
TEST(QRPainter, HugeCellsAndAreasStayWithinTheDevice) {
    // Cells and origin at INT32_MAX put everything off the 50-pixel device. Nothing may turn
    // black, and any module passed on must not have wrapped into an inverted rectangle.
    qr_test::RasterSink sink(50, 50);
    QRDrawBlock block = FixedCells(sink, INT32_MAX, 100);
    block.X = block.Y = INT32_MAX;
    ASSERT_EQ(Paint(block, CQRSample::Matrix(), 21), 0);
    EXPECT_EQ(sink.raster.BlackCount(), 0);
    for (const Rect& r : sink.modules) EXPECT_LE(r.left, r.right);

    qr_test::RasterSink marked(50, 50);
    block = FixedCells(marked, INT32_MAX, 250);
    block.DpiX = block.DpiY = 100;
    // Half of INT32_MAX is still smaller than 21 huge cells, so this takes the marking path.
    block.Width = block.Height = INT32_MAX / 2;  // smaller than the symbol: the mark
    ASSERT_EQ(Paint(block, CQRSample::Matrix(), 21, true), 0);
    // Dots on every second pixel of the 50-pixel device, 25 per axis, and none past it.
    EXPECT_EQ(marked.pixels_set, 25 * 25) << "dots only where the device is";
    EXPECT_EQ(marked.frames.size(), 3u);
}

TEST(QRPainter, WithoutADeviceNothingIsPainted) {
    QRDrawBlock block{};
    CQRPainter painter;
    painter.Begin(&block);
    // With no device the painter returns 4 and paints nothing.
    EXPECT_EQ(painter.PaintModules(CQRSample::Matrix(), 21, false), 4);
    painter.End();
    // A null device must simply return.
    CQRSample({0, 0, 1000, 1000}, 1, 100, 0).Draw(nullptr);
}

TEST(QRPainter, SampleMatrixHasTheThreeFinderPatterns) {
    QRSymbol sample;
    sample.size = CQRSample::kModules;
    sample.rows.assign(CQRSample::Matrix().begin(), CQRSample::Matrix().end());
    // In 21 modules, finder patterns start at modules 0 and 14.
    for (const auto& [left, top] : {std::pair{0, 0}, {14, 0}, {0, 14}}) {
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x) {
                // Chebyshev distance from the pattern's centre: rings 0, 1 and 3 are dark, and
                // ring 2 is the light band.
                const int ring = std::max(std::abs(x - 3), std::abs(y - 3));
                EXPECT_EQ(sample.IsDark(left + x, top + y), ring != 2) << left << "," << top << " " << x << "," << y;
            }
    }
}

}  // namespace
}  // namespace fv

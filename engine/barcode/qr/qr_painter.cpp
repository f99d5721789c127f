/*
 * Turns a packed module matrix into device rectangles. Begin saves the sink's state and picks the
 * resolutions. PaintModules measures cell sizes and the symbol's extent through Measure, then
 * either walks every module in the block's direction (Paint, Emit) or draws the does-not-fit mark.
 * End restores the state. Begin must come before PaintModules and End after it, since Measure and
 * the painters read the block_ and sink_ that Begin sets. Positions stay in 64 bits until Emit
 * clamps or scales them to 32, and CQRSample paints a fixed 21 x 21 matrix in fill mode.
 */
#include "engine/barcode/qr/qr_painter.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/base/units.h"

namespace fv {
namespace {

// Resolution used wherever a block gives a DPI of 0 (see OrDefault).
constexpr int kDefaultDpi = 600;
// Bounds the one-unit search in FormUnitsFor, so a poor starting quotient costs at most this many
// conversions.
constexpr int kMaxExtentSteps = 50000;

// Saturates instead of wrapping: anything above INT32_MAX becomes INT32_MAX, anything below
// INT32_MIN becomes INT32_MIN.
std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// Form units to device pixels at one resolution for both axes; the length is saturated to 32 bits
// before the conversion.
std::int32_t Pixels(std::int64_t form_units, int dpi) {
    return CDeviceScale(dpi, dpi, 100).ToDeviceX(Clamp32(form_units));
}

// The form-unit length that converts to exactly `pixels` at `dpi`: from the
// exact quotient one form unit at a time; where no length converts exactly,
// the last one that converted to more.
std::int32_t FormUnitsFor(std::int64_t pixels, int dpi) {
    // A resolution of 0 or less has no length, so the answer is 0.
    if (dpi <= 0) return 0;
    std::int64_t length = std::clamp<std::int64_t>(pixels * 1440000 / dpi, INT32_MIN, INT32_MAX);
    for (int step = 0; step < kMaxExtentSteps; ++step) {
        const int converted = Pixels(length, dpi);
        if (converted == pixels) break;
        if (converted < pixels) {
            ++length;
        } else if (Pixels(length - 1, dpi) < pixels) {
            break;
        } else {
            --length;
        }
    }
    return Clamp32(length);
}

int OrDefault(int dpi) { return dpi == 0 ? kDefaultDpi : dpi; }

// Multiplies, rounds half away from zero, then saturates: 7 at factor 1.5 gives 10.5 and so 11,
// and -7 gives -11.
std::int32_t Scaled(std::int64_t edge, double factor) {
    const double v = static_cast<double>(edge) * factor;
    return static_cast<std::int32_t>(
        std::clamp(v > 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5), -2147483648.0, 2147483647.0));
}

// Indices outside the matrix count as light, so neighbour tests at the symbol's edge need no
// bounds check. With n = 21 a row has (21 + 7) / 8 = 3 bytes, and module (2, 10) is bit 10 % 8 = 2
// of byte 2 * 3 + 10 / 8 = 7.
bool ModuleDark(std::span<const std::uint8_t> matrix, int n, int i, int j) {
    if (i < 0 || j < 0 || i >= n || j >= n) return false;
    return (matrix[static_cast<std::size_t>(i * ((n + 7) / 8) + j / 8)] >> (j % 8)) & 1;
}

// How rows (i) and columns (j) of the matrix run on the device.
struct Axes {
    int column_dx, column_dy;  // one column on
    int row_dx, row_dy;        // one row on
    int right_di, right_dj;    // the module on the device's right
    int below_di, below_dj;    // the module below it
};

// Direction 1 and any unknown value keep rows running down and columns running right. In direction
// 2 columns run down (+y) and rows run left (-x), so the module on the device's right is row i - 1
// and the one below is column j + 1.
Axes AxesOf(std::int32_t direction) {
    switch (direction) {
    case 2: return {0, 1, -1, 0, -1, 0, 0, 1};
    case 3: return {-1, 0, 0, -1, 0, -1, -1, 0};
    case 4: return {0, -1, 1, 0, 1, 0, 0, -1};
    default: return {1, 0, 0, 1, 0, 1, 1, 0};
    }
}

}  // namespace

// Positions are kept in 64 bits: cell sizes and places come from the
// caller's block and may be anything.
struct CQRPainter::Geometry {
    std::int64_t cell_w = 1, cell_h = 1;
    std::int64_t extra_x = 0, extra_y = 0;  // pixels to spread in fill mode
    bool fits = true;
    std::int64_t origin_x = 0, origin_y = 0;
    std::int64_t width_px = 0, height_px = 0;  // the block's rectangle
};

// A null block, or a block whose Dc is null, leaves sink_ null and saved_ false, so End does
// nothing and PaintModules returns 4.
void CQRPainter::Begin(QRDrawBlock* block) {
    block_ = block;
    sink_ = block != nullptr ? static_cast<QRModuleSink*>(block->Dc) : nullptr;
    saved_ = false;
    convert_dpi_x_ = convert_dpi_y_ = device_dpi_x_ = device_dpi_y_ = 0;
    if (sink_ == nullptr) return;
    sink_->SaveState();
    saved_ = true;
    device_dpi_x_ = sink_->LogPixelsX();
    device_dpi_y_ = sink_->LogPixelsY();
    // ResolutionMode 1 converts sizes at the block's own DPI, or 600 where that is 0; any other
    // mode uses the device's. Outside fill mode the origin always uses the device's resolution.
    const bool block_dpi = block->ResolutionMode == 1;
    convert_dpi_x_ = block_dpi ? OrDefault(block->DpiX) : device_dpi_x_;
    convert_dpi_y_ = block_dpi ? OrDefault(block->DpiY) : device_dpi_y_;
}

void CQRPainter::End() {
    if (saved_) sink_->RestoreState();
    saved_ = false;
}

CQRPainter::Geometry CQRPainter::Measure(int n, bool fill_mode) {
    // Fill mode drops the device's resolutions for the sizes and the origin alike, using the
    // block's DPI, or 600 where that is 0.
    if (fill_mode) {
        convert_dpi_x_ = device_dpi_x_ = OrDefault(block_->DpiX);
        convert_dpi_y_ = device_dpi_y_ = OrDefault(block_->DpiY);
    }
    Geometry g;
    // CellMode 2 shares the block's width and height among n modules, truncating the form units
    // before the pixel conversion. Any other mode takes the cell sizes from the block as pixels.
    // Zero or negative cells become one pixel.
    if (block_->CellMode == 2) {
        g.cell_w = Pixels(block_->Width / n, convert_dpi_x_);
        g.cell_h = Pixels(block_->Height / n, convert_dpi_y_);
    } else {
        g.cell_w = block_->CellWidth;
        g.cell_h = block_->CellHeight;
    }
    if (g.cell_w <= 0) g.cell_w = 1;
    if (g.cell_h <= 0) g.cell_h = 1;
    // The extent is written back to the block in form units, even when the does-not-fit mark is
    // painted instead.
    block_->SymbolWidth = FormUnitsFor(n * g.cell_w, convert_dpi_x_);
    block_->SymbolHeight = FormUnitsFor(n * g.cell_h, convert_dpi_y_);
    if (fill_mode) {
        // The leftover form units, converted, are the pixels Paint hands out one per cell; a
        // symbol larger than the rectangle makes the leftover negative and switches to the mark.
        g.extra_x = Pixels(std::int64_t{block_->Width} - block_->SymbolWidth, convert_dpi_x_);
        g.extra_y = Pixels(std::int64_t{block_->Height} - block_->SymbolHeight, convert_dpi_y_);
        if (g.extra_x < 0 || g.extra_y < 0) {
            g.fits = false;
            g.extra_x = g.extra_y = 0;
        }
    }
    // width_px and height_px are read only by PaintDoesNotFit.
    g.origin_x = Pixels(block_->X, device_dpi_x_);
    g.origin_y = Pixels(block_->Y, device_dpi_y_);
    g.width_px = Pixels(block_->Width, convert_dpi_x_);
    g.height_px = Pixels(block_->Height, convert_dpi_y_);
    return g;
}

int CQRPainter::PaintModules(std::span<const std::uint8_t> matrix, int n, bool fill_mode) {
    // 4 is the code QRResultCode gives kBadBlock. A matrix shorter than n rows of (n + 7) / 8
    // bytes also gets it, before anything is measured or written to the block.
    if (sink_ == nullptr) return 4;
    if (n <= 0 || matrix.size() < static_cast<std::size_t>(n * ((n + 7) / 8))) return 4;
    const Geometry g = Measure(n, fill_mode);
    if (!g.fits) {
        PaintDoesNotFit(g);
    } else {
        Paint(matrix, n, g);
    }
    return 0;
}

void CQRPainter::Emit(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
    // At 100 % each coordinate rounds to itself.
    const double factor = block_->Scale * 0.01;
    const Rect r = block_->Scale == 100
                       ? Rect{Clamp32(left), Clamp32(top), Clamp32(right), Clamp32(bottom)}
                       : Rect{Scaled(left, factor), Scaled(top, factor), Scaled(right, factor), Scaled(bottom, factor)};
    const std::int64_t width = std::int64_t{r.right} - r.left, height = std::int64_t{r.bottom} - r.top;
    // A 1 x 1 rectangle goes to SetPixel with the block's colour and larger ones go to FillModule.
    // Rectangles left empty or inverted after scaling are dropped.
    if (width == 1 && height == 1) {
        sink_->SetPixel(r.left, r.top, block_->Color);
    } else if (width > 0 && height > 0) {
        sink_->FillModule(r);
    }
}

void CQRPainter::Paint(std::span<const std::uint8_t> matrix, int n, const Geometry& g) {
    const Axes a = AxesOf(block_->Direction);
    // Which index runs along the device's x axis.
    const bool columns_along_x = a.column_dx != 0;
    const bool x_forward = (columns_along_x ? a.column_dx : a.row_dx) > 0;
    const bool y_forward = (columns_along_x ? a.row_dy : a.column_dy) > 0;
    std::int64_t row_x = g.origin_x, row_y = g.origin_y;
    for (int i = 0; i < n; ++i) {
        std::int64_t x = row_x, y = row_y;
        for (int j = 0; j < n; ++j) {
            const int along_x = columns_along_x ? j : i;
            const int along_y = columns_along_x ? i : j;
            // The first extra_x cells along x and the first extra_y along y are one pixel larger:
            // cell_w 3 with extra_x 2 gives widths 4, 4, 3, 3 and so on.
            const std::int64_t size_x = g.cell_w + (along_x < g.extra_x ? 1 : 0);
            const std::int64_t size_y = g.cell_h + (along_y < g.extra_y ? 1 : 0);
            if (ModuleDark(matrix, n, i, j)) {
                // Walking backwards, x and y mark the module's far edge, so the rectangle extends
                // back from them.
                const std::int64_t left = x_forward ? x : x - size_x;
                const std::int64_t top = y_forward ? y : y - size_y;
                std::int64_t right = left + size_x, bottom = top + size_y;
                // A dark module whose right neighbour is light or outside loses CorrectWidth
                // pixels at its right edge, and likewise at the bottom. The correction applies
                // only while it is below the cell size, so the module keeps at least one pixel.
                if (!ModuleDark(matrix, n, i + a.right_di, j + a.right_dj) && block_->CorrectWidth < g.cell_w)
                    right -= block_->CorrectWidth;
                if (!ModuleDark(matrix, n, i + a.below_di, j + a.below_dj) && block_->CorrectHeight < g.cell_h)
                    bottom -= block_->CorrectHeight;
                Emit(left, top, right, bottom);
            }
            x += a.column_dx * size_x;
            y += a.column_dy * size_y;
        }
        // Rows step along the other axis, and row i takes that axis's extra pixel.
        const std::int64_t row_size_x = g.cell_w + (!columns_along_x && i < g.extra_x ? 1 : 0);
        const std::int64_t row_size_y = g.cell_h + (columns_along_x && i < g.extra_y ? 1 : 0);
        row_x += a.row_dx * row_size_x;
        row_y += a.row_dy * row_size_y;
    }
}

void CQRPainter::PaintDoesNotFit(const Geometry& g) {
    const std::int32_t d = block_->Direction;
    // In directions 2 and 3 the origin is the rectangle's right edge, and in 3 and 4 its bottom
    // edge, matching where CQRSample places X and Y.
    const std::int64_t left = (d == 2 || d == 3) ? g.origin_x - g.width_px : g.origin_x;
    const std::int64_t top = (d == 3 || d == 4) ? g.origin_y - g.height_px : g.origin_y;
    const double factor = block_->Scale == 100 ? 1.0 : block_->Scale * 0.01;
    const Rect area{Scaled(left, factor), Scaled(top, factor), Scaled(left + g.width_px, factor),
                    Scaled(top + g.height_px, factor)};
    // Dots on every second pixel, counted from the area's corner, where the
    // device can show them.
    const Rect clip = sink_->ClipBox();
    // Moves a start that lies before the clip up to the first position inside it with the same
    // parity: from 5 with the clip at 8 gives 5 + (8 - 5 + 1) / 2 * 2 = 9.
    const auto first = [](std::int64_t from, std::int64_t clip_from) {
        return from >= clip_from ? from : from + (clip_from - from + 1) / 2 * 2;
    };
    const std::int64_t y_end = std::min<std::int64_t>(area.bottom, clip.bottom);
    const std::int64_t x_end = std::min<std::int64_t>(area.right, clip.right);
    for (std::int64_t y = first(area.top, clip.top); y < y_end; y += 2)
        for (std::int64_t x = first(area.left, clip.left); x < x_end; x += 2)
            sink_->SetPixel(static_cast<int>(x), static_cast<int>(y), block_->Color);
    // Squares where the finder patterns of a symbol in this direction lie.
    const std::int32_t side = Clamp32((std::int64_t{area.right} - area.left) / 3);
    auto square = [&](std::int64_t left, std::int64_t top) {
        return Rect{Clamp32(left), Clamp32(top), Clamp32(left + side), Clamp32(top + side)};
    };
    const Rect upper_left = square(area.left, area.top);
    const Rect upper_right = square(std::int64_t{area.right} - side, area.top);
    const Rect lower_left = square(area.left, std::int64_t{area.bottom} - side);
    const Rect lower_right = square(std::int64_t{area.right} - side, std::int64_t{area.bottom} - side);
    const Rect* corners[4][3] = {
        {&upper_left, &upper_right, &lower_left},
        {&upper_left, &upper_right, &lower_right},
        {&upper_right, &lower_left, &lower_right},
        {&upper_left, &lower_left, &lower_right},
    };
    // Direction d frames the three corners in row d - 1; any other value frames those of direction
    // 1.
    const int index = d >= 1 && d <= 4 ? d - 1 : 0;
    for (const Rect* corner : corners[index]) sink_->FrameRect(*corner, block_->Color);
}

CQRSample::CQRSample(const Rect& rect, std::int32_t direction, std::int32_t scale_percent, std::uint32_t color)
    : rect_(rect), direction_(direction), scale_(scale_percent), color_(color) {}

// Sizes come from the rectangle in form units with CellMode 2, and fill mode stretches the 21
// modules over it. With a device and this 63-byte matrix, PaintModules can only return 0.
void CQRSample::Draw(QRModuleSink* device) const {
    if (device == nullptr) return;
    QRDrawBlock block{};
    block.Dc = device;
    block.DpiX = device->LogPixelsX();
    block.DpiY = device->LogPixelsY();
    block.Scale = scale_;
    block.Color = color_;
    block.Width = rect_.right - rect_.left;
    block.Height = rect_.bottom - rect_.top;
    block.CellMode = 2;
    block.ResolutionMode = 4;
    block.Direction = direction_;
    // The origin is the corner the symbol starts from in the given direction, as PaintDoesNotFit
    // expects.
    block.X = (direction_ == 2 || direction_ == 3) ? rect_.right : rect_.left;
    block.Y = (direction_ == 3 || direction_ == 4) ? rect_.bottom : rect_.top;
    CQRPainter painter;
    painter.Begin(&block);
    (void)painter.PaintModules(Matrix(), kModules, true);
    painter.End();
}

std::span<const std::uint8_t> CQRSample::Matrix() {
    // A version 1 symbol (it reads "SAMPLE"), three bytes a row.
    static constexpr std::uint8_t kRows[kModules * 3] = {
        0x7F, 0xDF, 0x1F, 0x41, 0x55, 0x10, 0x5D, 0x44, 0x17, 0x5D, 0x47, 0x17, 0x5D, 0x4A, 0x17, 0x41,
        0x5C, 0x10, 0x7F, 0xD5, 0x1F, 0x00, 0x19, 0x00, 0xED, 0x5A, 0x1A, 0xB2, 0x7C, 0x16, 0x42, 0x0B,
        0x1C, 0x15, 0xCA, 0x17, 0xEC, 0x94, 0x18, 0x00, 0x4F, 0x14, 0x7F, 0x9D, 0x04, 0x41, 0x87, 0x1B,
        0x5D, 0xF4, 0x17, 0x5D, 0x4D, 0x0F, 0x5D, 0xD1, 0x02, 0x41, 0x20, 0x04, 0x7F, 0x23, 0x09,
    };
    // The table is static, so the span stays valid after the call.
    return kRows;
}

}  // namespace fv

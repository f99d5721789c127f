/*
 * Paints a pattern text, one row of width digits per line, as rectangles on the BarcodeRectSink
 * that the record's Dc points to. PdfBarPainter splits the text into row views and applies the
 * flip. It picks unit axes for the rotation and takes the origin from Left and Top, lays each
 * element out in module-axis and row-axis pixels, and Emit maps it to device coordinates and
 * scales it. When rows are shortened, a matrix of dark modules lets an element keep full height
 * where a dark module lies below. PaintPdfPattern checks the shape and brackets painting with the
 * sink's saved state.
 */
#include "engine/barcode/pdf417/pdf417_painter.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/barcode/barcode_rect_sink.h"
#include "engine/barcode/pdf417/pdf417_units.h"

namespace fv {
namespace {

// Device x and y step for one pixel along an axis.
struct Axis {
    int dx;
    int dy;
};

// A rectangle in module-axis (a) and row-axis (b) pixels from the origin.
struct AxisRect {
    std::int64_t a0, a1, b0, b1;
};

class PdfBarPainter {
public:
    PdfBarPainter(const FvPdfParam& record, BarcodeRectSink& sink) : record_(record), sink_(sink) {}

    void Paint(const PdfPatternShape& shape) {
        lines_.clear();
        for (int r = 0; r < shape.rows; ++r)
            lines_.push_back(shape.text.substr(static_cast<std::size_t>(r) * (shape.rowChars + 1), shape.rowChars));
        Flip();
        SetAxes();
        module_step_ = record_.ElementWidth;
        row_step_ = record_.ElementHeight;
        if (module_step_ <= 0 || row_step_ <= 0) return;
        // A correction shrinks a module only when it is smaller than the step: step 5 with
        // CorrectWidth 2 paints 3 pixels, while CorrectWidth 5 or more keeps the full 5.
        module_width_ = record_.CorrectWidth < module_step_ ? module_step_ - record_.CorrectWidth : module_step_;
        row_height_ = record_.CorrectHeight < row_step_ ? row_step_ - record_.CorrectHeight : row_step_;
        // The matrix is needed only when rows are shortened.
        if (row_height_ != row_step_) BuildMatrix(shape.modules);
        for (std::size_t r = 0; r < lines_.size(); ++r) PaintLine(r);
    }

private:
    void Flip() {
        // Flip 1 reverses the row order, 2 mirrors each row, 3 does both.
        if (record_.Flip == 1 || record_.Flip == 3) std::reverse(lines_.begin(), lines_.end());
        if (record_.Flip == 2 || record_.Flip == 3) {
            // Mirrored rows are owned copies because the views point into the const text;
            // mirrored_ is filled before any view points at it.
            mirrored_.assign(lines_.begin(), lines_.end());
            for (std::size_t r = 0; r < lines_.size(); ++r) {
                std::reverse(mirrored_[r].begin(), mirrored_[r].end());
                lines_[r] = mirrored_[r];
            }
        }
    }

    void SetAxes() {
        switch (record_.Rotation) {
        // Rotation 512 runs both axes backwards, 256 and 768 swap them, and any other value keeps
        // modules along x and rows along y.
        case 512: module_axis_ = {-1, 0}, row_axis_ = {0, -1}; break;
        case 256: module_axis_ = {0, -1}, row_axis_ = {1, 0}; break;
        case 768: module_axis_ = {0, 1}, row_axis_ = {-1, 0}; break;
        default: module_axis_ = {1, 0}, row_axis_ = {0, 1}; break;
        }
        const Size device = sink_.Resolution();
        origin_x_ = PdfFormToPixels(record_.Left, device.cx);
        origin_y_ = PdfFormToPixels(record_.Top, device.cy);
        scale_ = record_.Scale;
    }

    // Elements alternate from the row start: even ones are painted, or odd ones when Invert is
    // set.
    bool Painted(std::size_t element) const { return (element % 2 == 0) != (record_.Invert != 0); }

    // One row more than the symbol (all light) and one module more per row.
    void BuildMatrix(int modules) {
        width_ = static_cast<std::size_t>(modules) + 1;
        // The extra all-light row gives the last row nothing dark below it; dark modules are 128,
        // light ones 0.
        matrix_.assign((lines_.size() + 1) * width_, 0);
        for (std::size_t r = 0; r < lines_.size(); ++r) {
            std::size_t m = 0;
            for (std::size_t e = 0; e < lines_[r].size(); ++e) {
                const int digit = lines_[r][e] - '0';
                // A row ends at its first character that is not a width, as in PaintLine.
                if (digit < 1 || digit > 9) break;
                const std::size_t w = static_cast<std::size_t>(digit);
                if (Painted(e)) {
                    for (std::size_t k = m; k < m + w && k < width_; ++k) matrix_[r * width_ + k] = 128;
                }
                m += w;
            }
        }
    }

    bool DarkBelow(std::size_t row, std::size_t module) const {
        // Modules past the matrix width count as light.
        return module < width_ && matrix_[(row + 1) * width_ + module] != 0;
    }

    void PaintLine(std::size_t r) {
        const std::int64_t top = static_cast<std::int64_t>(r) * row_step_;
        std::int64_t m = 0;
        const std::string_view line = lines_[r];
        for (std::size_t e = 0; e < line.size(); ++e) {
            const int w = line[e] - '0';
            if (w < 1 || w > 9) return;  // not a width: the rest of the row is not painted
            if (Painted(e)) {
                if (row_height_ == row_step_) {
                    const std::int64_t begin = m * module_step_;
                    // The last module gets the corrected width and the whole is shortened: w = 3,
                    // step 5, width 3 gives 2 × 5 + 3 = 13, painted 12 wide.
                    const std::int64_t length = std::int64_t{w - 1} * module_step_ + module_width_;
                    Emit({begin, begin + Shortened(length), top, top + row_step_});
                } else {
                    PaintPieces(r, m, w, top);
                }
            }
            m += w;
        }
    }

    // An element cut where the module below it changes between dark and
    // light: over light modules it is only the corrected height high.
    void PaintPieces(std::size_t r, std::int64_t m, int w, std::int64_t top) {
        std::int64_t start = m;
        const std::int64_t end = m + w;
        while (start < end) {
            const bool dark = DarkBelow(r, static_cast<std::size_t>(start));
            std::int64_t stop = start + 1;
            while (stop < end && DarkBelow(r, static_cast<std::size_t>(stop)) == dark) ++stop;
            const bool last = stop == end;
            std::int64_t length = (stop - start) * module_step_;
            // Only the element's final run gets the width correction; earlier runs keep whole
            // steps so the pieces meet.
            if (last) length = Shortened(length - module_step_ + module_width_);
            // Over a dark module a piece keeps the full row step and meets the row below; over a
            // light one it is the corrected height less a pixel.
            const std::int64_t height = dark ? row_step_ : Shortened(row_height_);
            Emit({start * module_step_, start * module_step_ + length, top, top + height});
            start = stop;
        }
    }

    // One pixel off the far edge, never below one pixel: an element must
    // not vanish.
    static std::int64_t Shortened(std::int64_t length) { return std::max<std::int64_t>(1, length - 1); }

    // A device coordinate with the scale applied (percent, rounded half away
    // from zero), kept within 32 bits.
    std::int32_t Device(std::int64_t value) const {
        if (scale_ != 100) {
            const std::int64_t product = value * scale_;
            // Half away from zero: 3 at 150% is 450, giving 5; -3 gives -5.
            value = (product + (product < 0 ? -50 : 50)) / 100;
        }
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
    }

    void Emit(const AxisRect& a) {
        std::int64_t x0 = origin_x_ + module_axis_.dx * a.a0 + row_axis_.dx * a.b0;
        std::int64_t y0 = origin_y_ + module_axis_.dy * a.a0 + row_axis_.dy * a.b0;
        std::int64_t x1 = origin_x_ + module_axis_.dx * a.a1 + row_axis_.dx * a.b1;
        std::int64_t y1 = origin_y_ + module_axis_.dy * a.a1 + row_axis_.dy * a.b1;
        // Backward axes make the far corner the smaller one, so the corners are ordered before
        // scaling.
        if (x0 > x1) std::swap(x0, x1);
        if (y0 > y1) std::swap(y0, y1);
        sink_.PaintRectangle({Device(x0), Device(y0), Device(x1), Device(y1)});
    }

    const FvPdfParam& record_;
    BarcodeRectSink& sink_;
    std::vector<std::string_view> lines_;
    std::vector<std::string> mirrored_;  // rows written backwards for a flip
    Axis module_axis_{1, 0};
    Axis row_axis_{0, 1};
    std::int32_t origin_x_ = 0;
    std::int32_t origin_y_ = 0;
    std::int64_t scale_ = 100;
    std::int64_t module_step_ = 0;
    std::int64_t row_step_ = 0;
    std::int64_t module_width_ = 0;
    std::int64_t row_height_ = 0;
    std::size_t width_ = 0;
    std::vector<std::uint8_t> matrix_;
};

// Whether the text has the size the record announces (the painter stops a
// row at a character that is no width).
bool HasShape(const PdfPatternShape& s) {
    if (s.text.empty() || s.modules <= 0 || s.rows <= 0 || s.rowChars <= 0) return false;
    return s.text.size() == static_cast<std::size_t>(s.rows) * (static_cast<std::size_t>(s.rowChars) + 1);
}

}  // namespace

int PaintPdfPattern(const FvPdfParam& record, const PdfPatternShape& shape) {
    if (record.Dc == nullptr) return -1;
    // Dc is taken to be a BarcodeRectSink.
    auto& sink = *static_cast<BarcodeRectSink*>(record.Dc);
    sink.SaveState();
    // The state is restored even when the shape check lets nothing be painted.
    if (HasShape(shape)) PdfBarPainter(record, sink).Paint(shape);
    sink.RestoreState();
    return 0;
}

}  // namespace fv

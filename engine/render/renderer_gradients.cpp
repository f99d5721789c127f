// The 22 gradient fills: bands three pixels apart, clipped to the path of
// the object, over the object's rectangle without its pen.
//
//   100-103  horizontal strips: top to bottom, reversed, from both edges
//            to the middle, reversed
//   104-107  vertical strips, the same from the left and the right
//   108-111  lines along the rising diagonal: from the top-left corner to
//            the bottom-right, reversed, from the diagonal out, reversed
//   112-115  the same along the falling diagonal, from the top-right corner
//   116-119  boxes shrinking into the top-left, top-right, bottom-left or
//            bottom-right corner
//   120-121  boxes shrinking into the centre, reversed

#include <algorithm>
#include <cstdint>

#include "engine/model/form/fv_object.h"
#include "engine/render/fill_brush.h"
#include "engine/render/form_renderer.h"

namespace fv {

namespace gdi = platform::gdi;

namespace {

constexpr int kBand = 3;  // pixels per step

// start + p × (end − start) for each of red, green and blue, truncated.
std::uint32_t Blend(std::uint32_t start, std::uint32_t end, double p) {
    std::uint32_t result = 0;
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((start >> shift) & 0xFF);
        const int b = static_cast<int>((end >> shift) & 0xFF);
        const int c = static_cast<int>(a + p * (b - a));
        result |= static_cast<std::uint32_t>(std::clamp(c, 0, 255)) << shift;
    }
    return result;
}

bool Intersects(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Contains(const Rect& outer, const Rect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// Paints the bands of one gradient. Bands that miss the clipping are left
// out, and of the nested boxes only those that show, so that a huge object
// costs no more than the part of it on the page.
class GradientPainter {
public:
    GradientPainter(gdi::DeviceContext& dc, const Rect& box, const Rect& clip, std::uint32_t start, std::uint32_t end)
        : dc_(dc),
          box_(box),
          clip_(clip),
          start_(start),
          end_(end),
          w_(static_cast<std::int64_t>(box.right) - box.left),
          h_(static_cast<std::int64_t>(box.bottom) - box.top) {}

    // Strips across the box (horizontal) or down it (vertical), from one
    // edge (codes 100, 104) or from both edges to the middle (102, 106).
    void Strips(bool horizontal, bool from_both_edges) {
        const std::int64_t extent = horizontal ? h_ : w_;
        if (!from_both_edges) {
            std::int64_t d = 0;
            do {
                Strip(horizontal, d, extent > 0 ? static_cast<double>(d) / extent : 0);
            } while ((d += kBand) < extent);
            return;
        }
        const double half = extent / 2.0;
        std::int64_t d = 0;
        do {
            const double p = half > 0 ? d / half : 0;
            Strip(horizontal, d, p);
            Strip(horizontal, extent - d - kBand, p);
        } while ((d += kBand) * 2 < extent);
    }

    // Lines parallel to a diagonal: from one corner across to the other
    // (108, 112), or in pairs from the diagonal out to both corners (110,
    // 111, 114, 115), the end colour on the diagonal when asked.
    void Diagonals(bool rising, bool from_diagonal, bool end_on_diagonal) {
        if (!from_diagonal) {
            const std::int64_t span = 2 * h_;
            std::int64_t off = 0;
            do {
                DiagonalLine(rising, off, span > 0 ? static_cast<double>(off) / span : 0);
            } while ((off += kBand) <= span);
            return;
        }
        std::int64_t d = 0;
        do {
            const double distance = h_ > 0 ? static_cast<double>(d) / h_ : 0;
            const double p = end_on_diagonal ? 1 - distance : distance;
            DiagonalLine(rising, h_ - d, p);
            DiagonalLine(rising, h_ + d, p);
        } while ((d += kBand) <= h_);
    }

    // Boxes of the box's proportions sharing a corner (0 top-left, 1
    // top-right, 2 bottom-left, 3 bottom-right), the longer side shrinking
    // three pixels a step.
    void CornerBoxes(int corner) {
        const std::int64_t longer = std::max(w_, h_);
        for (std::int64_t s = longer; s > 0; s -= kBand) {
            // A box that the next one covers wholly on the page never shows.
            if (s > kBand && Contains(CornerBox(corner, s - kBand, longer), clip_)) continue;
            Fill(CornerBox(corner, s, longer), static_cast<double>(s) / longer);
        }
    }

    // Boxes of the box's proportions around its centre, each edge of the
    // longer side moving in three pixels a step, down to less than a pixel.
    void CentreBoxes() {
        const std::int64_t longer = std::max(w_, h_);
        for (std::int64_t s = longer; longer > 0; s -= 2 * kBand) {
            const Rect box = CentreBox(s, longer);
            if (box.right - box.left < 1 || box.bottom - box.top < 1) break;
            const Rect next = CentreBox(s - 2 * kBand, longer);
            const bool next_shows = next.right - next.left >= 1 && next.bottom - next.top >= 1;
            if (next_shows && Contains(next, clip_)) continue;
            Fill(box, static_cast<double>(s) / longer);
        }
    }

private:
    // The box of size s (of the longer side `longer`) in a corner.
    Rect CornerBox(int corner, std::int64_t s, std::int64_t longer) const {
        const std::int64_t w = static_cast<std::int64_t>(static_cast<double>(w_) * s / longer);
        const std::int64_t h = static_cast<std::int64_t>(static_cast<double>(h_) * s / longer);
        const std::int64_t left = corner % 2 == 0 ? box_.left : box_.right - w;
        const std::int64_t top = corner < 2 ? box_.top : box_.bottom - h;
        return Clamped(left, top, left + w, top + h);
    }

    Rect CentreBox(std::int64_t s, std::int64_t longer) const {
        const std::int64_t w = static_cast<std::int64_t>(static_cast<double>(w_) * s / longer);
        const std::int64_t h = static_cast<std::int64_t>(static_cast<double>(h_) * s / longer);
        const std::int64_t left = box_.left + (w_ - w) / 2;
        const std::int64_t top = box_.top + (h_ - h) / 2;
        return Clamped(left, top, left + w, top + h);
    }

    static Rect Clamped(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) {
        auto c = [](std::int64_t v) {
            return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
        };
        return Rect{c(l), c(t), c(r), c(b)};
    }

    void Strip(bool horizontal, std::int64_t offset, double p) {
        if (horizontal) {
            Fill(Clamped(box_.left, box_.top + offset, box_.right, box_.top + offset + kBand), p);
        } else {
            Fill(Clamped(box_.left + offset, box_.top, box_.left + offset + kBand, box_.bottom), p);
        }
    }

    // The line through the box's left edge at top + offset (rising: down
    // to the right edge by the box's height less; falling: the mirror).
    void DiagonalLine(bool rising, std::int64_t offset, double p) {
        const std::int64_t y_left = rising ? box_.top + offset : box_.top + offset - h_;
        const std::int64_t y_right = rising ? box_.top + offset - h_ : box_.top + offset;
        const Rect reach = Clamped(box_.left - kBand, std::min(y_left, y_right) - kBand, box_.right + kBand,
                                   std::max(y_left, y_right) + kBand);
        if (!Intersects(reach, clip_)) return;
        const Rect ends = Clamped(box_.left, y_left, box_.right, y_right);
        dc_.SelectPen(
            gdi::LogPen{gdi::PS_SOLID, kBand, Blend(start_, end_, p), gdi::PS_ENDCAP_ROUND, gdi::PS_JOIN_ROUND});
        dc_.MoveTo(gdi::Point{ends.right, ends.bottom});
        dc_.LineTo(gdi::Point{ends.left, ends.top});
    }

    void Fill(const Rect& r, double p) {
        if (!Intersects(r, clip_)) return;
        dc_.FillRect(gdi::Rect{r.left, r.top, r.right, r.bottom}, gdi::LogBrush::Solid(Blend(start_, end_, p)));
    }

    gdi::DeviceContext& dc_;
    Rect box_;
    Rect clip_;
    std::uint32_t start_, end_;
    std::int64_t w_, h_;
};

}  // namespace

void CFormRenderer::FillGradient(const FvObject& object, int code, std::uint32_t start_color, std::uint32_t end_color) {
    if (dc_ == nullptr) return;
    dc_->SelectClipPath(gdi::RGN_AND);
    Rect rect = object.GetRect(false);
    rect.Normalize();
    FillBands(scale_.ToDeviceRect(rect), code, start_color, end_color);
    dc_->SelectClipRect(nullptr);
}

void CFormRenderer::FillBands(const Rect& box, int code, std::uint32_t start_color, std::uint32_t end_color) {
    if (code < kFillCodeFirstGradient || code > kFillCodeLastGradient) return;
    // These run the other way round; 110-111 and 114-115 differ instead in
    // which colour lies on the diagonal.
    const bool reversed =
        code == 101 || code == 103 || code == 105 || code == 107 || code == 109 || code == 113 || code == 121;
    gdi::Rect clip;
    if (dc_->GetClipBox(&clip) == gdi::NULLREGION) return;
    GradientPainter painter(*dc_, box, Rect{clip.left, clip.top, clip.right, clip.bottom},
                            reversed ? end_color : start_color, reversed ? start_color : end_color);
    switch (code) {
    case 100:
    case 101: painter.Strips(true, false); break;
    case 102:
    case 103: painter.Strips(true, true); break;
    case 104:
    case 105: painter.Strips(false, false); break;
    case 106:
    case 107: painter.Strips(false, true); break;
    case 108:
    case 109: painter.Diagonals(true, false, false); break;
    case 110: painter.Diagonals(true, true, true); break;
    case 111: painter.Diagonals(true, true, false); break;
    case 112:
    case 113: painter.Diagonals(false, false, false); break;
    case 114: painter.Diagonals(false, true, true); break;
    case 115: painter.Diagonals(false, true, false); break;
    case 116:
    case 117:
    case 118:
    case 119: painter.CornerBoxes(code - 116); break;
    default: painter.CentreBoxes(); break;
    }
}

}  // namespace fv

/*
 * Resizes a premultiplied ARGB image one axis at a time: first across into the new width, then
 * down into the new height. For each axis, TakenAlong builds one table entry per output pixel.
 * When the axis grows, the entry holds a single full weight on the nearest source pixel. When it
 * shrinks, it holds area weights in 65,536ths over the run of source pixels it covers. Across and
 * Down walk those tables. A single weight is a straight copy; anything else is summed in Sum and
 * rounded back to 8-bit channels. An axis that keeps its length returns its input as it is.
 */
#include "platform/gdi/stretched_painting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform::gdi {
namespace {

// What each pixel of a side of `to` pixels takes of a side of `from`:
// pixels of the source from `first` on, with weights in 65,536ths that sum
// to the whole.
struct Taken {
    // Index of the source pixel that the first weight applies to; the weights cover consecutive
    // pixels from here.
    int first = 0;
    std::vector<std::uint32_t> weights;
};

// With weights summing to 65,536, a lane holds at most 255 × 65,536 = 16,711,680, far inside 32
// bits.
constexpr std::uint32_t kWhole = 1u << 16;

// Shrinking 5 pixels to 2 gives a step of 2.5. Output 0 spans source 0 to 2.5, so its weights are
// 0.4, 0.4 and 0.2 of a whole. Those round to 26214, 26214 and 13107, which total 65535, and the
// last weight becomes 13108.
std::vector<Taken> TakenAlong(int from, int to) {
    std::vector<Taken> taken(static_cast<std::size_t>(to));
    const double step = double(from) / to;
    for (int i = 0; i < to; ++i) {
        Taken& t = taken[static_cast<std::size_t>(i)];
        if (to >= from) {
            // The nearest: the source pixel under this one's centre.
            t.first = std::min(from - 1, static_cast<int>((i + 0.5) * step));
            t.weights = {kWhole};
            continue;
        }
        const double begin = i * step, end = (i + 1) * step;
        t.first = static_cast<int>(begin);
        std::uint32_t given = 0;
        // `s < from` stops floating-point error in `end` from reading a pixel past the row.
        for (int s = t.first; s < from && s < end; ++s) {
            const double part = (std::min<double>(s + 1, end) - std::max<double>(s, begin)) / step;
            t.weights.push_back(static_cast<std::uint32_t>(std::lround(part * kWhole)));
            given += t.weights.back();
        }
        // Rounding left aside goes to the last: the weights make a whole.
        t.weights.back() += kWhole - given;
    }
    return taken;
}

// Premultiplied channels summed under weights, a channel to a lane.
struct Sum {
    std::uint32_t lanes[4] = {};
    void Add(QRgb p, std::uint32_t w) {
        lanes[0] += qRed(p) * w;
        lanes[1] += qGreen(p) * w;
        lanes[2] += qBlue(p) * w;
        lanes[3] += qAlpha(p) * w;
    }
    QRgb Mixed() const {
        // Adding half a whole before dropping the 16 fraction bits rounds to the nearest value
        // instead of truncating.
        const auto channel = [](std::uint32_t v) { return static_cast<int>((v + kWhole / 2) >> 16); };
        return qRgba(channel(lanes[0]), channel(lanes[1]), channel(lanes[2]), channel(lanes[3]));
    }
};

// Across, then down.
QImage Across(const QImage& from, int width) {
    if (from.width() == width) return from;
    const std::vector<Taken> taken = TakenAlong(from.width(), width);
    QImage to(width, from.height(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < from.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(from.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(to.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const Taken& t = taken[static_cast<std::size_t>(x)];
            // One weight is always the full kWhole, so the pixel is copied rather than mixed.
            if (t.weights.size() == 1) {
                out[x] = in[t.first];
                continue;
            }
            Sum sum;
            for (std::size_t k = 0; k < t.weights.size(); ++k) sum.Add(in[t.first + static_cast<int>(k)], t.weights[k]);
            out[x] = sum.Mixed();
        }
    }
    return to;
}

QImage Down(const QImage& from, int height) {
    if (from.height() == height) return from;
    const std::vector<Taken> taken = TakenAlong(from.height(), height);
    QImage to(from.width(), height, QImage::Format_ARGB32_Premultiplied);
    // One running sum per column, cleared for each output row that mixes several source rows.
    std::vector<Sum> sums(static_cast<std::size_t>(from.width()));
    for (int y = 0; y < height; ++y) {
        const Taken& t = taken[static_cast<std::size_t>(y)];
        auto* out = reinterpret_cast<QRgb*>(to.scanLine(y));
        if (t.weights.size() == 1) {
            // A nearest-row entry copies the whole source row at once.
            std::copy_n(reinterpret_cast<const QRgb*>(from.constScanLine(t.first)), from.width(), out);
            continue;
        }
        std::fill(sums.begin(), sums.end(), Sum{});
        for (std::size_t k = 0; k < t.weights.size(); ++k) {
            const auto* in = reinterpret_cast<const QRgb*>(from.constScanLine(t.first + static_cast<int>(k)));
            for (int x = 0; x < from.width(); ++x) sums[static_cast<std::size_t>(x)].Add(in[x], t.weights[k]);
        }
        for (int x = 0; x < from.width(); ++x) out[x] = sums[static_cast<std::size_t>(x)].Mixed();
    }
    return to;
}

}  // namespace

QImage StretchedPainting(const QImage& pixels, int width, int height) {
    // Averaging premultiplied channels weights each colour by its alpha, so a transparent pixel
    // adds no colour to its neighbours.
    const QImage premultiplied = pixels.format() == QImage::Format_ARGB32_Premultiplied
                                     ? pixels
                                     : pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Down works on the rows Across has already narrowed, so the vertical pass touches `width`
    // columns rather than the source's.
    return Down(Across(premultiplied, width), height);
}

}  // namespace platform::gdi

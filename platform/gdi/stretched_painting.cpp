#include "platform/gdi/stretched_painting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace platform::gdi {
namespace {

// What each pixel of a side of `to` pixels takes of a side of `from`:
// pixels of the source and their weights (summing to 1).
struct Taken {
    int first = 0;
    std::vector<float> weights;
};

std::vector<Taken> TakenAlong(int from, int to) {
    std::vector<Taken> taken(static_cast<std::size_t>(to));
    const double step = double(from) / to;
    for (int i = 0; i < to; ++i) {
        Taken& t = taken[static_cast<std::size_t>(i)];
        if (to >= from) {
            // The nearest: the source pixel under this one's centre.
            t.first = std::min(from - 1, static_cast<int>((i + 0.5) * step));
            t.weights = {1.0f};
            continue;
        }
        const double begin = i * step, end = (i + 1) * step;
        t.first = static_cast<int>(begin);
        for (int s = t.first; s < from && s < end; ++s)
            t.weights.push_back(static_cast<float>((std::min<double>(s + 1, end) - std::max<double>(s, begin)) / step));
    }
    return taken;
}

QRgb Mixed(const std::array<float, 4>& sum) {
    const auto channel = [](float v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); };
    return qRgba(channel(sum[0]), channel(sum[1]), channel(sum[2]), channel(sum[3]));
}

void Add(std::array<float, 4>& sum, QRgb p, float w) {
    sum[0] += qRed(p) * w;
    sum[1] += qGreen(p) * w;
    sum[2] += qBlue(p) * w;
    sum[3] += qAlpha(p) * w;
}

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
            if (t.weights.size() == 1) {
                out[x] = in[t.first];
                continue;
            }
            std::array<float, 4> sum{};
            for (std::size_t k = 0; k < t.weights.size(); ++k)
                Add(sum, in[t.first + static_cast<int>(k)], t.weights[k]);
            out[x] = Mixed(sum);
        }
    }
    return to;
}

QImage Down(const QImage& from, int height) {
    if (from.height() == height) return from;
    const std::vector<Taken> taken = TakenAlong(from.height(), height);
    QImage to(from.width(), height, QImage::Format_ARGB32_Premultiplied);
    std::vector<std::array<float, 4>> sums(static_cast<std::size_t>(from.width()));
    for (int y = 0; y < height; ++y) {
        const Taken& t = taken[static_cast<std::size_t>(y)];
        auto* out = reinterpret_cast<QRgb*>(to.scanLine(y));
        if (t.weights.size() == 1) {
            std::copy_n(reinterpret_cast<const QRgb*>(from.constScanLine(t.first)), from.width(), out);
            continue;
        }
        std::fill(sums.begin(), sums.end(), std::array<float, 4>{});
        for (std::size_t k = 0; k < t.weights.size(); ++k) {
            const auto* in = reinterpret_cast<const QRgb*>(from.constScanLine(t.first + static_cast<int>(k)));
            for (int x = 0; x < from.width(); ++x) Add(sums[static_cast<std::size_t>(x)], in[x], t.weights[k]);
        }
        for (int x = 0; x < from.width(); ++x) out[x] = Mixed(sums[static_cast<std::size_t>(x)]);
    }
    return to;
}

}  // namespace

QImage StretchedPainting(const QImage& pixels, int width, int height) {
    const QImage premultiplied = pixels.format() == QImage::Format_ARGB32_Premultiplied
                                     ? pixels
                                     : pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return Down(Across(premultiplied, width), height);
}

}  // namespace platform::gdi

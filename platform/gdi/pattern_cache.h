#pragma once
// The 8 × 8 images that hatch and pattern brushes paint with, made once per
// bits and colours and then shared: a PDF page then holds each pattern once
// however often a brush is made again.

#include <QImage>
#include <cstdint>
#include <map>
#include <tuple>

#include "platform/gdi/brush.h"

namespace platform::gdi {

class PatternCache {
public:
    // Set bits in `ink`, clear bits in `gap` (transparent when 0).
    const QImage& Get(const PatternBits& bits, QRgb ink, QRgb gap);

private:
    static constexpr std::size_t kLimit = 256;
    std::map<std::tuple<std::uint64_t, QRgb, QRgb>, QImage> images_;
};

}  // namespace platform::gdi

/*
 * Builds and caches 8 × 8 ARGB images from a row pattern and two colours, dropping the whole cache
 * once it reaches kLimit entries.
 */
#include "platform/gdi/pattern_cache.h"

namespace platform::gdi {

const QImage& PatternCache::Get(const PatternBits& bits, QRgb ink, QRgb gap) {
    std::uint64_t key = 0;
    // The eight rows pack into one 64-bit key, the first row in the highest byte.
    for (std::uint8_t row : bits) key = key << 8 | row;
    const auto id = std::make_tuple(key, ink, gap);
    if (auto it = images_.find(id); it != images_.end()) return it->second;
    if (images_.size() >= kLimit) images_.clear();

    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(gap);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Bit 0x80 is the leftmost pixel of a row.
            if (bits[y] & (0x80 >> x)) image.setPixel(x, y, ink);
        }
    }
    return images_.emplace(id, std::move(image)).first->second;
}

}  // namespace platform::gdi

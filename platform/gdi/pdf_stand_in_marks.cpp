#include "platform/gdi/pdf_stand_in_marks.h"

#include <algorithm>
#include <random>

namespace platform::gdi {

// A width below 2 is raised to 2. The nonce then fills all but four of the three bytes per pixel:
// width 2 gives 2 nonce bytes plus 4 index bytes, 6 bytes for 2 pixels.
StandInMarks::StandInMarks(int width) : width_(std::max(width, 2)), nonce_(3 * width_ - 4) {
    std::random_device random;
    for (std::uint8_t& b : nonce_) b = static_cast<std::uint8_t>(random());
}

QImage StandInMarks::ImageOf(std::uint32_t index) const {
    std::vector<std::uint8_t> mark(nonce_);
    for (int i = 0; i < 4; ++i) mark.push_back(static_cast<std::uint8_t>(index >> (24 - 8 * i)));
    QImage image(width_, 1, QImage::Format_RGB32);
    for (int x = 0; x < width_; ++x) image.setPixel(x, 0, qRgb(mark[3 * x], mark[3 * x + 1], mark[3 * x + 2]));
    return image;
}

std::optional<std::uint32_t> StandInMarks::IndexOf(std::string_view pixels) const {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels.data());
    if (pixels.size() != nonce_.size() + 4 || !std::equal(nonce_.begin(), nonce_.end(), bytes)) return std::nullopt;
    std::uint32_t index = 0;
    for (std::size_t i = nonce_.size(); i < pixels.size(); ++i) index = index << 8 | bytes[i];
    return index;
}

}  // namespace platform::gdi

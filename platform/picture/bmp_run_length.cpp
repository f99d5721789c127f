#include "platform/picture/bmp_run_length.h"

#include <algorithm>

namespace platform::picture {
namespace {

// The row being painted, handed to the reducer when the position leaves
// it. Only rows the reducer keeps are painted; the painted span is cleared
// again after each hand-over, so the cost is that of the pixels painted.
class RunRow {
public:
    RunRow(std::int32_t width, std::int32_t height, RowReducer& reducer)
        : width_(width), height_(height), reducer_(reducer), pixels_(static_cast<std::size_t>(width), kSkippedPixel) {
        wanted_ = reducer_.Wants(PictureRow());
    }
    std::int32_t X() const { return x_; }
    bool Above() const { return y_ >= height_; }
    // `count` pixels from the position, `index_of(i)` the i-th one's index;
    // those past the row's end are dropped.
    template <class IndexOf>
    void Paint(int count, const std::vector<std::uint32_t>& palette, IndexOf index_of) {
        const int kept = std::min(count, width_ - x_);
        if (wanted_) {
            for (int i = 0; i < kept; ++i) {
                const unsigned index = index_of(i);
                pixels_[static_cast<std::size_t>(x_ + i)] = index < palette.size() ? palette[index] : 0xFF000000u;
            }
            if (kept > 0) {
                first_ = std::min(first_, x_);
                last_ = std::max(last_, x_ + kept);
            }
        }
        x_ += kept;
    }
    void Right(int count) { x_ = std::min(width_, x_ + count); }
    void Up(int rows) {
        HandOver();
        y_ += rows;
        wanted_ = !Above() && reducer_.Wants(PictureRow());
    }
    void NextLine() {
        Up(1);
        x_ = 0;
    }
    void HandOver() {
        if (first_ >= last_) return;
        reducer_.Put(PictureRow(), pixels_.data());
        std::fill(pixels_.begin() + first_, pixels_.begin() + last_, kSkippedPixel);
        first_ = width_;
        last_ = 0;
    }

private:
    std::int32_t PictureRow() const { return height_ - 1 - y_; }
    std::int32_t width_, height_;
    RowReducer& reducer_;
    std::vector<std::uint32_t> pixels_;
    std::int32_t x_ = 0, y_ = 0;
    std::int32_t first_ = width_, last_ = 0;  // the painted span
    bool wanted_ = false;
};

}  // namespace

void DecodeRunLength(std::span<const std::uint8_t> bits, int bits_per_pixel, std::int32_t width, std::int32_t height,
                     const std::vector<std::uint32_t>& palette, RowReducer& reducer) {
    const bool rle4 = bits_per_pixel == 4;
    RunRow row(width, height, reducer);
    std::size_t at = 0;
    while (at + 2 <= bits.size() && !row.Above()) {
        const std::uint8_t count = bits[at], code = bits[at + 1];
        at += 2;
        if (count > 0) {  // encoded: one index, or two alternating nibbles
            row.Paint(count, palette, [&](int i) { return rle4 ? (i % 2 ? code & 15u : code >> 4u) : code; });
        } else if (code == 0) {
            row.NextLine();
        } else if (code == 1) {
            break;
        } else if (code == 2) {
            if (at + 2 > bits.size()) break;
            const int right = bits[at], up = bits[at + 1];
            at += 2;
            if (up > 0) row.Up(up);
            row.Right(right);
        } else {  // absolute: `code` indices of their own, padded to a word
            const std::size_t bytes = rle4 ? (code + 1u) / 2u : code;
            const std::size_t held = std::min(bytes, bits.size() - at);
            const int pixels = rle4 ? std::min<int>(code, static_cast<int>(2 * held)) : static_cast<int>(held);
            const std::uint8_t* run = bits.data() + at;
            row.Paint(pixels, palette,
                      [&](int i) { return rle4 ? (i % 2 ? run[i / 2] & 15u : run[i / 2] >> 4u) : unsigned{run[i]}; });
            if (held < bytes) break;
            at += bytes + bytes % 2;
        }
    }
    row.HandOver();
}

}  // namespace platform::picture

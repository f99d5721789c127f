/*
 * Keeps decoded bitmaps as shared, unchangeable Dibs, keyed by type, direction and file, with a
 * running pixel total and a counter that stamps each use. Find hands back a kept bitmap only when
 * Serves finds that its upright sides cover the reduced drawing size. When none serves, DecodeSize
 * picks the size to decode at, and Keep stores the result, replacing any entry under that key.
 * Keep then calls LetGo, which evicts the entries stamped least recently until both bounds hold.
 */
#include "platform/picture/shared_bitmaps.h"

#include <algorithm>
#include <utility>

#include "platform/picture/row_reducer.h"

namespace platform::picture {

namespace {

// Boxes of one size at different places of a page cover a pixel more or
// less as their edges round: a bitmap serves a drawing up to a sixty-fourth
// larger than it (and a pixel), stretched unseen, where decoding again
// would double it (and a PDF would hold the picture twice).
bool Covers(std::int32_t kept_side, std::int32_t need) {
    // For example, a kept side of 640 covers a need of up to 650 (640 / 64 = 10), and a side of 30
    // covers up to 31 through the floor of 1; the sum is taken in 64 bits.
    return std::int64_t{kept_side} + std::max(1, kept_side / 64) >= need;
}

std::uint64_t PixelsOf(const Dib& bitmap) {
    return static_cast<std::uint64_t>(std::max(bitmap.Width, 0)) *
           static_cast<std::uint64_t>(std::max(bitmap.Height, 0));
}

}  // namespace

bool SharedBitmaps::Serves(const Dib& bitmap, int direction, PictureSize most) {
    if (bitmap.Empty()) return false;
    const bool across = direction == 2 || direction == 4;
    // The bitmap is stored already turned, so a quarter turn swaps its sides back to upright
    // before they are compared.
    const std::int32_t width = across ? bitmap.Height : bitmap.Width, height = across ? bitmap.Width : bitmap.Height;
    return Covers(width, ReducedSide(bitmap.FileWidth, most.Width)) &&
           Covers(height, ReducedSide(bitmap.FileHeight, most.Height));
}

std::string SharedBitmaps::KeyOf(const std::string& file, int type, int direction) {
    return std::to_string(type) + ':' + std::to_string(direction) + ':' + file;
}

PictureSize SharedBitmaps::DecodeSize(const std::string& file, int type, int direction, PictureSize most,
                                      std::int64_t most_pixels) const {
    const auto it = entries_.find(KeyOf(file, type, direction));
    // With no kept bitmap, or a side of `most` at 0 or less, `most` is returned unchanged.
    if (it == entries_.end() || most.Width <= 0 || most.Height <= 0) return most;
    const Dib& kept = *it->second.bitmap;
    const bool across = direction == 2 || direction == 4;
    const std::int32_t kept_width = across ? kept.Height : kept.Width, kept_height = across ? kept.Width : kept.Height;
    const auto side = [](std::int32_t need, std::int32_t kept_side, std::int32_t file_side) {
        if (Covers(kept_side, need)) return kept_side;
        // For example, with a file side of 4000, a kept side of 600 and a need of 900: 609 < 900,
        // 600 is not above 2000, so max(900, 1200) gives 1200. A kept side of 2500 would jump
        // straight to 4000.
        return std::min(file_side, std::max(need, kept_side > file_side / 2 ? file_side : 2 * kept_side));
    };
    const PictureSize both{side(ReducedSide(kept.FileWidth, most.Width), kept_width, kept.FileWidth),
                           side(ReducedSide(kept.FileHeight, most.Height), kept_height, kept.FileHeight)};
    // When the grown size exceeds the budget, the plain drawing size is decoded instead.
    if (std::int64_t{both.Width} * both.Height > most_pixels) return most;
    return both;
}

SharedBitmaps::Bitmap SharedBitmaps::Find(const std::string& file, int type, int direction, PictureSize most) {
    const auto it = entries_.find(KeyOf(file, type, direction));
    if (it == entries_.end() || !Serves(*it->second.bitmap, direction, most)) return nullptr;
    it->second.used = ++clock_;
    return it->second.bitmap;
}

void SharedBitmaps::Keep(const std::string& file, int type, int direction, Bitmap bitmap) {
    Entry& entry = entries_[KeyOf(file, type, direction)];
    // Subtracting the replaced bitmap keeps `pixels_` equal to the sum over the entries.
    if (entry.bitmap != nullptr) pixels_ -= PixelsOf(*entry.bitmap);  // the larger drawing replaces the smaller
    pixels_ += PixelsOf(*bitmap);
    entry.bitmap = std::move(bitmap);
    entry.used = ++clock_;
    LetGo();
}

void SharedBitmaps::LetGo() {
    // The entry just kept carries the newest stamp, so while more than one entry remains it is
    // never the oldest; each eviction scans the whole map.
    while (entries_.size() > 1 && (pixels_ > kMostPixels || entries_.size() > kMostFiles)) {
        const auto oldest = std::min_element(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
            return a.second.used < b.second.used;
        });
        pixels_ -= PixelsOf(*oldest->second.bitmap);
        entries_.erase(oldest);
    }
}

void SharedBitmaps::Clear() {
    entries_.clear();
    pixels_ = 0;
}

}  // namespace platform::picture

/*
 * Keeps one decoded bitmap for each path, type and direction, found by a linear scan. Find hands
 * out a kept bitmap only when Serves finds it large enough for the request. On a miss, DecodeSize
 * picks a size that covers both the kept bitmap and the new request, and Keep stores the result
 * over the old entry or as a new one.
 */
#include "engine/render/shared_bitmaps.h"

#include <algorithm>
#include <utility>

#include "platform/picture/row_reducer.h"

namespace fv {

namespace pic = platform::picture;

bool SharedBitmaps::Serves(const pic::Dib& bitmap, int direction, pic::PictureSize most) {
    if (bitmap.Empty()) return false;
    // Directions 2 and 4 turn the picture a quarter, so the bitmap's sides are swapped before they
    // are compared with the unturned request.
    const bool across = direction == 2 || direction == 4;
    const std::int32_t width = across ? bitmap.Height : bitmap.Width, height = across ? bitmap.Width : bitmap.Height;
    return width >= pic::ReducedSide(bitmap.FileWidth, most.Width) &&
           height >= pic::ReducedSide(bitmap.FileHeight, most.Height);
}

const SharedBitmaps::Entry* SharedBitmaps::Of(const std::string& path, int type, int direction) const {
    for (const Entry& e : entries_)
        if (e.path == path && e.type == type && e.direction == direction) return &e;
    return nullptr;
}

pic::PictureSize SharedBitmaps::DecodeSize(const std::string& path, int type, int direction, pic::PictureSize most,
                                           std::int64_t most_pixels) const {
    const Entry* entry = Of(path, type, direction);
    // With nothing kept, or a request with no positive side, the request itself is the decode
    // size.
    if (entry == nullptr || most.Width <= 0 || most.Height <= 0) return most;
    const pic::Dib& kept = *entry->bitmap;
    const bool across = direction == 2 || direction == 4;
    const std::int32_t kept_width = across ? kept.Height : kept.Width, kept_height = across ? kept.Width : kept.Height;
    // Grows a side at least twofold, capped at the file's side; e.g. kept 100, file 1000, need 150
    // gives min(1000, max(150, 200)) = 200, while kept 600 of 1000 jumps to 1000.
    const auto side = [](std::int32_t need, std::int32_t kept_side, std::int32_t file_side) {
        if (need <= kept_side) return kept_side;
        return std::min(file_side, std::max(need, kept_side > file_side / 2 ? file_side : 2 * kept_side));
    };
    const pic::PictureSize both{side(pic::ReducedSide(kept.FileWidth, most.Width), kept_width, kept.FileWidth),
                                side(pic::ReducedSide(kept.FileHeight, most.Height), kept_height, kept.FileHeight)};
    // Too many pixels for both boxes: decode for the new request alone.
    if (std::int64_t{both.Width} * both.Height > most_pixels) return most;
    return both;
}

SharedBitmaps::Bitmap SharedBitmaps::Find(const std::string& path, int type, int direction,
                                          pic::PictureSize most) const {
    for (const Entry& e : entries_) {
        if (e.path == path && e.type == type && e.direction == direction && Serves(*e.bitmap, direction, most))
            return e.bitmap;
    }
    return nullptr;
}

void SharedBitmaps::Keep(const std::string& path, int type, int direction, Bitmap bitmap) {
    for (Entry& e : entries_) {
        if (e.path == path && e.type == type && e.direction == direction) {
            e.bitmap = std::move(bitmap);  // the larger drawing replaces the smaller
            return;
        }
    }
    entries_.push_back(Entry{path, type, direction, std::move(bitmap)});
}

}  // namespace fv

#include "engine/render/shared_bitmaps.h"

#include <utility>

#include "platform/picture/row_reducer.h"

namespace fv {

namespace pic = platform::picture;

bool SharedBitmaps::Serves(const pic::Dib& bitmap, int direction, pic::PictureSize most) {
    if (bitmap.Empty()) return false;
    const bool across = direction == 2 || direction == 4;
    const std::int32_t width = across ? bitmap.Height : bitmap.Width, height = across ? bitmap.Width : bitmap.Height;
    return width >= pic::ReducedSide(bitmap.FileWidth, most.Width) &&
           height >= pic::ReducedSide(bitmap.FileHeight, most.Height);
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

#pragma once
// SharedBitmaps: the pictures one page has decoded, by file, format and
// turn, so that objects naming the same file are decoded once and share
// one bitmap (never changed once made) instead of each holding its own.
// A bitmap serves a drawing that needs no more pixels than it holds. A
// file drawn again in a box of another shape (wide, then tall) is decoded
// once more at a size serving both boxes, and grown at least twice over on
// each side it grows, so that boxes of many shapes decode it a few times at
// most, not once each.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/picture/dib.h"
#include "platform/picture/picture_file.h"

namespace fv {

class SharedBitmaps {
public:
    using Bitmap = std::shared_ptr<const platform::picture::Dib>;

    // A bitmap of the file decoded before, turned by `direction`, that
    // serves a drawing at `most` (before turning); null when there is none.
    Bitmap Find(const std::string& path, int type, int direction, platform::picture::PictureSize most) const;
    void Keep(const std::string& path, int type, int direction, Bitmap bitmap);
    // The size to decode the file at for a drawing at `most` that no kept
    // bitmap serves: `most` itself for a file not decoded yet, else what
    // serves the kept bitmap's drawings too (within `most_pixels`).
    platform::picture::PictureSize DecodeSize(const std::string& path, int type, int direction,
                                              platform::picture::PictureSize most, std::int64_t most_pixels) const;

    // Whether `bitmap` (turned by `direction`) holds the pixels of a
    // drawing at `most`.
    static bool Serves(const platform::picture::Dib& bitmap, int direction, platform::picture::PictureSize most);

private:
    struct Entry;
    const Entry* Of(const std::string& path, int type, int direction) const;

    struct Entry {
        std::string path;
        int type = 0;
        int direction = 1;
        Bitmap bitmap;
    };
    std::vector<Entry> entries_;
};

}  // namespace fv

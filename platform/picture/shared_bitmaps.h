#pragma once
// SharedBitmaps: the pictures one document has decoded, by file, format
// and turn, so that the objects and pages naming the same file are decoded
// once and share one bitmap (never changed once made), which a PDF then
// holds once, instead of each holding its own.
// A bitmap serves a drawing that needs no more pixels than it holds (a
// sixty-fourth more, the rounding of a box's edges, is stretched). A
// file drawn again in a box of another shape (wide, then tall) is decoded
// once more at a size serving both boxes, and grown at least twice over on
// each side it grows, so that boxes of many shapes decode it a few times at
// most, not once each.
//
// A document of many pictures keeps those drawn last, up to kMostPixels in
// all (and kMostFiles of them): one drawn again after it was let go is
// decoded again.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/picture/dib.h"
#include "platform/picture/picture_file.h"

namespace platform::picture {

class SharedBitmaps {
public:
    using Bitmap = std::shared_ptr<const Dib>;

    // A quarter of the largest picture's pixels, twice over: a few pages'
    // worth of photographs at the printer's resolution (256 MB).
    static constexpr std::uint64_t kMostPixels = std::uint64_t{1} << 26;
    static constexpr std::size_t kMostFiles = 4096;

    // `file` names one version of one file (its path, and what tells a
    // rewritten file from the one decoded before).
    //
    // A bitmap of the file decoded before, turned by `direction`, that
    // serves a drawing at `most` (before turning); null when there is none.
    Bitmap Find(const std::string& file, int type, int direction, PictureSize most);
    void Keep(const std::string& file, int type, int direction, Bitmap bitmap);
    // The size to decode the file at for a drawing at `most` that no kept
    // bitmap serves: `most` itself for a file not decoded yet, else what
    // serves the kept bitmap's drawings too (within `most_pixels`).
    PictureSize DecodeSize(const std::string& file, int type, int direction, PictureSize most,
                           std::int64_t most_pixels) const;
    void Clear();

    // Whether `bitmap` (turned by `direction`) holds the pixels of a
    // drawing at `most` (within the rounding of its edges).
    static bool Serves(const Dib& bitmap, int direction, PictureSize most);

private:
    struct Entry {
        Bitmap bitmap;
        std::uint64_t used = 0;  // when it was last found or kept
    };
    static std::string KeyOf(const std::string& file, int type, int direction);
    // Lets the bitmaps used longest ago go, down to the bounds (the one
    // just kept stays).
    void LetGo();

    std::unordered_map<std::string, Entry> entries_;
    std::uint64_t pixels_ = 0;  // of the bitmaps kept
    std::uint64_t clock_ = 0;
};

}  // namespace platform::picture

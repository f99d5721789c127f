#pragma once
// PaintedPictures: the pictures painted once for a document (or for the
// page a screen shows), each by what it is (its file, turn and box, as the
// caller names it) with what its playing was charged, so that the later
// boxes of it draw the painting again without playing the picture
// (painted_picture.h). An entry without a painting is a picture only
// rehearsed, where a page is decided and nothing is painted.
//
// The paintings held take at most a given number of bytes (kMostBytes
// unless told): beyond it those used longest ago are let go, and a box
// that would have drawn one plays its picture again. A painting larger
// than the bound is drawn and not kept.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/gdi/painted_picture.h"
#include "platform/picture/picture_file.h"

namespace platform::gdi {

class PaintedPictures {
public:
    // Some forty label boxes of 40 × 30 mm painted at 600 dpi.
    static constexpr std::size_t kMostBytes = std::size_t{128} << 20;

    struct Entry {
        std::shared_ptr<const PaintedPicture> painted;  // null: rehearsed only
        double charged = 0;                             // what its playing was charged
        double given = 0;                               // within what it was played
        picture::PictureSize natural;                   // the picture's own size, as its file gives it
    };

    explicit PaintedPictures(std::size_t most_bytes = kMostBytes) : most_bytes_(most_bytes) {}

    // The entry kept under `key`, if any.
    std::optional<Entry> Find(const std::string& key);
    void Keep(const std::string& key, Entry entry);
    void Clear();
    // What the paintings kept take.
    std::size_t Bytes() const { return bytes_; }

private:
    struct Kept {
        Entry entry;
        std::uint64_t used = 0;  // when it was last found or kept
    };
    static std::size_t BytesOf(const Entry& entry) { return entry.painted ? entry.painted->Bytes() : 0; }
    // Lets the paintings used longest ago go until the rest fit in the bound.
    void LetGo();

    std::size_t most_bytes_;
    std::size_t bytes_ = 0;
    std::uint64_t clock_ = 0;
    std::unordered_map<std::string, Kept> entries_;
};

}  // namespace platform::gdi

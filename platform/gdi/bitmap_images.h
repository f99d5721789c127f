#pragma once
// BitmapImages: the picture a surface is given for each shared bitmap
// drawn on one device context. A PDF surface writes a picture once and
// names it again wherever the same picture (the same image object) is
// drawn, on any page; so each bitmap gets one image object, over its own
// pixels (no copy), for as long as anything may draw the bitmap again.
// A bitmap that nothing but its image holds any longer cannot be drawn
// again: its image is let go, at the latest once kSweepBytes of images were
// made since the last look, so that a document of many large pictures
// keeps no more of those gone than that, however many pages it has.

#include <QImage>
#include <cstddef>
#include <memory>
#include <unordered_map>

#include "platform/picture/dib.h"

namespace platform::gdi {

class BitmapImages {
public:
    static constexpr std::size_t kSweepBytes = std::size_t{64} << 20;

    // The image of the bitmap (not empty), made at its first drawing.
    const QImage& Of(const std::shared_ptr<const picture::Dib>& bitmap);
    void Clear();

private:
    // Lets go the images of bitmaps nothing else holds.
    void Sweep();

    struct Entry {
        std::weak_ptr<const picture::Dib> bitmap;
        QImage image;  // holds the bitmap while it lives
    };
    std::unordered_map<const picture::Dib*, Entry> images_;
    std::size_t swept_size_ = 0;     // the number of images after the last sweep
    std::size_t unswept_bytes_ = 0;  // of the images made since
};

}  // namespace platform::gdi

#include "platform/gdi/bitmap_images.h"

#include <algorithm>

namespace platform::gdi {

namespace {

// The image keeps its bitmap alive through its own copies too: Qt may hold
// one after the drawing call.
void Release(void* held) { delete static_cast<std::shared_ptr<const picture::Dib>*>(held); }

QImage ImageOf(const std::shared_ptr<const picture::Dib>& bitmap) {
    const picture::Dib& dib = *bitmap;
    return QImage(reinterpret_cast<const uchar*>(dib.Pixels.data()), dib.Width, dib.Height,
                  static_cast<qsizetype>(dib.Width) * 4, dib.UsesAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32,
                  Release, new std::shared_ptr<const picture::Dib>(bitmap));
}

}  // namespace

const QImage& BitmapImages::Of(const std::shared_ptr<const picture::Dib>& bitmap) {
    const auto found = images_.find(bitmap.get());
    if (found != images_.end()) return found->second.image;
    if (images_.size() >= 2 * std::max<std::size_t>(swept_size_, 16) || unswept_bytes_ >= kSweepBytes) Sweep();
    unswept_bytes_ += bitmap->Pixels.size() * sizeof(std::uint32_t);
    return images_.emplace(bitmap.get(), Entry{bitmap, ImageOf(bitmap)}).first->second.image;
}

// Only the image holds the bitmap: no one can draw it again.
void BitmapImages::Sweep() {
    std::erase_if(images_, [](const auto& entry) { return entry.second.bitmap.use_count() <= 1; });
    swept_size_ = images_.size();
    unswept_bytes_ = 0;
}

void BitmapImages::Clear() {
    images_.clear();
    swept_size_ = 0;
    unswept_bytes_ = 0;
}

}  // namespace platform::gdi

/*
 * Keeps paintings of pictures per picture name, each tagged with its box's device pixel size, the
 * PlayingStart string it was played from and a last-used tick from a shared counter. Keep records
 * a playing under a name made of picture, pixel size and start, replacing any entry of that name,
 * and then LetGo trims the paintings back under the byte bound. Find picks the entry of the same
 * size, or the nearest one that may stretch, whose start matches. Both Find and Keep advance the
 * counter, which orders LetGo's evictions.
 */
#include "platform/gdi/painted_pictures.h"

#include <algorithm>
#include <cstdlib>

#include "platform/gdi/device_context.h"
#include "platform/gdi/playing_start.h"

namespace platform::gdi {
namespace {

picture::PictureSize PixelsOf(const DeviceContext& dc, const Rect& box) {
    // Side lengths are taken in 64 bits so that right − left cannot overflow, then clamped to
    // INT32_MAX.
    const Rect d = dc.DeviceRectOf(box);
    const auto side = [](std::int64_t length) {
        return static_cast<std::int32_t>(std::min<std::int64_t>(length, INT32_MAX));
    };
    return {side(std::int64_t{d.right} - d.left), side(std::int64_t{d.bottom} - d.top)};
}

// How far a box's side lies from a painting's, in parts of the painting's
// (kNearPart of them at most to be served).
std::int64_t Apart(std::int32_t box, std::int32_t painted) {
    // The difference is multiplied by kNearPart so that Near compares it against the painted side
    // without dividing.
    return std::llabs(std::int64_t{box} - painted) * PaintedPictures::kNearPart;
}

bool Near(picture::PictureSize box, picture::PictureSize painted) {
    // With kNearPart 20, a painted width of 200 serves widths 190 to 210: a 210 box gives 10 × 20
    // = 200 ≤ 200, but a 211 box gives 220.
    return Apart(box.Width, painted.Width) <= painted.Width && Apart(box.Height, painted.Height) <= painted.Height;
}

std::string Name(const std::string& picture, picture::PictureSize pixels, const std::string& start) {
    // A picture "logo" at 200 × 100 pixels is named "logo\n200x100\n" followed by its start, so
    // Keep and NameOf give the same name for the same playing.
    return picture + '\n' + std::to_string(pixels.Width) + 'x' + std::to_string(pixels.Height) + '\n' + start;
}

}  // namespace

std::optional<PaintedPictures::Found> PaintedPictures::Find(const std::string& picture, const DeviceContext& dc,
                                                            const Rect& box, bool rehearsals) {
    const auto found = pictures_.find(picture);
    if (found == pictures_.end()) return std::nullopt;
    const picture::PictureSize pixels = PixelsOf(dc, box);
    Kept* best = nullptr;
    double best_apart = 0;
    for (Kept& kept : found->second) {
        // Rehearsed entries have no painting and are skipped unless the caller asks for them.
        if (!rehearsals && kept.entry.painted == nullptr) continue;
        if (!(kept.pixels == pixels || (kept.any_size && Near(pixels, kept.pixels)))) continue;
        // Each side's distance as a share of the allowed difference: 0 for an exact size, up to 1
        // at the edge; a 205 × 100 box against 200 × 100 gives 0.5.
        const double apart = std::max(double(Apart(pixels.Width, kept.pixels.Width)) / kept.pixels.Width,
                                      double(Apart(pixels.Height, kept.pixels.Height)) / kept.pixels.Height);
        // Only a strictly nearer entry replaces the best, so among equals the first kept wins; the
        // start check comes after so PlayingStart runs only for candidates that could win.
        if (best != nullptr && apart >= best_apart) continue;
        if (PlayingStart(dc, box, kept.parts) != kept.start) continue;
        best = &kept;
        best_apart = apart;
    }
    if (best == nullptr) return std::nullopt;
    best->used = ++clock_;
    const double area_ratio =
        (double(pixels.Width) * pixels.Height) / (double(best->pixels.Width) * best->pixels.Height);
    return Found{best->name, best->entry, !(best->pixels == pixels), area_ratio};
}

std::string PaintedPictures::NameOf(const std::string& picture, const DeviceContext& dc, const Rect& box,
                                    unsigned parts) {
    return Name(picture, PixelsOf(dc, box), PlayingStart(dc, box, parts));
}

std::string PaintedPictures::Keep(const std::string& picture, const DeviceContext& dc, const Rect& box, unsigned parts,
                                  Entry entry) {
    Kept kept{{},
              parts,
              PlayingStart(dc, box, parts),
              PixelsOf(dc, box),
              PlayedAlikeAtOtherSizes(dc, parts),
              std::move(entry),
              ++clock_};
    kept.name = Name(picture, kept.pixels, kept.start);
    const std::size_t bytes = BytesOf(kept.entry);
    // A painting over the bound alone is neither kept nor allowed to displace an entry of the same
    // name.
    if (bytes > most_bytes_) return kept.name;
    std::vector<Kept>& all = pictures_[picture];
    // An earlier entry of the same name is replaced, and its bytes are taken off the total first.
    std::erase_if(all, [&](const Kept& k) {
        if (k.name != kept.name) return false;
        bytes_ -= BytesOf(k.entry);
        return true;
    });
    bytes_ += bytes;
    all.push_back(kept);
    // The new entry has the highest tick, so every other painting goes before it, and since its
    // bytes fit the bound it is never let go itself.
    LetGo();
    return kept.name;
}

void PaintedPictures::LetGo() {
    while (bytes_ > most_bytes_) {
        std::vector<Kept>* in = nullptr;
        std::size_t oldest = 0;
        for (auto& [picture, all] : pictures_)
            for (std::size_t i = 0; i < all.size(); ++i)
                if (all[i].entry.painted && (in == nullptr || all[i].used < (*in)[oldest].used)) {
                    in = &all;
                    oldest = i;
                }
        // Nothing left to let go means the bytes cannot drop further.
        if (in == nullptr) return;
        bytes_ -= BytesOf((*in)[oldest].entry);
        in->erase(in->begin() + static_cast<std::ptrdiff_t>(oldest));
    }
}

void PaintedPictures::Clear() {
    pictures_.clear();
    // The tick counter is left running, so ticks handed out later stay above any earlier ones.
    bytes_ = 0;
}

}  // namespace platform::gdi

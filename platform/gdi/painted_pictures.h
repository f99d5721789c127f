#pragma once
// PaintedPictures: the pictures painted once for a document (or for the
// page a screen shows), each by what it is (its file and turn, as the
// caller names it), the box it was played in and what its playing took of
// the device context it started on (playing_start.h), with what its
// playing was charged, so that the later boxes of it draw the painting
// again without playing the picture (painted_picture.h). An entry without
// a painting is a picture only rehearsed, where a page is decided and
// nothing is painted.
//
// A box draws a painting played in a box of its device pixels from a
// start that reads alike: what playing the picture there would paint (a
// hatch's lines perhaps a few pixels along, playing_start.h). A picture
// that took nothing of where its box lies may also be drawn from a
// painting of a box of nearly its size, no side more than a twentieth
// longer or shorter (kNearPart), stretched over it (boxes drawn one by one
// in a designer are a fraction of a millimetre apart): its shapes then
// land within a pixel of where playing it in that box puts them, and its
// texts, which keep their shape when played, are at most a twentieth
// wider or narrower. A stretch blurs what is a pixel fine (a line a pixel
// wide becomes two grey ones) on an image, so there the caller plays a box
// that is cheap to play and draws it stretched only where it is not
// (Found::stretched); a PDF page places its form scaled, lines still lines.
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
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/painted_picture.h"
#include "platform/picture/picture_file.h"

namespace platform::gdi {

class DeviceContext;

class PaintedPictures {
public:
    // Some forty label boxes of 40 × 30 mm painted at 600 dpi.
    static constexpr std::size_t kMostBytes = std::size_t{128} << 20;
    // A painting serves a box whose sides each differ from its own by at
    // most this part of them.
    static constexpr int kNearPart = 20;

    struct Entry {
        std::shared_ptr<const PaintedPicture> painted;  // null: rehearsed only
        double charged = 0;                             // what its playing was charged
        double given = 0;                               // within what it was played
        picture::PictureSize natural;                   // the picture's own size, as its file gives it
    };
    // A painting found for a box, and the name a page pays for it under.
    struct Found {
        std::string name;
        Entry entry;
        // Painted in a box of nearly this one's size, stretched over it.
        bool stretched = false;
        // The box's device pixels for each of the painting's (1 unless
        // stretched).
        double area_ratio = 1;
    };

    explicit PaintedPictures(std::size_t most_bytes = kMostBytes) : most_bytes_(most_bytes) {}

    // The painting of `picture` that `box` (logical coordinates of `dc`)
    // may draw: of its size if one is kept, else the nearest in size that
    // serves it; rehearsals too when `rehearsals` is set.
    std::optional<Found> Find(const std::string& picture, const DeviceContext& dc, const Rect& box, bool rehearsals);
    // Keeps the playing of `picture` into `box` of `dc`, which took
    // `parts` of its start (StartPart), and answers its name.
    std::string Keep(const std::string& picture, const DeviceContext& dc, const Rect& box, unsigned parts, Entry entry);
    // The name of that playing, whether or not it is kept.
    static std::string NameOf(const std::string& picture, const DeviceContext& dc, const Rect& box, unsigned parts);
    void Clear();
    // What the paintings kept take.
    std::size_t Bytes() const { return bytes_; }

private:
    struct Kept {
        std::string name;
        unsigned parts = 0;
        std::string start;  // PlayingStart of its box under `parts`
        picture::PictureSize pixels;
        bool any_size = false;  // serves boxes of nearly its size
        Entry entry;
        std::uint64_t used = 0;  // when it was last found or kept
    };
    static std::size_t BytesOf(const Entry& entry) { return entry.painted ? entry.painted->Bytes() : 0; }
    // Lets the paintings used longest ago go until the rest fit in the bound.
    void LetGo();

    std::size_t most_bytes_;
    std::size_t bytes_ = 0;
    std::uint64_t clock_ = 0;
    std::unordered_map<std::string, std::vector<Kept>> pictures_;
};

}  // namespace platform::gdi

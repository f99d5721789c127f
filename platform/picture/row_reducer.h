#pragma once
// RowReducer: a picture's rows, as its decoder gives them, reduced into a
// bitmap no larger than the size it is drawn at. Each pixel of the bitmap is
// the file's pixel nearest its centre, as a stretch onto the device would
// take it, so a picture drawn at its reduced size looks as it did drawn from
// the whole file; the memory is that of what is shown, whatever the file's
// header declares. Rows may come in any order and in parts (the passes of
// an interlaced picture): what never arrives keeps the fill (opaque black
// unless told). A picture drawn turned is turned as it is reduced, so no
// copy is made to turn it.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/picture/dib.h"
#include "platform/picture/picture_file.h"

namespace platform::picture {

class RowReducer {
public:
    // `width` × `height`: the file's size (DibSizeAllowed). `most`: the
    // drawn size before turning; a side of 0 or less, or larger than the
    // file's, keeps the file's. `direction`: the turn of TurnDib the bitmap
    // is made in. Throws PictureError (kRead) when the bitmap cannot be had.
    RowReducer(std::int32_t width, std::int32_t height, PictureSize most, int direction = 1,
               std::uint32_t fill = 0xFF000000u);

    std::int32_t FileWidth() const { return file_width_; }
    // Whether row `y` of the file is shown (decoders may skip converting
    // the others).
    bool Wants(std::int32_t y) const {
        return y >= 0 && y < static_cast<std::int32_t>(row_of_.size()) && row_of_[static_cast<std::size_t>(y)] >= 0;
    }
    // Row `y` of the file, FileWidth() pixels 0xAARRGGBB.
    void Put(std::int32_t y, const std::uint32_t* row) { PutEvery(y, 0, 1, row); }
    // Pixels x0, x0 + step, x0 + 2 × step … of row `y`, as far as the row goes.
    void PutEvery(std::int32_t y, std::int32_t x0, std::int32_t step, const std::uint32_t* pixels) {
        PutEach(y, x0, step, [pixels](std::int32_t i) { return pixels[i]; });
    }
    // The same with the i-th of those pixels made by `pixel_of(i)`, asked
    // only for the pixels the bitmap keeps: a decoder converts no other.
    template <class PixelOf>
    void PutEach(std::int32_t y, std::int32_t x0, std::int32_t step, PixelOf pixel_of) {
        if (!Wants(y) || step <= 0) return;
        auto [at, next] = Landing(row_of_[static_cast<std::size_t>(y)]);
        std::uint32_t* out = dib_.Pixels.data();
        for (std::size_t x = 0; x < column_from_.size(); ++x, at += next) {
            const std::int32_t from = column_from_[x] - x0;
            if (from >= 0 && from % step == 0) out[at] = pixel_of(from / step);
        }
    }
    // The bitmap, turned, its FileWidth and FileHeight set; the reducer is
    // empty after.
    Dib Take();

private:
    // Where column 0 of bitmap row `r` lands in the turned bitmap, and how
    // far each next column lands from the one before.
    std::pair<std::ptrdiff_t, std::ptrdiff_t> Landing(std::ptrdiff_t r) const;

    std::int32_t file_width_;
    std::int32_t width_ = 0, height_ = 0;  // the reduced size, upright
    int direction_ = 1;
    std::vector<std::int32_t> row_of_;       // per file row: its bitmap row, or -1
    std::vector<std::int32_t> column_from_;  // per bitmap column: its file column
    Dib dib_;
};

// The side a file's side is reduced to for a drawn side (`most` <= 0: none).
std::int32_t ReducedSide(std::int32_t side, std::int32_t most);

}  // namespace platform::picture

#pragma once
// PdfJpegs: JPEG files written into a PDF document as their own bytes
// (DCTDecode), as PDF writers do, in place of their pixels at the box's
// resolution: a page of photographs is about the size of their files.
//
// The painting library's PDF writer takes pixels only. So each JPEG is
// drawn as a small stand-in image, which the writer, like any image, puts
// into the document once and names wherever it is drawn, on any page and
// in any turn; once the writer has finished, each stand-in's image object
// is given the JPEG's bytes, size and colour space (pdf_dct_images.h).
// The placements stay as they are: a PDF image fills the unit square of
// its placement, whatever its pixel size.
//
// A stand-in is kStandInWidth × 1 pixels holding a number made for this
// document and the JPEG's index: no picture of the document passes for one.

#include <QByteArray>
#include <QImage>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/gdi/pdf_dct_images.h"
#include "platform/picture/jpeg_original.h"

namespace platform::gdi {

class PdfJpegs {
public:
    static constexpr int kStandInWidth = 8;

    PdfJpegs();

    // The image drawn for the JPEG: one for all JPEGs of the same bytes,
    // as long as this lasts.
    const QImage& StandIn(const std::shared_ptr<const picture::JpegOriginal>& jpeg);
    bool Empty() const { return jpegs_.empty(); }
    // The document with every stand-in it holds replaced by its JPEG.
    // Throws std::exception when the document cannot be read or written.
    QByteArray Replaced(const QByteArray& pdf) const;

private:
    static constexpr std::size_t kMarkBytes = 3 * kStandInWidth;
    using Mark = std::array<std::uint8_t, kMarkBytes>;
    Mark MarkOf(std::uint32_t index) const;

    struct Entry {
        std::shared_ptr<const picture::JpegOriginal> jpeg;
        QImage stand_in;
        DctImage dct;  // views of the JPEG's bytes, held above
    };
    std::array<std::uint8_t, kMarkBytes - 4> nonce_{};
    std::deque<Entry> jpegs_;  // stays where it is: its stand-ins are handed out
    // Each JPEG given, held while the document lasts so that its address
    // names no other, and the index of its bytes.
    struct Given {
        std::shared_ptr<const picture::JpegOriginal> jpeg;
        std::size_t index;
    };
    std::unordered_map<const picture::JpegOriginal*, Given> given_;
    std::unordered_map<std::string_view, std::size_t> by_bytes_;  // views of the entries' bytes
};

}  // namespace platform::gdi

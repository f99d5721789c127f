#pragma once
// PdfJpegs: JPEG files written into a PDF document as their own bytes
// (DCTDecode), as PDF writers do, in place of their pixels at the box's
// resolution: a page of photographs is about the size of their files.
//
// The painting library's PDF writer takes pixels only. So each JPEG is
// drawn as a small stand-in image (pdf_stand_in_marks.h), which the
// writer, like any image, puts into the document once and names wherever
// it is drawn, on any page and in any turn; once the writer has finished,
// each stand-in's image object is given the JPEG's bytes, size and colour
// space (pdf_stand_ins.h). The placements stay as they are: a PDF image
// fills the unit square of its placement, whatever its pixel size.

#include <QImage>
#include <cstddef>
#include <deque>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/gdi/pdf_stand_in_marks.h"
#include "platform/gdi/pdf_stand_ins.h"
#include "platform/picture/jpeg_original.h"

namespace platform::gdi {

class PdfJpegs {
public:
    static constexpr int kStandInWidth = 8;

    PdfJpegs() : marks_(kStandInWidth) {}

    // The image drawn for the JPEG: one for all JPEGs of the same bytes,
    // as long as this lasts.
    const QImage& StandIn(const std::shared_ptr<const picture::JpegOriginal>& jpeg);
    bool Empty() const { return jpegs_.empty(); }
    // The JPEG a stand-in's pixel bytes name; null for any other image's.
    const DctImage* DctOf(std::string_view pixels) const;

private:
    struct Entry {
        std::shared_ptr<const picture::JpegOriginal> jpeg;
        QImage stand_in;
        DctImage dct;  // views of the JPEG's bytes, held above
    };
    StandInMarks marks_;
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

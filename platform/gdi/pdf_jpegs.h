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
//
// A JPEG's bytes are written into a work file of the document
// (pdf_work_files.h) the first time it is drawn: the document holds none
// of its photographs in memory.

#include <QImage>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "platform/gdi/pdf_stand_in_marks.h"
#include "platform/gdi/pdf_stand_ins.h"
#include "platform/gdi/pdf_work_files.h"
#include "platform/picture/jpeg_original.h"

namespace platform::gdi {

class PdfJpegs {
public:
    static constexpr int kStandInWidth = 8;

    // The JPEGs' bytes go into `files` (not owned).
    explicit PdfJpegs(PdfWorkFiles& files) : marks_(kStandInWidth), files_(files) {}
    PdfJpegs(const PdfJpegs&) = delete;
    PdfJpegs& operator=(const PdfJpegs&) = delete;

    // The image drawn for the JPEG: one for all JPEGs of the same bytes,
    // as long as this lasts.
    const QImage& StandIn(const std::shared_ptr<const picture::JpegOriginal>& jpeg);
    bool Empty() const { return jpegs_.empty(); }
    // The JPEG a stand-in's pixel bytes name; null for any other image's.
    const DctImage* DctOf(std::string_view pixels) const;
    // Forgets the JPEGs drawn, once the document is written.
    void Release();

private:
    struct Entry {
        QImage stand_in;
        DctImage dct;
        std::size_t size;  // of the bytes
    };
    // The entry of a JPEG of these bytes (and hash), if one was drawn.
    std::optional<std::size_t> SameBytes(std::string_view bytes, std::size_t hash) const;

    StandInMarks marks_;
    PdfWorkFiles& files_;
    std::deque<Entry> jpegs_;  // stays where it is: its stand-ins are handed out
    // A JPEG given, known by its address while it lives (held weakly: one
    // made later at the address of one gone is another), and its entry.
    struct Given {
        std::weak_ptr<const picture::JpegOriginal> jpeg;
        std::size_t index;
    };
    std::unordered_map<const picture::JpegOriginal*, Given> given_;
    std::unordered_multimap<std::size_t, std::size_t> by_hash_;  // a hash of the bytes, and their entry
};

}  // namespace platform::gdi

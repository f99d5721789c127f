#pragma once
// PdfForms: pictures painted once on pages of their own (painted_picture.h)
// placed in the boxes of a PDF document, each as one object of the
// document however many boxes show it.
//
// The painting library's PDF writer places images only. So each painting
// is drawn as a small stand-in image (pdf_stand_in_marks.h), which the
// writer puts into the document once and names in every box it is drawn
// in, filling the box's unit square; once the writer has finished, each
// stand-in becomes a form of the painted page's drawing mapped onto that
// square (pdf_stand_ins.h), its texts still text.

#include <QImage>
#include <cstddef>
#include <deque>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/gdi/painted_picture.h"
#include "platform/gdi/pdf_stand_in_marks.h"
#include "platform/gdi/pdf_stand_ins.h"

namespace platform::gdi {

class PdfForms {
public:
    // Not the JPEGs' stand-ins' width.
    static constexpr int kStandInWidth = 9;
    // The painted pages a document holds until it is rewritten: a document
    // of many pictures plays those beyond in their boxes.
    static constexpr std::size_t kMostBytes = std::size_t{256} << 20;

    PdfForms() : marks_(kStandInWidth) {}

    // The image drawn for a painting of a PDF page, held (with the
    // painting) while this lasts.
    const QImage& StandIn(const std::shared_ptr<const PaintedPicture>& painted);
    bool Empty() const { return forms_.empty(); }
    // Whether more paintings may be placed.
    bool Full() const { return bytes_ >= kMostBytes; }
    // The painted page a stand-in's pixel bytes name; null for any other
    // image's.
    const FormPage* FormOf(std::string_view pixels) const;

private:
    struct Entry {
        std::shared_ptr<const PaintedPicture> painted;
        QImage stand_in;
        FormPage form;  // a view of the painting's document, held above
    };
    StandInMarks marks_;
    std::deque<Entry> forms_;  // stays where it is: its stand-ins are handed out
    std::unordered_map<const PaintedPicture*, std::size_t> given_;
    std::size_t bytes_ = 0;  // of the paintings held
};

}  // namespace platform::gdi

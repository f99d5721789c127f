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
//
// A painting's page is written into a work file of the document
// (pdf_work_files.h) the first time it is placed, so a document holds none
// of its paintings in memory and may place any number of them: however
// many pages before it hold paintings, a page draws its pictures as it
// would alone.

#include <QImage>
#include <cstddef>
#include <deque>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/gdi/painted_picture.h"
#include "platform/gdi/pdf_stand_in_marks.h"
#include "platform/gdi/pdf_stand_ins.h"
#include "platform/gdi/pdf_work_files.h"

namespace platform::gdi {

class PdfForms {
public:
    // Not the JPEGs' stand-ins' width.
    static constexpr int kStandInWidth = 9;

    // The paintings' pages go into `files` (not owned).
    explicit PdfForms(PdfWorkFiles& files) : marks_(kStandInWidth), files_(files) {}
    PdfForms(const PdfForms&) = delete;
    PdfForms& operator=(const PdfForms&) = delete;

    // The image drawn for a painting of a PDF page: the same for the same
    // painting as long as anyone holds it.
    const QImage& StandIn(const std::shared_ptr<const PaintedPicture>& painted);
    bool Empty() const { return forms_.empty(); }
    // The painted page a stand-in's pixel bytes name; null for any other
    // image's.
    const FormPage* FormOf(std::string_view pixels) const;
    // Forgets the paintings placed, once the document is written.
    void Release();

private:
    struct Entry {
        QImage stand_in;
        FormPage form;
    };
    // A painting placed, known by its address while it lives (held weakly:
    // a painting made later at the address of one gone is another), and
    // its entry.
    struct Given {
        std::weak_ptr<const PaintedPicture> painted;
        std::size_t index;
    };
    StandInMarks marks_;
    PdfWorkFiles& files_;
    std::deque<Entry> forms_;  // stays where it is: its stand-ins are handed out
    std::unordered_map<const PaintedPicture*, Given> given_;
};

}  // namespace platform::gdi

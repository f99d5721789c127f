#pragma once
// PaintedPicture: a picture painted once into a layer of its box's device
// pixels (picture_layer.h), drawn again in every box of that size
// (DeviceContext::DrawPainted) without being played again. It is never
// changed once made, so any context of the same kind of surface and
// resolution may draw it, in any number of boxes.
//
// On an image the layer is the box's pixels, premultiplied and transparent
// where the picture painted nothing: drawn over a box it shows what lies
// beneath there, as the picture played in place would. On a PDF page it is
// a document of one page whose top-left corner holds the box: a PDF places
// that page's drawing in each box as one object of the document, its texts
// still text (pdf_forms.h).

#include <QByteArray>
#include <QImage>
#include <cstddef>

namespace platform::gdi {

struct PaintedPicture {
    // The box's device pixels across and down.
    int width = 0;
    int height = 0;
    // Painted on an image: the box's pixels.
    QImage pixels;
    // Painted for a PDF page: the document, and the dots per inch its box
    // was painted at.
    QByteArray pdf;
    int dpi = 0;

    bool IsRaster() const { return !pixels.isNull(); }
    // What holding it takes.
    std::size_t Bytes() const {
        return static_cast<std::size_t>(pixels.sizeInBytes()) + static_cast<std::size_t>(pdf.size());
    }
};

}  // namespace platform::gdi

#pragma once
// Where a device context paints: its output surface. A surface knows its
// metrics (what GetDeviceCaps answers), whether it is a printer, whether
// its pixels are sampled (an image) or its coordinates kept exact (a PDF
// page), and, when it has pages, how the next page begins.

#include <memory>

#include "platform/gdi/device_caps.h"

class QImage;
class QPaintDevice;

namespace platform::picture {
struct JpegOriginal;
}

namespace platform::gdi {

struct PaintedPicture;

class Surface {
public:
    virtual ~Surface() = default;

    virtual QPaintDevice* PaintDevice() = 0;
    // The metrics of the surface, or of its current page.
    virtual DeviceMetrics Metrics() const = 0;
    // A printer's page: the engine draws some objects differently there.
    virtual bool IsPrinting() const { return false; }
    // Pixels are sampled at their centres: the layer places coordinates so
    // that the pixels painted are those its rules name.
    virtual bool IsRaster() const = 0;
    // A surface of pages paints only between StartPage and EndPage.
    virtual bool IsPaged() const { return false; }
    // Readies the next page: before painting starts (first) or while it
    // goes on. False when the page cannot be made.
    virtual bool PreparePage(bool /*first*/) { return true; }

    // Whether the surface's document holds JPEG files as their own bytes:
    // bitmaps decoded for it keep their files' pictures (Dib::Original).
    virtual bool HoldsJpegs() const { return false; }
    // The image to draw in place of the JPEG's pixels, by which the
    // document gets the JPEG's bytes; null where it gets the pixels (and
    // for no JPEG).
    virtual const QImage* ImageOfJpeg(const std::shared_ptr<const picture::JpegOriginal>& /*jpeg*/) { return nullptr; }
    // Whether the surface's document places pictures painted on pages of
    // their own (painted_picture.h) in its boxes.
    virtual bool HoldsPaintedPages() const { return false; }
    // The image to draw in place of a painted page, by which the document
    // places it; null where it cannot (and for a painting of pixels).
    virtual const QImage* ImageOfPainted(const std::shared_ptr<const PaintedPicture>& /*painted*/) { return nullptr; }
    // Completes the document once its painting has ended; false when it
    // could not be written.
    virtual bool Finish() { return true; }
};

}  // namespace platform::gdi

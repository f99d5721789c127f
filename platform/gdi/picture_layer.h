#pragma once
// PictureLayer: a device context that paints one box of another context's
// device into a layer of its own, so that a picture is painted there once
// and drawn in every box of that size (painted_picture.h).
//
// The layer's context draws as the other would: the same mapping (moved
// by whole device pixels, so the box's corner is the layer's), modes,
// colours, pen, brush and font, the same answers to GetDeviceCaps, on the
// same kind of surface at the same resolution, so a picture played into it
// is painted and charged as in place. What the other context clips away
// around the box is not clipped in the layer: the layer holds the whole
// box (and is charged for it), and the other context's clipping applies
// where the painting is drawn; a dash that clipping ends may end a pixel
// apart from one played in place. A picture refused in a layer leaves
// nothing anywhere: the layer is thrown away.
//
// An image's layer is the box's pixels (at most kMostPixels of them); a PDF
// page's is a page of a document of its own, where the document of the
// other context can place it in its boxes (Surface::ImageOfPainted).

#include <cstdint>
#include <memory>

#include "platform/gdi/device_context.h"
#include "platform/gdi/painted_picture.h"
#include "platform/picture/dib.h"

namespace platform::gdi {

class LayerSurface;

class PictureLayer {
public:
    // An image's layer of a box of some 190 × 140 mm at 600 dpi (64 MB).
    static constexpr std::int64_t kMostPixels = std::int64_t{1} << 24;
    // A PDF page's layer: no side longer than the largest sheet of the
    // paper table.
    static constexpr std::int64_t kMostSideInches = picture::kLargestPaperSideInches;

    // Whether a picture in `dest` (logical coordinates of `dc`) can be
    // painted in a layer and drawn from it: a box of at least a pixel each
    // way and no larger than a layer may be, on an image or a PDF page that
    // places paintings.
    static bool Serves(const DeviceContext& dc, const Rect& dest);

    // The layer of `dest` as `dc` draws it; `dc` must serve it (Serves).
    PictureLayer(const DeviceContext& dc, const Rect& dest);
    ~PictureLayer();
    PictureLayer(const PictureLayer&) = delete;
    PictureLayer& operator=(const PictureLayer&) = delete;

    // The context that paints into the layer, in `dc`'s logical
    // coordinates.
    DeviceContext& DC() { return *dc_; }
    // Ends painting and hands over what was painted: once.
    std::shared_ptr<const PaintedPicture> Painted();

private:
    std::unique_ptr<LayerSurface> surface_;
    std::unique_ptr<DeviceContext> dc_;
};

}  // namespace platform::gdi

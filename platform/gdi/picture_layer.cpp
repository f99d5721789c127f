#include "platform/gdi/picture_layer.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

#include "platform/gdi/metafile_player.h"
#include "platform/gdi/surface.h"

namespace platform::gdi {

// The surface of a layer: an image of the box, or a PDF page holding the
// box at its top-left corner (the page a point larger each way than the
// box: a PDF page is whole points). Its printable area is the box, and its
// paper that of the context it stands in for, so that pens are bounded as
// they are there.
class LayerSurface final : public Surface {
public:
    LayerSurface(const DeviceMetrics& outer, bool raster, bool printing, int width, int height)
        : metrics_(outer), raster_(raster), printing_(printing), width_(width), height_(height) {
        metrics_.physical_width = std::max(metrics_.physical_width, width);
        metrics_.physical_height = std::max(metrics_.physical_height, height);
        metrics_.physical_offset_x = metrics_.physical_offset_y = 0;
        metrics_.horz_res = width;
        metrics_.vert_res = height;
        if (raster_) {
            image_ = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
            image_.fill(Qt::transparent);
            return;
        }
        buffer_.setBuffer(&pdf_);
        buffer_.open(QIODevice::WriteOnly);
        writer_ = std::make_unique<QPdfWriter>(&buffer_);
        writer_->setResolution(Dpi());
        const auto points = [this](int dots) { return std::ceil(dots * 72.0 / Dpi()) + 1; };
        writer_->setPageLayout(QPageLayout(
            QPageSize(QSizeF(points(width), points(height)), QPageSize::Point, QString(), QPageSize::ExactMatch),
            QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    }

    QPaintDevice* PaintDevice() override { return raster_ ? static_cast<QPaintDevice*>(&image_) : writer_.get(); }
    DeviceMetrics Metrics() const override { return metrics_; }
    bool IsPrinting() const override { return printing_; }
    bool IsRaster() const override { return raster_; }

    // What was painted, taken from the surface: once the page is ended.
    std::shared_ptr<const PaintedPicture> Painted() {
        auto painted = std::make_shared<PaintedPicture>();
        painted->width = width_;
        painted->height = height_;
        painted->dpi = Dpi();
        if (raster_) {
            painted->pixels = image_;
        } else {
            // The document's bytes grew by halves and doublings as they were
            // written: kept, they hold what they take (PaintedPicture::Bytes)
            // and no more, in place.
            painted->pdf = std::move(pdf_);
            painted->pdf.squeeze();
        }
        return painted;
    }

private:
    int Dpi() const { return std::max(metrics_.logpixels_x, 1); }

    DeviceMetrics metrics_;
    bool raster_;
    bool printing_;
    int width_, height_;
    QImage image_;
    QByteArray pdf_;
    QBuffer buffer_;
    std::unique_ptr<QPdfWriter> writer_;
};

namespace {

// The device pixels of a box: its corner and its sides.
struct DeviceBox {
    Point corner;
    std::int64_t width = 0, height = 0;
};

DeviceBox DeviceBoxOf(const DeviceContext& dc, const Rect& dest) {
    const Rect d = dc.DeviceRectOf(dest);
    return DeviceBox{Point{d.left, d.top}, std::int64_t{d.right} - d.left, std::int64_t{d.bottom} - d.top};
}

}  // namespace

bool PictureLayer::Serves(const DeviceContext& dc, const Rect& dest) {
    const DeviceBox box = DeviceBoxOf(dc, dest);
    if (box.width < 1 || box.height < 1 || !dc.DrawsPaintedPictures()) return false;
    if (dc.IsRaster()) return box.width * box.height <= kMostPixels;
    const std::int64_t most_x = kMostSideInches * std::max(dc.GetDeviceCaps(LOGPIXELSX), 1);
    const std::int64_t most_y = kMostSideInches * std::max(dc.GetDeviceCaps(LOGPIXELSY), 1);
    return box.width <= most_x && box.height <= most_y;
}

PictureLayer::PictureLayer(const DeviceContext& dc, const Rect& dest) {
    const DeviceBox box = DeviceBoxOf(dc, dest);
    const DeviceMetrics outer = dc.GetDeviceMetrics();
    surface_ = std::make_unique<LayerSurface>(outer, dc.IsRaster(), dc.IsPrinting(), static_cast<int>(box.width),
                                              static_cast<int>(box.height));
    dc_ = std::make_unique<DeviceContext>(*surface_);
    dc_->TakeDrawingStateOf(dc, box.corner);
    DeviceMetrics answered = outer;
    answered.physical_width = std::max<int>(answered.physical_width, static_cast<int>(box.width));
    answered.physical_height = std::max<int>(answered.physical_height, static_cast<int>(box.height));
    dc_->SetAttributeMetrics(answered);
}

PictureLayer::~PictureLayer() = default;

std::shared_ptr<const PaintedPicture> PictureLayer::Painted() {
    dc_->EndDoc();
    return surface_->Painted();
}

}  // namespace platform::gdi

#pragma once
// An image as the output surface of a device context: the screen's and the
// tests' surface. The image starts white; its resolution is the logical
// pixels per inch its device context reports.

#include <QImage>

#include "platform/gdi/surface.h"

namespace platform::gdi {

class ImageSurface final : public Surface {
public:
    // width × height pixels at dpi_x × dpi_y; sizes below 1 make a 1 × 1 image.
    ImageSurface(int width, int height, int dpi_x, int dpi_y);

    QPaintDevice* PaintDevice() override { return &image_; }
    DeviceMetrics Metrics() const override;
    bool IsRaster() const override { return true; }

    const QImage& Image() const { return image_; }
    QImage& Image() { return image_; }

private:
    QImage image_;
    int dpi_x_;
    int dpi_y_;
};

}  // namespace platform::gdi

/*
 * Backs a device context with a white RGB32 image; its metrics report the image's pixel size and
 * the resolution it was made with.
 */
#include "platform/gdi/image_surface.h"

#include <algorithm>

namespace platform::gdi {

// Resolutions below 1 are raised to 1 as well.
ImageSurface::ImageSurface(int width, int height, int dpi_x, int dpi_y)
    : image_(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32),
      dpi_x_(std::max(dpi_x, 1)),
      dpi_y_(std::max(dpi_y, 1)) {
    image_.fill(Qt::white);
    // Dots per metre, so that a saved PNG carries the resolution.
    image_.setDotsPerMeterX(static_cast<int>(dpi_x_ / 0.0254 + 0.5));
    image_.setDotsPerMeterY(static_cast<int>(dpi_y_ / 0.0254 + 0.5));
}

DeviceMetrics ImageSurface::Metrics() const {
    DeviceMetrics m;
    m.logpixels_x = dpi_x_;
    m.logpixels_y = dpi_y_;
    // The physical size equals the resolution in pixels, because the image has no margins.
    m.physical_width = m.horz_res = image_.width();
    m.physical_height = m.vert_res = image_.height();
    m.technology = DT_RASDISPLAY;
    return m;
}

}  // namespace platform::gdi

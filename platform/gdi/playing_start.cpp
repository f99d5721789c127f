#include "platform/gdi/playing_start.h"

#include <QPointF>
#include <cmath>
#include <cstdint>

#include "platform/gdi/device_context.h"

namespace platform::gdi {
namespace {

// Whether each logical unit is a whole number of device pixels each way:
// then every box lies on whole pixels, and its device size tells its
// logical one.
bool WholeScale(const DeviceContext& dc) {
    if (dc.GetMapMode() != MM_ANISOTROPIC) return true;
    const Size w = dc.GetWindowExt(), v = dc.GetViewportExt();
    return v.cx % w.cx == 0 && v.cy % w.cy == 0;
}

// A part of a device pixel, in 1/1024ths (what floating point adds below
// that is noise).
long Fraction(double device) { return std::lround((device - std::round(device)) * 1024); }

void Add(std::string& text, char name, long long value) {
    text += name;
    text += std::to_string(value);
}

}  // namespace

std::string PlayingStart(const DeviceContext& dc, const Rect& box, unsigned parts) {
    std::string text;
    Add(text, 'm', dc.GetMapMode());
    if (dc.GetMapMode() == MM_ANISOTROPIC) {
        Add(text, 'w', dc.GetWindowExt().cx);
        Add(text, ',', dc.GetWindowExt().cy);
        Add(text, 'v', dc.GetViewportExt().cx);
        Add(text, ',', dc.GetViewportExt().cy);
    }
    if (!WholeScale(dc)) {
        // The points a picture is played at are whole logical units from
        // the box's corner, which may lie anywhere within a device pixel.
        const QPointF corner = dc.ToDevice(Point{box.left, box.top});
        Add(text, 'l', std::int64_t{box.right} - box.left);
        Add(text, ',', std::int64_t{box.bottom} - box.top);
        Add(text, 'p', Fraction(corner.x()));
        Add(text, ',', Fraction(corner.y()));
    }
    if (parts & kStartBkColor) Add(text, 'b', dc.GetBkColor());
    if (parts & kStartTextColor) Add(text, 't', dc.GetTextColor());
    if (parts & kStartTextAlign) Add(text, 'a', dc.GetTextAlign());
    if (parts & kStartPolyFillMode) Add(text, 'f', dc.GetPolyFillMode());
    if (parts & kStartFont) {
        const LogFont& f = dc.GetFont();
        for (const long long v : {f.height, f.width, f.escapement, f.orientation, f.weight}) Add(text, 'n', v);
        for (const int v : {f.italic, f.underline, f.strike_out, f.char_set, f.out_precision, f.clip_precision,
                            f.quality, f.pitch_and_family})
            Add(text, 'n', v);
        text += '"' + f.face_name + '"';
    }
    if (parts & kStartPosition) {
        const Point at = dc.GetCurrentPosition();
        Add(text, 'c', std::int64_t{at.x} - box.left);
        Add(text, ',', std::int64_t{at.y} - box.top);
        Add(text, 'd', std::llround(dc.GetDashPhase() * 1024));
    }
    return text;
}

bool PlayedAlikeAtOtherSizes(const DeviceContext& dc, unsigned parts) {
    return (parts & kStartPosition) == 0 && WholeScale(dc);
}

}  // namespace platform::gdi

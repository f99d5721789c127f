#pragma once
// What a device tells about itself: resolution, page and printable area.
// This header has no Qt in it, so engine code that only needs a device's
// resolution (the device scale) can ask any device context without
// depending on the painting library.

#include <cstdint>

namespace platform::gdi {

// Indices of GetDeviceCaps, as the report engine's code names them.
enum DeviceCapIndex : int {
    TECHNOLOGY = 2,
    HORZSIZE = 4,  // printable width, millimetres
    VERTSIZE = 6,  // printable height, millimetres
    HORZRES = 8,   // printable width, pixels
    VERTRES = 10,  // printable height, pixels
    BITSPIXEL = 12,
    LOGPIXELSX = 88,  // pixels per logical inch
    LOGPIXELSY = 90,
    PHYSICALWIDTH = 110,  // the whole paper, pixels
    PHYSICALHEIGHT = 111,
    PHYSICALOFFSETX = 112,  // the printable area's corner on the paper, pixels
    PHYSICALOFFSETY = 113,
};

// Answers of TECHNOLOGY.
enum DeviceTechnology : int { DT_RASDISPLAY = 1, DT_RASPRINTER = 2 };

// The metrics of one device (or of one page of a paged device): what the
// attribute surface of a device context answers.
struct DeviceMetrics {
    int logpixels_x = 96;
    int logpixels_y = 96;
    int physical_width = 0;  // pixels
    int physical_height = 0;
    int physical_offset_x = 0;  // unprintable margin at the left and top
    int physical_offset_y = 0;
    int horz_res = 0;  // printable area, pixels
    int vert_res = 0;
    int technology = DT_RASDISPLAY;

    // The value of one index; 0 for an index the layer does not know.
    int Cap(int index) const {
        switch (index) {
        case TECHNOLOGY: return technology;
        case HORZSIZE: return Millimetres(horz_res, logpixels_x);
        case VERTSIZE: return Millimetres(vert_res, logpixels_y);
        case HORZRES: return horz_res;
        case VERTRES: return vert_res;
        case BITSPIXEL: return 32;
        case LOGPIXELSX: return logpixels_x;
        case LOGPIXELSY: return logpixels_y;
        case PHYSICALWIDTH: return physical_width;
        case PHYSICALHEIGHT: return physical_height;
        case PHYSICALOFFSETX: return physical_offset_x;
        case PHYSICALOFFSETY: return physical_offset_y;
        default: return 0;
        }
    }

private:
    // Whole millimetres, rounded to the nearest.
    static int Millimetres(int pixels, int dpi) {
        return dpi > 0 ? static_cast<int>((std::int64_t{pixels} * 254 + dpi * 5) / (dpi * 10)) : 0;
    }
};

// Anything that answers device capabilities: every device context.
class DeviceCapsSource {
public:
    virtual ~DeviceCapsSource() = default;
    // From the attribute surface of the device context.
    virtual int GetDeviceCaps(int index) const = 0;
};

}  // namespace platform::gdi

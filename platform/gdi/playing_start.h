#pragma once
// What a picture played into a box takes from the device context it is
// played on, besides its own records: the mapping, and the parts of the
// drawing state it uses before it sets them (StartPart) — a text in the
// opaque mode takes the background colour it finds, a text without a font
// of its own the font selected. Two boxes whose starts read alike
// (PlayingStart) are played alike, up to whole device pixels and a
// hatch's phase, so a painting of one is what playing the picture in the
// other would paint (painted_pictures.h). A picture that takes none of
// these draws alike in every box of its size wherever it lies.
//
// A hatch or pattern repeats every 8 device pixels from the brush origin,
// so where a box lies decides where its lines fall: at most 8 pixels (a
// third of a millimetre at 600 dpi) that no eye finds. A painting keeps
// the phase of the box it was painted in, and serves boxes of any phase:
// a hatched picture on a sheet of copied labels is painted once.

#include <string>

#include "platform/gdi/gdi_types.h"

namespace platform::gdi {

class DeviceContext;

enum StartPart : unsigned {
    kStartBkColor = 1u << 0,
    kStartTextColor = 1u << 1,
    kStartTextAlign = 1u << 2,
    kStartPolyFillMode = 1u << 3,
    kStartFont = 1u << 4,
    kStartPosition = 1u << 5,  // and where a dashed pen's pattern goes on
    kAllStartParts = (1u << 6) - 1,
};

// The start a picture played into `box` (logical coordinates of `dc`, as
// the picture is given it) takes of `dc`: its mapping (the scale, and
// where the box lies within a device pixel when the scale is not whole)
// and the `parts` of the drawing state, the current position told from
// the box's corner.
std::string PlayingStart(const DeviceContext& dc, const Rect& box, unsigned parts);

// Whether a picture that took `parts` of its start is played alike, but
// for its size, in a box of another size: one that took nothing that lies
// at a place of the device (a line from the current position), under a
// mapping of whole device pixels.
bool PlayedAlikeAtOtherSizes(const DeviceContext& dc, unsigned parts);

}  // namespace platform::gdi

#pragma once
// The device a QR symbol is painted on: what the painter needs of a device
// context. The device-context layer implements it; the Dc field of a
// QRDrawBlock handed to the built-in encoder points at one.

#include <cstdint>

#include "engine/base/geometry.h"

namespace fv {

class QRModuleSink {
public:
    virtual ~QRModuleSink() = default;
    // The device's own resolution (LOGPIXELSX, LOGPIXELSY).
    virtual int LogPixelsX() const = 0;
    virtual int LogPixelsY() const = 0;
    // The part of the device that can be drawn on (right and bottom
    // exclusive): the does-not-fit mark dots no more than that.
    virtual Rect ClipBox() const = 0;
    // Keep and bring back the drawing state around one painting.
    virtual void SaveState() = 0;
    virtual void RestoreState() = 0;
    // A module: the rectangle (right and bottom exclusive) in the pen and
    // brush the caller selected.
    virtual void FillModule(const Rect& module) = 0;
    // One pixel in a colour (0x00BBGGRR).
    virtual void SetPixel(int x, int y, std::uint32_t color) = 0;
    // The outline of a rectangle (right and bottom exclusive) in a
    // one-pixel pen of the colour, not filled.
    virtual void FrameRect(const Rect& frame, std::uint32_t color) = 0;
};

}  // namespace fv

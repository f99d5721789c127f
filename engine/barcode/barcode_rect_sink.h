#pragma once
// Where the two-dimensional symbols are painted: the few device-context
// calls a symbol painter needs. The device-context layer implements it with
// the pen and brush the caller selected; tests implement it on a pixel
// buffer. A module's parameter block carries a pointer to one as its device
// context.

#include "engine/base/geometry.h"

namespace fv {

class BarcodeRectSink {
public:
    virtual ~BarcodeRectSink() = default;
    // The device's LOGPIXELSX and LOGPIXELSY (0 where the device tells none).
    virtual Size Resolution() const = 0;
    // SaveDC and RestoreDC around one symbol.
    virtual void SaveState() = 0;
    virtual void RestoreState() = 0;
    // GDI's Rectangle with the selected pen and brush: the pixels from left
    // to right - 1 and from top to bottom - 1 (right and bottom exclusive).
    virtual void PaintRectangle(const Rect& rect) = 0;
};

}  // namespace fv

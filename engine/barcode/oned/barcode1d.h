#pragma once
// The one-dimensional barcode encoders: from a barcode object's data,
// symbology, size, direction and the device resolution to one device
// rectangle per bar, plus the text printed under the bars.
//
// Calling order of a drawing: CountBarcodeBars (validates, writes text and
// measuredWidth), then FitBarcodeWidth (fills `bars`). DrawBarcode1D with a
// sink does both and hands every bar to the sink.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/barcode/oned/barcode1d_result.h"
#include "engine/base/geometry.h"

namespace fv {

// Encoder type codes, as stored in a form file for a barcode object.
enum BarcodeEncoderType : std::int32_t {
    kBarcodeCode39 = 1,
    kBarcodeJan13 = 2,
    kBarcodeJan8 = 3,
    kBarcodeItf = 4,
    kBarcodeNw7 = 5,
    kBarcodeCustomer = 6,  // postal customer barcode (four-state)
    kBarcodeCode128 = 11,
    kBarcodeUpcE = 12,
    kBarcodeUpcA = 13,
    kBarcodeEan128 = 15,
    kBarcodeCode39FullAscii = 16,
};

// Directions of the reading axis.
enum BarcodeDirection : std::int32_t {
    kBarcodeLeftToRight = 1,
    kBarcodeTopToBottom = 2,
    kBarcodeRightToLeft = 3,
    kBarcodeBottomToTop = 4,
};

// How element widths are chosen (the object's AdjustType).
enum BarcodeAdjustMode : std::int32_t {
    kBarcodeAdjustDefault = 1,     // fitted to the requested width
    kBarcodeAdjustEasy = 2,        // widths: bar-width correction, minimum narrow element
    kBarcodeAdjustDetail = 3,      // widths: explicit element widths in pixels
    kBarcodeAdjustResolution = 4,  // fitted, at the output device's resolution
};

// One encoding run. Lengths are form units (1/1000 twip), rectangles device
// pixels. The width list and the data are the caller's values; text, bars
// and measuredWidth are written by the encoders.
struct BarcodeEncodeBlock {
    std::int32_t x = 0;  // start of the barcode area
    std::int32_t y = 0;
    std::int32_t width = 0;   // requested length along the reading direction
    std::int32_t height = 0;  // bar length across it
    std::int32_t direction = kBarcodeLeftToRight;
    std::int32_t dpiX = 0;
    std::int32_t dpiY = 0;
    std::int32_t encoderType = kBarcodeCode39;
    std::int32_t checkDigit = 0;  // 1: append the optional check character
    std::int32_t adjustMode = kBarcodeAdjustDefault;
    // Easy mode: {correction, minimum narrow}; detail mode: the type's
    // element widths (BarcodeWidthCount entries). Ignored in modes 1 and 4.
    std::vector<std::int32_t> widths;
    // The data bytes. Code 128 and EAN-128 encode every byte; the other
    // symbologies read up to the first NUL byte.
    std::string data;

    std::string text;                // out: human-readable text ("" for the customer barcode)
    std::vector<Rect> bars;          // out: one rectangle per bar, in bar order
    std::int32_t measuredWidth = 0;  // out: length of the laid-out symbol (form units)
};

// The number of detail-mode element widths of an encoder type; 0 for a code
// that is no encoder type.
std::int32_t BarcodeWidthCount(std::int32_t encoderType);
bool IsBarcodeEncoderType(std::int32_t encoderType);

// The width list that a barcode object hands to the encoders: easy mode
// {barAdjust, barWidth}; detail mode the first barSizeCount entries of the
// object's bar-size table, never more than the table holds (a form file may
// carry a larger count); none for the other modes.
std::vector<std::int32_t> MakeBarcodeWidthList(std::int32_t adjustMode, std::int32_t barAdjust, std::int32_t barWidth,
                                               std::int32_t barSizeCount, std::span<const std::int32_t> barSize);

// Success, or a bad block when a field of the block is out of its range or
// the width list does not suit the adjust mode and type.
BarcodeResult CheckBarcodeBlock(const BarcodeEncodeBlock& block);

// Checks the block and encodes without laying out: the number of bars or
// the refusal. Writes text and measuredWidth; `bars` is left alone.
BarcodeResult CountBarcodeBars(BarcodeEncodeBlock& block);

// Encodes and lays out once at the block's width: the number of bars or
// the refusal; `bars` holds one rectangle per bar. A block that the check
// refuses is a bad block here too, so that no entry reads a width list that
// does not suit the mode.
BarcodeResult LayoutBarcodeBars(BarcodeEncodeBlock& block);

// Checks the block and lays the bars out; in adjust modes 1 and 4 the width
// is fitted so that the whole-pixel symbol lies within one 15-twip step
// below the requested width. Success (no count) or the refusal; `width` is
// unchanged. The fitting measures each step without placing bars and lays
// the bars out once, at the width it settles on.
BarcodeResult FitBarcodeWidth(BarcodeEncodeBlock& block);

// The encoder dispatch of a barcode object: checks the block, encodes and
// lays out once at the block's width. The number of bars or the refusal.
// Writes text, bars and measuredWidth.
BarcodeResult DrawBarcode1D(BarcodeEncodeBlock& block);

// Where the drawing of a barcode goes; the device-context layer implements
// it with the pen and brush of the barcode's colour.
class BarSink {
public:
    virtual ~BarSink() = default;
    // A bar: a filled device rectangle (right and bottom exclusive).
    virtual void FillBar(const Rect& bar) = 0;
};

// Counts, fits and hands each bar to the sink. The number of bars drawn
// (0 when there were none), or the refusal.
BarcodeResult DrawBarcode1D(BarcodeEncodeBlock& block, BarSink& sink);

}  // namespace fv

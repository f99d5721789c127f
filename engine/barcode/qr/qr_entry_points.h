#pragma once
// The QR module's entry points, as the engine's QR binder calls them in a
// loaded libFvBarQR.so, built into the engine: the binder can be bound to
// this table instead of a module file. Every entry point answers a plain
// code and never throws: 0 done; 2 the data length is not 1 to 7366; 4 a
// parameter out of range, no data or (when painting) no device; 5 no
// memory; 6 a bit stream over 3807 bytes; 11 no error-correction generator;
// 12 no version holds the data, or the given one is too small.

#include "engine/barcode/barcode_modules_blocks.h"

namespace fv {

// The defaults into the blocks given (either may be null); 0.
int FvQRDefaultStruct(QRParamBlock* param, QRDrawBlock* draw);
// Encodes the parameter block's data and paints the symbol on the draw
// block's device (a QRModuleSink).
int FvQRDraw(QRParamBlock* param, QRDrawBlock* draw);
// Chooses the version for the data and sets the cell size that makes the
// symbol fill the draw block's width and height (CellMode becomes 1).
int FvQRDummyCalcSize(QRParamBlock* param, QRDrawBlock* draw);
// 0 when the data can be encoded with the block's parameters.
int FvQRCheckData(QRParamBlock* param);
// Non-zero when the value is valid for that QR property (level 3101, data
// type 3105, corrections 3112 and 3113, division 3119); 0 otherwise.
int FvQRCheckParameter(int code, int value);

struct QRModuleEntries {
    FvQRDrawProc draw;
    FvQRCheckDataProc check_data;
    FvQRDummyCalcSizeProc dummy_calc_size;
    FvQRDefaultStructProc default_struct;
    FvQRCheckParameterProc check_parameter;
};

// The built-in entry points.
const QRModuleEntries& BuiltInQRModule();

}  // namespace fv

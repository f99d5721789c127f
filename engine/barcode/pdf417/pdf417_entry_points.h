#pragma once
// The nine entry points of the PDF417 encoder, with the results of the
// optional module libFvBarPdf.so whose place they take, and the table
// through which the module binder calls them instead of a loaded module.
//
// Every entry point works on the calling thread's context (-8 when it
// cannot be had) and never throws. A thread that has not called
// FvPdfVersionCheck hands in records of the older layout (FvPdfParamLegacy)
// to FvPdfInitialize, FvPdfGetBarSize, FvPdfDraw, FvPdfMakeDummy and
// FvPdfRelease; the macro entry points always take the current one.

#include "engine/barcode/barcode_modules_blocks.h"

namespace fv {

// Writes the defaults. 0.
int FvPdfInitialize(FvPdfParam* record);
// Checks and encodes the data; writes the Info fields, the element sizes
// (ElementMode 2) and SymbolWidth/SymbolHeight. 0; -1 invalid record; -3
// encoding failed.
int FvPdfGetBarSize(FvPdfParam* record);
// Checks, encodes (sized on dummy data with ElementMode 2 and
// DummyCalcSize) and paints one symbol on the record's sink. 0; -1 invalid
// record or no dummy data; -3 encoding failed; -5 no sink.
int FvPdfDraw(FvPdfParam* record);
// Makes DummyBuffer. 0; -1 out of memory; -10 DummyKind; -11 length.
int FvPdfMakeDummy(FvPdfParam* record);
// Frees DummyBuffer and, in the current layout, MacroPattern. 0.
int FvPdfRelease(FvPdfParam* record);
// 1 when the value is valid for the property code, else 0.
int FvPdfCheckParameter(int code, int value);
// Encodes a macro PDF417 over the record and its Children (see
// EncodePdfMacroSet).
int FvPdfMacroEncode(FvPdfParam* first);
// Paints the segment pattern FvPdfMacroEncode left in the record. 0 (also
// without a pattern); -1 without a sink.
int FvPdfMacroDraw(FvPdfParam* record);
// Announces the current record layout for the calling thread. 1.
int FvPdfVersionCheck();

// The entry points as a module binder binds them.
struct PdfModuleEntries {
    FvPdfBlockProc Initialize;
    FvPdfBlockProc Release;
    FvPdfBlockProc Draw;
    FvPdfBlockProc GetBarSize;
    FvPdfBlockProc MakeDummy;
    FvPdfCheckParameterProc CheckParameter;
    FvPdfBlockProc MacroEncode;
    FvPdfBlockProc MacroDraw;
    FvPdfVersionCheckProc VersionCheck;
};

// The built-in encoder, for a binder that uses it in place of the module.
const PdfModuleEntries& BuiltInPdfModule();

}  // namespace fv

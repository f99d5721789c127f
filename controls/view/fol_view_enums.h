#pragma once
// The enumerations of the viewer control's type library: its results, its
// property values and the statuses its events carry.

#include <cstdint>

namespace fv {

// folViewErrors: what IFvView's methods answer.
enum FolViewErrors : std::int32_t {
    folViewNoError = 0,
    folViewIdOk = 1,
    folViewIdCancel = 2,
    folViewErrNotOpenDocument = -1,
    folViewErrAlreadyOpenDocument = -2,
    folViewErrOpenDocument = -3,
    folViewErrReadDocument = -5,
    folViewErrNoPrinter = -9,
    folViewErrPrinterNotExists = -10,
    folViewErrCreateDc = -11,
    folViewErrStartDoc = -12,
    folViewErrStartPage = -13,
    folViewErrEndPage = -14,
    folViewErrEndDoc = -15,
    folViewErrPrinterControl = -18,
    // The pages were printed, but a picture on them drew as the placeholder
    // (as the drawing control answers when an object cannot be drawn).
    folViewErrObjectDraw = -20,
    folViewErrPrintNotPermitted = -23,
    folViewErrMemory = -101,
    folViewErrNoPrintPages = -102,
    folViewErrUserCancel = -103,
    folViewErrInvalidPage = -104,
    folViewErrNoPreviousPage = -105,
    folViewErrNoNextPage = -106,
};

// The Status of the Printing event (folPrintingStatus) when the disk the
// job is written on is full, as the spooler tells it.
inline constexpr std::int32_t kPrintingDiskFull = -4;

// A job or a search of the control is running: the type library names no
// value for it (PrintOut answers it for a second job of the same control).
inline constexpr std::int32_t kViewBusy = -7;

// folPrintMode: whose page settings a print follows.
enum FolPrintMode : std::int32_t {
    folPrintDocumentSetting = 0,
    folPrintDriverSetting = 1,
    folPrintFitToDriverSetting = 2,
    folPrintJustFitToDriverSetting = 3,
    folPrintAllReflectSetting = 4,
};

// folViewScaleMode: how the page view chooses its zoom.
enum FolViewScaleMode : std::int32_t {
    folViewScaleWidth = 0,
    folViewScaleHeight = 1,
    folViewScaleWindow = 2,
    folViewScaleValue = 3,
};

// folShowToolBars: the bits of ShowToolBars.
enum FolShowToolBars : std::int32_t {
    folShowMainBar = 1,
    folShowPageBar = 2,
    folShowScaleBar = 4,
};

// folViewFlags: the bits of Flags.
enum FolViewFlags : std::int32_t {
    folViewFlagsPrinterCheck = 2,
};

// folDownLoadStatus: what DownLoaded reports.
enum FolDownLoadStatus : std::int32_t {
    folDownLoadNoError = 0,
    folDownLoadInvalidURL = 1,
    folDownLoadReadError = 2,
    folDownLoadInvalidFile = 3,
};

// The viewer's result codes as automation errors: 0x800A0000 + n.
enum ViewErrorCode : std::uint32_t {
    kViewErrInvalidValue = 0x800A017C,     // 380
    kViewErrNotOpen = 0x800A044C,          // 1100
    kViewErrCannotOpen = 0x800A044D,       // 1101
    kViewErrNoPrinterModule = 0x800A044E,  // 1102
};

}  // namespace fv

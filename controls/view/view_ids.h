#pragma once
// The ids inside the viewer window: the bars, their commands and controls,
// the notifications between the bars and the page view, and the frame's
// timer. Objects of the window are named by their ids.

namespace fv {

enum ViewBarId : int { kMainBarId = 150, kPageBarId = 151, kScaleBarId = 152 };

enum ViewCommand : int {
    kCmdPrint = 57607,
    kCmdPrinterSetup = 57606,
    kCmdFind = 32779,
    kCmdFindNext = 32774,
    kCmdFindPrevious = 32775,
    kCmdPageBox = 32769,
    kCmdFirstPage = 32782,
    kCmdPreviousPage = 32783,
    kCmdNextPage = 32784,
    kCmdLastPage = 32785,
    kCmdZoomBox = 32773,
    kCmdFitHeight = 32795,
    kCmdFitWidth = 32796,
    kCmdFitWindow = 32797,
};

// Notifications to the page view, told apart by their sender.
enum ViewNotify : int {
    kNotifyFullUpdate = 4097,     // from the main bar: re-layout, status, page box, repaint
    kNotifyZoomChosen = 4098,     // from the scale bar: the zoom box's value
    kNotifyStatusRefresh = 4099,  // from the main bar: the status bar only
    kNotifyReturn = -4,           // from the scale bar: Enter or Esc in the zoom box
};

// Hints of a view update: 0 full update, 2 repaint without erasing.
enum ViewHint : int { kHintFull = 0, kHintRepaint = 2 };

inline constexpr int kFrameTimerId = 0xE002;
inline constexpr int kFrameTimerMs = 300;

}  // namespace fv

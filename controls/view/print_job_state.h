#pragma once
// The state of this thread's print job, which the job's abort procedure
// and its printing dialog share: two controls printing on different
// threads never meet here; on one thread the control whose dialog was made
// last receives the Printing events.

#include <cstdint>

namespace fv {

class CFvViewCtrl;

struct PrintJobState {
    std::int32_t current_page = 0;  // 0 before the first page
    std::int32_t page_count = 0;
    CFvViewCtrl* control = nullptr;
    bool abort = false;       // Cancel in the dialog, or a cancelling Printing handler
    bool first_call = false;  // the abort procedure ran once before the first page
};

// This thread's record, zero-filled at first use.
PrintJobState& CurrentPrintJobState();

// Called before the first page and after each page (status 0), when the
// spooler cancelled the job (-3), and when the disk the job is written on
// is full (-4): fires Printing, then lets the window's events run (the
// dialog's Cancel among them). False stops the job.
bool PrintAbortProc(std::int32_t code);

}  // namespace fv

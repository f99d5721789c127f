// PrintOut: the open document printed on the current printer, page by page
// with each page's own settings matched to the printer by PrintMode, with
// the Printing event, the printing dialog and its Cancel. ShowPrinterSetup:
// the printer and settings the user confirms take over the next PrintOut.
#include <QCoreApplication>
#include <exception>
#include <vector>

#include "controls/printers/cx_printer.h"
#include "controls/printers/dev_mode_cache.h"
#include "controls/printers/fv_printers_dispatch.h"
#include "controls/printers/printers_client.h"
#include "controls/printers/split_path.h"
#include "controls/view/document_downloader.h"
#include "controls/view/fol_view_enums.h"
#include "controls/view/fv_view_ctrl.h"
#include "controls/view/page_print_setup.h"
#include "controls/view/page_settings_builder.h"
#include "controls/view/print_job_state.h"
#include "controls/view/printing_dialog.h"
#include "controls/view/view_frame.h"
#include "controls/view/view_ids.h"
#include "controls/view/view_view.h"
#include "controls/view/x_document.h"
#include "engine/docprint/document_printer.h"
#include "engine/document/page/document_page.h"
#include "engine/document/records/page_settings.h"
#include "platform/gdi/device_context.h"
#include "platform/log/log.h"
#include "platform/printing/print_job.h"

namespace fv {
namespace {

namespace pa = platform::automation;
namespace pp = platform::printing;
namespace gdi = platform::gdi;

// Bits of PrintOut's print_flags.
constexpr std::int32_t kShowPrintDialog = 1;     // folPrintOutShowPrintDialog
constexpr std::int32_t kShowProgressDialog = 2;  // folPrintOutShowProgressDialog

// One job state per thread, so PrintAbortProc, which gets only a code, finds the job running on
// its own thread.
thread_local PrintJobState job_state;

// A printer-collection answer that is no printer count (the collection
// failed) counts as none.
bool HasPrinters(fvcore::CPrintersClient* client) {
    // A null client, a count of 0 and the collection's failure answer all mean no printer.
    if (client == nullptr) return false;
    const long count = client->GetPrinterCount();
    return count > 0 && count != fvcore::CPrintersClient::kFailed;
}

}  // namespace

PrintJobState& CurrentPrintJobState() { return job_state; }

// Returns false to stop the job. While no page has begun (current_page 0) only the first call goes
// on to the Printing event; later ones return true at once. A cancelled event sets abort;
// otherwise events are pumped so the dialog's Cancel and the host can run, and application
// shutdown also stops the job.
bool PrintAbortProc(std::int32_t code) {
    PrintJobState& state = job_state;
    if (state.current_page == 0) {
        if (state.first_call) return true;
        state.first_call = true;
    }
    if (state.control != nullptr && !state.control->FirePrinting(code, state.current_page)) {
        state.abort = true;
        return false;
    }
    if (!state.abort) QCoreApplication::processEvents();
    return !QCoreApplication::closingDown();
}

fvcore::CDevModeCache& CFvViewCtrl::DevModeCache() {
    // Created on first use.
    if (!dev_mode_cache_) dev_mode_cache_ = std::make_unique<fvcore::CDevModeCache>();
    return *dev_mode_cache_;
}

void CFvViewCtrl::SetCurrentPrinter(fvcore::CXPrinter* printer) {
    // Ignored for a null printer or before the printer collection is ready; a collection of
    // another type leaves the current printer as it was.
    if (printer == nullptr || !printers_ready_) return;
    if (auto* collection = dynamic_cast<fvcore::FvPrintersObject*>(printers_->Collection()))
        current_printer_ = collection->Wrap(*printer);
}

bool CFvViewCtrl::FirePrinting(std::int32_t status, std::int32_t page) {
    // With the progress dialog shown the Printing event is not fired and the job always goes on;
    // otherwise a cancelled event stops it.
    if (job_print_flags_ & kShowProgressDialog) return true;
    return !FireCancellableEvent(kEventPrinting, {pa::Variant(false), pa::Variant(status), pa::Variant(page)});
}

std::string CFvViewCtrl::GetDocumentTitle() {
    const std::string& name = props_.DocumentFileName;
    // For a download the name's last segment is the title: "docs/report.fv" gives "report.fv"; a
    // name ending in a separator gives an empty tail and falls through to the file name and
    // extension.
    if (IsDownloadUrl(name)) {
        const std::size_t last = name.find_last_of("/\\");
        const std::string tail = last == std::string::npos ? name : name.substr(last + 1);
        if (!tail.empty()) return tail;
    }
    std::string file, extension;
    fvcore::SplitPath(name, nullptr, nullptr, &file, &extension);
    return file + extension;
}

// ---- PrintOut

std::int32_t CFvViewCtrl::PrintOut(const std::string& printer_name, const std::string& spool_name,
                                   std::int32_t print_flags) {
    // Nothing open answers so whether or not the last document permitted
    // printing.
    if (document_->CheckOpen(false) != 0) return folViewErrNotOpenDocument;
    // The checks run in this order, so the first that fails decides the answer.
    if (!print_permitted_) return folViewErrPrintNotPermitted;
    if (printing_) return kViewBusy;
    if (!HasPrinters(PrintersClient()) || !current_printer_) return folViewErrNoPrinter;
    if (ActiveView() == nullptr) return folViewErrMemory;

    // Without the print dialog the whole document is the range.
    std::int32_t first = 1, last = document_->PageCount();
    if (print_flags & kShowPrintDialog) {
        // Any answer from the dialog other than success, a Cancel included, is PrintOut's answer.
        if (const std::int32_t chosen = ChoosePrinterAndPages(printer_name, first, last)) return chosen;
    } else {
        // A printer chosen in the printer set-up takes the place of the name passed in.
        const std::string name = printer_chosen_ ? chosen_printer_name_ : printer_name;
        fvcore::CXPrinter* found = nullptr;
        const long looked_up = printers_->FindPrinter(&found, name);
        if (looked_up != 0) return folViewErrPrinterNotExists;
        // A lookup that succeeds without a printer keeps the current one.
        if (found != nullptr) SetCurrentPrinter(found);
    }
    // Checked after the dialog, so the range the user chose is what must hold a page to print.
    if (!document_->HasPrintPageIn(first, last)) return folViewErrNoPrintPages;

    // The host's handlers run while pages are pumped: the document stays.
    DocumentInUse in_use(*this);
    job_print_flags_ = print_flags;
    printing_ = true;
    std::vector<std::int32_t>& flags = document_->PrintFlags();
    // Pages outside the range are unmarked for the job and the saved marks put back after it: with
    // 5 pages and a range of 2 to 3, pages 1, 4 and 5 are 0 meanwhile.
    const std::vector<std::int32_t> saved = flags;
    for (std::int32_t page = 1; page <= static_cast<std::int32_t>(flags.size()); ++page)
        if (page < first || page > last) flags[static_cast<std::size_t>(page - 1)] = 0;

    // The job's work files go where the control's do.
    pp::PrintJob job(props_.WorkPath);
    std::int32_t result = StartPrintJob(spool_name, job);
    if (result == folViewNoError) {
        result = PrintPages(job, first, last);
        // The set-up's printer choice is used up by a job that started, not by one that failed to
        // start.
        printer_chosen_ = false;
    }
    // A job that a full disk cut short, at whatever step, is told to the
    // host as the spooler tells it.
    if (!job.FullDisk().empty()) {
        platform::log::write("FvView", "the disk of " + job.FullDisk() + " is full: the job could not be written");
        // The disk-full code goes through the Printing event like any other status.
        PrintAbortProc(kPrintingDiskFull);
    }
    flags = saved;
    // Runs whatever the result, so the printing dialog is always deleted and printing_ cleared.
    EndPrintJob();
    UpdateOpenViews(kHintFull);
    return result;
}

std::int32_t CFvViewCtrl::ChoosePrinterAndPages(const std::string& printer_name, std::int32_t& first,
                                                std::int32_t& last) {
    std::string name = printer_name;
    // An empty name means the current printer; with none the printer does not exist.
    if (name.empty()) {
        if (!current_printer_) return folViewErrPrinterNotExists;
        name = CurrentPrinter()->PrinterName();
    }
    long from = first, to = last;
    const long answer = printers_->ShowPrintDialog(name, window_.data(), &from, &to);
    // The dialog's failure answer becomes a printer-control error; any other answer but OK goes
    // back as it is.
    if (answer != folViewIdOk)
        return answer == fvcore::CPrintersClient::kFailed ? static_cast<std::int32_t>(folViewErrPrinterControl)
                                                          : static_cast<std::int32_t>(answer);
    fvcore::CXPrinter* chosen = printers_->GetCurrentPrinter();
    // The current printer is replaced only when the dialog chose one by another name.
    if (chosen != nullptr && (!current_printer_ || chosen->PrinterName() != CurrentPrinter()->PrinterName()))
        SetCurrentPrinter(chosen);
    first = static_cast<std::int32_t>(from);
    last = static_cast<std::int32_t>(to);
    return folViewNoError;
}

std::int32_t CFvViewCtrl::StartPrintJob(const std::string& spool_name, pp::PrintJob& job) {
    std::string name;
    const pp::DevMode* dev_mode = nullptr;
    try {
        name = CurrentPrinter()->PrinterName();
        // A printer whose name or device mode cannot be had leaves dev_mode null and the job is
        // refused below.
        printers_->GetPrinterDevMode(name, &dev_mode);
    } catch (const std::exception& e) {
        platform::log::write("FvView", std::string("no printer for the job: ") + e.what());
    }
    if (dev_mode == nullptr) return folViewErrCreateDc;
    // Cached device modes start afresh with each job.
    DevModeCache().Reset();

    // Created for every job but shown only with the progress flag; EndPrintJob deletes it.
    printing_dialog_ = new CPrintingDialog(this, Frame());
    printing_dialog_->SetLine(CPrintingDialog::kDocumentLine, document_->Printer()->GetDocument().Header().Title);
    printing_dialog_->SetLine(CPrintingDialog::kPrinterLine, name);
    std::string port;
    printers_->GetPrinterPort(name, &port);
    printing_dialog_->SetLine(CPrintingDialog::kPortLine, CPrintingDialog::PortText(port));
    // The state starts before any page, so the first PrintAbortProc call fires the event.
    job_state.current_page = 0;
    job_state.page_count = document_->PageCount();
    job_state.abort = false;
    if (job_print_flags_ & kShowProgressDialog) printing_dialog_->ShowNow();

    if (job.Start(name, spool_name, *dev_mode) <= 0) return folViewErrStartDoc;
    return folViewNoError;
}

// The thread's state lets go of the control only when it is this one.
void CFvViewCtrl::EndPrintJob() {
    printing_ = false;
    delete printing_dialog_;
    printing_dialog_ = nullptr;
    if (job_state.control == this) job_state.control = nullptr;
}

// Every page's settings are built, printed or not; the marked pages of the
// range are printed, each on the paper its settings match.
std::int32_t CFvViewCtrl::PrintPages(pp::PrintJob& job, std::int32_t first, std::int32_t last) {
    CDocumentPrinter& printer = *document_->Printer();
    CFvViewView& view = *ActiveView();
    const std::int32_t count = document_->PageCount();
    std::int32_t result = folViewNoError;
    int placeholders = 0;
    try {
        CPagePrintSetup setup;
        // One call before the first page lets the host cancel before anything is drawn.
        if (!PrintAbortProc(0)) result = folViewErrUserCancel;
        for (std::int32_t page = 1; page <= count && result == folViewNoError; ++page) {
            if (job_state.abort) {
                result = folViewErrUserCancel;
                break;
            }
            std::unique_ptr<CPageSettings> settings = BuildPageSettings(printer, page);
            job_state.current_page = page;
            job_state.page_count = count;
            // Cleared per page; a cancel during the previous page was already seen at the top of
            // the loop.
            job_state.abort = false;
            if (page >= first && page <= last && document_->IsPrintPage(page)) {
                if (printing_dialog_)
                    printing_dialog_->SetLine(CPrintingDialog::kPageLine, CPrintingDialog::PageText(page));
                // After a printer set-up, that printer's settings replace the page's own.
                if (printer_chosen_) WritePrinterSettings(*settings);
                setup.Prepare(settings.get(), *this, printer.GetPage(page).PageForm.get(), &job);
                gdi::DeviceContext& dc = job.DC();
                // No clip left from the last page may cut this one.
                dc.SelectClipRect(nullptr);
                if (!dc.StartPage()) {
                    result = folViewErrStartPage;
                    break;
                }
                view.PreparePrintingDC(dc);
                placeholders += view.DrawPage(dc, page, setup.PrintScale, setup);
                if (!dc.EndPage()) {
                    result = folViewErrEndPage;
                    break;
                }
            }
            // Called after every page, printed or not, so a cancel is seen between any two pages.
            if (!PrintAbortProc(0)) result = folViewErrUserCancel;
        }
    } catch (const std::exception& e) {
        platform::log::write("FvView", std::string("printing stopped: ") + e.what());
        // An exception keeps an error already set; otherwise the document counts as not read.
        if (result == folViewNoError) result = folViewErrReadDocument;
    }
    if (result == folViewNoError) {
        // Only a job with no error is ended and so printed; any other is aborted.
        if (!job.End()) result = folViewErrEndDoc;
    } else {
        job.Abort();
    }

    // Printed, with a placeholder where a picture should be: the caller
    // tells the user.
    if (result == folViewNoError && placeholders > 0) {
        platform::log::write("FvView", std::to_string(placeholders) + " picture(s) printed as the placeholder");
        // A job printed with any placeholder answers with the object-draw error instead of
        // success.
        result = folViewErrObjectDraw;
    }
    return result;
}

// ---- ShowPrinterSetup

std::int32_t CFvViewCtrl::ShowPrinterSetup(const std::string& printer_name) {
    if (!HasPrinters(PrintersClient())) return folViewErrNoPrinter;
    // The printer last chosen here comes before the name passed in.
    std::string name = printer_chosen_ && !chosen_printer_name_.empty() ? chosen_printer_name_ : printer_name;
    if (name.empty()) {
        if (!current_printer_) return folViewErrPrinterNotExists;
        name = CurrentPrinter()->PrinterName();
    }
    // The window is repainted before the modal dialog covers it.
    if (window_) window_->update();
    long answer = printers_->ShowPrintSetupDialog(name, window_.data());
    if (answer == fvcore::CPrintersClient::kFailed) answer = folViewErrPrinterControl;
    if (answer == folViewIdOk) {
        if (fvcore::CXPrinter* chosen = printers_->GetCurrentPrinter()) {
            SetCurrentPrinter(chosen);
            // The choice holds for the next PrintOut, which uses this printer by name and these
            // settings for its pages.
            printer_chosen_ = true;
            chosen_printer_name_ = chosen->PrinterName();
        }
    }
    // Views are updated whatever the answer, since the current printer may have changed.
    UpdateOpenViews(kHintFull);
    return static_cast<std::int32_t>(answer);
}

}  // namespace fv

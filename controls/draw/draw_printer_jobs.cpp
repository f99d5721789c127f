// Printer jobs and the current printer: FvCore starts the job on the job's
// device context, the control draws its pages there and ends or cancels it.
#include "controls/draw/fv_draw_ctrl.h"
#include "engine/automation/object_error.h"
#include "platform/gdi/dc_handles.h"
#include "platform/log/log.h"

namespace fv {
namespace {

namespace pa = platform::automation;

// Message id raised when the printer is set while a printer job or a document is open.
constexpr std::uint32_t kMsgPrinterFixed = 20045;

}  // namespace

// Starts a printer job only when no printer job, document or option job is open. A failed start
// leaves job_ empty and the output unchanged.
std::int32_t CFvDrawCtrl::StartPrinter(const std::string& printer_name, const std::string& document_name) {
    if (printer_job_open_) return folErrAlreadyOpenPrinter;
    if (document_open_) return folErrAlreadyOpenDocument;
    if (option_job_open_) return folErrAlreadyOpenOption;
    if (NoPrinter()) return folErrNoPrinter;
    ReleaseExtChar();
    fvcore::CXPrinter* found = nullptr;
    const long find = printers_.FindPrinter(&found, printer_name);
    // A nonzero answer from FindPrinter is itself the error code returned to the host.
    if (find != 0) return static_cast<std::int32_t>(find);
    // When no printer is found without an error, the current printer stays and is used.
    if (found) current_printer_ = found;
    if (!current_printer_) return folErrPrinterNotExists;
    DetachDC();
    document_name_ = document_name;
    job_ = std::make_unique<platform::printing::PrintJob>(work_path_);
    const long started = printers_.StartPrinterDocument(CurrentPrinterName(), document_name_, *job_);
    // A negative result is passed on as the error; kFailed becomes folErrPrinterNotExists.
    // Otherwise the result is the job id.
    if (started < 0 || started == fvcore::CPrintersClient::kFailed) {
        job_.reset();
        return started < 0 ? static_cast<std::int32_t>(started) : folErrPrinterNotExists;
    }
    job_dc_handle_ = std::make_unique<platform::gdi::ScopedDCHandle>(job_->DC());
    job_id_ = static_cast<std::int32_t>(started);
    SetUpDevice();
    output_ = folOutputPrinter;
    printer_job_open_ = true;
    // The first PrintPrinterPage starts the page, and page_ counts from 1.
    printer_page_started_ = false;
    page_ = 1;
    return folNoError;
}

std::int32_t CFvDrawCtrl::EndPrinter() {
    if (!printer_job_open_) return folErrNotOpenPrinter;
    // The job counts as closed before the job_ check, so a missing job still frees the control for
    // a new job.
    printer_job_open_ = false;
    output_ = folOutputNone;
    if (!job_) return folErrInvalidHdc;
    // The DC handle is released before the job ends, since the job owns that DC.
    job_dc_handle_.reset();
    const bool ended = job_->End();
    job_.reset();
    printer_page_started_ = false;
    printers_.EndPrinterDocument(CurrentPrinterName());
    if (!ended) {
        platform::log::write("FvDraw", "the print job of " + CurrentPrinterName() + " could not be ended");
        return folErrEndDoc;
    }
    ReleaseExtChar();
    return folNoError;
}

std::int32_t CFvDrawCtrl::AbortPrinter() {
    if (!printer_job_open_) return folErrNotOpenPrinter;
    printer_job_open_ = false;
    // Unlike EndPrinter, output_ is left as it is.
    if (!job_) return folErrInvalidHdc;
    job_dc_handle_.reset();
    job_->Abort();
    job_.reset();
    printer_page_started_ = false;
    printers_.EndPrinterDocument(CurrentPrinterName());
    ReleaseExtChar();
    return folNoError;
}

pa::Ref<pa::Dispatch> CFvDrawCtrl::GetPrinter() {
    // An empty reference means there is no current printer, or the collection gave no object for
    // it.
    if (!printers_ready_ || !current_printer_) return {};
    // The collection hands out the one printer object of each printer.
    try {
        return printers_.Collection()->get("Item", {pa::Variant(CurrentPrinterName())}).to_dispatch();
    } catch (const std::exception& e) {
        platform::log::write("FvDraw", "the current printer has no printer object: " + std::string(e.what()));
        return {};
    }
}

void CFvDrawCtrl::SetPrinter(const pa::Variant& printer) {
    if (printer_job_open_ || document_open_) RaiseObjectError(kErrInvalidValue, kMsgPrinterFixed);
    // Any IFvPrinter will do: it is known by its name.
    std::string name;
    try {
        // A value without a PrinterName, or one that fails to read, leaves the name empty and is
        // rejected below.
        if (const auto object = printer.to_dispatch()) name = object->get("PrinterName").to_string();
    } catch (const std::exception&) {
        name.clear();
    }
    fvcore::CXPrinter* found = nullptr;
    if (name.empty() || !printers_ready_ || printers_.FindPrinter(&found, name) != 0 || !found)
        RaiseObjectError(kErrInvalidValue, kMsgBadObject);
    current_printer_ = found;
}

int CFvDrawCtrl::CurrentPrintScale() {
    // A missing printer or a scale of 0 or less gives 100 percent. For example, a scale of 80
    // stays 80.
    const int scale = current_printer_ ? current_printer_->PrintScale() : 0;
    return scale > 0 ? scale : 100;
}

}  // namespace fv

// Printer jobs: FvCore starts the job on the control's device context and
// the control ends or cancels it.
#include "controls/draw/fv_draw_ctrl.h"
#include "platform/log/log.h"

namespace fv {

std::int32_t CFvDrawCtrl::StartPrinter(const std::string& printer_name, const std::string& document_name) {
    if (printer_job_open_) return folErrAlreadyOpenPrinter;
    if (document_open_) return folErrAlreadyOpenDocument;
    if (option_job_open_) return folErrAlreadyOpenOption;
    if (NoPrinter()) return folErrNoPrinter;
    ReleaseExtChar();
    fvcore::CXPrinter* found = nullptr;
    const long find = printers_.FindPrinter(&found, printer_name);
    if (find != 0) return static_cast<std::int32_t>(find);
    if (found) current_printer_ = found;
    if (!current_printer_) return folErrPrinterNotExists;
    document_name_ = document_name;
    job_ = std::make_unique<platform::printing::PrintJob>();
    const long started = printers_.StartPrinterDocument(CurrentPrinterName(), document_name_, *job_);
    if (started < 0 || started == fvcore::CPrintersClient::kFailed) {
        job_.reset();
        return started < 0 ? static_cast<std::int32_t>(started) : folErrPrinterNotExists;
    }
    job_id_ = static_cast<std::int32_t>(started);
    output_ = folOutputPrinter;
    printer_job_open_ = true;
    page_ = 1;
    return folNoError;
}

std::int32_t CFvDrawCtrl::EndPrinter() {
    if (!printer_job_open_) return folErrNotOpenPrinter;
    printer_job_open_ = false;
    output_ = folOutputNone;
    if (!job_) return folErrInvalidHdc;
    const bool ended = job_->End();
    job_.reset();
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
    if (!job_) return folErrInvalidHdc;
    job_->Abort();
    job_.reset();
    printers_.EndPrinterDocument(CurrentPrinterName());
    ReleaseExtChar();
    return folNoError;
}

}  // namespace fv

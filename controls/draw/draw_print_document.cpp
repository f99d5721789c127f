// PrintDocument: a stored document printed again on the current printer,
// page by page with each page's settings, through a print job of its own.
// A document in the password container is printed from a deciphered work
// copy, with the control's Password and only when the container permits.
#include "controls/draw/fv_draw_ctrl.h"
#include "engine/docprint/document_printer.h"
#include "engine/docprint/document_unlocker.h"
#include "engine/model/core/file_paths.h"
#include "platform/gdi/device_caps.h"
#include "platform/gdi/device_context.h"
#include "platform/log/log.h"

namespace fv {
namespace {

namespace gdi = platform::gdi;

std::int32_t UnlockResult(int unlocked) {
    switch (unlocked) {
    case CDocumentUnlocker::kReady: return folNoError;
    case CDocumentUnlocker::kCannotOpen: return folErrOpenDocument;
    case CDocumentUnlocker::kNoWorkCopy: return folErrReadDocument;
    default: return folErrNotPassword;  // wrong password, or no one to ask
    }
}

// Where the paper's corner lies in form units on a printer page whose
// origin is the printable area, at the scale the page is drawn.
Point PaperCorner(gdi::DeviceContext& dc, int scale_percent) {
    const CDeviceScale scale(dc.GetDeviceCaps(gdi::LOGPIXELSX), dc.GetDeviceCaps(gdi::LOGPIXELSY), scale_percent);
    return Point{scale.ToFormUnitsX(-dc.GetDeviceCaps(gdi::PHYSICALOFFSETX)),
                 scale.ToFormUnitsY(-dc.GetDeviceCaps(gdi::PHYSICALOFFSETY))};
}

}  // namespace

std::int32_t CFvDrawCtrl::PrintDocument(const std::string& document_file_name) {
    if (printer_job_open_) return folErrAlreadyOpenPrinter;
    if (document_open_) return folErrAlreadyOpenDocument;
    if (NoPrinter() || !current_printer_) return folErrNoPrinter;
    std::string path;
    const int status = ResolveFilePath(path, document_path_, document_file_name, false);
    if (status == kPathNotFound) return folErrOpenDocument;
    if (status != kPathOk) return folErrReadDocument;

    CDocumentUnlocker unlocker(temp_files_);
    int print_permitted = 1;
    if (const std::int32_t unlocked = UnlockResult(unlocker.Unlock(password_, path, print_permitted))) return unlocked;
    if (print_permitted == 0) return folErrPrintNotPermitted;

    const std::string printer = CurrentPrinterName();
    printers_.LoadPrinterInfo(printer);
    document_.reset();
    CDocumentPrinter pages;
    pages.SetTempFileList(&temp_files_);
    pages.SetHeaderKind(user_header_->Flags());
    pages.SetDriverName(current_printer_->DeviceName());
    pages.SetDriverConfigName(current_printer_->DriverConfigName());
    pages.SetDriverVersion(current_printer_->DriverVersion());
    try {
        pages.Open(path);
    } catch (const std::exception& e) {
        platform::log::write("FvDraw", "document " + path + " does not open for printing: " + e.what());
        return folErrOpenDocument;
    }
    const int scale = CurrentPrintScale();
    platform::printing::PrintJob job(work_path_);
    const long started = printers_.StartPrinterDocument(printer, pages.GetDocument().Header().Title, job);
    if (started < 0 || started == fvcore::CPrintersClient::kFailed) {
        pages.GetDocument().Abort();
        return started < 0 ? static_cast<std::int32_t>(started) : folErrPrinterNotExists;
    }

    // A page that cannot start or end stops the job, which then ends with the
    // pages before it; a page that cannot be read abandons the job.
    std::int32_t result = folNoError;
    int placeholders = 0;
    try {
        for (std::int32_t number = 1; number <= pages.GetPageCount(); ++number) {
            pages.GetPage(number);
            if (const CPageSettings* settings = pages.GetPageSettings(number))
                printers_.ApplyPageSettings(printer, job, settings);
            gdi::DeviceContext& dc = job.DC();
            dc.SetMapMode(gdi::MM_TEXT);
            if (!dc.StartPage()) {
                result = folErrStartPage;
                break;
            }
            placeholders += pages.DrawPage(dc, number, PaperCorner(dc, scale), scale);
            if (!dc.EndPage()) {
                result = folErrEndPage;
                break;
            }
        }
    } catch (const std::exception& e) {
        platform::log::write("FvDraw", "document " + path + " could not be printed: " + e.what());
        pages.GetDocument().Abort();
        job.Abort();
        printers_.EndPrinterDocument(printer);
        return folErrReadDocument;
    }
    pages.GetDocument().Close();
    const bool ended = job.End();
    printers_.EndPrinterDocument(printer);
    if (result == folNoError && !ended) result = folErrEndDoc;
    // Printed, with a placeholder where a picture should be: an object
    // that could not be drawn, as a page drawn from the form says.
    if (result == folNoError && placeholders > 0) result = folErrObjectDraw;
    return result;
}

}  // namespace fv

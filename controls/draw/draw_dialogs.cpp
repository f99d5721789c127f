// The control's dialogs: FvCore's print-setup and print dialogs for the
// current (or a named) printer, the About box and the property page. Each is
// modal over the control's window.
#include "controls/draw/fv_draw_about_box.h"
#include "controls/draw/fv_draw_ctrl.h"
#include "controls/draw/fv_draw_module.h"
#include "controls/draw/fv_draw_prop_page.h"

namespace fv {
namespace {

enum class PrinterDialog { Setup, Print };

// The dialog's result; on OK a printer chosen in it becomes the current one.
std::int32_t ShowPrinterDialog(fvcore::CPrintersClient& printers, fvcore::CXPrinter*& current, const std::string& name,
                               QWidget* owner, PrinterDialog kind) {
    long result = 0;
    if (kind == PrinterDialog::Setup) {
        result = printers.ShowPrintSetupDialog(name, owner);
    } else {
        long first = 0, last = 0;  // the page range is not used
        result = printers.ShowPrintDialog(name, owner, &first, &last);
    }
    if (result == folIdOk) {
        fvcore::CXPrinter* chosen = printers.GetCurrentPrinter();
        if (chosen && (!current || chosen->PrinterName() != current->PrinterName())) current = chosen;
    }
    return static_cast<std::int32_t>(result);
}

}  // namespace

std::int32_t CFvDrawCtrl::ShowPrinterSetup(const std::string& printer_name) {
    if (NoPrinter()) return folErrNoPrinter;
    if (printer_name.empty() && !current_printer_) return folErrPrinterNotExists;
    const std::string name = printer_name.empty() ? CurrentPrinterName() : printer_name;
    return ShowPrinterDialog(printers_, current_printer_, name, Window(), PrinterDialog::Setup);
}

std::int32_t CFvDrawCtrl::ShowPrintDialogInternal(const std::string& printer_name) {
    if (NoPrinter()) return folErrNoPrinter;
    if (printer_name.empty() && !current_printer_) return folErrPrinterNotExists;
    const std::string name = printer_name.empty() ? CurrentPrinterName() : printer_name;
    return ShowPrinterDialog(printers_, current_printer_, name, Window(), PrinterDialog::Print);
}

void CFvDrawCtrl::AboutBox() {
    FvDrawAboutBox box(FvDrawFileVersion(), Window());
    box.exec();
}

void CFvDrawCtrl::ShowPropertyPage() {
    CFvDrawPropPage page(*this, Window());
    page.exec();
}

}  // namespace fv

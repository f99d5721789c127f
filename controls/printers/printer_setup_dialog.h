#pragma once
// The print and print-setup dialogs of the printer objects. The user picks
// a printer of the collection (preselected: the printer that opened the
// dialog), its paper and orientation, and in the print dialog a page range.
// A printer the spooler cannot read is refused when chosen: the warning
// "プリンタエラー" and the list returns to the last accepted printer. On OK
// the chosen printer takes the settings over (no change is recorded) and
// becomes the collection's current printer.
//
// Outcomes: 1 OK, 2 cancelled, -18 failure (no settings, chosen printer not
// in the collection).

#include <QDialog>
#include <optional>
#include <string>

#include "platform/printing/dev_mode.h"
#include "platform/printing/printers.h"

class QComboBox;
class QRadioButton;
class QSpinBox;

namespace fvcore {

class CXPrinter;
class CXPrinters;

class CPrinterSetupDialog : public QDialog {
public:
    // Object names of the dialog's controls, for hosts and tests.
    static constexpr const char* kPrinterListSetup = "1136";  // the print-setup dialog's printer list
    static constexpr const char* kPrinterListPrint = "1139";  // the print dialog's printer list
    static constexpr const char* kPaperList = "PaperList";
    static constexpr const char* kPortrait = "Portrait";
    static constexpr const char* kLandscape = "Landscape";
    static constexpr const char* kFromPage = "FromPage";
    static constexpr const char* kToPage = "ToPage";

    CPrinterSetupDialog(bool setup_only, CXPrinters& printers, const std::string& printer_name,
                        const platform::printing::DevMode& dev_mode, QWidget* parent);

    // The page range of the print dialog (16-bit, as the dialog keeps it).
    void SetPageRange(int first, int last);
    int FromPage() const;
    int ToPage() const;
    // The printer chosen and its settings as the dialog ends.
    std::string ChosenPrinter() const { return accepted_name_; }
    platform::printing::DevMode ChosenDevMode() const;

private:
    void OnPrinterChosen(int index);
    void ShowPrinter(const std::string& name);

    CXPrinters& printers_;
    bool setup_only_;
    QComboBox* printer_list_;
    QComboBox* paper_list_;
    QRadioButton* portrait_;
    QRadioButton* landscape_;
    QSpinBox* from_page_ = nullptr;
    QSpinBox* to_page_ = nullptr;
    int accepted_index_ = -1;
    std::string accepted_name_;
    std::optional<platform::printing::PrinterInfo> info_;
    platform::printing::DevMode dev_mode_;
};

// Print-setup flow (operation 4): 1, 2 or -18.
long RunPrintSetupDialog(CXPrinters& printers, CXPrinter& printer, QWidget* owner);
// Print flow (operation 18): on OK the range comes back in order.
long RunPrintDialog(CXPrinters& printers, CXPrinter& printer, QWidget* owner, long* first_page, long* last_page);

}  // namespace fvcore

#pragma once
// CXPrinters: the printer collection of FvCore (IFvPrinters), one per
// control instance. It enumerates the spooler's printers into CXPrinter
// objects, finds the default printer, looks printers up by name, keeps the
// host's settings (length unit, support check, automatic forms) and offers
// the controls their private operations (the InternalCall table, here as
// typed members).
//
// With no default printer (no CUPS server, no queue) a placeholder printer
// with the model's default A4 settings and every field supported stands in.

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "controls/printers/cx_printer.h"

class QWidget;

class QWidget;

namespace fvcore {

// The host's settings. The host's dispatch interface is held without a
// reference: the hosts pass it without adding one, so releasing it here
// would free an object the host still owns.
struct CPrinterHostLink {
    const void* host_dispatch = nullptr;
    const void* host_control = nullptr;
    int unit = 0;        // unit id (engine/base/units.h); 0 until the host sets it: tenths of a millimetre
    long flags = 0;      // kSupportCheck
    long auto_form = 1;  // the paper lookups' automatic-form switch
    static constexpr long kSupportCheck = 2;
};

class CXPrinters {
public:
    CXPrinters();
    ~CXPrinters();
    CXPrinters(const CXPrinters&) = delete;
    CXPrinters& operator=(const CXPrinters&) = delete;

    // ---- IFvPrinters (1050 / 20201 before InitPrinters)
    long Count() const;
    // A name (a string that is empty or not all digits), compared without
    // case, or a 0-based position; a miss raises 381 / 20027.
    CXPrinter& Item(const std::variant<long, std::string>& index);
    std::vector<CXPrinter*> NewEnum() const;

    // ---- The controls' private operations (InternalCall 1-24)
    long InitPrinters(const void* host_dispatch, const void* host_control);            // 1
    CXPrinter* GetDefaultPrinter();                                                    // 2
    long FindPrinter(CXPrinter** out, const std::string& name);                        // 3
    long ShowPrintSetupDialog(const std::string& name, QWidget* owner);                // 4
    CXPrinter* GetCurrentPrinter() const { return current_; }                          // 5
    long GetPrinterCount() const { return static_cast<long>(printers_.size()); }       // 6
    long LoadPrinterInfo(const std::string& name);                                     // 7
    fv::CPageSettings* GetPrinterSettings(const std::string& name);                    // 8
    long ResolvePrinterObject(const CXPrinter* printer, std::string* name_out) const;  // 9
    long ResetPrinterInfo(const std::string& name);                                    // 10
    long ApplyPageSettings(const std::string& name, platform::printing::PrintJob& job,
                           const fv::CPageSettings* record);                   // 11
    long CopyPrinterChanges(const std::string& name, fv::CPageValueMap& map);  // 12
    long EndPrinterDocument(const std::string&) { return 0; }                  // 13
    long StartPrinterDocument(const std::string& name, const std::string& document_name,
                              platform::printing::PrintJob& job);                                      // 14
    long CreatePrinterDC(const std::string& name, platform::printing::InfoContext& context);           // 15
    long SetPrinterUnit(int unit_id);                                                                  // 16
    long GetModuleVersion(std::string* out) const;                                                     // 17
    long ShowPrintDialog(const std::string& name, QWidget* owner, long* first_page, long* last_page);  // 18
    long GetPrinterPort(const std::string& name, std::string* out);                                    // 19
    long GetPrinterDevMode(const std::string& name, const platform::printing::DevMode** out);          // 20
    long SetSupportCheck(long flag);                                                                   // 22
    long SetHostOption(long value);                                                                    // 23
    const platform::printing::PrinterInfo* GetPrinterDriverInfo(const std::string& name);              // 24

    // ---- Shared with the printers and the dialogs
    bool IsBound() const { return bound_; }
    const CPrinterHostLink& HostLink() const { return link_; }
    CXPrinter* FindByName(const std::string& name) const;
    void SetCurrentPrinter(CXPrinter* printer) { current_ = printer; }
    CXPrinter* Placeholder() const { return placeholder_.get(); }
    // Shared ownership of a printer of the list (or the placeholder), so that
    // an object handed to a host outlives a new binding; null for others.
    std::shared_ptr<CXPrinter> Share(const CXPrinter* printer) const;

    // The default printer's name; empty when there is none.
    static std::string DefaultPrinterName();

private:
    void ReleaseAll();
    void RequireBound() const;

    std::vector<std::shared_ptr<CXPrinter>> printers_;
    CPrinterHostLink link_;
    CXPrinter* current_ = nullptr;
    std::shared_ptr<CXPrinter> placeholder_;
    bool bound_ = false;
};

}  // namespace fvcore

#pragma once
// CPrintersClient: how a control reaches FvCore. It creates the printer
// collection by its version-independent ProgID and calls the collection's
// private operations; any error the collection raises arrives as the plain
// result kFailed (0x10000), the one error channel the controls know. Names
// are passed as strings the call does not keep.

#include <string>

#include "controls/printers/cx_printers.h"
#include "platform/automation/dispatch.h"

namespace fvcore {

class CPrintersClient {
public:
    static constexpr long kFailed = 0x10000;

    virtual ~CPrintersClient() = default;

    // 1 when the collection was made; 0 when FvCore is not registered or
    // cannot be loaded (the control then goes on without printers).
    int Create();
    platform::automation::Dispatch* Collection() const { return collection_.get(); }

    long InitPrinters(const void* host_dispatch, const void* host_control);
    CXPrinter* GetDefaultPrinter();
    long FindPrinter(CXPrinter** out, const std::string& name);
    long ShowPrintSetupDialog(const std::string& name, QWidget* owner);
    CXPrinter* GetCurrentPrinter();
    long GetPrinterCount();
    long LoadPrinterInfo(const std::string& name);
    fv::CPageSettings* GetPrinterSettings(const std::string& name);
    long ResetPrinterInfo(const std::string& name);
    long ApplyPageSettings(const std::string& name, platform::printing::PrintJob& job, const fv::CPageSettings* record);
    long CopyPrinterChanges(const std::string& name, fv::CPageValueMap& map);
    long EndPrinterDocument(const std::string& name);
    long StartPrinterDocument(const std::string& name, const std::string& document_name,
                              platform::printing::PrintJob& job);
    long CreatePrinterDC(const std::string& name, platform::printing::InfoContext& context);
    long SetPrinterUnit(int unit_id);
    long GetModuleVersion(std::string* out);
    long ShowPrintDialog(const std::string& name, QWidget* owner, long* first_page, long* last_page);
    long GetPrinterPort(const std::string& name, std::string* out);
    long GetPrinterDevMode(const std::string& name, const platform::printing::DevMode** out);
    long SetSupportCheck(long flag);
    long SetHostOption(long value);

private:
    // Runs an operation on the typed collection: kFailed without one or
    // when it raises.
    template <typename F>
    long Call(F&& operation);

    platform::automation::Ref<platform::automation::Dispatch> collection_;
    CXPrinters* printers_ = nullptr;
};

}  // namespace fvcore

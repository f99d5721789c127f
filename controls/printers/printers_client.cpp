/*
 * Wraps the printer collection for the controls. Create makes the automation object by its
 * version-independent ProgID and keeps two handles to it: the dispatch reference and a typed
 * pointer. Every other member forwards to the typed collection through Call. Call returns kFailed
 * when there is no collection or when the operation throws, and it logs the error text. Until
 * Create succeeds, each operation yields kFailed and the pointer-returning getters yield null.
 */
#include "controls/printers/printers_client.h"

#include "controls/printers/fv_core_module.h"
#include "controls/printers/fv_printers_dispatch.h"
#include "controls/printers/printer_error.h"
#include "platform/automation/class_factory.h"
#include "platform/log/log.h"

namespace fvcore {
namespace pa = platform::automation;

int CPrintersClient::Create() {
    try {
        // A failed creation arrives as AutomationError. It is logged and turned into an empty
        // client instead of escaping, so Create reports 0.
        collection_ = pa::create_object(kVersionIndependentProgId);
    } catch (const pa::AutomationError& e) {
        platform::log::write("printing", std::string("printer collection not created: ") + e.what());
        collection_ = nullptr;
    }
    // If TypedPrinters yields null, the dispatch reference is dropped too. This keeps collection_
    // and printers_ either both set or both null.
    printers_ = collection_ ? TypedPrinters(collection_.get()) : nullptr;
    if (!printers_) collection_ = nullptr;
    return printers_ ? 1 : 0;
}

// Only std::exception and its descendants are caught. An operation's own result passes through
// unchanged, so a negative code such as FindPrinter's -10 still reaches the caller as it is.
template <typename F>
long CPrintersClient::Call(F&& operation) {
    if (!printers_) return kFailed;
    try {
        return operation(*printers_);
    } catch (const std::exception& e) {
        platform::log::write("printing", std::string("printer operation failed: ") + e.what());
        return kFailed;
    }
}

long CPrintersClient::InitPrinters(const void* host_dispatch, const void* host_control) {
    return Call([&](CXPrinters& p) { return p.InitPrinters(host_dispatch, host_control); });
}

// The lambda's 0L only satisfies Call's long result. The printer comes back through out, which
// stays null when there is no collection or the lookup throws.
CXPrinter* CPrintersClient::GetDefaultPrinter() {
    CXPrinter* out = nullptr;
    Call([&](CXPrinters& p) {
        out = p.GetDefaultPrinter();
        return 0L;
    });
    return out;
}

long CPrintersClient::FindPrinter(CXPrinter** out, const std::string& name) {
    return Call([&](CXPrinters& p) { return p.FindPrinter(out, name); });
}

long CPrintersClient::ShowPrintSetupDialog(const std::string& name, QWidget* owner) {
    return Call([&](CXPrinters& p) { return p.ShowPrintSetupDialog(name, owner); });
}

// This getter reads the typed pointer directly rather than through Call. An exception raised here
// is therefore not turned into a null result.
CXPrinter* CPrintersClient::GetCurrentPrinter() { return printers_ ? printers_->GetCurrentPrinter() : nullptr; }

long CPrintersClient::GetPrinterCount() {
    return Call([&](CXPrinters& p) { return p.GetPrinterCount(); });
}

long CPrintersClient::LoadPrinterInfo(const std::string& name) {
    return Call([&](CXPrinters& p) { return p.LoadPrinterInfo(name); });
}

// As with GetDefaultPrinter, the result travels through out and Call's value is discarded.
fv::CPageSettings* CPrintersClient::GetPrinterSettings(const std::string& name) {
    fv::CPageSettings* out = nullptr;
    Call([&](CXPrinters& p) {
        out = p.GetPrinterSettings(name);
        return 0L;
    });
    return out;
}

long CPrintersClient::ResetPrinterInfo(const std::string& name) {
    return Call([&](CXPrinters& p) { return p.ResetPrinterInfo(name); });
}

long CPrintersClient::ApplyPageSettings(const std::string& name, platform::printing::PrintJob& job,
                                        const fv::CPageSettings* record) {
    return Call([&](CXPrinters& p) { return p.ApplyPageSettings(name, job, record); });
}

long CPrintersClient::CopyPrinterChanges(const std::string& name, fv::CPageValueMap& map) {
    return Call([&](CXPrinters& p) { return p.CopyPrinterChanges(name, map); });
}

long CPrintersClient::EndPrinterDocument(const std::string& name) {
    return Call([&](CXPrinters& p) { return p.EndPrinterDocument(name); });
}

long CPrintersClient::StartPrinterDocument(const std::string& name, const std::string& document_name,
                                           platform::printing::PrintJob& job) {
    return Call([&](CXPrinters& p) { return p.StartPrinterDocument(name, document_name, job); });
}

long CPrintersClient::CreatePrinterDC(const std::string& name, platform::printing::InfoContext& context) {
    return Call([&](CXPrinters& p) { return p.CreatePrinterDC(name, context); });
}

long CPrintersClient::SetPrinterUnit(int unit_id) {
    return Call([&](CXPrinters& p) { return p.SetPrinterUnit(unit_id); });
}

long CPrintersClient::GetModuleVersion(std::string* out) {
    return Call([&](CXPrinters& p) { return p.GetModuleVersion(out); });
}

// The page pointers are handed on as given. In the print flow they carry the range back on OK.
long CPrintersClient::ShowPrintDialog(const std::string& name, QWidget* owner, long* first_page, long* last_page) {
    return Call([&](CXPrinters& p) { return p.ShowPrintDialog(name, owner, first_page, last_page); });
}

long CPrintersClient::GetPrinterPort(const std::string& name, std::string* out) {
    return Call([&](CXPrinters& p) { return p.GetPrinterPort(name, out); });
}

long CPrintersClient::GetPrinterDevMode(const std::string& name, const platform::printing::DevMode** out) {
    return Call([&](CXPrinters& p) { return p.GetPrinterDevMode(name, out); });
}

long CPrintersClient::SetSupportCheck(long flag) {
    return Call([&](CXPrinters& p) { return p.SetSupportCheck(flag); });
}

long CPrintersClient::SetHostOption(long value) {
    return Call([&](CXPrinters& p) { return p.SetHostOption(value); });
}

}  // namespace fvcore

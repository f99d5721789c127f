/*
 * Binds the printer collection to a host and answers every request that names a printer.
 * InitPrinters fills the list with one shared CXPrinter for each visible spooler queue. With no
 * default printer it instead makes a placeholder whose settings are filled and marked loaded at
 * once. Most operations then find their printer with FindByName's case-insensitive match and
 * forward to it. The placeholder, the current printer and the host link (unit, support-check flag,
 * automatic-form switch) are the state the printers and dialogs read back. Only Count, Item and
 * NewEnum require a binding; the other operations work on whatever list exists.
 */
#include "controls/printers/cx_printers.h"

#include <strings.h>

#include <algorithm>

#include "controls/printers/printer_error.h"
#include "controls/printers/printer_setup_dialog.h"
#include "engine/document/records/printer_defaults.h"
#include "platform/printing/printers.h"

namespace fvcore {
namespace pp = platform::printing;

namespace {

// strcasecmp folds only ASCII letters, so names that differ in other characters' case stay
// distinct.
bool SameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// An empty string is not all digits, so Item treats it as a name.
bool AllDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

CXPrinters::CXPrinters() = default;

CXPrinters::~CXPrinters() { ReleaseAll(); }

std::string CXPrinters::DefaultPrinterName() { return pp::DefaultPrinterName(); }

// Count, Item and NewEnum call this; the private operations do not.
void CXPrinters::RequireBound() const {
    if (!bound_) Raise(1050, kMsgNotStandalone);
}

void CXPrinters::ReleaseAll() {
    // Hosts may still hold printers through Share; clearing drops only this collection's
    // references.
    printers_.clear();
    placeholder_.reset();
    current_ = nullptr;
}

// ---- IFvPrinters

long CXPrinters::Count() const {
    RequireBound();
    return static_cast<long>(printers_.size());
}

CXPrinter& CXPrinters::Item(const std::variant<long, std::string>& index) {
    RequireBound();
    long position = -1;
    if (const auto* text = std::get_if<std::string>(&index)) {
        // Up to 9 digits is parsed as a position; longer or non-numeric text is looked up as a
        // name. For example, "2" is position 2 and "0123456789" is a name. Nine digits always fit
        // a 32-bit long, so stol cannot overflow here.
        if (!AllDigits(*text) || text->size() > 9) {
            if (CXPrinter* p = FindByName(*text)) return *p;
            Raise(381, kMsgBadIndex);
        }
        position = std::stol(*text);
    } else {
        position = std::get<long>(index);
    }
    if (position < 0 || position >= static_cast<long>(printers_.size())) Raise(381, kMsgBadIndex);
    return *printers_[static_cast<size_t>(position)];
}

std::vector<CXPrinter*> CXPrinters::NewEnum() const {
    RequireBound();
    std::vector<CXPrinter*> out;
    for (const auto& p : printers_) out.push_back(p.get());
    return out;
}

std::shared_ptr<CXPrinter> CXPrinters::Share(const CXPrinter* printer) const {
    if (placeholder_.get() == printer) return placeholder_;
    for (const auto& p : printers_)
        if (p.get() == printer) return p;
    return nullptr;
}

CXPrinter* CXPrinters::FindByName(const std::string& name) const {
    for (const auto& p : printers_)
        if (SameName(p->Settings().PrinterName, name)) return p.get();
    return nullptr;
}

// ---- Operations

long CXPrinters::InitPrinters(const void* host_dispatch, const void* host_control) {
    link_.host_dispatch = host_dispatch;
    link_.host_control = host_control;
    // Rebinding discards the previous list, placeholder and current printer before anything is
    // read.
    ReleaseAll();
    long result = 0;
    if (DefaultPrinterName().empty()) {
        placeholder_ = std::make_shared<CXPrinter>(this, "", true);
        fv::FillPageSettingsFromDefaultPrinter(placeholder_->Settings(), nullptr);
        placeholder_->MarkLoaded(0xFFFFFFFFu);
    } else if (const auto entries = pp::EnumeratePrinters()) {
        for (const pp::PrinterEntry& e : *entries)
            if (!e.hidden) printers_.push_back(std::make_shared<CXPrinter>(this, e.name));
        // This counts every entry, hidden ones included: 3 queues with 1 hidden give 2 printers
        // and a result of 3. A failed enumeration leaves the list empty, returns 0 and still
        // binds.
        result = static_cast<long>(entries->size());
    }
    bound_ = true;
    return result;
}

CXPrinter* CXPrinters::GetDefaultPrinter() {
    const std::string name = DefaultPrinterName();
    // A printer found by name is returned without changing current_; only the placeholder path
    // below sets it.
    if (CXPrinter* p = FindByName(name); p && !name.empty()) return p;
    if (!placeholder_) {
        // The default printer went away after the collection was bound.
        placeholder_ = std::make_shared<CXPrinter>(this, "", true);
        fv::FillPageSettingsFromDefaultPrinter(placeholder_->Settings(), nullptr);
        placeholder_->MarkLoaded(0xFFFFFFFFu);
    }
    current_ = placeholder_.get();
    return current_;
}

long CXPrinters::FindPrinter(CXPrinter** out, const std::string& name) {
    // An empty name succeeds without touching *out.
    if (name.empty()) return 0;
    CXPrinter* p = FindByName(name);
    if (!p) return -10;
    if (out) *out = p;
    return 0;
}

long CXPrinters::ShowPrintSetupDialog(const std::string& name, QWidget* owner) {
    CXPrinter* p = FindByName(name);
    if (!p) return -10;
    // The printer becomes current before the dialog runs, whatever the dialog returns.
    current_ = p;
    return RunPrintSetupDialog(*this, *p, owner);
}

long CXPrinters::ShowPrintDialog(const std::string& name, QWidget* owner, long* first_page, long* last_page) {
    CXPrinter* p = FindByName(name);
    if (!p) return -10;
    current_ = p;
    return RunPrintDialog(*this, *p, owner, first_page, last_page);
}

long CXPrinters::LoadPrinterInfo(const std::string& name) {
    if (CXPrinter* p = FindByName(name)) p->Load();
    return 0;
}

fv::CPageSettings* CXPrinters::GetPrinterSettings(const std::string& name) {
    if (CXPrinter* p = FindByName(name)) return &p->Settings();
    // Unknown names fall back to the placeholder, or null when there is none.
    return placeholder_ ? &placeholder_->Settings() : nullptr;
}

long CXPrinters::ResolvePrinterObject(const CXPrinter* printer, std::string* name_out) const {
    if (!printer) return 0;
    const std::string& name = printer->Settings().PrinterName;
    if (name.empty()) return 0;
    for (const auto& p : printers_) {
        // This compares exactly, with case, unlike FindByName.
        if (p->Settings().PrinterName == name) {
            if (name_out) *name_out = name;
            return 1;
        }
    }
    return 0;
}

long CXPrinters::ResetPrinterInfo(const std::string& name) {
    if (CXPrinter* p = FindByName(name)) p->Reset();
    return 0;
}

long CXPrinters::ApplyPageSettings(const std::string& name, pp::PrintJob& job, const fv::CPageSettings* record) {
    if (CXPrinter* p = FindByName(name)) p->ApplyPageSettings(job, record);
    return 0;
}

long CXPrinters::CopyPrinterChanges(const std::string& name, fv::CPageValueMap& map) {
    // The map is emptied first, so a miss with no placeholder leaves it empty.
    map.RemoveAll();
    CXPrinter* p = FindByName(name);
    if (!p) p = placeholder_.get();
    if (!p) return 0;
    // The map gets copies: the caller's map and the printer's record live
    // apart, so neither frees a value the other still holds.
    p->ChangeRecord().ForEach([&](const fv::CFieldKey& key, const fv::CFieldValue& value) {
        const fv::CChangeData& c = *value.Change;
        map.SetAt(key, fv::CFieldValue(value.ObjectId,
                                       std::make_unique<fv::CChangeData>(c.code, c.type, c.size, c.value), nullptr));
    });
    return 0;
}

long CXPrinters::StartPrinterDocument(const std::string& name, const std::string& document_name, pp::PrintJob& job) {
    CXPrinter* p = FindByName(name);
    // An unknown name gives -11, the same code StartDoc uses when there is no device context.
    if (!p) return -11;
    return p->StartDoc(document_name, job);
}

long CXPrinters::CreatePrinterDC(const std::string& name, pp::InfoContext& context) {
    CXPrinter* p = FindByName(name);
    // An unknown name gives 0, the same as a failed context.
    return p ? p->CreateDC(context) : 0;
}

long CXPrinters::SetPrinterUnit(int unit_id) {
    link_.unit = unit_id;
    return 0;
}

long CXPrinters::GetModuleVersion(std::string* out) const {
    if (out) *out = ORVANE_FVCORE_VERSION;
    return 0;
}

long CXPrinters::GetPrinterPort(const std::string& name, std::string* out) {
    if (CXPrinter* p = FindByName(name)) {
        // The port is filled in by loading, so loading comes first; Load can raise its errors
        // here.
        p->Load();
        if (out) *out = p->Port();
    }
    return 0;
}

long CXPrinters::GetPrinterDevMode(const std::string& name, const pp::DevMode** out) {
    // On a miss, *out is left unchanged.
    if (CXPrinter* p = FindByName(name); p && out) *out = p->FillDevMode();
    return 0;
}

long CXPrinters::SetSupportCheck(long flag) {
    // Any non-zero flag sets the bit, and the other bits of flags are kept.
    if (flag)
        link_.flags |= CPrinterHostLink::kSupportCheck;
    else
        link_.flags &= ~CPrinterHostLink::kSupportCheck;
    return 0;
}

long CXPrinters::SetHostOption(long value) {
    link_.auto_form = value;
    return 0;
}

const pp::PrinterInfo* CXPrinters::GetPrinterDriverInfo(const std::string& name) {
    CXPrinter* p = FindByName(name);
    // Null until the printer's driver information has been read.
    if (!p || !p->DriverInfo()) return nullptr;
    return &*p->DriverInfo();
}

}  // namespace fvcore

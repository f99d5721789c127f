#pragma once
// The printer collection and printer objects as hosts reach them late-bound
// (IFvPrinters, IFvPrinter): dispatch tables over CXPrinters and CXPrinter.
// Errors of the printer objects become automation errors 0x800A0000 + n
// with the message as description and the message id as help context.
//
// The controls' private operations are not in the host-visible table: the
// printer client reaches the typed collection behind it (TypedPrinters).

#include <memory>

#include "controls/printers/cx_printers.h"
#include "platform/automation/dispatch.h"

namespace fvcore {

class FvPrintersObject;

class FvPrinterObject : public platform::automation::Dispatch {
public:
    FvPrinterObject(platform::automation::Ref<FvPrintersObject> owner, std::shared_ptr<CXPrinter> printer);
    ~FvPrinterObject() override;
    const platform::automation::DispatchTable& dispatch_table() const override;
    CXPrinter& Printer() const { return *printer_; }

    std::string GetPrinterName();
    std::string GetDeviceName();
    std::int32_t GetOrientation();
    void SetOrientation(std::int32_t v);
    std::int32_t GetPaperSize();
    void SetPaperSize(std::int32_t v);
    std::int32_t GetPaperLength();
    void SetPaperLength(std::int32_t v);
    std::int32_t GetPaperWidth();
    void SetPaperWidth(std::int32_t v);
    std::int16_t GetPrintScale();
    void SetPrintScale(std::int16_t v);
    std::int16_t GetCopies();
    void SetCopies(std::int16_t v);
    std::int16_t GetPrintQuality();
    void SetPrintQuality(std::int16_t v);
    std::string GetPaperName();
    void SetPaperName(std::string v);
    std::int32_t GetDuplex();
    void SetDuplex(std::int32_t v);
    std::int32_t GetColor();
    void SetColor(std::int32_t v);
    std::int32_t GetTTOption();
    void SetTTOption(std::int32_t v);
    std::int32_t GetCollate();
    void SetCollate(std::int32_t v);
    std::int16_t GetYResolution();
    void SetYResolution(std::int16_t v);
    std::int32_t SetFormSize(platform::automation::Ref<platform::automation::Dispatch> form);
    std::int16_t GetDefaultSource();
    void SetDefaultSource(std::int16_t v);
    std::int32_t GetDriverVersion();
    std::string GetDriverConfigName();
    std::string GetComment();
    std::string GetLocation();
    std::string GetBinName();

private:
    // The collection stays alive (the printer reads its host settings), and
    // the printer stays alive when the collection is bound again.
    platform::automation::Ref<FvPrintersObject> owner_;
    std::shared_ptr<CXPrinter> printer_;
};

class FvPrintersObject : public platform::automation::Dispatch {
public:
    FvPrintersObject();
    ~FvPrintersObject() override;
    const platform::automation::DispatchTable& dispatch_table() const override;

    platform::automation::Ref<FvPrinterObject> GetItem(platform::automation::Variant index);
    std::int32_t GetCount();
    platform::automation::Variant GetNewEnum();

    CXPrinters& Printers() { return printers_; }
    // The wrapper of a printer of this collection (one per printer).
    platform::automation::Ref<FvPrinterObject> Wrap(CXPrinter& printer);

private:
    CXPrinters printers_;
};

// The typed collection behind a collection object; nullptr for any other
// object.
CXPrinters* TypedPrinters(platform::automation::Dispatch* collection);

// Live objects of the module (DllCanUnloadNow).
int LiveObjects();

}  // namespace fvcore

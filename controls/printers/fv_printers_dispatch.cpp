/*
 * Implements the late-bound printer collection and printer objects. Each object answers through a
 * static dispatch table of ids, names and member pointers. Every member runs inside Guarded, so a
 * PrinterError leaves as an automation error. The collection holds the typed CXPrinters, and Wrap
 * pairs a shared printer with a counted reference back to the collection, so printer objects keep
 * their collection alive. Constructors and destructors of both classes move the module-wide
 * live_objects counter that DllCanUnloadNow reads.
 */
#include "controls/printers/fv_printers_dispatch.h"

#include <atomic>

#include "controls/printers/printer_error.h"
#include "engine/automation/cx_form.h"
#include "engine/model/form/fv_fed_object.h"
#include "platform/automation/dispatch_binding.h"
#include "platform/automation/enum_variant.h"
#include "platform/automation/hresult.h"

namespace fvcore {
namespace pa = platform::automation;

namespace {

// Counts collection objects and printer objects together. It is atomic so that increments and
// decrements from different threads don't race.
std::atomic<int> live_objects{0};

// Runs a member of the printer objects; their errors leave as automation
// errors.
template <typename F>
auto Guarded(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const PrinterError& e) {
        // Only PrinterError is translated, and other exceptions pass through unchanged. For
        // example, number 5 gives result code 0x800A0005, with the message text as the description
        // and the message id passed along.
        throw pa::AutomationError(static_cast<pa::HRESULT>(e.ResultCode()), e.what(), e.MessageId());
    }
}

}  // namespace

// A plain read of the atomic counter; the value can change right after it is read.
int LiveObjects() { return live_objects; }

// ---- The printer

FvPrinterObject::FvPrinterObject(pa::Ref<FvPrintersObject> owner, std::shared_ptr<CXPrinter> printer)
    : owner_(std::move(owner)), printer_(std::move(printer)) {
    ++live_objects;
}

FvPrinterObject::~FvPrinterObject() { --live_objects; }

// Each FV_GET line defines a getter that calls the shared CXPrinter inside Guarded and casts the
// result to the declared type. FV_SET forwards v to the setter call in the same way.
#define FV_GET(Type, Name, Expr)                                 \
    Type FvPrinterObject::Get##Name() {                          \
        return Guarded([&] { return static_cast<Type>(Expr); }); \
    }
#define FV_SET(Type, Name, Call)              \
    void FvPrinterObject::Set##Name(Type v) { \
        Guarded([&] { Call; });               \
    }

// Read-only properties get only an FV_GET line. The dispatch table below must pair exactly the
// getters and setters defined here.
FV_GET(std::string, PrinterName, printer_->PrinterName())
FV_GET(std::string, DeviceName, printer_->DeviceName())
FV_GET(std::int32_t, Orientation, printer_->Orientation())
FV_SET(std::int32_t, Orientation, printer_->SetOrientation(v))
FV_GET(std::int32_t, PaperSize, printer_->PaperSize())
FV_SET(std::int32_t, PaperSize, printer_->SetPaperSize(v))
FV_GET(std::int32_t, PaperLength, printer_->PaperLength())
FV_SET(std::int32_t, PaperLength, printer_->SetPaperLength(v))
FV_GET(std::int32_t, PaperWidth, printer_->PaperWidth())
FV_SET(std::int32_t, PaperWidth, printer_->SetPaperWidth(v))
FV_GET(std::int16_t, PrintScale, printer_->PrintScale())
FV_SET(std::int16_t, PrintScale, printer_->SetPrintScale(v))
FV_GET(std::int16_t, Copies, printer_->Copies())
FV_SET(std::int16_t, Copies, printer_->SetCopies(v))
FV_GET(std::int16_t, PrintQuality, printer_->PrintQuality())
FV_SET(std::int16_t, PrintQuality, printer_->SetPrintQuality(v))
FV_GET(std::string, PaperName, printer_->PaperName())
FV_SET(std::string, PaperName, printer_->SetPaperName(v))
FV_GET(std::int32_t, Duplex, printer_->Duplex())
FV_SET(std::int32_t, Duplex, printer_->SetDuplex(v))
FV_GET(std::int32_t, Color, printer_->Color())
FV_SET(std::int32_t, Color, printer_->SetColor(v))
FV_GET(std::int32_t, TTOption, printer_->TTOption())
FV_SET(std::int32_t, TTOption, printer_->SetTTOption(v))
FV_GET(std::int32_t, Collate, printer_->Collate())
FV_SET(std::int32_t, Collate, printer_->SetCollate(v))
FV_GET(std::int16_t, YResolution, printer_->YResolution())
FV_SET(std::int16_t, YResolution, printer_->SetYResolution(v))
FV_GET(std::int16_t, DefaultSource, printer_->DefaultSource())
FV_SET(std::int16_t, DefaultSource, printer_->SetDefaultSource(v))
FV_GET(std::int32_t, DriverVersion, printer_->DriverVersion())
FV_GET(std::string, DriverConfigName, printer_->DriverConfigName())
FV_GET(std::string, Comment, printer_->Comment())
FV_GET(std::string, Location, printer_->Location())
FV_GET(std::string, BinName, printer_->BinName())

#undef FV_GET
#undef FV_SET

std::int32_t FvPrinterObject::SetFormSize(pa::Ref<pa::Dispatch> form) {
    return Guarded([&] {
        // Only a form object of the drawing control will do: its class is
        // the identity the printer checks, with its control and form root.
        FormObjectRef ref;
        // A dispatch object that is not a CXForm, or a form without a root, still reaches the
        // printer, but with ref left default-constructed.
        if (const auto* cx = dynamic_cast<const fv::CXForm*>(form.get()); cx && cx->Root()) {
            ref.host_control = cx->Host();
            ref.form = cx->Root()->FormInfo.get();
        }
        return static_cast<std::int32_t>(printer_->SetFormSize(ref));
    });
}

const pa::DispatchTable& FvPrinterObject::dispatch_table() const {
    using T = FvPrinterObject;
    // Built once on first use as a function-local static and shared by all printer objects. Ids 1
    // to 22 are the host-visible numbering, with SetFormSize as a method at 16 between the
    // properties.
    static const pa::DispatchTable table =
        pa::TableBuilder<T>()
            .property(1, "PrinterName", &T::GetPrinterName)
            .property(2, "DeviceName", &T::GetDeviceName)
            .property(3, "Orientation", &T::GetOrientation, &T::SetOrientation)
            .property(4, "PaperSize", &T::GetPaperSize, &T::SetPaperSize)
            .property(5, "PaperLength", &T::GetPaperLength, &T::SetPaperLength)
            .property(6, "PaperWidth", &T::GetPaperWidth, &T::SetPaperWidth)
            .property(7, "PrintScale", &T::GetPrintScale, &T::SetPrintScale)
            .property(8, "Copies", &T::GetCopies, &T::SetCopies)
            .property(9, "PrintQuality", &T::GetPrintQuality, &T::SetPrintQuality)
            .property(10, "PaperName", &T::GetPaperName, &T::SetPaperName)
            .property(11, "Duplex", &T::GetDuplex, &T::SetDuplex)
            .property(12, "Color", &T::GetColor, &T::SetColor)
            .property(13, "TTOption", &T::GetTTOption, &T::SetTTOption)
            .property(14, "Collate", &T::GetCollate, &T::SetCollate)
            .property(15, "YResolution", &T::GetYResolution, &T::SetYResolution)
            .method(16, "SetFormSize", &T::SetFormSize)
            .property(17, "DefaultSource", &T::GetDefaultSource, &T::SetDefaultSource)
            .property(18, "DriverVersion", &T::GetDriverVersion)
            .property(19, "DriverConfigName", &T::GetDriverConfigName)
            .property(20, "Comment", &T::GetComment)
            .property(21, "Location", &T::GetLocation)
            .property(22, "BinName", &T::GetBinName)
            .build();
    return table;
}

// ---- The collection

FvPrintersObject::FvPrintersObject() { ++live_objects; }

FvPrintersObject::~FvPrintersObject() { --live_objects; }

pa::Ref<FvPrinterObject> FvPrintersObject::Wrap(CXPrinter& printer) {
    // make_ref builds a fresh wrapper on every call, holding a counted reference to this
    // collection. printers_.Share supplies the shared_ptr that lets the printer outlive a later
    // rebinding of the collection.
    return pa::make_ref<FvPrinterObject>(pa::Ref<FvPrintersObject>(this), printers_.Share(&printer));
}

pa::Ref<FvPrinterObject> FvPrintersObject::GetItem(pa::Variant index) {
    return Guarded([&] {
        // A string variant selects by name, and any other variant is converted to a 32-bit integer
        // index. For example, "LP1" looks up by name and 2 by position.
        const bool text = index.type() == pa::VT_BSTR;
        std::variant<long, std::string> key;
        if (text)
            key = index.to_string();
        else
            key = static_cast<long>(index.to_i4());
        // Range and name checks belong to CXPrinters::Item; a PrinterError it raises leaves
        // through Guarded.
        return Wrap(printers_.Item(key));
    });
}

std::int32_t FvPrintersObject::GetCount() {
    return Guarded([&] { return static_cast<std::int32_t>(printers_.Count()); });
}

pa::Variant FvPrintersObject::GetNewEnum() {
    return Guarded([&] {
        std::vector<pa::Variant> items;
        // Every printer is wrapped at the moment _NewEnum is read, so the enumerator holds
        // wrappers for the printers present then.
        for (CXPrinter* p : printers_.NewEnum()) items.emplace_back(pa::Ref<pa::Dispatch>(Wrap(*p)));
        return pa::Variant::unknown(pa::EnumVariant::create(std::move(items)));
    });
}

const pa::DispatchTable& FvPrintersObject::dispatch_table() const {
    using T = FvPrintersObject;
    // DISPID_VALUE makes Item the default member, and DISPID_NEWENUM lets hosts iterate the
    // collection with for-each.
    static const pa::DispatchTable table = pa::TableBuilder<T>()
                                               .property(pa::DISPID_VALUE, "Item", &T::GetItem)
                                               .property(1, "Count", &T::GetCount)
                                               .property(pa::DISPID_NEWENUM, "_NewEnum", &T::GetNewEnum)
                                               .build();
    return table;
}

CXPrinters* TypedPrinters(pa::Dispatch* collection) {
    // dynamic_cast yields null for any dispatch object that is not a collection, and for a null
    // pointer.
    auto* object = dynamic_cast<FvPrintersObject*>(collection);
    return object ? &object->Printers() : nullptr;
}

}  // namespace fvcore

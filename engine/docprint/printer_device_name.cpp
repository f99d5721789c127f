/*
 * Writes the current printer's identification into a spool-manager form. It acts only when the
 * header kind is spool manager, the form holds a PDF417 object and a text field named
 * PrinterDeviceName exists. Then it sets that field's code value to the module version,
 * configuration name, hex driver version and driver name.
 */
#include "engine/docprint/printer_device_name.h"

#include <cstdio>

#include "engine/document/records/doc_user_header.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/objects/fv_text.h"
#include "engine/model/properties/property_map.h"
#include "engine/model/symbols/barcode_modules_pdf.h"

namespace fv {
namespace {

constexpr const char* kFieldName = "PrinterDeviceName";

// The first object of the form, in layer and list order, that `match` accepts.
template <class Match>
FvObject* FindObject(const FvFedObject& form, Match match) {
    for (const auto& layer : form.Layers) {
        // Null layers and null objects are skipped, not treated as the end of the search.
        if (!layer) continue;
        for (const auto& object : layer->Objects)
            if (object && match(*object)) return object.get();
    }
    return nullptr;
}

}  // namespace

std::string FormatPrinterDeviceName(const std::string& module_version, const std::string& driver_config_name,
                                    std::uint16_t driver_version, const std::string& driver_name) {
    char version[8];
    // Four lowercase hex digits, zero-padded: 0x0302 gives "0302" and 10 gives "000a". A uint16
    // never needs more than four digits, so the buffer is always large enough.
    std::snprintf(version, sizeof version, "%04x", static_cast<unsigned>(driver_version));
    // The configuration name and the version are joined with no space between them. Module "2.1",
    // configuration "CFG", version 0x0302 and driver "DRV" give "2.1 CFG0302 DRV".
    return module_version + " " + driver_config_name + version + " " + driver_name;
}

void SetPrinterDeviceNameField(FvFedObject& form, std::int32_t header_kind, std::uint16_t driver_version,
                               const std::string& driver_name, const std::string& driver_config_name) {
    if (header_kind != kDocumentHeaderSpoolManager) return;
    // The field is filled only when the form also carries a PDF417 barcode.
    if (!FindObject(form, [](const FvObject& o) { return o.GetObjectType() == kObjectTypePdf417; })) return;
    FvObject* field = FindObject(
        form, [](const FvObject& o) { return o.GetObjectType() == kObjectTypeTextField && o.Name == kFieldName; });
    if (field == nullptr) return;
    // Without the PDF module loaded, the module version is empty and the string begins with a
    // space.
    const std::string module_version = CFvBarPdfModule::IsLoaded() ? CFvBarPdfModule().GetModuleVersion() : "";
    field->ApplyChanges(CPropertyMap(FvText::kPropCodeValue, FormatPrinterDeviceName(module_version, driver_config_name,
                                                                                     driver_version, driver_name)),
                        nullptr);
}

}  // namespace fv

#pragma once
// The printer identification that a spool manager's document carries in
// its PDF417 symbols: before such a form is drawn, its text field named
// "PrinterDeviceName" receives the PDF417 module's version and the
// printer's driver names and version.

#include <cstdint>
#include <string>

namespace fv {

class FvFedObject;

// The text written: "%s %s%04x %s" of the PDF417 module's file version,
// the driver configuration name, the driver version (four lower-case
// hexadecimal digits) and the driver name: "1.0.0.1 CFG01a3 DRV".
std::string FormatPrinterDeviceName(const std::string& module_version, const std::string& driver_config_name,
                                    std::uint16_t driver_version, const std::string& driver_name);

// Only for the spool-manager header kind (1) and a form that holds a
// PDF417 object: the first text field named exactly "PrinterDeviceName"
// takes the text as its value (the module's version is empty while the
// PDF417 module is not loaded). Any other form is left as it is.
void SetPrinterDeviceNameField(FvFedObject& form, std::int32_t header_kind, std::uint16_t driver_version,
                               const std::string& driver_name, const std::string& driver_config_name);

}  // namespace fv

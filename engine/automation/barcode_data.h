#pragma once
// Barcode data as a host gives it, for a drawing object's Text, a barcode
// drawn for one page only, and the CSV join.

#include <cstdint>
#include <string>

#include "platform/automation/variant.h"

namespace fv {

// The bytes of barcode data given as a VARIANT, and their kind
// (FvBarcode::kDataKindBytes or kDataKindString): a byte array as it is,
// anything else as text in code page 932 (Code 128 and EAN-128 with their
// escapes decoded). Anything else raises message 21006.
std::string BarcodeDataOfVariant(const platform::automation::Variant& value, std::int32_t barcode_type,
                                 std::int32_t& kind);

}  // namespace fv

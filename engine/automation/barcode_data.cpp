/*
 * Turns a barcode value given by a host into the bytes a barcode stores, and writes the data kind
 * to `kind`. A one-dimensional byte array passes through as it is. Any other value goes through
 * its text in code page 932, and Code 128 or EAN-128 text then has its backslash escapes decoded.
 */
#include "engine/automation/barcode_data.h"

#include "engine/automation/code128_escapes.h"
#include "engine/automation/object_error.h"
#include "engine/model/symbols/fv_barcode.h"
#include "platform/automation/safe_array.h"
#include "platform/text/cp932.h"

namespace fv {

std::string BarcodeDataOfVariant(const platform::automation::Variant& value, std::int32_t barcode_type,
                                 std::int32_t& kind) {
    if (value.type() == (platform::automation::VT_ARRAY | platform::automation::VT_UI1) && value.array() &&
        value.array()->dimensions() == 1) {
        kind = FvBarcode::kDataKindBytes;
        const auto& bytes = value.array()->bytes();
        return std::string(bytes.begin(), bytes.end());
    }
    std::string bytes;
    try {
        bytes = platform::text::to_cp932(value.to_string());
    } catch (const std::exception&) {
        // A value whose text has no code page 932 form is raised as the invalid-value error for
        // the data.
        RaiseObjectError(kErrInvalidValue, kMsgData);
    }
    kind = FvBarcode::kDataKindString;
    if (barcode_type == kBarcodeCode128 || barcode_type == kBarcodeEan128) return DecodeCode128Escapes(bytes);
    return bytes;
}

}  // namespace fv

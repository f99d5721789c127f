/*
 * Fills a page change's type, size and value from an element's text according to the value type of
 * the change's property code. Numbers, boolean words and colours are parsed, embedded data is
 * decoded from base64, and an unknown type answers -1.
 */
#include "engine/xmldoc/change_value.h"

#include <cctype>
#include <string>

#include "engine/model/interchange/interchange_text.h"
#include "engine/model/properties/change_data.h"
#include "engine/model/properties/property_types.h"
#include "engine/model/serial/class_tags.h"
#include "engine/xmldoc/base64_decoder.h"
#include "engine/xmldoc/xml_values.h"

namespace fv {
namespace {

// Matches regardless of case only when `upper` is already upper case, since only `text` is folded.
bool EqualsUpper(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != upper[i]) return false;
    return true;
}

bool IsSymbolClass(std::uint32_t tag) {
    return tag == kTagFvBarcode || tag == kTagFvPdf417 || tag == kTagFvMacroPdf || tag == kTagFvQR;
}

void SetLong(CChangeData& change, std::string_view text) {
    // The words TRUE and FALSE, in any case, give a one-byte size and 1 or 0, and are checked
    // before the number or colour parse.
    if (EqualsUpper(text, "TRUE") || EqualsUpper(text, "FALSE")) {
        change.size = 1;
        change.value = std::int32_t{EqualsUpper(text, "TRUE") ? 1 : 0};
        return;
    }
    change.size = 4;
    change.value = IsColorProperty(change.code) ? static_cast<std::int32_t>(XmlColor(text)) : XmlInt(text);
}

void SetBytes(CChangeData& change, std::string bytes) {
    change.size = static_cast<std::uint32_t>(bytes.size());
    change.value = CByteBuffer(std::string_view(bytes));
}

}  // namespace

int BuildChangeValue(const ChangeText& source, CChangeData& change) {
    // Value and size are reset first, so both the default case and a symbol object with no
    // collected text leave no value and size 0.
    change.type = GetPropertyType(change.code);
    change.value = std::monostate{};
    change.size = 0;
    switch (change.type) {
    case kPropShort:
        change.size = 2;
        change.value = XmlShort(source.text);
        return 0;
    case kPropLong: SetLong(change, source.text); return 0;
    case kPropString: {
        // A "Text" element's value is its collected text, not its direct character data.
        std::string text(source.element == "Text" ? source.collected : source.text);
        // The size the value takes in the interchange form: a count and
        // two bytes per code unit.
        change.size = static_cast<std::uint32_t>(4 + 2 * InterchangeUnitCount(text));
        change.value = std::move(text);
        return 0;
    }
    case kPropRect:
        change.size = 16;
        change.value = Rect{};
        return 0;
    case kPropPair:
        change.size = 8;
        change.value = Point{};
        return 0;
    case kPropDataSize:
        change.size = 4;
        change.value = XmlInt(source.text);
        return 0;
    case kPropFilePath: SetBytes(change, CBase64Decoder().Decode(source.collected)); return 0;
    case kPropBuffer:
        // Objects other than symbols keep the raw text as bytes, while barcode and two-dimensional
        // code objects carry base64 in the collected text.
        if (!IsSymbolClass(source.target_class)) {
            SetBytes(change, std::string(source.text));
        } else if (!source.collected.empty()) {
            SetBytes(change, CBase64Decoder().Decode(source.collected));
        }
        return 0;
    default: return -1;
    }
}

}  // namespace fv

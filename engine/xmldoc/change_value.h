#pragma once
// BuildChangeValue: the value of a page change made from the text of an
// element of the XML interchange document, by the value type of the
// change's property code.

#include <cstdint>
#include <string_view>

namespace fv {

class CChangeData;

struct ChangeText {
    std::string_view element;        // the element's name
    std::string_view text;           // its character data
    std::string_view collected{};    // the collected text of "Text", "Image" and "Data" elements
    std::uint32_t target_class = 0;  // class tag of the object the change is for (0 for none)
};

// Sets the change's type, size and value for its code (set before):
//   1  the text's number, 16 bits
//   2  "TRUE" / "FALSE" in any case: a one-byte boolean; a colour property:
//      the eight hexadecimal digits; else the text's number
//   3  the text (the collected text for "Text")
//   4, 5  a rectangle or a pair of zeros
//   6  the text's number
//   7  the collected text decoded from base64 (an embedded file's bytes)
//   10 for a barcode, PDF417, macro-PDF or QR object: the collected text
//      decoded from base64 (no value when there is none); for any other
//      object the text's own bytes
// 0; -1 (and no value) for any other type.
int BuildChangeValue(const ChangeText& source, CChangeData& change);

}  // namespace fv

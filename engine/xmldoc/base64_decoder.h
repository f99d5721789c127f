#pragma once
// CBase64Decoder: the embedded binaries of the XML interchange document
// (pictures, barcode and two-dimensional code data) in base64.
//
// The text is read in groups of four characters of the standard alphabet;
// white space anywhere (line breaks after any number of characters, blanks,
// tabs) is passed over. A character outside the alphabet counts as 0, "="
// is padding: a group of k characters other than "=" gives k - 1 bytes, so
// a short last group gives what it holds.

#include <string>
#include <string_view>

namespace fv {

class CBase64Decoder {
public:
    // The decoded bytes.
    std::string Decode(std::string_view text) const;
};

}  // namespace fv

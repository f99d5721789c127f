#pragma once
// Escapes in the data of a Code 128 or EAN-128 barcode, so that a host can
// give the function and code-set characters as text: "\\" a backslash,
// "\F1" … "\F4" the function characters (bytes 0xF1-0xF4), "\CA" "\CB"
// "\CC" a code-set change (0xCA-0xCC), "\SF" 0xCF. A backslash before
// anything else stays a backslash and the next character is read as an
// ordinary one. Only data that begins with a backslash is decoded.

#include <string>
#include <string_view>

namespace fv {

// The decoded bytes; `data` itself when it does not begin with a backslash.
// The decoded form is never longer than the data, so no length limit cuts it.
std::string DecodeCode128Escapes(std::string_view data);

}  // namespace fv

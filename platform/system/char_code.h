#pragma once
// Character codes of code-page-932 text, as the text layout and the
// external-character support use them.

#include <cstdint>
#include <string_view>

namespace fv {

// lead × 256 + trail for a double-byte character (a missing trail byte
// counts as 0); a single byte as a signed 8-bit value, so that half-width
// katakana give negative codes and never fall into an external-character
// range. 0 for no bytes.
std::int32_t CharCode(std::string_view bytes);
// The UTF-16 unit of a character code (the bytes high, low above 0xFF,
// else the single byte), converted from code page 932; user-defined
// characters give their private-use units (0xF040 -> U+E000).
char16_t MbcsCodeToWide(std::int32_t code);
// 1 for italic, 2 for bold.
std::uint32_t FontStyleFlags(bool italic, bool bold);

}  // namespace fv

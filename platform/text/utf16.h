#pragma once
// UTF-8 <-> UTF-16 code units: the program's one conversion between them
// (wide strings of the archive, the interchange streams, character codes).
//
// A surrogate pair is one character beyond the basic plane. A surrogate
// without its partner has no UTF-8 form: it becomes "?", as the system's
// own conversion to a multibyte code page does. Malformed UTF-8 is treated
// as the caller asks (utf8.h).

#include <string>
#include <string_view>

#include "platform/text/utf8.h"

namespace platform::text {

// Appends `c` (a valid scalar value) as one code unit, or a surrogate pair
// beyond U+FFFF.
void append_utf16(std::u16string& out, char32_t c);

std::u16string utf8_to_utf16(std::string_view utf8, Malformed mode = Malformed::Throw);

std::string utf16_to_utf8(std::u16string_view units);

// Code units stored as little-endian byte pairs (as wide strings are
// stored); an odd last byte is ignored.
std::string utf16le_to_utf8(std::string_view bytes);

}  // namespace platform::text

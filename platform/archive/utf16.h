#pragma once
// UTF-16 (little-endian units, as wide strings are stored) to UTF-8.

#include <string>
#include <string_view>

namespace platform::archive {

// A surrogate without its partner becomes "?", as the system's own
// conversion to a multibyte code page does. An odd last byte is ignored.
std::string utf16le_to_utf8(std::string_view bytes);

}  // namespace platform::archive

#pragma once
// Runs Debian's Python (/usr/bin/python3) as an independent oracle: its
// "cp932" codec and unicodedata module were written apart from this code.

#include <string>
#include <string_view>

namespace platform::text::testing {

// Python prelude defining encode(c): Python's cp932 encoding of the character
// c, except that where Python writes a NEC-selected IBM extension (lead byte
// 0xED or 0xEE) it gives the IBM extension (0xFA-0xFC) that Python decodes to
// the same character, the form Windows writes. Raises UnicodeEncodeError like
// str.encode.
inline constexpr char kMicrosoftCp932Encoder[] = R"(
import sys
_ibm = {}
for _lead in (0xFA, 0xFB, 0xFC):
    for _trail in range(0x40, 0xFD):
        try:
            _ibm.setdefault(bytes([_lead, _trail]).decode('cp932'), bytes([_lead, _trail]))
        except UnicodeDecodeError:
            pass
def encode(c):
    b = c.encode('cp932')
    return _ibm[c] if b[0] in (0xED, 0xEE) else b
)";

// Runs `script` with `input` on standard input and returns standard output.
// Throws std::runtime_error when Python cannot be run or exits with an error.
std::string run_python(std::string_view script, std::string_view input = {});

// Hex digits of the bytes of `s` ("" for an empty string) and back.
std::string to_hex(std::string_view s);
std::string from_hex(std::string_view hex);

}  // namespace platform::text::testing

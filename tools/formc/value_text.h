#pragma once
// Values of the text form: integers (decimal, or 0x hexadecimal), colours
// (printed 0x00BBGGRR), byte strings as hexadecimal, texts checked against
// code page 932. Parsing raises FormError with a plain reason; the caller
// adds where.

#include <cstdint>
#include <string>
#include <string_view>

namespace formc {

// An integer of the given range; accepts an optional "-" before decimal
// digits and "0x" before hexadecimal ones (a hexadecimal value of a signed
// 32-bit member may use the whole 32 bits, as colours do).
std::int64_t ParseInteger(std::string_view text, std::int64_t min, std::int64_t max);
std::string IntegerText(std::int64_t value);
std::string ColorText(std::uint32_t value);

// Two hexadecimal digits per byte; whitespace between digits is ignored.
std::string ParseHex(std::string_view text);
std::string HexText(std::string_view bytes);

// A text the form can store: valid UTF-8 with a code-page-932 form for
// every character.
void CheckStorableText(std::string_view utf8);

// Bytes that read back unchanged as text: they convert from code page 932
// and back to the same bytes, and hold no control characters.
bool IsPlainText(std::string_view cp932);

}  // namespace formc

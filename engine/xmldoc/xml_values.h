#pragma once
// Values of the XML interchange document: element text turned into the
// numbers, flags, colours and times the engine keeps. No text is refused;
// what is not a number reads as the C library's atoi reads it (often 0).

#include <cstdint>
#include <string_view>

namespace fv {

// atoi: leading blanks, a sign, decimal digits up to the first other
// character; saturated into 32 bits.
std::int32_t XmlInt(std::string_view text);
// atoi truncated to 16 and 8 bits.
std::int16_t XmlShort(std::string_view text);
std::uint8_t XmlByte(std::string_view text);
// "TRUE" in any letter case, exactly; anything else is false.
bool XmlBool(std::string_view text);
// Bit n of the number the text holds.
bool XmlFlagBit(std::string_view text, int bit);

// Eight hexadecimal digits AARRGGBB, the first worth 16^7; a character that
// is no digit counts as 0 but keeps its place, missing digits are 0 and
// digits beyond the eighth are dropped. The alpha byte is dropped: the
// answer is the engine's colour 0x00BBGGRR.
std::uint32_t XmlColor(std::string_view text);

// "YYYY-MM-DD hh:mm:ss.mmm" (fields taken by position, separators not
// looked at) as milliseconds since 1970-01-01 UTC, the calendar time being
// local time. A field out of range gives the milliseconds field alone; a
// text shorter than 23 characters, or a time before 1970, gives 0. The
// first hours of 1 January 1970 (up to 09:59) are read as universal time.
std::int64_t XmlTimestamp(std::string_view text);

}  // namespace fv

#pragma once
// The small conversions of host values that the automation objects share:
// telling an item name from an index, and turning a Variant into a number,
// a text, a display text or bytes.

#include <cstdint>
#include <string>

#include "engine/model/core/byte_buffer.h"
#include "platform/automation/variant.h"

namespace fv {

// A collection index is a name when it is a string (or a kind that reads as
// one) that is empty or holds anything but the digits 0-9; a number, or a
// string of digits only, is a position.
bool VariantIsItemName(const platform::automation::Variant& value);

// The value as a 32-bit integer; a value that does not convert raises the
// automation error of the conversion (DISP_E_TYPEMISMATCH, DISP_E_OVERFLOW).
std::int32_t VariantToLong(const platform::automation::Variant& value);

// The value as a text (UTF-8); raises as VariantToLong.
std::string VariantToString(const platform::automation::Variant& value);

// The text a field shows for a value: without `exact`, a double or a date
// is written in fixed notation with as many digits as the value needs to
// read back the same (2.5 -> "2.5", 3.0 -> "3", 0.1 -> "0.1"); anything
// else as VariantToString. Then the text as code page 932 prints it
// (platform/text/cp932_print.h): a text with characters beyond the code
// page is printed with stand-ins, never refused for them.
std::string VariantToText(const platform::automation::Variant& value, bool exact);

// The bytes of a value: a string's code-page-932 bytes, or a copy of a
// one-dimensional byte array. False (and `out` untouched) for any other
// kind, a text that code page 932 cannot hold, or any other failure.
bool VariantToBytes(CByteBuffer& out, const platform::automation::Variant& value);
// The same, but a plain string (VT_BSTR exactly) always takes the string
// road; everything else goes to VariantToBytes.
bool VariantToBytesStrict(CByteBuffer& out, const platform::automation::Variant& value);

}  // namespace fv

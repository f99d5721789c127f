#pragma once
// The shared value routines through which every screen moves values between
// its input controls, database fields and the data layer: blank tests,
// conversions to numbers, money and text, nulls for optional columns, phone
// numbers.
//
// Numbers: a text is numeric when, trimmed, it reads as a decimal number with
// an optional sign, thousands separators in its whole part, a fraction and an
// exponent ("1,234", "-5", "2.5", "1e3"). The leading number of a text is
// its longest beginning that reads as a number without separators, so "1,234"
// gives 1. Halves round to the even neighbour. Whole numbers are 64-bit, so
// slip and invoice numbers of every shop fit; a value beyond that range
// raises std::overflow_error. Money taken from a screen is held to the
// narrower range of money_range.h.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/core/values/value.h"

namespace orvane {

// The text without leading and trailing half-width spaces.
std::string Trim_Text(std::string_view text);

// The numeric test of the routines below: numbers, booleans and empty are
// numeric; Null and dates are not; a text when it reads as a number.
bool Is_Numeric(const Value& v);

// The leading number of a text; 0 when it has none.
double Leading_Number(std::string_view text);

// True for Null, empty, and a text that is empty once trimmed. A number,
// including 0, is never blank.
bool Is_Blank(const Value& v);

// The default when the value is blank; otherwise the trimmed text of the
// value (a number or a date comes back as its text).
Value Null_Conv(const Value& v, const Value& default_value);

// 0 when blank or not numeric; otherwise the leading number of its text,
// rounded half to even (2.5 gives 2, "1,234" gives 1).
std::int64_t To_Long(const Value& v);

// 0 when blank or not numeric; otherwise the value in whole yen (thousands
// separators accepted, a fraction rounded half to even): "1,234" gives 1234.
Currency To_Currency(const Value& v);

// "" when blank or not numeric; otherwise the text of To_Currency ("1,234"
// gives "1234", 0 gives "0").
std::string Currency_Text(const Value& v);

// Null when not numeric or equal to 0; otherwise the value unchanged.
Value Zero_To_Null(const Value& v);

// "" when not numeric or equal to 0; otherwise the value's text.
std::string Num_Text(const Value& v);

// Null when the value's trimmed text is empty; otherwise the value unchanged.
Value Blank_To_Null(const Value& v);

// "" for 0; otherwise the amount with thousands separators ("1,234,567",
// "-1,234").
std::string Kingaku_Format(Currency amount);

// 0 for 1, and 1 for anything else.
int Flag_Invert(int flag);

// Three phone-number parts joined with hyphens, by which parts are present:
// all three "a-b-c"; b and c "b-c"; only c "c"; a and c "a- -c"; a and b
// "a-b-"; anything else "".
std::string Tel_Join(const Value& first, const Value& second, const Value& third);

}  // namespace orvane

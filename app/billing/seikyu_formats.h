#pragma once
// The display masks of the invoice forms, applied to the values the print
// routines write: numbers with and without thousands commas, zero shown or
// left out, dates as "mm/dd" and as the closing-date line, and the postal
// code behind its mark.

#include <optional>
#include <string>

#include "app/core/values/value.h"

namespace orvane {

// "#": the whole number without separators; zero and a blank value give "".
std::string Format_Digits(const Value& v);

// "#,##0": commas every three digits, "0" for zero, a leading minus sign.
std::string Format_Amount(Currency amount);
// "#,###": the same, with zero left out ("").
std::string Format_Amount_Blank(Currency amount);

// The whole amount of a stored value (a blank or missing one is nothing).
std::optional<Currency> Amount_Of(const Value& v);

// "mm/dd" of a stored date ("" when it is no date).
std::string Format_Mmdd(const Value& date);

// "( yyyy年mm月dd日締切 )": 31 May 2004 gives "( 2004年05月31日締切 )".
std::string Format_Shime(const Date& date);

// "〒@@@@@@@": the mark, then the text in seven character places filled
// from the right; a longer text follows the mark whole.
std::string Format_Post(const std::string& text);

}  // namespace orvane

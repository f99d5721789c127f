#pragma once
// How the slip screens show the values of a stored slip: a name text
// trimmed ("" for Null or blank), a code "" for 0, a plain value as it is,
// amounts "#,##0" (0 shows "0") or "#,###" (0 shows ""), and dates.

#include <optional>
#include <string>

#include "app/core/values/value.h"

namespace orvane {

std::string Stored_Name_Text(const Value& v);
std::string Stored_Code_Text(const Value& v);
std::string Stored_Plain_Text(const Value& v);
std::string Stored_Amount_0(const Value& v);
std::string Stored_Amount(const Value& v);
// The date of a stored date text; nothing for Null or a text that is no date.
std::optional<Date> Stored_Date(const Value& v);
// "yy/mm/dd", "" without a date.
std::string Stored_Short_Date(const Value& v);
// "yyyy年m月d日", "" without a date.
std::string Stored_Long_Date(const Value& v);

}  // namespace orvane

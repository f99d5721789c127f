#pragma once
// Dates typed in three fields (year, month, day), dates for the database,
// and today's date from the program's clock.

#include <optional>
#include <string>

#include "app/core/values/value.h"

namespace orvane {

// Today, from the program's one clock.
Date Today();

// The date as the database files keep it ('YYYY-MM-DD'), to be bound as a
// statement parameter: 1 April 2009 gives "2009-04-01".
std::string Date_Sql(const Date& d);

// The month of `d` as the screens and lists name it: "2009年4月分".
std::string Month_Text(const Date& d);

// The date built from year, month and day with the calendar's carry-over
// (month 13 is January of the next year, 31 April is 1 May, day 0 the last
// day of the month before). A year or month that is not numeric is taken
// from today; a year below 100 is 20yy. Null (nullopt) when the day is not
// numeric, or when the date lies outside the years 100 to 9999.
std::optional<Date> Date_Make(const Value& year, const Value& month, const Value& day);

// Checks three typed fields, the year always as two digits (20yy):
// 1 a valid date, 2 not numeric or no such date (30 February, month 13,
// day 0), 3 a year after next year, 4 all three blank. The year is tested
// before month and day: 3 does not say that the date exists.
int Date_Check(const Value& year, const Value& month, const Value& day);

// The message for Date_Check's result 3.
inline constexpr const char* Date_Year_Message = "年は西暦の下２桁を指定します。";

// The day the three typed fields name, read as Date_Check reads them (the
// year as 20yy), when it is a real calendar day: no carry-over, so 30
// February, month 13 or day 0 give nothing, as does a field that is blank
// or not numeric. The year's range is not looked at.
std::optional<Date> Calendar_Date(const Value& year, const Value& month, const Value& day);

}  // namespace orvane

#pragma once
// Calendar months of the month-end close: a date moved by whole months
// (the day kept, clamped to the length of the target month) and the
// "yyyymm" text that marks a month in the customer rows.

#include <string>

#include "app/core/values/value.h"

namespace orvane {

// `d` moved by `months` months: 31 March + 1 month is 30 April.
Date Add_Months(const Date& d, int months);

// The first day of the month of `d`.
Date First_Of_Month(const Date& d);

// "200904" for any day of April 2009.
std::string Yyyymm_Text(const Date& d);

// "2009-04" for any day of April 2009: the beginning of the stored date text
// of every day of that month, for comparing months inside statements.
std::string Month_Db_Text(const Date& d);

}  // namespace orvane

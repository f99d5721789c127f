#pragma once
// Codes and dates in the forms the relay site takes: codes with leading
// zeros ("005"), dates as "yyyy/mm/dd".

#include <string>

#include "app/core/values/value.h"

namespace orvane {

// A numeric value as a whole number of at least `digits` digits (5 with 3
// digits is "005", 1234 stays "1234", -5 is "-005"); a text that is no
// number as it stands; "" for Null or blank.
std::string Jftd_Code_Text(const Value& v, int digits);

// A stored date ("2010-03-15", also with a time after it) as "2010/03/15";
// "" for Null, blank or a text that is no date.
std::string Jftd_Date_Text(const Value& v);

}  // namespace orvane

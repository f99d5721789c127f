#pragma once
// The wished delivery dates of the relay order screen: read from what was
// typed or picked, and shown again as "yy/MM/dd".

#include <optional>
#include <string>
#include <string_view>

#include "app/core/values/value.h"

namespace orvane::relay {

// Year, month and day separated by "/" or "-": a year of one or two digits
// is 20yy, a four-digit year stands as it is. Nothing for any other text or
// a day that the calendar lacks (30 February).
std::optional<Date> J_Date_Read(std::string_view text);

// "yy/MM/dd" with leading zeros: 3 May 2024 gives "24/05/03".
std::string J_Date_Text(const Date& date);

// What a wished-date field shows after it is left: its date as "yy/MM/dd",
// or a blank text when it holds no date.
std::string J_Wish_Date_Normalize(std::string_view text);

// The day one calendar month before, its day clamped to the month's last.
Date J_Month_Back(const Date& date);

}  // namespace orvane::relay

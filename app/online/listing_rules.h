#pragma once
// How an entry of the update server's listing is judged against what is
// installed: names and kinds compared without case, and dates that a
// year-less listing line may have put in the future moved back a year.

#include <optional>
#include <string>

#include "platform/clock/clock.h"

namespace orvane {

// The name as compared: lower case ("ORVANE.EXE" -> "orvane.exe").
std::string listing_name(const std::string& name);
// The kind: the last three characters in lower case ("Form.FVF" -> "fvf");
// the whole name when it is shorter.
std::string listing_kind(const std::string& name);

// The entry's date from its date text; a date later than `now` is one
// calendar year earlier (29 February becomes 28 February), as a listing
// line without a year gives this year. Nothing for a text that is no date,
// nor for one still more than a day ahead of `now` after that: a server
// clock gone wrong, whose date taken into VER would hold back every later
// dictionary.
std::optional<platform::clock::DateTime> listing_date(const std::string& date_text,
                                                      const platform::clock::DateTime& now);

// Whether `t` lies more than one day after `now`: no date a server or an
// update can rightly have given.
bool beyond_tomorrow(const platform::clock::DateTime& t, const platform::clock::DateTime& now);

// Newer means strictly later; the same time is not newer.
bool is_newer(const platform::clock::DateTime& entry, const platform::clock::DateTime& local);

}  // namespace orvane

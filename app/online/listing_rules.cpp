/*
 * Judges server listing entries against local files. Names and kinds are lowered byte by byte, and
 * dates are parsed by platform::clock and moved back a year when they lie ahead of now. Times are
 * compared field by field, from year down to second.
 */
#include "app/online/listing_rules.h"

#include <cctype>
#include <chrono>
#include <tuple>

namespace orvane {
namespace {

// The tuples compare lexicographically, so the year decides first and the seconds last: 2024-03-01
// 00:00:00 is newer than 2024-02-29 23:59:59.
auto key(const platform::clock::DateTime& t) { return std::tie(t.year, t.month, t.day, t.hour, t.minute, t.second); }

}  // namespace

std::string listing_name(const std::string& name) {
    std::string lowered = name;
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

std::string listing_kind(const std::string& name) {
    const std::string lowered = listing_name(name);
    return lowered.size() <= 3 ? lowered : lowered.substr(lowered.size() - 3);
}

std::optional<platform::clock::DateTime> listing_date(const std::string& date_text,
                                                      const platform::clock::DateTime& now) {
    std::optional<platform::clock::DateTime> date = platform::clock::parse(date_text);
    if (date && is_newer(*date, now)) {
        date->year -= 1;
        if (date->month == 2 && date->day == 29) date->day = 28;
    }
    if (date && beyond_tomorrow(*date, now)) return std::nullopt;
    return date;
}

bool beyond_tomorrow(const platform::clock::DateTime& t, const platform::clock::DateTime& now) {
    platform::clock::DateTime tomorrow = now;
    // Going through sys_days carries over month and year ends, so 31 December gives 1 January of
    // the next year; the time of day stays that of now.
    const std::chrono::year_month_day next{std::chrono::sys_days(now.date()) + std::chrono::days(1)};
    tomorrow.year = static_cast<int>(next.year());
    tomorrow.month = static_cast<int>(static_cast<unsigned>(next.month()));
    tomorrow.day = static_cast<int>(static_cast<unsigned>(next.day()));
    return is_newer(t, tomorrow);
}

bool is_newer(const platform::clock::DateTime& entry, const platform::clock::DateTime& local) {
    return key(entry) > key(local);
}

}  // namespace orvane

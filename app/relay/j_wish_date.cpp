/*
 * Reads typed dates into Date, writes them as two-digit-year text, and steps a date back one
 * month. J_Date_Read splits the trimmed text into digit runs. It uses the first separator's
 * position to tell a short year from a full one and leaves impossible days to the calendar check.
 * J_Wish_Date_Normalize chains reading and writing.
 */
#include "app/relay/j_wish_date.h"

#include <cstdio>
#include <vector>

#include "app/core/values/value_routines.h"

namespace orvane::relay {

namespace {

// The digit runs of the text, split at "/" or "-"; empty when another
// character appears or a run is empty or too long.
std::vector<int> date_parts(std::string_view text) {
    std::vector<int> parts;
    int value = 0, digits = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            // Runs of more than 4 digits are refused, which keeps `value` far from overflowing.
            if (++digits > 4) return {};
            value = value * 10 + (c - '0');
        } else if (c == '/' || c == '-') {
            if (digits == 0) return {};
            parts.push_back(value);
            value = digits = 0;
        } else {
            return {};
        }
    }
    if (digits == 0) return {};
    parts.push_back(value);
    return parts;
}

}  // namespace

std::optional<Date> J_Date_Read(std::string_view text) {
    const std::string trimmed = Trim_Text(text);
    const std::vector<int> parts = date_parts(trimmed);
    if (parts.size() != 3) return std::nullopt;
    // The first separator's index is the year's digit count. "24/5/3" gives 2, so the year is
    // 2024; "2024-05-03" gives 4; a three-digit year is refused.
    const std::size_t year_digits = trimmed.find_first_of("/-");
    if (year_digits != 1 && year_digits != 2 && year_digits != 4) return std::nullopt;
    const int year = year_digits == 4 ? parts[0] : 2000 + parts[0];
    // A month or day of 0 passes here but fails date.ok().
    if (parts[1] > 12 || parts[2] > 31) return std::nullopt;
    const Date date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(parts[1])},
                    std::chrono::day{static_cast<unsigned>(parts[2])}};
    if (!date.ok()) return std::nullopt;
    return date;
}

std::string J_Date_Text(const Date& date) {
    char buf[16];
    // The year is taken modulo 100, so 2024 is written as "24".
    std::snprintf(buf, sizeof buf, "%02d/%02u/%02u", static_cast<int>(date.year()) % 100,
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return buf;
}

std::string J_Wish_Date_Normalize(std::string_view text) {
    const auto date = J_Date_Read(text);
    return date ? J_Date_Text(*date) : std::string();
}

Date J_Month_Back(const Date& date) {
    // Subtracting a month from a year_month crosses years: January 2024 becomes December 2023.
    const std::chrono::year_month ym = date.year() / date.month() - std::chrono::months{1};
    const std::chrono::day last = (ym / std::chrono::last).day();
    // The day is clamped to the month's last: 31 March 2024 becomes 29 February 2024.
    return ym / (date.day() < last ? date.day() : last);
}

}  // namespace orvane::relay

#pragma once
// The program's one source of "now". Everything that depends on today's date
// (numbering by month, closing days, due dates, backups) reads it here, so a
// test can set the date and time.
//
// A child process started by a test inherits a set time through the
// environment variable ORVANE_NOW ("YYYY-MM-DD HH:MM:SS").

#include <chrono>
#include <optional>
#include <string>

namespace platform::clock {

// Local calendar date and time, to the second.
struct DateTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;

    std::chrono::year_month_day date() const;
    bool operator==(const DateTime&) const = default;
};

// The current local date and time (or the one a test set).
DateTime now();
std::chrono::year_month_day today();

// Fixes "now" for this process (nullopt: back to the real clock).
void set_now(std::optional<DateTime> fixed);

// "YYYY-MM-DD HH:MM:SS" and back; nullopt for text that is not a valid time.
std::string format(const DateTime& t);
std::optional<DateTime> parse(const std::string& text);

}  // namespace platform::clock

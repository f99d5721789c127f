/*
 * Supplies the current local date and time from three sources, checked in order on every call: a
 * value fixed in this process by set_now, then the environment variable if it parses, then the
 * system clock. The mutex guards only the fixed value; the environment is read again on each call,
 * and text that fails parse() falls back to the system time. format and parse convert between a
 * DateTime and its text form.
 */
#include "platform/clock/clock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

namespace platform::clock {
namespace {

std::mutex g_mutex;
std::optional<DateTime> g_fixed;

DateTime from_system() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0, hence the offsets.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace

std::chrono::year_month_day DateTime::date() const {
    return std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
           std::chrono::day{static_cast<unsigned>(day)};
}

DateTime now() {
    {
        std::lock_guard<std::mutex> guard(g_mutex);
        if (g_fixed) return *g_fixed;
    }
    if (const char* env = std::getenv("ORVANE_NOW"))
        if (std::optional<DateTime> t = parse(env)) return *t;
    return from_system();
}

std::chrono::year_month_day today() { return now().date(); }

void set_now(std::optional<DateTime> fixed) {
    std::lock_guard<std::mutex> guard(g_mutex);
    g_fixed = fixed;
}

std::string format(const DateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

std::optional<DateTime> parse(const std::string& text) {
    DateTime t;
    char tail = 0;
    int n = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                        &t.second, &tail);
    // A trailing character makes the first scan return 7. The date-only scan then reads the space
    // into tail and returns 4, so "2024-01-01 10:00:00x" is rejected.
    if (n != 6) {
        // A date alone means midnight.
        t = {};
        // t was reset above because the first scan may already have filled a time field:
        // "2024-01-01 10" sets hour 10 before failing.
        if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &t.year, &t.month, &t.day, &tail) != 3) return std::nullopt;
    }
    // year_month_day::ok rejects impossible days such as 2023-02-29, and sscanf's %d does not
    // bound the time fields, so they are checked here.
    if (!t.date().ok() || t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
        return std::nullopt;
    return t;
}

}  // namespace platform::clock

/*
 * Converts between doubles and the Currency integer, and between calendar parts and the automation
 * date. Both date directions use a proleptic Gregorian day count from 1970-01-01, offset by the
 * day number of 1899-12-30. date_from_parts also runs the count backwards to reject days a month
 * lacks.
 */
#include "platform/automation/currency_date.h"

#include <cmath>

namespace platform::automation {

namespace {

constexpr double kMinDate = -657434.0;         // 100-01-01
constexpr double kMaxDate = 2958465.99999999;  // 9999-12-31 23:59:59

// Days from 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
    // Treating January and February as the end of the previous year puts any leap day last, so the
    // day-of-year formula needs no leap test.
    y -= m <= 2;
    // Floor division: year -1 falls in era -1, where plain division would give 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: March 1 is 0, and January 1 is (153*10+2)/5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civil_from_days(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

const std::int64_t kEpochDays = days_from_civil(1899, 12, 30);

}  // namespace

std::optional<Currency> currency_from_double(double value) {
    const double scaled = std::nearbyint(value * 10000.0);  // the default rounding mode is half to even
    // Besides NaN and infinities, products the cast to std::int64_t could not hold are refused; a
    // product of 12344.5 rounds to 12344, and 12345.5 to 12346.
    if (!std::isfinite(scaled) || scaled < -9.2233720368547758e18 || scaled >= 9.2233720368547758e18) {
        return std::nullopt;
    }
    return Currency{static_cast<std::int64_t>(scaled)};
}

double currency_to_double(Currency value) { return static_cast<double>(value.value) / 10000.0; }

std::optional<double> date_from_parts(const DateParts& p) {
    // Only the day's lower bound is checked here; a day past the end of its month is caught by the
    // round trip below.
    if (p.year < 100 || p.year > 9999 || p.month < 1 || p.month > 12 || p.day < 1) return std::nullopt;
    if (p.hour < 0 || p.hour > 23 || p.minute < 0 || p.minute > 59 || p.second < 0 || p.second > 59) {
        return std::nullopt;
    }
    int y = 0, m = 0, d = 0;
    const std::int64_t days = days_from_civil(p.year, p.month, p.day);
    civil_from_days(days, y, m, d);
    if (d != p.day || m != p.month) return std::nullopt;  // 2月30日 and the like
    const double serial = static_cast<double>(days - kEpochDays);
    const double time = (p.hour * 3600.0 + p.minute * 60.0 + p.second) / 86400.0;
    // Before the epoch the time is subtracted: 1899-12-29 06:00 is -1 - 0.25 = -1.25, while
    // 1900-01-01 12:00 is 2 + 0.5 = 2.5.
    return serial < 0 ? serial - time : serial + time;
}

std::optional<DateParts> date_to_parts(double date) {
    if (!std::isfinite(date) || date < kMinDate || date > kMaxDate) return std::nullopt;
    double whole = std::trunc(date);
    // The fraction's magnitude is used, so -1.25 reads as day -1 at 21600 seconds, which is 06:00.
    std::int64_t seconds = std::llround(std::fabs(date - whole) * 86400.0);
    if (seconds >= 86400) {  // rounding reached the next day
        seconds -= 86400;
        whole += date < 0 ? -1 : 1;
    }
    DateParts parts;
    civil_from_days(static_cast<std::int64_t>(whole) + kEpochDays, parts.year, parts.month, parts.day);
    parts.hour = static_cast<int>(seconds / 3600);
    parts.minute = static_cast<int>(seconds / 60 % 60);
    parts.second = static_cast<int>(seconds % 60);
    return parts;
}

}  // namespace platform::automation

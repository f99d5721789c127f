/*
 * Reads dates typed as separate year, month and day values. rounded_leading takes each field's
 * leading number, and build_date joins the three with calendar carry-over and rejects years
 * outside 100 to 9999. Date_Make fills a missing year or month from today, while Calendar_Date and
 * Date_Check add 2000 to the year and reject any carry-over.
 */
#include "app/core/values/date_routines.h"

#include <cmath>

#include "app/core/values/value_routines.h"
#include "platform/clock/clock.h"

namespace orvane {

namespace {

using namespace std::chrono;

// The calendar's range of years; beyond it a typed date is no date.
constexpr std::int64_t kFirstYear = 100;
constexpr std::int64_t kLastYear = 9999;

// The leading number of the value's text, rounded half to even; nothing
// when it is too large to be part of a date.
std::optional<std::int64_t> rounded_leading(const Value& v, double offset = 0) {
    // Rounds half to even under the default rounding mode: 2.5 gives 2.
    const double r = std::nearbyint(Leading_Number(Value_Text(v)) + offset);
    if (!(std::fabs(r) < 1e15)) return std::nullopt;
    return static_cast<std::int64_t>(r);
}

// Division rounding toward negative infinity: floor_div(-1, 12) is -1 where plain division gives
// 0, so month 0 carries back one year.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Year, month and day with carry-over, or nothing outside the calendar.
std::optional<Date> build_date(std::int64_t y, std::int64_t m, std::int64_t d) {
    const std::int64_t year_carry = floor_div(m - 1, 12);
    const std::int64_t y2 = y + year_carry;
    // Month 0 gives a carry of -1 and month 12 of the year before; month 13 gives a carry of 1 and
    // January.
    const std::int64_t m2 = m - 1 - year_carry * 12 + 1;
    // One year of slack on each side lets day offsets bring a date back into range; the result's
    // year is checked exactly below.
    if (y2 < kFirstYear - 1 || y2 > kLastYear + 1) return std::nullopt;
    // Days beyond some thousand years leave the calendar whatever the month.
    if (d < -4'000'000 || d > 4'000'000) return std::nullopt;
    const sys_days first{year(static_cast<int>(y2)) / month(static_cast<unsigned>(m2)) / 1};
    // Day d lies d - 1 days after the first: 31 April gives 1 May, and day 0 gives the last day of
    // the month before.
    const Date result{first + days(d - 1)};
    const int result_year = static_cast<int>(result.year());
    if (result_year < kFirstYear || result_year > kLastYear) return std::nullopt;
    return result;
}

}  // namespace

Date Today() { return platform::clock::today(); }

std::string Date_Sql(const Date& d) { return Date_Db_Text(d); }

std::optional<Date> Date_Make(const Value& year_value, const Value& month_value, const Value& day_value) {
    if (!Is_Numeric(day_value) || Is_Blank(day_value)) return std::nullopt;
    const Date today = Today();
    std::optional<std::int64_t> y = static_cast<int>(today.year());
    std::optional<std::int64_t> m = static_cast<unsigned>(today.month());
    if (Is_Numeric(year_value) && !Is_Blank(year_value)) y = rounded_leading(year_value);
    if (Is_Numeric(month_value) && !Is_Blank(month_value)) m = rounded_leading(month_value);
    const std::optional<std::int64_t> d = rounded_leading(day_value);
    if (!y || !m || !d) return std::nullopt;
    if (*y < 100) *y += 2000;
    return build_date(*y, *m, *d);
}

std::string Month_Text(const Date& d) {
    return std::to_string(static_cast<int>(d.year())) + "年" + std::to_string(static_cast<unsigned>(d.month())) +
           "月分";
}

std::optional<Date> Calendar_Date(const Value& year_value, const Value& month_value, const Value& day_value) {
    for (const Value* v : {&year_value, &month_value, &day_value})
        if (Is_Blank(*v) || !Is_Numeric(*v)) return std::nullopt;
    // The offset is added before rounding, so "9" reads as 2009 and a typed "2009" as 4009.
    const std::optional<std::int64_t> y = rounded_leading(year_value, 2000);
    const std::optional<std::int64_t> m = rounded_leading(month_value);
    const std::optional<std::int64_t> d = rounded_leading(day_value);
    if (!y || !m || !d) return std::nullopt;
    const std::optional<Date> built = build_date(*y, *m, *d);
    if (!built) return std::nullopt;
    // A date survives only when its parts come back unchanged, so 30 February, rolled into March,
    // is refused.
    const bool same = static_cast<int>(built->year()) == *y && static_cast<unsigned>(built->month()) == *m &&
                      static_cast<unsigned>(built->day()) == *d;
    return same ? built : std::nullopt;
}

int Date_Check(const Value& year_value, const Value& month_value, const Value& day_value) {
    if (Is_Blank(year_value) && Is_Blank(month_value) && Is_Blank(day_value)) return 4;
    for (const Value* v : {&year_value, &month_value, &day_value})
        if (Is_Blank(*v) || !Is_Numeric(*v)) return 2;
    const std::optional<std::int64_t> y = rounded_leading(year_value, 2000);
    if (!y) return 2;
    // Read as 20yy: "11" typed in 2009 gives 2011, past 2010, so 3, whether or not the month and
    // day exist.
    if (*y > static_cast<int>(Today().year()) + 1) return 3;
    return Calendar_Date(year_value, month_value, day_value) ? 1 : 2;
}

}  // namespace orvane

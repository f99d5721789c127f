/*
 * Month arithmetic and month texts built on the chrono calendar.
 */
#include "app/receivables/month_dates.h"

#include <cstdio>

namespace orvane {

Date Add_Months(const Date& d, int months) {
    const Date moved = d + std::chrono::months(months);
    // Adding months can give a day past the end of the month, such as April 31, which ok()
    // rejects; that day is then clamped to the last.
    if (moved.ok()) return moved;
    return Date{moved.year() / moved.month() / std::chrono::last};
}

Date First_Of_Month(const Date& d) { return Date{d.year() / d.month() / std::chrono::day(1)}; }

std::string Yyyymm_Text(const Date& d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()));
    return text;
}

std::string Month_Db_Text(const Date& d) { return Date_Db_Text(First_Of_Month(d)).substr(0, 7); }

}  // namespace orvane

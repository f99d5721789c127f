// Calendar month steps of the month-end close.
#include <gtest/gtest.h>

#include "app/core/values/value.h"
#include "app/receivables/month_dates.h"

namespace {

using namespace orvane;

Date d(int y, unsigned m, unsigned day) {
    return Date{std::chrono::year(y), std::chrono::month(m), std::chrono::day(day)};
}

// The day is clamped to the target month's length: 31 Jan 2009 + 1 gives 28 Feb, 2008 gives 29
// Feb, and 31 Mar − 1 gives 28 Feb. Negative steps and steps past twelve carry into the year: Jan
// 2009 − 1 is Dec 2008, and Dec 2008 + 13 is Jan 2010.
TEST(MonthDates, MonthsAreAddedKeepingTheDayClampedToTheTargetMonth) {
    struct Case {
        Date from;
        int months;
        Date to;
    } cases[] = {
        {d(2009, 3, 1), 1, d(2009, 4, 1)},   {d(2009, 3, 1), 2, d(2009, 5, 1)},   {d(2009, 5, 1), -3, d(2009, 2, 1)},
        {d(2009, 1, 31), 1, d(2009, 2, 28)}, {d(2008, 1, 31), 1, d(2008, 2, 29)}, {d(2009, 3, 31), -1, d(2009, 2, 28)},
        {d(2009, 1, 1), -1, d(2008, 12, 1)}, {d(2008, 12, 1), 13, d(2010, 1, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Add_Months(c.from, c.months), c.to) << Date_Db_Text(c.from) << " " << c.months;
}

// Yyyymm_Text has no separator and Month_Db_Text has a hyphen, and both drop the day.
// First_Of_Month keeps the year and month and sets the day to 1.
TEST(MonthDates, MonthTexts) {
    EXPECT_EQ(Yyyymm_Text(d(2009, 4, 30)), "200904");
    EXPECT_EQ(Yyyymm_Text(d(2010, 12, 1)), "201012");
    EXPECT_EQ(Month_Db_Text(d(2009, 4, 30)), "2009-04");
    EXPECT_EQ(First_Of_Month(d(2009, 2, 28)), d(2009, 2, 1));
}

}  // namespace

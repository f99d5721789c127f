// Date_Check, Calendar_Date and Date_Make against Python's datetime on a
// table of typed fields, with today fixed through the program's clock.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/core/values/date_routines.h"
#include "platform/clock/clock.h"
#include "testsupport/testsupport.h"

namespace {

using namespace orvane;
using std::string;
using namespace std::chrono;

// Fixture that pins the program's clock to 2010-06-15 10:00 before each test, so the routines see
// 2010 as the current year, the same CURRENT_YEAR the Python oracle uses. TearDown passes nullopt
// to clear the fixed time, so no later test inherits it.
class DateRoutines : public ::testing::Test {
protected:
    void SetUp() override { platform::clock::set_now(platform::clock::DateTime{2010, 6, 15, 10, 0, 0}); }
    void TearDown() override { platform::clock::set_now(std::nullopt); }
};

// For "year month day" (whole numbers as typed), prints Date_Check's code,
// the day the fields name when it exists (20yy, any year; "-" for none) and
// Date_Make's date ("-" for none), by the calendar of datetime.
const char* const kOracle = R"(
import sys, datetime
CURRENT_YEAR = 2010
def check(y, m, d):
    y += 2000
    if y > CURRENT_YEAR + 1:
        return 3
    try:
        datetime.date(y, m, d)
        return 1
    except ValueError:
        return 2
def real(y, m, d):
    try:
        return datetime.date(y + 2000, m, d).isoformat()
    except ValueError:
        return '-'
def make(y, m, d):
    if y < 100:
        y += 2000
    y2, m2 = y + (m - 1) // 12, (m - 1) % 12 + 1
    try:
        return (datetime.date(y2, m2, 1) + datetime.timedelta(days=d - 1)).isoformat()
    except (ValueError, OverflowError):
        return '-'
for line in sys.stdin:
    y, m, d = map(int, line.split())
    print(check(y, m, d), real(y, m, d), make(y, m, d))
)";

// Crosses 10 years, 9 months and 10 days into 900 triples around the edges: leading-zero years, a
// four-digit year, months 0, 13, 25 and -1, and days 0, past a month's end, negative and past a
// year's length.
TEST_F(DateRoutines, AgreeWithPythonsCalendar) {
    const std::vector<string> years = {"0", "8", "08", "9", "09", "10", "11", "12", "2009", "99"};
    const std::vector<string> months = {"0", "1", "2", "3", "12", "13", "14", "-1", "25"};
    const std::vector<string> days = {"0", "1", "28", "29", "30", "31", "32", "-1", "60", "366"};
    // Writes one line per triple in loop order, so the oracle's n-th output line answers the n-th
    // triple of the identically ordered loop below.
    string input;
    for (const string& y : years)
        for (const string& m : months)
            for (const string& d : days) input += y + ' ' + m + ' ' + d + '\n';
    // The script reads the triples from standard input. A non-zero exit means there are no answers
    // to compare, so the test stops here.
    const auto oracle = testsupport::run_python(kOracle, {}, input);
    ASSERT_EQ(oracle.exit_code, 0);
    std::istringstream out(oracle.out);
    for (const string& y : years)
        for (const string& m : months)
            for (const string& d : days) {
                int code = 0;
                string real, made;
                // Stops at the first missing or unparsable oracle line rather than comparing the
                // remaining triples against nothing.
                ASSERT_TRUE(out >> code >> real >> made);
                EXPECT_EQ(Date_Check(y, m, d), code) << y << " " << m << " " << d;
                const std::optional<Date> day = Calendar_Date(y, m, d);
                // Date_Sql gives yyyy-mm-dd, the same form as isoformat, so the two strings
                // compare directly.
                EXPECT_EQ(day ? Date_Sql(*day) : "-", real) << y << " " << m << " " << d;
                // Date_Make rolls over instead of refusing. Month -1 of year 10 goes to November
                // 2009, because (m-1)//12 = -1 and (m-1)%12+1 = 11. Day 0 gives the last day of
                // the month before.
                const std::optional<Date> date = Date_Make(y, m, d);
                EXPECT_EQ(date ? Date_Sql(*date) : "-", made) << y << " " << m << " " << d;
            }
}

TEST_F(DateRoutines, DateCheckCases) {
    EXPECT_EQ(Date_Check(string("09"), string("2"), string("29")), 2);  // 2009 is no leap year
    EXPECT_EQ(Date_Check(string("08"), string("2"), string("29")), 1);
    // Fields that are blank, whitespace or Null give 4, a code of their own rather than 2.
    EXPECT_EQ(Date_Check(string(""), string(" "), Null{}), 4);
    EXPECT_EQ(Date_Check(string("2009"), string("4"), string("1")), 3);  // the year is always two digits
    EXPECT_EQ(Date_Check(string("11"), string("12"), string("31")), 1);  // next year is still accepted
    // 2012 is more than one year past the fixed 2010, so the date is refused by year.
    EXPECT_EQ(Date_Check(string("12"), string("1"), string("1")), 3);
    EXPECT_EQ(Date_Check(string("ab"), string("4"), string("1")), 2);
    EXPECT_EQ(Date_Check(string("09"), string(""), string("1")), 2);
    // A month too large for any integer gives 2 rather than failing to parse.
    EXPECT_EQ(Date_Check(string("09"), string("99999999999999999999"), string("1")), 2);
    EXPECT_EQ(Date_Check(string("9.6"), string("4"), string("1")), 1);  // rounds to 2010
}

// A real day that Date_Check refuses for its year is still a day; one that
// does not exist is none, whatever its year; so is a field left blank.
TEST_F(DateRoutines, CalendarDateCases) {
    // Calendar_Date ignores the year limit: 2027-02-28 exists, so it is returned although
    // Date_Check gives 3.
    EXPECT_EQ(Calendar_Date(string("27"), string("2"), string("28")), Date(year(2027), month(2), day(28)));
    EXPECT_EQ(Date_Check(string("27"), string("2"), string("28")), 3);
    EXPECT_EQ(Calendar_Date(string("27"), string("2"), string("30")), std::nullopt);
    EXPECT_EQ(Date_Check(string("27"), string("2"), string("30")), 3) << "the year is tested first";
    EXPECT_EQ(Calendar_Date(string("99"), string("13"), string("1")), std::nullopt);
    // A four-digit year still has 2000 added, which gives 4009.
    EXPECT_EQ(Calendar_Date(string("2009"), string("4"), string("1")), Date(year(4009), month(4), day(1)));
    EXPECT_EQ(Calendar_Date(string("10"), string(""), string("1")), std::nullopt);
    EXPECT_EQ(Calendar_Date(string("10"), string("4"), string("x")), std::nullopt);
    EXPECT_EQ(Calendar_Date(string("10"), string("4"), string("1e300")), std::nullopt);
}

TEST_F(DateRoutines, DateMakeCases) {
    // A blank year takes 2010 from the fixed clock.
    EXPECT_EQ(Date_Make(string(""), string("4"), string("1")), Date(year(2010), month(4), day(1)));
    // Year 9, month 13 rolls into January of the year after, 2010.
    EXPECT_EQ(Date_Make(string("9"), string("13"), string("1")), Date(year(2010), month(1), day(1)));
    EXPECT_EQ(Date_Make(string("10"), string("4"), string("31")), Date(year(2010), month(5), day(1)));
    // Day 0 of March is the last day of February, which is the 28th because 2010 is no leap year.
    EXPECT_EQ(Date_Make(string("10"), string("3"), string("0")), Date(year(2010), month(2), day(28)));
    // An unreadable year and month fall back to today's, June 2010, while the readable day is
    // kept. A blank or unreadable day, as in the next cases, gives no date.
    EXPECT_EQ(Date_Make(string("x"), string("y"), string("5")), Date(year(2010), month(6), day(5)));
    EXPECT_EQ(Date_Make(string("10"), string("4"), string("")), std::nullopt);
    EXPECT_EQ(Date_Make(string("10"), string("4"), string("z")), std::nullopt);
    // 8.5 gives 2008, a leap year, so February 29 exists and is kept.
    EXPECT_EQ(Date_Make(string("8.5"), string("2"), string("29")), Date(year(2008), month(2), day(29)));
    EXPECT_EQ(Date_Make(string("10"), string("4"), string("1e300")), std::nullopt);
    // An integer year of 100 or more is used as it stands. 2009 has no February 29, so the day
    // rolls to March 1.
    EXPECT_EQ(Date_Make(std::int64_t{2009}, std::int64_t{2}, std::int64_t{29}), Date(year(2009), month(3), day(1)));
}

TEST_F(DateRoutines, DateSqlIsTheStoredForm) {
    EXPECT_EQ(Date_Sql(Date(year(2009), month(4), day(1))), "2009-04-01");
    // Today reads the clock fixed by the fixture.
    EXPECT_EQ(Today(), Date(year(2010), month(6), day(15)));
}

}  // namespace

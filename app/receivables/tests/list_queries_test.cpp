// The statements of the receivables lists: every typed value a bound
// parameter, typed numbers read whole ("1,234" is 1234), a text that is no
// number matching nothing, LIKE patterns matching the user's text literally.
#include <gtest/gtest.h>

#include "app/receivables/mikaishu_list_query.h"
#include "app/receivables/nyukin_customer_query.h"
#include "app/receivables/nyukin_list_query.h"
#include "app/receivables/urikake_list_query.h"

namespace {

using namespace orvane;
namespace db = platform::db;

TEST(ListQueries, TypedNumbersAreReadWholeAndTextsGoInAsParameters) {
    Nyukin_Customer_Filters c;
    c.Tscd = "1,234";
    c.Tsname = " 100%_花\\ ";
    const List_Query customers = Nyukin_Customer_Query(c);
    ASSERT_EQ(customers.params.size(), 2u);
    EXPECT_EQ(customers.params[0], db::Value(std::int64_t{1234}));
    EXPECT_EQ(customers.params[1], db::Value(std::string("%100\\%\\_花\\\\%"))) << "trimmed, escaped";
    EXPECT_EQ(customers.sql.find("花"), std::string::npos);

    Nyukin_List_Filters p;
    // A two-digit year "09" is bound as 2009. A code "12.5" has no whole-number reading and is
    // bound as NULL, which no SQL equality matches.
    p.Year = "09";
    p.Tscd = "12.5";
    // Unlike the customer filter above, this list's name keeps its trailing blank and is wrapped
    // in % unchanged.
    p.Tsname = "山田 ";
    p.Kin = "1,000";
    const List_Query payments = Nyukin_List_Query(p);
    ASSERT_EQ(payments.params.size(), 4u);
    EXPECT_EQ(payments.params[0], db::Value(std::int64_t{2009}));
    EXPECT_EQ(payments.params[1], db::Value(db::Null{})) << "no whole number: equal to nothing";
    EXPECT_EQ(payments.params[2], db::Value(std::string("%山田 %"))) << "as typed, blanks kept";
    EXPECT_EQ(payments.params[3], db::Value(std::int64_t{1000}));

    const List_Query where = Urikake_List_Where({"1,234", "'\""});
    ASSERT_EQ(where.params.size(), 2u);
    EXPECT_EQ(where.params[0], db::Value(std::int64_t{1234}));
    EXPECT_EQ(where.sql.find('\''), where.sql.find("'\\'"));
    // With an April 2009 date, the month's first day and the next month's first day are bound as
    // the first two parameters. They come ahead of the filter's two, for four in all.
    const List_Query archived =
        Urikake_List_Query(Date{std::chrono::year(2009), std::chrono::April, std::chrono::day(1)}, false, where);
    ASSERT_EQ(archived.params.size(), 4u);
    EXPECT_EQ(archived.params[0], db::Value(std::string("2009-04-01")));
    EXPECT_EQ(archived.params[1], db::Value(std::string("2009-05-01")));
    // The totals statement built from this query keeps all four parameters.
    EXPECT_EQ(Urikake_List_Totals(archived).params.size(), 4u);
}

// The name is trimmed and its % escaped, while both quotes pass through untouched inside the
// parameter. "12x" is not a whole number, so it binds NULL.
TEST(ListQueries, CollectionListsBindTheirFiltersAndOrderOnlyTheExpectedList) {
    const List_Query overdue = Mikaishu_List_Query({"1,234", "  O'Brien\"% ", "12x"}, false);
    ASSERT_EQ(overdue.params.size(), 3u);
    EXPECT_EQ(overdue.params[0], db::Value(std::int64_t{1234}));
    EXPECT_EQ(overdue.params[1], db::Value(std::string("%O'Brien\"\\%%"))) << "trimmed, escaped";
    EXPECT_EQ(overdue.params[2], db::Value(db::Null{}));
    EXPECT_EQ(overdue.sql.find("Brien"), std::string::npos);
    EXPECT_EQ(overdue.sql.find("ORDER BY"), std::string::npos) << "the table's own order";

    // The first and third fields are empty or only blank, so only the name is bound and the WHERE
    // clause starts with its LIKE. Passing true adds ORDER BY TSCD.
    const List_Query only_name = Mikaishu_List_Query({"", "花", " "}, true);
    EXPECT_EQ(only_name.params.size(), 1u) << "blank fields set no condition";
    EXPECT_NE(only_name.sql.find(" WHERE (TSNAME LIKE ? ESCAPE"), std::string::npos) << only_name.sql;
    EXPECT_NE(only_name.sql.find("ORDER BY TSCD"), std::string::npos);
    EXPECT_TRUE(Mikaishu_List_Query({" ", "", ""}, false).params.empty());
}

// In these cases a row is overdue-yellow only when KYDATE plus one month, clamped to the month's
// end, falls before today. For example, 31 Jan plus one month is 28 Feb, which is not before 28
// Feb but is before 1 Mar.
TEST(ListQueries, CollectionRowsTurnYellowByStrictDateRules) {
    using std::chrono::day;
    using std::chrono::year;
    auto d = [](int y, unsigned m, unsigned dd) { return Date{year(y), std::chrono::month(m), day(dd)}; };
    const struct {
        Date kydate, today;
        bool overdue_yellow;
    } overdue[] = {
        {d(2009, 2, 15), d(2009, 3, 15), false},                                           // exactly one month back
        {d(2009, 2, 14), d(2009, 3, 15), true},  {d(2009, 1, 31), d(2009, 2, 28), false},  // + 1 month is 28 February
        {d(2009, 1, 31), d(2009, 3, 1), true},   {d(2008, 1, 31), d(2008, 2, 29), false},  // leap year
        {d(2008, 1, 31), d(2008, 3, 1), true},
    };
    for (const auto& c : overdue)
        EXPECT_EQ(Mikaishu_Row_Yellow(c.kydate, c.today), c.overdue_yellow)
            << static_cast<unsigned>(c.kydate.day()) << "/" << static_cast<unsigned>(c.today.month());
    // With today 1 March, these cases make a row yellow when its date is no later than six days
    // ahead: 7 March is yellow, 8 March is not, and past dates stay yellow.
    const struct {
        Date kydate;
        bool yellow;
    } expected[] = {
        {d(2009, 3, 7), true},  {d(2009, 3, 8), false}, {d(2009, 3, 1), true},
        {d(2009, 2, 20), true}, {d(2009, 4, 1), false},
    };
    for (const auto& c : expected)
        EXPECT_EQ(KaishuYotei_Row_Yellow(c.kydate, d(2009, 3, 1)), c.yellow) << static_cast<unsigned>(c.kydate.day());
}

}  // namespace

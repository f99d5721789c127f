// The statements of the receivables lists: every typed value a bound
// parameter, typed numbers read whole ("1,234" is 1234), a text that is no
// number matching nothing, LIKE patterns matching the user's text literally.
#include <gtest/gtest.h>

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
    p.Year = "09";
    p.Tscd = "12.5";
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
    const List_Query archived =
        Urikake_List_Query(Date{std::chrono::year(2009), std::chrono::April, std::chrono::day(1)}, false, where);
    ASSERT_EQ(archived.params.size(), 4u);
    EXPECT_EQ(archived.params[0], db::Value(std::string("2009-04-01")));
    EXPECT_EQ(archived.params[1], db::Value(std::string("2009-05-01")));
    EXPECT_EQ(Urikake_List_Totals(archived).params.size(), 4u);
}

}  // namespace

// The closing dates offered for each kind of closing-day code, on the days
// where the rules turn: before, on and after the closing day, at a month's
// end, and for a day the month does not have.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/billing/simebi_list.h"

namespace {

using namespace orvane;

Date ymd(int y, unsigned m, unsigned d) {
    return Date{std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
}

struct Case {
    const char* what;
    Date today;
    const char* label;
    int day;
    std::vector<std::string> texts;  // every entry, oldest first
    int selected;
};

TEST(Simebi_List, DatesAndTheChosenOneFollowTheCodeAndToday) {
    const std::vector<Case> cases = {
        {"month end",
         ymd(2009, 5, 10),
         "末日",
         99,
         {"2008年11月30日締切", "2008年12月31日締切", "2009年1月31日締切", "2009年2月28日締切", "2009年3月31日締切",
          "2009年4月30日締切", "2009年5月31日締切"},
         5},
        {"month end on the last day",
         ymd(2009, 5, 31),
         "末日",
         99,
         {"2008年11月30日締切", "2008年12月31日締切", "2009年1月31日締切", "2009年2月28日締切", "2009年3月31日締切",
          "2009年4月30日締切", "2009年5月31日締切"},
         5},
        {"closing day passed",
         ymd(2009, 5, 25),
         "20日",
         20,
         {"2008年12月20日締切", "2009年1月20日締切", "2009年2月20日締切", "2009年3月20日締切", "2009年4月20日締切",
          "2009年5月20日締切", "2009年6月20日締切"},
         5},
        {"on the closing day",
         ymd(2009, 5, 20),
         "20日",
         20,
         {"2008年11月20日締切", "2008年12月20日締切", "2009年1月20日締切", "2009年2月20日締切", "2009年3月20日締切",
          "2009年4月20日締切", "2009年5月20日締切"},
         5},
        {"closing day to come",
         ymd(2009, 5, 10),
         "20日",
         20,
         {"2008年11月20日締切", "2008年12月20日締切", "2009年1月20日締切", "2009年2月20日締切", "2009年3月20日締切",
          "2009年4月20日締切", "2009年5月20日締切"},
         5},
        // 31 April is 1 May: every entry is shifted from that base.
        {"day 31 in a 30-day month",
         ymd(2009, 4, 10),
         "31日",
         31,
         {"2008年11月1日締切", "2008年12月1日締切", "2009年1月1日締切", "2009年2月1日締切", "2009年3月1日締切",
          "2009年4月1日締切", "2009年5月1日締切"},
         5},
        // Shorter months take their last day.
        {"day 31 in a 31-day month",
         ymd(2009, 3, 15),
         "31日",
         31,
         {"2008年9月30日締切", "2008年10月31日締切", "2008年11月30日締切", "2008年12月31日締切", "2009年1月31日締切",
          "2009年2月28日締切", "2009年3月31日締切"},
         5},
    };
    for (const Case& c : cases) {
        const Simebi_List list = Simebi_List_Make(c.label, c.day, c.today);
        EXPECT_EQ(list.texts, c.texts) << c.what;
        EXPECT_EQ(list.selected, c.selected) << c.what;
        ASSERT_EQ(list.dates.size(), list.texts.size()) << c.what;
        EXPECT_EQ(Simebi_Text(list.dates.back()), c.texts.back()) << c.what;
    }
}

TEST(Simebi_List, WithoutClosingDayTheLast30DaysToTomorrow) {
    const Simebi_List list = Simebi_List_Make("なし", 0, ymd(2009, 3, 1));
    ASSERT_EQ(list.texts.size(), 30u);
    EXPECT_EQ(list.texts.front(), "2009年2月1日締切");
    EXPECT_EQ(list.texts.back(), "2009年3月2日締切");
    EXPECT_EQ(list.texts[static_cast<std::size_t>(list.selected)], "2009年3月1日締切");
}

}  // namespace
